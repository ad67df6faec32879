// The system-wide hot keys on a real X server: the program starts its own Xvfb, presses keys with
// xdotool (XTEST, as a keyboard would) and grabs keys from a second client to play another program.
// Its own program because the rest of the window tests run offscreen, without X11.

#include "mainwindow/hot_keys/hot_key_registry.h"
#include "mainwindow/ui/hot_keys/x11_hot_key_manager.h"
#include "support/xvfb_display.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace mainwindow::ui {
namespace {

constexpr std::uint32_t kCtrlF5 = hot_key_value::kCtrl | 116;
constexpr std::uint32_t kShiftF2 = hot_key_value::kShift | 113;

bool pressKeys(const char* keys) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}) == 0;
}

// Processes events until the condition holds; the deadline only ends a failing test.
template <typename Condition>
bool processUntil(Condition condition) {
    const QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

struct X11Registry {
    QTemporaryDir dir;
    std::vector<int> warnings;
    std::vector<std::int32_t> ran;
    std::unique_ptr<TCVHotKeyProcs> procs;

    X11Registry() {
        TCVHotKeyProcs::Host host;
        host.file = dir.filePath(QStringLiteral("HotKeys.hks"));
        host.warn = [this](int id, const QString&) { warnings.push_back(id); };
        procs = std::make_unique<TCVHotKeyProcs>(createHotKeyManager(), std::move(host));
        for (const std::int32_t id : {1, 2, 3, 4, 7, 5, 6})
            procs->registerHotKeyProc(QStringLiteral("Procedure %1").arg(id), id, {});
        procs->SetHotKeyPressed(
            [this](TCVHotKeyProcs&, std::uint32_t, std::int32_t id, HotKeyRecord&) { ran.push_back(id); });
    }
};

TEST(X11HotKeys, APressedCombinationRunsItsProcedureWhateverTheLockKeys) {
    X11Registry r;
    ASSERT_TRUE(r.procs->manager().available());
    r.procs->SetHotKey(4, kCtrlF5);
    r.procs->SetActive(true);
    ASSERT_EQ(r.procs->GetHotKeyRec(4)->state, 2);
    ASSERT_TRUE(pressKeys("ctrl+F5"));
    ASSERT_TRUE(processUntil([&] { return r.ran.size() == 1; }));
    EXPECT_EQ(r.ran.front(), 7);
    // Taken again after its procedure ran: a second press runs it again.
    ASSERT_TRUE(pressKeys("ctrl+F5"));
    ASSERT_TRUE(processUntil([&] { return r.ran.size() == 2; }));
    // With Num Lock on the combination still counts.
    ASSERT_TRUE(pressKeys("Num_Lock"));
    ASSERT_TRUE(pressKeys("ctrl+F5"));
    ASSERT_TRUE(pressKeys("Num_Lock"));
    ASSERT_TRUE(processUntil([&] { return r.ran.size() == 3; }));
    r.procs->SetActive(false);
    ASSERT_TRUE(pressKeys("ctrl+F5"));
    ASSERT_TRUE(pressKeys("ctrl+F6"));
    QCoreApplication::processEvents();
    EXPECT_EQ(r.ran.size(), 3u);
}

// Another program holds Shift+F2: binding it is refused (1847) and the procedure's Ctrl+F5 still works.
TEST(X11HotKeys, AKeyHeldByAnotherClientIsRefusedAndTheOldKeyKeepsWorking) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XKB_KEY_F2);
    ASSERT_NE(codes, nullptr);
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_SHIFT, codes[0], XCB_GRAB_MODE_ASYNC,
                                    XCB_GRAB_MODE_ASYNC));
    free(codes);
    ASSERT_EQ(error, nullptr);

    X11Registry r;
    r.procs->SetActive(true);
    r.procs->SetHotKey(0, kCtrlF5);
    r.procs->SetHotKey(0, kShiftF2);
    EXPECT_EQ(r.warnings, std::vector<int>{1847});
    EXPECT_EQ(r.procs->GetHotkey(0), kCtrlF5);
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 2);
    ASSERT_TRUE(pressKeys("ctrl+F5"));
    ASSERT_TRUE(processUntil([&] { return r.ran.size() == 1; }));
    EXPECT_EQ(r.ran.front(), 1);

    xcb_key_symbols_free(symbols);
    xcb_disconnect(other);
}

// An X server of the tests' own on a free display number, large enough for the preview's tool bar.
class XvfbServer {
public:
    bool start() { return testsupport::startXvfb(server_); }
    ~XvfbServer() {
        server_.terminate();
        server_.waitForFinished();
    }

private:
    QProcess server_;
};

}  // namespace
}  // namespace mainwindow::ui

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    mainwindow::ui::XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

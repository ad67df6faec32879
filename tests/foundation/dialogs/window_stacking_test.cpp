#include "foundation/dialogs/window_stacking.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using foundation::dialogs::WindowStacking;

namespace {

class WindowStackingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        main_.setWindowTitle(QStringLiteral("main"));
        main_.show();
    }
    QWidget main_;
    WindowStacking stacking_{&main_};
};

Qt::WindowType typeOf(const QWidget& window) {
    return Qt::WindowType(int(window.windowHandle()->flags() & Qt::WindowType_Mask));
}

// Every window that is not modal stands above its owner as its tool window, whatever its own flags
// asked for: the main window owns those without a parent, a parent's window owns its windows.
TEST_F(WindowStackingTest, WindowsThatAreNotModalAreToolWindowsOfTheirOwner) {
    QWidget ownerTool(&main_, Qt::Tool);
    ownerTool.show();
    struct Case {
        const char* what;
        QWidget* parent;
        Qt::WindowFlags flags;
        QWidget* owner;
    };
    const Case cases[] = {
        {"an alarm window without a parent", nullptr, Qt::Tool, &main_},
        {"the value list's window", &main_, Qt::Window, &main_},
        {"a parentless window", nullptr, Qt::Window, &main_},
        {"a chooser of a tool window", &ownerTool, Qt::Tool | Qt::FramelessWindowHint, &ownerTool},
        {"a dialog shown without waiting", nullptr, Qt::Dialog, &main_},
    };
    for (const Case& c : cases) {
        QWidget window(c.parent, c.flags);
        window.show();
        ASSERT_NE(window.windowHandle(), nullptr) << c.what;
        EXPECT_EQ(window.windowHandle()->transientParent(), c.owner->windowHandle()) << c.what;
        EXPECT_NE(typeOf(window), Qt::Window) << c.what << ": the window manager keeps only tool windows "
                                                           "and dialogs above their owner";
    }
}

// A modal dialog belongs to no one window but to the whole program, whatever opened it: the window
// manager keeps it above all of them (a report window, an alarm window, the main window).
TEST_F(WindowStackingTest, AModalDialogIsADialogOfTheWholeProgram) {
    QWidget report(&main_, Qt::Window);
    report.show();
    QWidget alarm(nullptr, Qt::Tool);
    alarm.show();
    for (QWidget* opener : {static_cast<QWidget*>(&main_), &report, &alarm}) {
        QDialog dialog(opener);
        QWindow* transient = main_.windowHandle();
        Qt::WindowType type = Qt::Window;
        QTimer::singleShot(0, &dialog, [&] {
            transient = dialog.windowHandle()->transientParent();
            type = typeOf(dialog);
            dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(transient, nullptr) << opener->windowTitle().toStdString();
        EXPECT_EQ(type, Qt::Dialog);
    }
}

// Pop-up menus and the main window keep their own ways.
TEST_F(WindowStackingTest, MenusAndTheMainWindowAreLeftAlone) {
    QMenu menu(&main_);
    menu.addAction(QStringLiteral("entry"));
    menu.popup(QPoint(10, 10));
    ASSERT_NE(menu.windowHandle(), nullptr);
    EXPECT_EQ(typeOf(menu), Qt::Popup);
    menu.close();
    EXPECT_EQ(typeOf(main_), Qt::Window);
    EXPECT_EQ(main_.windowHandle()->transientParent(), nullptr);
}

}  // namespace

#include "foundation/dialogs/window_stacking.h"

#include "foundation/app/ui/splash_form.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using foundation::dialogs::WindowStacking;

namespace {

class WindowStackingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        main_.setWindowTitle(QStringLiteral("main"));
        main_.show();
        stacking_ = std::make_unique<WindowStacking>(&main_);
    }
    QWidget main_;
    std::unique_ptr<WindowStacking> stacking_;
};

Qt::WindowType typeOf(const QWidget& window) {
    return Qt::WindowType(int(window.windowHandle()->flags() & Qt::WindowType_Mask));
}

// Every window that is not modal stands above its owner as its tool window, whatever its own flags
// asked for. The windows that stand for themselves belong to the main window, whichever window opened
// them: to the program's window group where the window system has one (X11), else to the main window
// itself. Only the windows another window opened for itself (a chooser) belong to that window: a
// window of the value list would go with it when the user minimises the value list.
TEST_F(WindowStackingTest, WindowsThatAreNotModalAreToolWindowsOfTheirOwner) {
    QWidget valueList(&main_, Qt::Window);
    foundation::app::ui::TWindowListInvoker listed(&valueList);
    listed.Hook(&valueList);
    valueList.show();
    enum class Owner { Main, ValueList };
    struct Case {
        const char* what;
        QWidget* parent;
        Qt::WindowFlags flags;
        bool inTheWindowList;
        Owner owner;
    };
    const Case cases[] = {
        {"an alarm window without a parent", nullptr, Qt::Tool, false, Owner::Main},
        {"the value list's window", &main_, Qt::Window, true, Owner::Main},
        {"a parentless window", nullptr, Qt::Window, false, Owner::Main},
        {"the event log opened from the value list", &valueList, Qt::Window, true, Owner::Main},
        {"a chooser of the value list", &valueList, Qt::Tool | Qt::FramelessWindowHint, false, Owner::ValueList},
        {"a dialog shown without waiting", nullptr, Qt::Dialog, false, Owner::Main},
    };
    for (const bool withGroup : {false, true}) {
        auto groupWindow = withGroup ? std::make_unique<QWindow>() : nullptr;
        QWindow* programGroup = groupWindow.get();
        stacking_.reset();
        stacking_ = std::make_unique<WindowStacking>(&main_, std::move(groupWindow));
        QWindow* mainsOwn = programGroup ? programGroup : main_.windowHandle();
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (programGroup ? " (window group)" : "");
            QWidget window(c.parent, c.flags);
            foundation::app::ui::TWindowListInvoker invoker(&window);
            if (c.inTheWindowList)
                invoker.Hook(&window);
            window.show();
            ASSERT_NE(window.windowHandle(), nullptr) << what;
            EXPECT_EQ(window.windowHandle()->transientParent(),
                      c.owner == Owner::Main ? mainsOwn : valueList.windowHandle())
                << what;
            EXPECT_NE(typeOf(window), Qt::Window) << what << ": the window manager keeps only tool windows "
                                                              "and dialogs above their owner";
        }
    }
}

// A modal dialog stands above the window that opened it, also when that window is a tool window the
// window manager keeps above others (the logon window, an alarm window, a report): it is that window's
// dialog. One the main window opened, or none, belongs to the program's window group, beside the tool
// windows; its opener is its parent's window, or the window the user was in.
TEST_F(WindowStackingTest, AModalDialogStandsAboveTheWindowThatOpenedIt) {
    QWidget report(&main_, Qt::Window);
    report.show();
    QWidget alarm(nullptr, Qt::Tool);
    alarm.show();
    // The start screen goes by itself, before the box that opened while the user was in it is answered.
    foundation::app::ui::TfrmBrannorSplash startScreen;
    startScreen.show();
    for (const bool withGroup : {false, true}) {
        auto groupWindow = withGroup ? std::make_unique<QWindow>() : nullptr;
        QWindow* programGroup = groupWindow.get();
        stacking_.reset();
        stacking_ = std::make_unique<WindowStacking>(&main_, std::move(groupWindow));
        struct Case {
            const char* what;
            QWidget* parent;
            QWidget* active;
            QWindow* owner;
        };
        const Case cases[] = {
            {"opened by the main window", &main_, nullptr, programGroup},
            {"opened by a report", &report, nullptr, report.windowHandle()},
            {"opened by an alarm window", &alarm, nullptr, alarm.windowHandle()},
            {"a box without a parent while the user is in the alarm window", nullptr, &alarm, alarm.windowHandle()},
            {"a box without a parent while the user is in the main window", nullptr, &main_, programGroup},
            {"a box without a parent while the start screen is the active window", nullptr, &startScreen,
             programGroup},
        };
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (programGroup ? " (window group)" : "");
            if (c.active)
                QApplication::setActiveWindow(c.active);
            QDialog dialog(c.parent);
            QWindow* transient = main_.windowHandle();
            Qt::WindowType type = Qt::Window;
            QTimer::singleShot(0, &dialog, [&] {
                transient = dialog.windowHandle()->transientParent();
                type = typeOf(dialog);
                dialog.reject();
            });
            dialog.exec();
            EXPECT_EQ(transient, c.owner) << what;
            EXPECT_EQ(type, Qt::Dialog) << what;
        }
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

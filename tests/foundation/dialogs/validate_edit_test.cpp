/*
 * Checks an edit that asks a handler about its changed text when the focus leaves it, is disabled
 * while it shows a rejection, and gets its earlier text back when a timer fires. The fixture puts
 * a second line edit beside it, and a test enters, changes the text and leaves. Time comes from
 * manual timers that the test moves forward itself. The change colour is tested without any focus
 * moves.
 */
#include "foundation/dialogs/validate_edit.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace foundation::dialogs;

namespace {

// A window with the edit under test and a second edit to move the focus to.
class ValidateEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        window_.resize(200, 80);
        edit_ = new TValidateEdit(&window_);
        edit_->setGeometry(10, 10, 150, 22);
        other_ = new QLineEdit(&window_);
        other_->setGeometry(10, 40, 150, 22);
        edit_->setText(QStringLiteral("alt"));
        edit_->setOnValidate([this](QObject* sender, bool& valid) {
            ++calls_;
            EXPECT_EQ(sender, edit_);
            // A text with an exclamation mark is rejected: "neu" passes, "neu!" does not.
            valid = !edit_->text().contains(QLatin1Char('!'));
        });
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    void enter() { edit_->setFocus(Qt::TabFocusReason); }
    void leave() { other_->setFocus(Qt::TabFocusReason); }

    // Declared before the window, so the manual timers outlive the window and the edits it owns.
    dialogs_test::ManualTimers timers_;
    QWidget window_;
    TValidateEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
    int calls_ = 0;
};

}  // namespace

TEST_F(ValidateEditTest, LeavingWithoutChangeDoesNotValidate) {
    enter();
    leave();
    enter();
    edit_->setText(QStringLiteral("neu"));
    // Back to the text the entry began with: entering and leaving are compared, and the steps in
    // between do not count.
    edit_->setText(QStringLiteral("alt"));
    leave();
    EXPECT_EQ(calls_, 0);

    enter();
    edit_->setText(QStringLiteral("neu"));
    leave();
    EXPECT_EQ(calls_, 1);
    // The entry has ended: leaving again without a change asks nothing.
    enter();
    leave();
    EXPECT_EQ(calls_, 1);
}

TEST_F(ValidateEditTest, AnotherWindowTakingTheFocusIsNoLeaving) {
    enter();
    edit_->setText(QStringLiteral("neu!"));
    // The focus itself stays where it is; the event's reason is what marks this as a change of
    // window.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit_, &out);
    EXPECT_EQ(calls_, 0);
    EXPECT_TRUE(edit_->isEnabled());
}

TEST_F(ValidateEditTest, RejectedEntryComesBackAfterTheTimer) {
    enter();
    edit_->setText(QStringLiteral("neu!"));
    leave();
    EXPECT_EQ(calls_, 1);
    EXPECT_TRUE(edit_->showsFailure());
    EXPECT_FALSE(edit_->isEnabled());
    ASSERT_EQ(timers_.count(), 1);
    // The rejection lasts 2000 on the manual clock: at 1999 it still shows, and one more ends it.
    timers_.advance(1999);
    EXPECT_TRUE(edit_->showsFailure());
    timers_.advance(1);
    EXPECT_EQ(edit_->text(), QStringLiteral("alt"));
    EXPECT_FALSE(edit_->showsFailure());
    EXPECT_EQ(edit_->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    EXPECT_EQ(timers_.count(), 0);
    // The entry was ended by the timer: the next one starts from the restored text.
    enter();
    leave();
    EXPECT_EQ(calls_, 1);
}

TEST_F(ValidateEditTest, DestroyedEditTakesItsTimerAlong) {
    enter();
    edit_->setText(QStringLiteral("neu!"));
    leave();
    ASSERT_EQ(timers_.count(), 1);
    // Deleting a child takes it out of its parent, so the window does not delete it a second time.
    delete edit_;
    EXPECT_EQ(timers_.count(), 0);
    timers_.advance(5000);
}

TEST_F(ValidateEditTest, ChangeColourUntilReset) {
    int resets = 0;
    edit_->setColoredOnChanged(true);
    edit_->setChangedColor(Qt::blue);
    edit_->setOnResetChange([&resets](QObject*) { ++resets; });
    const QColor before = edit_->palette().color(QPalette::Text);
    // Nothing is marked yet, so this reset must not reach the handler.
    edit_->ResetChange();
    EXPECT_EQ(resets, 0);
    edit_->setText(QStringLiteral("x"));
    EXPECT_TRUE(edit_->marked());
    EXPECT_EQ(edit_->palette().color(QPalette::Text), QColor(Qt::blue));
    edit_->setText(QStringLiteral("y"));
    edit_->ResetChange();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(edit_->marked());
    EXPECT_EQ(edit_->palette().color(QPalette::Text), before);
}

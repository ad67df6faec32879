/*
 * Tests the spin edit and its pair of arrow buttons, alone and together. The edit's value is a
 * whole number and the decimals are a matter of display: with two of them 1234 is shown as 12.34.
 * The fixture puts the edit beside a plain line edit, so a test can type into one and move the
 * focus to the other, which triggers correction and validation. The default locale decides the
 * separator and is shared by the process, so it is set to C before and after each test.
 */
#include "foundation/dialogs/spin_edit.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace foundation::dialogs;

namespace {

class SpinEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        window_.resize(300, 120);
        // The window owns both edits as Qt children, so the fixture must not delete them.
        edit_ = new TMySpinEdit(&window_);
        edit_->setGeometry(10, 10, 120, 24);
        other_ = new QLineEdit(&window_);
        other_->setGeometry(10, 50, 120, 24);
        window_.show();
        // Without an active window the edits get no focus, and the tests on typing and leaving
        // would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Selecting the old text lets the first accepted character replace it. If that character is
    // refused, the old text stays.
    void typeFresh(const QString& text) {
        edit_->setFocus(Qt::TabFocusReason);
        edit_->selectAll();
        QTest::keyClicks(edit_, text);
    }
    // Taking the focus away is what makes the edit correct its text and ask the validator.
    void leave() { other_->setFocus(Qt::TabFocusReason); }

    QWidget window_;
    TMySpinEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

}  // namespace

TEST_F(SpinEditTest, DecimalsShownAndRead) {
    edit_->setFloating(2);
    edit_->setValue(1234);
    EXPECT_EQ(edit_->text(), QStringLiteral("12.34"));
    // The comma is read as a separator although the locale uses the point.
    edit_->setText(QStringLiteral("12,5"));
    EXPECT_EQ(edit_->Value(), 1250);
    // Times 100 these texts are -0.5 and -1.5. Ties go to the even neighbour, 0 and -2; rounding
    // away from zero would turn the first into -1.
    edit_->setText(QStringLiteral("-0.005"));
    EXPECT_EQ(edit_->Value(), 0) << "half to even";
    edit_->setText(QStringLiteral("-0.015"));
    EXPECT_EQ(edit_->Value(), -2);

    // Text that is no number reads as MinValue. The odd bound -7 shows that this is the source and
    // not a plain 0.
    edit_->setMinValue(-7);
    edit_->setMaxValue(100000);
    // The last text is a proper number but too large for 32 bits, so it is treated like the
    // others.
    for (const char* noNumber : {"abc", "1e", "inf", "99999999999"}) {
        edit_->setText(QString::fromLatin1(noNumber));
        EXPECT_EQ(edit_->Value(), -7) << noNumber;
        EXPECT_FALSE(edit_->isPossibleText()) << noNumber;
    }

    // Changing the decimals keeps the number shown.
    edit_->setValue(1250);
    // The stored number is rescaled: 1250 with two decimals becomes 125 with one, then 12 with
    // none.
    edit_->setFloating(1);
    EXPECT_EQ(edit_->text(), QStringLiteral("12.5"));
    EXPECT_EQ(edit_->Value(), 125);
    edit_->setFloating(0);
    EXPECT_EQ(edit_->text(), QStringLiteral("12"));
}

TEST_F(SpinEditTest, GermanSeparatorIsTypedAndShown) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    edit_->setFloating(2);
    edit_->setValue(1234);
    EXPECT_EQ(edit_->text(), QStringLiteral("12,34"));
    typeFresh(QStringLiteral("12,5"));
    EXPECT_EQ(edit_->text(), QStringLiteral("12,5"));
    EXPECT_EQ(edit_->Value(), 1250);
    typeFresh(QStringLiteral("1.5"));
    EXPECT_EQ(edit_->text(), QStringLiteral("15")) << "the point is no separator here and is refused";
}

TEST_F(SpinEditTest, TypedCharactersAreFiltered) {
    // The filter judges single characters, not the whole text: letters and blanks go, but the
    // trailing plus stays although "-12+" is no number.
    typeFresh(QStringLiteral("-1a2 b+"));
    EXPECT_EQ(edit_->text(), QStringLiteral("-12+"));
    // Turns off typing and deleting while the arrow keys keep working.
    edit_->setEditorEnabled(false);
    typeFresh(QStringLiteral("7"));
    QTest::keyClick(edit_, Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), QStringLiteral("-12+"));
    QTest::keyClick(edit_, Qt::Key_Up);
    QTest::keyRelease(edit_, Qt::Key_Up);
    EXPECT_EQ(edit_->Value(), 1) << "the arrows still work: the text was no number, so MinValue 0 plus 1";
}

TEST_F(SpinEditTest, BoundsAndNeighbours) {
    struct Case {
        std::int32_t min, max, in, out;
    };
    // Equal bounds switch the limits off, so -3 passes 5..5. Otherwise the nearer bound wins, as
    // with 0 in -50..-10, which gives -10.
    const Case cases[] = {
        {0, 0, 123456, 123456},  // equal bounds: none
        {5, 5, -3, -3},         {0, 100, 150, 100}, {0, 100, -1, 0}, {-50, -10, 0, -10},
    };
    for (const Case& c : cases) {
        edit_->setMinValue(c.min);
        edit_->setMaxValue(c.max);
        // Set after both bounds, because the range can be upside down between the two calls above.
        edit_->setValue(c.in);
        EXPECT_EQ(edit_->Value(), c.out) << c.min << ".." << c.max << " " << c.in;
    }
    // The empty marker lies outside the bounds left by the last row and still has to pass
    // unclamped.
    EXPECT_EQ(edit_->CheckValue(TMySpinEdit::kEmptyValue), TMySpinEdit::kEmptyValue);

    TMySpinEdit start(&window_);
    TMySpinEdit end(&window_);
    // The link is set in both directions, because each edit looks at its own neighbour. The lower
    // one must stay at least 1 below the upper: 150 becomes 100 - 1 = 99, and later 50 becomes 99
    // + 1 = 100.
    start.setUpperEdit(&end);
    end.setLowerEdit(&start);
    end.setValue(100);
    start.setValue(150);
    EXPECT_EQ(start.Value(), 99);
    end.setValue(50);
    EXPECT_EQ(end.Value(), 100);
}

TEST_F(SpinEditTest, EmptyValueAndUp) {
    edit_->setValue(TMySpinEdit::kEmptyValue);
    EXPECT_EQ(edit_->text(), QString());
    EXPECT_EQ(edit_->Value(), TMySpinEdit::kEmptyValue);
    // Stepping from the empty state counts from zero, so up gives 1 and down gives -1.
    edit_->button()->upButton()->click();
    EXPECT_EQ(edit_->Value(), 1);
    edit_->setValue(TMySpinEdit::kEmptyValue);
    edit_->DownClick();
    EXPECT_EQ(edit_->Value(), -1);
    edit_->setFloating(2);
    // A change of decimals rescales the value, and the empty marker must be exempt or it would
    // turn into an ordinary number.
    edit_->setValue(TMySpinEdit::kEmptyValue);
    edit_->setFloating(0);
    EXPECT_EQ(edit_->text(), QString()) << "no value stays no value when the decimals change";
}

TEST_F(SpinEditTest, HeldKeyAccelerates) {
    edit_->setFocus();
    // Steps 1-60 add 1, 61-120 add 50, 121-180 add 100, 181-240 add 1000, from 241 on 10000.
    const std::pair<int, std::int32_t> marks[] = {{60, 60},     {61, 110},    {120, 3060},
                                                  {121, 3160},  {180, 9060},  {181, 10060},
                                                  {240, 69060}, {241, 79060}, {300, 669060}};
    int done = 0;
    for (const auto& [steps, value] : marks) {
        // The counter runs on across the marks, so the whole table is one single hold of the key.
        for (; done < steps; ++done) {
            QTest::sendKeyEvent(QTest::Press, edit_, Qt::Key_Up, QString(), Qt::NoModifier);
            if (done > 0) {
                // A held key also sends releases flagged as auto-repeat. They must not end the
                // hold, or the step would fall back to 1.
                QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(edit_, &repeat);
            }
        }
        EXPECT_EQ(edit_->Value(), value) << steps;
    }
    // This release is a real one and resets the step.
    QTest::keyRelease(edit_, Qt::Key_Up);
    EXPECT_EQ(edit_->Increment(), 1);
    QTest::keyClick(edit_, Qt::Key_PageDown);
    EXPECT_EQ(edit_->Value(), 669059) << "a new press starts at 1 again";
}

TEST_F(SpinEditTest, HeldButtonRepeats) {
    int ups = 0;
    QObject::connect(edit_->button(), &TMySpinButton::OnUpClick, [&ups] { ++ups; });
    TTimerSpeedButton* up = edit_->button()->upButton();
    // Puts the focus elsewhere, so the press on the arrow has something to move.
    other_->setFocus();
    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_TRUE(edit_->hasFocus()) << "pressing the arrow focuses the edit";
    EXPECT_TRUE(edit_->pressed());
    QTRY_VERIFY_WITH_TIMEOUT(ups >= 5, 3000);
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_FALSE(edit_->pressed());
    const int afterRelease = ups;
    // Qt serves due timers in the order of their due times: a repeat still running (due every
    // 16 ms) would click before a marker due a few repeat pauses from now, however late both run.
    bool markerFired = false;
    QTimer::singleShot(5 * TTimerSpeedButton::kRepeatPauseMs, Qt::PreciseTimer,
                       [&markerFired] { markerFired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(markerFired, 60000);
    EXPECT_EQ(ups, afterRelease);
    // The edit started at 0, so with steps of one the value equals the number of signals.
    EXPECT_EQ(edit_->Value(), ups);
}

TEST_F(SpinEditTest, LeavingCorrectsAndValidates) {
    int changes = 0;
    int validations = 0;
    bool accept = true;
    QObject::connect(edit_, &TMySpinEdit::OnChange, [&changes] { ++changes; });
    edit_->setOnValidate([&](QObject*, bool& valid) {
        ++validations;
        valid = accept;
    });
    edit_->setMinValue(10);
    edit_->setMaxValue(20);

    // The refused letter leaves the selected 0 in place, and Backspace then removes it to get an
    // empty field.
    typeFresh(QStringLiteral("x"));
    EXPECT_EQ(edit_->text(), QStringLiteral("0")) << "refused character";
    QTest::keyClick(edit_, Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), QString());
    // Typing reports changes too, so the counters restart to measure the leaving alone.
    changes = validations = 0;
    leave();
    EXPECT_EQ(edit_->Value(), 10) << "an empty text becomes MinValue";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(validations, 1);

    typeFresh(QStringLiteral("25"));
    changes = validations = 0;
    leave();
    EXPECT_EQ(edit_->Value(), 20);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(validations, 1);

    accept = false;
    typeFresh(QStringLiteral("15"));
    leave();
    // Polled, because the focus may come back only once the event loop runs.
    QTRY_VERIFY(edit_->hasFocus());
}

TEST_F(SpinEditTest, PasteKeepsNumbersOnly) {
    edit_->setValue(7);
    edit_->setFocus();
    edit_->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    QTest::keySequence(edit_, QKeySequence::Paste);
    EXPECT_EQ(edit_->Value(), 42);
    edit_->selectAll();
    // Text that is no number is refused as a whole, even though the selection would have been
    // replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("vier"));
    QTest::keySequence(edit_, QKeySequence::Paste);
    EXPECT_EQ(edit_->text(), QStringLiteral("42"));
    edit_->setReadOnly(true);
    edit_->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keySequence(edit_, QKeySequence::Paste);
    EXPECT_EQ(edit_->text(), QStringLiteral("42"));
    edit_->UpClick();
    EXPECT_EQ(edit_->Value(), 42) << "read-only: the arrows only beep";
}

TEST_F(SpinEditTest, LayoutAndScreenshot) {
    const QRect b = edit_->button()->geometry();
    EXPECT_EQ(b.width(), 15);
    // QRect::right() is the last pixel inside, hence the - 1; the button stays within the edit's
    // frame.
    EXPECT_EQ(b.right(), edit_->width() - 1 - edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    EXPECT_GE(edit_->height(), edit_->minimumHeight());
    const TMySpinButton* spin = edit_->button();
    // The two halves share one row. With a height of 20 the upper covers rows 0 to 9 and the lower
    // rows 9 to 19.
    EXPECT_EQ(spin->upButton()->geometry(), QRect(0, 0, 15, b.height() / 2));
    EXPECT_EQ(spin->downButton()->y(), b.height() / 2 - 1);
    EXPECT_EQ(spin->downButton()->geometry().bottom(), b.height() - 1);
    edit_->setFloating(1);
    edit_->setValue(215);
    dialogs_test::saveScreenshot(&window_, QStringLiteral("spin_edit"));
}

TEST_F(SpinEditTest, SpinButtonOnItsOwn) {
    TMySpinButton spin(&window_);
    // Asks for 10 pixels on purpose, less than the arrows accept.
    spin.setGeometry(200, 10, 10, 30);
    spin.show();
    EXPECT_EQ(spin.upButton()->width(), 15) << "at least 15 wide";
    int ups = 0;
    int downs = 0;
    QObject::connect(&spin, &TMySpinButton::OnUpClick, [&ups] { ++ups; });
    QObject::connect(&spin, &TMySpinButton::OnDownClick, [&downs] { ++downs; });
    spin.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(spin.hasFocus());
    QTest::keyClick(&spin, Qt::Key_Up);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
    // A press moves the focus mark; Space then presses the marked button.
    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    EXPECT_EQ(spin.focusedButton(), spin.downButton());
    EXPECT_EQ(downs, 3);
    QTest::keyClick(&spin, Qt::Key_Space);
    EXPECT_EQ(downs, 4);
}

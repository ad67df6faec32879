/*
 * Checks the input box from its text rule up to the finished dialog. checkAllowedText decides
 * whether a text is accepted and pads it in place; the dialog applies the rule when the field is
 * left or OK is asked for. A refused text is shown in red with the field disabled until a timer
 * brings the old text back. Tests of the blocking calls queue their user actions with whenModal
 * before the call, while the others show the form from CreateInputDialog and drive it directly.
 */
#include "foundation/dialogs/input_box.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/validate_edit.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace foundation::dialogs;

namespace {

// With this set an accepted text is also filled with leading zeros to six characters.
const TCharSet kDigits = charRange('0', '9');

class InputBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    static TValidateEdit* editOf(QWidget* dialog) { return dialog->findChild<TValidateEdit*>(); }
    // Selecting everything first makes the typed keys replace the text that is there; they go
    // through the field's key handling one by one.
    static void typeInto(QWidget* dialog, const QString& text) {
        TValidateEdit* edit = editOf(dialog);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Time in the box moves only when a test calls advance, so the two seconds cost no waiting. As
    // a fixture member it is in place before a test creates its dialog and outlives it.
    dialogs_test::ManualTimers timers_;
};

}  // namespace

// The text is changed in place, and only if it is accepted: "42" becomes "000042", "4a" stays as
// typed. Seven digits are accepted and not cut, while an empty text is refused when a set is
// given.
TEST(AllowedText, CheckAndPadding) {
    struct Case {
        const char* in;
        bool valid;
        const char* out;
    };
    const Case cases[] = {
        {"42", true, "000042"}, {"123456", true, "123456"}, {"1234567", true, "1234567"}, {"4a", false, "4a"},
        {"", false, ""},        {"0", true, "000000"},      {"12 3", false, "12 3"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(checkAllowedText(text, kDigits), c.valid) << c.in;
        EXPECT_EQ(text, QString::fromLatin1(c.out)) << c.in;
    }
    QString anything = QStringLiteral("a b");
    // An empty set means no restriction, so the blank and the letters pass, and nothing is padded.
    EXPECT_TRUE(checkAllowedText(anything, TCharSet()));
    EXPECT_EQ(anything, QStringLiteral("a b"));
    // A character that Windows-1252 cannot hold is in no set, even one with every code.
    QString foreign = QStringLiteral("12\u0416");
    EXPECT_FALSE(checkAllowedText(foreign, TCharSet().set()));
    QString umlaut = QStringLiteral("ä");
    // The set is indexed by Windows-1252 code, where this letter is 0xE4; a set with that single
    // code is enough.
    EXPECT_TRUE(checkAllowedText(umlaut, charRange(0xE4, 0xE4)));
}

TEST_F(InputBoxTest, DigitsAreZeroPaddedWhenTheFieldIsLeft) {
    QString shown;
    // Queued first, because MyInputBox does not return until the dialog is closed.
    dialogs_test::whenModal([&shown](QWidget* dialog) {
        typeInto(dialog, QStringLiteral("42"));
        QTest::keyClick(editOf(dialog), Qt::Key_Tab);
        // Read before OK is clicked, so it shows that leaving the field alone already pads the
        // text.
        shown = editOf(dialog)->text();
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    QString value;
    bool ok = false;
    MyInputBox(QStringLiteral("Rufnummer"), QStringLiteral("Nummer:"), QStringLiteral("000007"), value, false,
               ok, kDigits, 0);
    EXPECT_EQ(shown, QStringLiteral("000042"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, QStringLiteral("000042"));
}

TEST_F(InputBoxTest, RejectedTextIsRedForTwoSecondsThenTheOldTextReturns) {
    const auto form = CreateInputDialog(QStringLiteral("Nr"), QStringLiteral("Nummer:"),
                                        QStringLiteral("000007"), false, kDigits, 0);
    form->show();
    // The check hangs on the field losing the focus, which Tab can only cause if the window is
    // active and the field has the focus to begin with.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TValidateEdit* edit = editOf(form.get());
    ASSERT_TRUE(edit->hasFocus());
    typeInto(form.get(), QStringLiteral("4a"));
    QTest::keyClick(edit, Qt::Key_Tab);

    EXPECT_EQ(edit->text(), QStringLiteral("4a"));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_FALSE(edit->isEnabled());
    // One timer is pending, the one that will restore the old text.
    ASSERT_EQ(timers_.count(), 1);
    dialogs_test::saveScreenshot(form.get(), QStringLiteral("input_box_rejected"));

    // 1999 ms is still too early; the next single millisecond completes the 2000 and restores
    // text, colour and field together.
    timers_.advance(1999);
    EXPECT_EQ(edit->text(), QStringLiteral("4a"));
    timers_.advance(1);
    EXPECT_EQ(edit->text(), QStringLiteral("000007"));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(timers_.count(), 0);
}

TEST_F(InputBoxTest, OkWithARejectedTextKeepsTheBoxOpen) {
    const auto form = CreateInputDialog(QStringLiteral("Nr"), QStringLiteral("Nummer:"),
                                        QStringLiteral("000007"), false, kDigits, 0);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeInto(form.get(), QStringLiteral("4a"));
    // Return in the field acts as OK, so the text is checked although the focus never left.
    QTest::keyClick(editOf(form.get()), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(editOf(form.get())->isEnabled());
    // Pressing OK again while the rejected text is on show changes nothing.
    form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_TRUE(form->isVisible());
    // Still one timer: the second OK neither closes the box nor starts the two seconds again.
    EXPECT_EQ(timers_.count(), 1);
    timers_.advance(2000);
    form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The refused text is gone; what gets accepted is the old text that came back.
    EXPECT_EQ(editOf(form.get())->text(), QStringLiteral("000007"));
}

TEST_F(InputBoxTest, EnterChecksAndPadsTheEntry) {
    dialogs_test::whenModal([](QWidget* dialog) {
        typeInto(dialog, QStringLiteral("5"));
        QTest::keyClick(editOf(dialog), Qt::Key_Return);
    });
    // The variable goes in as the starting text and comes out as the entry; typing replaces the
    // "1", so the result is padded from "5" alone.
    QString value = QStringLiteral("1");
    EXPECT_TRUE(InputQuery(QStringLiteral("Nr"), QStringLiteral("Nummer:"), value, false, kDigits, 0));
    EXPECT_EQ(value, QStringLiteral("000005"));
}

TEST_F(InputBoxTest, CancelReturnsTheDefault) {
    dialogs_test::whenModal([](QWidget* dialog) {
        typeInto(dialog, QStringLiteral("neu"));
        dialog->findChild<QPushButton*>(QStringLiteral("CANCEL"))->click();
    });
    // Three different texts tell the sources apart: the result must be the default "alt", neither
    // the earlier value nor the typed "neu". Starting ok at true shows that the call clears it.
    QString value = QStringLiteral("vorher");
    bool ok = true;
    MyInputBox(QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("alt"), value, false, ok, {},
               0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, QStringLiteral("alt"));

    // Escape sent to the dialog ends it the way the cancel button does.
    dialogs_test::whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    MyInputBox(QStringLiteral("Name"), QStringLiteral("Name:"), QStringLiteral("alt"), value, false, ok, {},
               0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, QStringLiteral("alt"));
}

TEST_F(InputBoxTest, PasswordLengthAndLayout) {
    const auto form = CreateInputDialog(QStringLiteral("Anmeldung"),
                                        QStringLiteral("Bitte geben Sie das Kennwort des Benutzers ein:"),
                                        QStringLiteral("geheim"), true, {}, 0);
    TValidateEdit* edit = editOf(form.get());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // A length limit of 0 gives 255; the dialog made with 8 below keeps its 8.
    EXPECT_EQ(edit->maxLength(), 255);
    // The whole text starts out selected, so the first key typed replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("geheim"));
    const QLabel* label = form->findChild<QLabel*>();
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(form->width(), label->width() + 20);
    // QRect::bottom() is the last row inside the rectangle, so + 6 leaves a gap of 5 pixels and
    // the + 11 further down leaves 10.
    EXPECT_EQ(edit->geometry(),
              QRect(10, label->geometry().bottom() + 6, form->width() - 20, edit->height()));
    const auto* ok = form->findChild<QPushButton*>(QStringLiteral("OK"));
    const auto* cancel = form->findChild<QPushButton*>(QStringLiteral("CANCEL"));
    // The buttons stand around the middle: OK ends at 82 - 77 = 5 pixels left of it, and Cancel
    // starts at 87 - 82 = 5 pixels right of it.
    EXPECT_EQ(ok->geometry(), QRect(form->width() / 2 - 82, edit->geometry().bottom() + 11, 77, 27));
    EXPECT_EQ(cancel->x(), ok->x() + 87);
    EXPECT_EQ(form->height(), ok->geometry().bottom() + 11);
    form->show();
    EXPECT_TRUE(QFileInfo::exists(dialogs_test::saveScreenshot(form.get(), QStringLiteral("input_box"))));

    const auto limited = CreateInputDialog(QStringLiteral("x"), QStringLiteral("x"), QString(), false, {}, 8);
    EXPECT_EQ(editOf(limited.get())->maxLength(), 8);
    // A short prompt still leaves room for both buttons.
    EXPECT_GE(limited->findChild<QPushButton*>(QStringLiteral("OK"))->x(), 10);
}

/*
 * Checks the message boxes from the list of buttons up to the painted picture. CreateMessageDialog
 * gives a box that is not yet run, so title, parts and geometry can be read from it directly;
 * ShowMessageBox, TMessagebox and ShowExceptionBox return when the box is closed, so key presses
 * and clicks are queued with whenModal before the call and findings are carried out through
 * captured locals. Expected captions are German unless a test switches the catalogue language.
 * Parts are found by object name: Message, Image and the button names such as YES.
 */
#include "foundation/dialogs/message_box.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "support/test_paths_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace foundation::dialogs;

namespace {

// A program folder of its own: switching the catalogue language writes the settings file.
class MessageBoxTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

// The names come in the order in which findChildren walks the box, which lets a test check the
// order of the buttons.
QStringList buttonNames(QWidget* dialog) {
    QStringList names;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        names << b->objectName();
    }
    return names;
}

// Pixels of rect in the picture that differ from the background.
int inkIn(const QImage& shot, const QRect& rect, QRgb background) {
    int ink = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. An empty
    // rectangle gives 0.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ink += shot.pixel(x, y) != background ? 1 : 0;
        }
    }
    return ink;
}

}  // namespace

TEST(DialogButtons, DefaultAndCancelRoles) {
    struct Case {
        std::uint16_t set;
        QStringList names;
        QString defaults;  // one letter per button: d default, c cancel, b both, - neither
    };
    // Cancel takes the cancel role if present, else No, else OK; OK or Yes is the default. So No
    // is a plain button beside Cancel but the cancel button in Yes/No, and OK alone is both.
    const Case cases[] = {
        {mb::Yes | mb::No | mb::Cancel, {"YES", "NO", "CANCEL"}, "d-c"},
        {mb::Yes | mb::No, {"YES", "NO"}, "dc"},
        {mb::OK, {"OK"}, "b"},
        {mb::OK | mb::Cancel, {"OK", "CANCEL"}, "dc"},
        {mb::Abort | mb::Retry | mb::Ignore, {"ABORT", "RETRY", "IGNORE"}, "---"},
        {mb::Yes | mb::No | mb::All | mb::Help, {"YES", "NO", "ALL", "HELP"}, "dc--"},
        // No to all and yes to all have no caption and are not made.
        {mb::OK | (1 << 8) | (1 << 9), {"OK"}, "b"},
    };
    for (const Case& c : cases) {
        QStringList names;
        QString roles;
        for (const DialogButton& b : dialogButtons(c.set)) {
            names << QString::fromLatin1(b.componentName);
            // Both roles are tested first, or a lone OK would come out as d.
            roles += b.isDefault && b.isCancel ? 'b' : b.isDefault ? 'd' : b.isCancel ? 'c' : '-';
        }
        EXPECT_EQ(names, c.names) << c.set;
        EXPECT_EQ(roles, c.defaults) << c.set;
    }
}

TEST_F(MessageBoxTest, EscapeGivesTheResultOfTheCancelButton) {
    struct Case {
        std::uint16_t set;
        std::int16_t result;
    };
    const Case cases[] = {
        {mb::Yes | mb::No | mb::Cancel, mr::Cancel},
        {mb::OK, mr::OK},
        {mb::Yes | mb::No, mr::No},
        {mb::OK | mb::Cancel, mr::Cancel},
    };
    for (const Case& c : cases) {
        // Queued again for each case, before the call that blocks until the box is closed.
        dialogs_test::whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        EXPECT_EQ(ShowMessageBox(QStringLiteral("Weiter?"), mt::Confirmation, c.set, false, 0), c.result)
            << c.set;
    }
}

TEST_F(MessageBoxTest, EscapeWithoutCancelButtonKeepsTheBoxOpen) {
    dialogs_test::whenModal([](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(dialog->isVisible());
        // Neither Abort nor Retry has the cancel role, so Escape finds no button to press. The
        // click then ends the box, and mr::Retry shows that it was this that closed it.
        dialog->findChild<QPushButton*>(QStringLiteral("RETRY"))->click();
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), mt::Error, mb::Abort | mb::Retry, false, 0), mr::Retry);
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButtonAndButtonsComeInBitOrder) {
    QStringList names;
    dialogs_test::whenModal([&names](QWidget* dialog) {
        names = buttonNames(dialog);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // An or of bits carries no order, so writing Cancel first changes nothing: the buttons still
    // come as Yes, No, Cancel, and Enter takes Yes.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), mt::Confirmation, mb::Cancel | mb::No | mb::Yes, false, 0),
              mr::Yes);
    EXPECT_EQ(names, QStringList({"YES", "NO", "CANCEL"}));
}

TEST_F(MessageBoxTest, CustomTypeHasNoIconAndTheProgramNameAsCaption) {
    const auto custom = CreateMessageDialog(QStringLiteral("Hallo"), mt::Custom, mb::OK);
    EXPECT_EQ(custom->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    EXPECT_EQ(custom->windowTitle(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_FALSE(custom->windowTitle().contains(QLatin1Char('/')));

    const std::pair<std::uint8_t, const char*> typed[] = {{mt::Warning, "Warnung"},
                                                          {mt::Error, "Fehler"},
                                                          {mt::Information, "Information"},
                                                          {mt::Confirmation, "Bestätigung"}};
    for (const auto& [type, caption] : typed) {
        const auto form = CreateMessageDialog(QStringLiteral("Hallo"), type, mb::OK);
        const QLabel* image = form->findChild<QLabel*>(QStringLiteral("Image"));
        ASSERT_NE(image, nullptr) << int(type);
        EXPECT_EQ(image->geometry(), QRect(10, 10, 32, 32)) << int(type);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption));
    }
}

TEST_F(MessageBoxTest, CaptionsFollowTheCatalogueLanguage) {
    using namespace foundation::text;
    CatalogueUser user(QStringLiteral("frmTest"), nullptr);
    user.switcher().SetFileName(testpaths::qBinary("/bin/LSWITCH.DBF"));
    ASSERT_TRUE(user.switcher().Open());
    // Builds a new box on each call, so the texts are those of the language set at that moment.
    // The box is not handed the switcher: the language reaches it through state they share.
    const auto captions = [] {
        const auto form =
            CreateMessageDialog(QStringLiteral("?"), mt::Confirmation, mb::Yes | mb::No | mb::Cancel);
        QStringList texts{form->windowTitle()};
        for (const char* name : {"YES", "NO", "CANCEL"}) {
            texts << form->findChild<QPushButton*>(QString::fromLatin1(name))->text();
        }
        return texts;
    };
    EXPECT_EQ(captions(), QStringList({QStringLiteral("Bestätigung"), "&Ja", "&Nein", "Abbrechen"}));
    user.switcher().SetCurrentLanguage(lEnglish);
    EXPECT_EQ(captions(), QStringList({"Confirmation", "&Yes", "&No", "Cancel"}));
}

TEST_F(MessageBoxTest, BackslashNShowsTwoLines) {
    QString shown;
    int height = 0;
    dialogs_test::whenModal([&](QWidget* dialog) {
        const auto* label = dialog->findChild<QLabel*>(QStringLiteral("Message"));
        shown = label->text();
        height = label->height();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    TMessagebox box;
    // The literal holds a backslash and an n, two characters, which the box has to turn into one
    // line break.
    box.Inhalt = QStringLiteral("erste Zeile\\nzweite Zeile");
    box.MSGTyp = mt::Information;
    box.Show();
    EXPECT_EQ(shown, QStringLiteral("erste Zeile\nzweite Zeile"));
    const QFontMetrics metrics(dialogFont());
    // The height shows that two lines are really laid out, not just that the text has a break in
    // it.
    EXPECT_GE(height, 2 * metrics.height());
    EXPECT_LT(height, 3 * metrics.height());
}

TEST_F(MessageBoxTest, CarriageReturnsOfTheCatalogueAreLineBreaks) {
    // Covers \r, \r\n and \n\r: a pair counts as one break, otherwise an empty line would stand
    // between b and c.
    const auto form = CreateMessageDialog(QStringLiteral("a\rb\r\nc\n\rd"), mt::Custom, mb::OK);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Message"))->text(), QStringLiteral("a\nb\nc\nd"));
}

TEST_F(MessageBoxTest, SmallestBoxesAndPlacement) {
    const auto one = CreateMessageDialog(QStringLiteral("."), mt::Custom, mb::OK);
    EXPECT_GE(one->width(), 150);
    // A box with no buttons is allowed here and still has a least height.
    const auto textOnly = CreateMessageDialog(QStringLiteral("."), mt::Custom, 0);
    EXPECT_GE(textOnly->height(), 55);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each half is rounded down by itself: a screen 800 wide and a box 151 wide give 400 - 75 =
    // 325, where (800 - 151) / 2 would give 324.
    EXPECT_EQ(one->pos(),
              QPoint(screen.width() / 2 - one->width() / 2, screen.height() / 2 - one->height() / 2));

    QPoint at;
    dialogs_test::whenModal([&at](QWidget* dialog) {
        at = dialog->pos();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    TMessagebox box;
    box.Inhalt = QStringLiteral("x");
    box.x = 100;
    // 0 beside x = 100 is a real coordinate, so the box goes to the top edge and is not centred.
    box.y = 0;
    box.Show();
    EXPECT_EQ(at, QPoint(100, 0));
}

TEST_F(MessageBoxTest, LayoutFollowsTextIconAndButtons) {
    const auto form = CreateMessageDialog(QStringLiteral("Text"), mt::Warning, mb::Yes | mb::No | mb::Cancel);
    const QLabel* label = form->findChild<QLabel*>(QStringLiteral("Message"));
    // Three buttons: 3 * 77 + 2 * 8 + 30 = 277 wide, the group centred with 15 to its left.
    EXPECT_EQ(form->width(), 277);
    const auto* yes = form->findChild<QPushButton*>(QStringLiteral("YES"));
    const auto* cancel = form->findChild<QPushButton*>(QStringLiteral("CANCEL"));
    // The row starts 10 below the icon, which ends at 10 + 32 = 42.
    EXPECT_EQ(yes->geometry(), QRect(15, 52, 77, 27));
    // x is 185 and the button ends at 262, which leaves 15 on the right of 277 as on the left.
    EXPECT_EQ(cancel->x(), 15 + 2 * (77 + 8));
    // The icon is taller than one line: the text is centred on it, left of it 10 plus icon plus 10.
    EXPECT_EQ(label->x(), 52);
    // 10 + 16 is the middle of the icon; a label 17 high would start at 26 - 8 = 18.
    EXPECT_EQ(label->y(), 10 + 16 - label->height() / 2);
    // The buttons end at 52 + 27 = 79, and 8 remain below them: 87.
    EXPECT_EQ(form->height(), 42 + 27 + 18);
}

// A box that gets a new text while it is shown is laid out as a box made with that text: a longer
// text makes it taller, and the icon and buttons move with it.
TEST_F(MessageBoxTest, ANewTextLaysTheShownBoxOutAsABoxMadeWithIt) {
    const QString longer = QStringLiteral("Die Datei konnte nicht geschrieben werden. ").repeated(12);
    const auto shown = CreateMessageDialog(QStringLiteral("Text"), mt::Error, mb::OK | mb::Cancel);
    shown->show();
    SetMessageDialogText(shown.get(), longer);
    const auto made = CreateMessageDialog(longer, mt::Error, mb::OK | mb::Cancel);
    // 87 is the height of a box with one line of text, as in the layout test above.
    EXPECT_GT(shown->height(), 42 + 27 + 18);
    EXPECT_EQ(shown->size(), made->size());
    EXPECT_EQ(shown->pos(), made->pos()) << "centred again";
    for (const char* part : {"Message", "Image", "OK", "CANCEL"}) {
        const auto* before = shown->findChild<QWidget*>(QString::fromLatin1(part));
        const auto* after = made->findChild<QWidget*>(QString::fromLatin1(part));
        ASSERT_TRUE(before && after) << part;
        EXPECT_EQ(before->geometry(), after->geometry()) << part;
    }
    EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("Message"))->text(), longer);
}

TEST_F(MessageBoxTest, TheBoxCutsTooLongTexts) {
    const auto form = CreateMessageDialog(QStringLiteral("Messwert ").repeated(600), mt::Custom, mb::OK);
    // 600 times 9 characters make 5400, more than the limit, so the result has exactly
    // kMaxMessageLength.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Message"))->text().size(), kMaxMessageLength);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_LE(form->width(), screenWidth / 2 + 20);
    // One word wider than the box may be is cut, not allowed to widen the box.
    const auto word = CreateMessageDialog(QString(500, QLatin1Char('x')), mt::Custom, mb::OK);
    EXPECT_LE(word->width(), screenWidth / 2 + 20);
}

TEST_F(MessageBoxTest, HelpButtonShowsTheTopicAndKeepsTheBoxOpen) {
    std::int32_t asked = -1;
    setHelpViewer([&asked](std::int32_t context) { asked = context; });
    dialogs_test::whenModal([](QWidget* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("HELP"))->click();
        ASSERT_TRUE(dialog->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("x"), mt::Information, mb::OK | mb::Help, false, 4711), mr::OK);
    EXPECT_EQ(asked, 4711);
    // The viewer holds a reference to the local asked, so it is taken out before the test ends.
    setHelpViewer(nullptr);
}

TEST_F(MessageBoxTest, CaughtExceptionShowsClassNameLineBreakAndMessage) {
    // The class name comes without std:: and stands on a line of its own.
    EXPECT_EQ(exceptionText(std::runtime_error("Datei fehlt")), QStringLiteral("runtime_error\nDatei fehlt"));
    QString shown;
    dialogs_test::whenModal([&shown](QWidget* dialog) {
        shown = dialog->findChild<QLabel*>(QStringLiteral("Message"))->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // out_of_range derives from logic_error, yet the box names the class that was passed.
    ShowExceptionBox(std::out_of_range("Kanal 17"));
    EXPECT_EQ(shown, QStringLiteral("out_of_range\nKanal 17"));
}

TEST_F(MessageBoxTest, ScreenshotsShowIconTextAndButtonsWhereTheLayoutPutsThem) {
    const auto warning = CreateMessageDialog(
        QStringLiteral("Die Verbindung zum Logger ist unterbrochen.\\nSoll erneut gewählt werden?")
            .replace(QStringLiteral("\\n"), QStringLiteral("\n")),
        mt::Confirmation, mb::Yes | mb::No | mb::Cancel | mb::Help);
    warning->show();
    // The saved file is read back, so what is checked is what a reviewer sees.
    const QImage shot(dialogs_test::saveScreenshot(warning.get(), QStringLiteral("message_box")));
    // Widget rectangles are used below as pixel rectangles, which holds only at a ratio of 1.
    ASSERT_EQ(warning->devicePixelRatio(), 1.0) << "widget and picture pixels are one";
    ASSERT_EQ(shot.size(), warning->size());
    // The corner pixel stands for the background, so it is checked against the palette before ink
    // is counted against it.
    const QRgb background = shot.pixel(0, 0);
    EXPECT_EQ(QColor(background), warning->palette().color(QPalette::Window));
    const QRect icon = warning->findChild<QLabel*>(QStringLiteral("Image"))->geometry();
    const QRect text = warning->findChild<QLabel*>(QStringLiteral("Message"))->geometry();
    EXPECT_GT(inkIn(shot, icon, background), 100) << "the question mark";
    EXPECT_GT(inkIn(shot, text, background), 200) << "two lines of text";
    // If the icon ends at column 41 and the text starts at 52, this strip is columns 42 to 51. Ink
    // in it would mean that the two run into each other.
    EXPECT_EQ(
        inkIn(shot, QRect(icon.right() + 1, 0, text.left() - icon.right() - 1, text.bottom()), background), 0)
        << "nothing between icon and text";
    for (const char* name : {"YES", "NO", "CANCEL", "HELP"}) {
        const QRect button = warning->findChild<QPushButton*>(QString::fromLatin1(name))->geometry();
        EXPECT_GT(inkIn(shot, button, background), button.width()) << name << ": frame and caption";
    }

    const auto custom = CreateMessageDialog(QStringLiteral("Nur Text."), mt::Custom, mb::OK);
    custom->show();
    const QImage plain(dialogs_test::saveScreenshot(custom.get(), QStringLiteral("message_box_custom")));
    ASSERT_EQ(plain.size(), custom->size());
    const QRect only = custom->findChild<QLabel*>(QStringLiteral("Message"))->geometry();
    EXPECT_EQ(custom->findChild<QLabel*>(QStringLiteral("Image")), nullptr);
    // The strip to the left of the text, where an icon would be. background is still the colour of
    // the first box.
    EXPECT_EQ(inkIn(plain, QRect(0, 0, only.left(), only.bottom()), background), 0) << "no icon";
    EXPECT_GT(inkIn(plain, only, background), 20);
}

/*
 * Checks the window that reports configuration errors: its texts, its icon, the list of problem
 * lines and how it closes. The child widgets are looked up by object name, so those names are part
 * of what the tests hold fixed. Texts come from the catalogue, in German unless the program folder
 * holds a language database and an ini entry that choose another language.
 */
#include "foundation/app/ui/crc_error_window.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace foundation::app::ui {
namespace {

class CrcErrorWindow : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // Finds a child at any depth by type and object name; the result is null when either does not
    // match.
    template <typename T>
    static T* part(QWidget& window, const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(CrcErrorWindow, ShowsTheWarningTheExplanationOnOneLineAndTheProblemLines) {
    TfrmCRCError window;
    EXPECT_EQ(window.windowTitle(), "Konfigurationsfehler");
    EXPECT_TRUE(window.isModal());

    QLabel* icon = part<QLabel>(window, "Image1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pos(), QPoint(10, 10));
    EXPECT_FALSE(icon->pixmap().isNull());
    // The label is as large as the picture in logical pixels, which differ from the pixmap's own
    // pixels on a scaled screen.
    EXPECT_EQ(icon->size(), icon->pixmap().deviceIndependentSize().toSize());

    // The catalogue text holds a line break; the label shows it as a blank.
    const QString text = text::GetText(1414, "StResIxonCantStart");
    // Without a line break in the catalogue text the comparison below would prove nothing about
    // its replacement.
    ASSERT_TRUE(text.contains('\r'));
    EXPECT_EQ(part<QLabel>(window, "Label1")->text(), QString(text).replace('\r', ' '));
    EXPECT_EQ(part<QLabel>(window, "Label2")->text(), "Fehler");
    EXPECT_EQ(part<QPushButton>(window, "OkBtn")->text(), "Ok");

    QPlainTextEdit* memo = part<QPlainTextEdit>(window, "Memo1");
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // Each string becomes one text block, so two strings give a block count of 2; the call without
    // arguments further down empties the memo.
    window.SetStrings({"Netz 1, Gerät 3: Prüfsumme 0x1F2E statt 0x0000", "Netz 2, Gerät 7: keine Antwort"});
    EXPECT_EQ(memo->document()->blockCount(), 2);
    EXPECT_EQ(memo->document()->findBlockByNumber(1).text(), "Netz 2, Gerät 7: keine Antwort");
    dialogs_test::saveScreenshot(&window, "crc_error_window");
    window.SetStrings();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(CrcErrorWindow, OkClosesTheModalWindow) {
    TfrmCRCError window;
    // The click has to be arranged beforehand, because exec() returns only when the dialog has
    // closed.
    dialogs_test::whenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("OkBtn")->click(); });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

TEST_F(CrcErrorWindow, FollowsTheChosenLanguageOfTheCatalogue) {
    // Database and ini entry are in place before the window is built, as its texts are checked
    // straight after construction.
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    settings::WriteIniString("Language", "Language", "LEnglish");
    TfrmCRCError window;
    EXPECT_EQ(window.windowTitle(), "Configuration error");
    EXPECT_EQ(window.findChild<QLabel*>("Label2")->text(), "Errors");
    EXPECT_EQ(window.findChild<QPushButton*>("OkBtn")->text(), "OK");
    const QString label = window.findChild<QLabel*>("Label1")->text();
    EXPECT_TRUE(label.startsWith("Configuration error: ")) << label.toStdString();
    EXPECT_FALSE(label.contains('\r') || label.contains('\n'));
    dialogs_test::saveScreenshot(&window, "crc_error_window_english");
}

}  // namespace
}  // namespace foundation::app::ui

// The printouts of the system-table editor: the title dialog of the device documentation with its
// settings, and the list report of the saved configuration files as PDF.

#include "../../connect/ui/modem_ui_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/logger_settings.h"
#include "logger/tables/saved_files.h"
#include "logger/tables/ui/ixon_report_dialog.h"
#include "logger/tables/ui/saved_files_report.h"
#include "reports/print/ui/form_output.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace logger::tables::ui {
namespace {

// Settings and files go to the program folder supplied by the base class. The application object
// is created first because the tests open widgets.
class DocumentationWindows : public ProgramDirTest {
protected:
    void SetUp() override {
        modemui::ensureApplication();
        ProgramDirTest::SetUp();
    }
    // Returns the PDF's text in page layout by way of pdftotext. The wait has no time limit; if
    // the program cannot be started the result is empty, and the expectations on the text fail.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Opens the dialog twice on the same settings, first cancelled and then accepted, and reads the
// stored title back after each.
TEST_F(DocumentationWindows, TheTitleDialogShowsAndKeepsTheTitleData) {
    namespace settings = foundation::settings;
    // Written before the dialog exists, as it fills its fields on construction. The system entry
    // is left out, so edit1 must start empty.
    settings::WriteIniString(QStringLiteral("IXONREPORT"), QStringLiteral("ANLAGE"), QStringLiteral("Werk Nord"));
    settings::IniSaveStrings(QStringLiteral("IXONREPORTSTANDORT"), {QStringLiteral("Halle 3"), QStringLiteral("Raum 12")});
    {
        TfrmIxonReport dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Berichtstitel"));
        EXPECT_EQ(dialog.edit2()->text(), QStringLiteral("Werk Nord"));
        EXPECT_EQ(dialog.edit1()->text(), QString());
        EXPECT_EQ(dialog.memo1()->toPlainText(), QStringLiteral("Halle 3\nRaum 12"));
        dialog.edit1()->setText(QStringLiteral("Klima ") + QString(300, QLatin1Char('x')));
        dialog.memo1()->setPlainText(QStringLiteral("Gebäude B"));
        dialog.show();
        modemui::saveScreenshot(&dialog, QStringLiteral("ixon_report_title"));
        // The button is found by its object name, which therefore must not change in the form.
        dialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();  // Abbruch keeps nothing
    }
    EXPECT_EQ(loadDocumentationTitle().system, QString());
    {
        // A new dialog starts from the stored values again. Only edit1 and the memo are changed,
        // so "Werk Nord" in edit2 must survive being saved along with them.
        TfrmIxonReport dialog;
        dialog.edit1()->setText(QStringLiteral("Klima ") + QString(300, QLatin1Char('x')));
        dialog.memo1()->setPlainText(QStringLiteral("Gebäude B"));
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const DocumentationTitle kept = loadDocumentationTitle();
    EXPECT_EQ(kept.anlage, QStringLiteral("Werk Nord"));
    // "Klima " and 300 letters make 306 characters, of which 255 are kept.
    EXPECT_EQ(kept.system.size(), 255) << "cut to 255 characters";
    // Two lines were stored at first and one is saved now; if the section were not cleared, "Raum
    // 12" would still follow.
    EXPECT_EQ(kept.standort, QStringList{QStringLiteral("Gebäude B")}) << "the section replaced, not appended";
}

// Each entry pairs a file path with a device identifier. The empty path with -1 stands for a
// device whose file could not be written, and it must still get its own row.
TEST_F(DocumentationWindows, TheSavedFilesListReportsWrittenAndFailedDevices) {
    SavedFilesList list({{folder() + QStringLiteral("ixc/12_Ixon 200_Halle.ixc"), 12},
                         {QString(), -1},
                         {folder() + QStringLiteral("ixc/14_Ixon 208.ixc"), 14}});
    const auto prepared = prepareSavedFilesReport(list);
    const QString pdf = folder() + QStringLiteral("saved.pdf");
    ASSERT_TRUE(reports::print::WriteReportPdf(prepared, QStringLiteral("Ixonkonfigurationen"), pdf));
    const QString text = pdfText(pdf);
    // Folder and file name are expected as separate texts: the path is printed under its own
    // heading and the rows carry the bare names. "1/1" shows that three entries fit on one page.
    for (const QString& expected :
         {QStringLiteral("Sicherungspfad und Dateinamen der Ixonkonfigurationen"),
          QStringLiteral("Funktionsqualifizierung/Protokoll 2"), QStringLiteral("Sicherungspfad:"),
          folder() + QStringLiteral("ixc"), QStringLiteral("12_Ixon 200_Halle.ixc"),
          QStringLiteral("14_Ixon 208.ixc"), QStringLiteral("(Unterschrift Varnel)"), QStringLiteral("1/1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Ixon CanID:")), 3);
    // The failed device prints its -1 and then nothing but white space after "Dateiname:" up to
    // the line end. The flexible spacing is needed because the layout mode pads columns with
    // blanks.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Ixon CanID:\\s+-1\\s+Dateiname:\\s*\\n"))))
        << text.toStdString();
    // The placeholder has to be replaced in each row, including the one without a file.
    EXPECT_FALSE(text.contains(QStringLiteral("[CANID]")));
}

}  // namespace
}  // namespace logger::tables::ui

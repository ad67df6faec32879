// [PRINTER] and [DefPrinter]: margins, orientation, colours and the printer "pgst.cfg" belongs to.
#include "reports/print/printer_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

using foundation::settings::ReadIniString;
using foundation::settings::returnIniFile;

class PrinterSettingsTest : public ProgramDirTest {};

TEST_F(PrinterSettingsTest, NothingStoredGivesOneCentimetreLandscapeInColour) {
    const PrinterSettings s = readPrinterSettings();
    for (double margin : {s.left, s.right, s.top, s.bottom}) {
        EXPECT_EQ(marginUnits(margin), 100);
    }
    EXPECT_TRUE(isLandscape(s.orientation));
    EXPECT_TRUE(s.useColors);
}

TEST_F(PrinterSettingsTest, MarginTextsReadWithPointOrCommaAndOthersGiveOneCentimetre) {
    struct Case {
        const char* stored;
        int units;
    };
    const Case cases[] = {{"2.5", 250}, {"2,5", 250}, {"2.5000", 250}, {"abc", 100},
                          {"", 100},    {"10", 1000}, {"0.125", 12},   {"1e9", 32767}};
    for (const Case& c : cases) {
        writeFile(returnIniFile(), QByteArray("[PRINTER]\nLeft=") + c.stored + "\n");
        EXPECT_EQ(marginUnits(readPrinterSettings().left), c.units) << c.stored;
    }
}

TEST_F(PrinterSettingsTest, LandscapeInAnyLetterCaseOtherwisePortrait) {
    struct Case {
        const char* text;
        bool landscape;
    };
    const Case cases[] = {{"Landscape", true}, {"LANDSCAPE", true},   {"landScape", true},
                          {"Portrait", false}, {"Landscape ", false}, {"", false},
                          {"quer", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isLandscape(QString::fromUtf8(c.text)), c.landscape) << c.text;
    }
    writeFile(returnIniFile(), "[PRINTER]\nOrientation=landscape\nUseColors=0\n");
    const PrinterSettings s = readPrinterSettings();
    EXPECT_TRUE(isLandscape(s.orientation));
    EXPECT_FALSE(s.useColors);
}

TEST_F(PrinterSettingsTest, MarginsAreStoredWithFourDecimalsAndAPoint) {
    PrinterSettings s;
    s.left = 2.5;
    s.right = 1.0;
    s.top = 3.0;
    s.bottom = 0.25;
    s.orientation = QStringLiteral("Portrait");
    s.useColors = false;
    writePrinterSettings(s);
    EXPECT_EQ(ReadIniString("PRINTER", "Left", {}), "2.5000");
    EXPECT_EQ(ReadIniString("PRINTER", "Right", {}), "1.0000");
    EXPECT_EQ(ReadIniString("PRINTER", "Top", {}), "3.0000");
    EXPECT_EQ(ReadIniString("PRINTER", "Bottom", {}), "0.2500");
    EXPECT_EQ(ReadIniString("PRINTER", "Orientation", {}), "Portrait");
    EXPECT_EQ(ReadIniString("PRINTER", "UseColors", {}), "0");
}

TEST_F(PrinterSettingsTest, SetupFileIsDeletedOnlyWhenItsPrinterChanges) {
    const QString file = printerSetupFile();
    EXPECT_EQ(file, folder() + "pgst.cfg");
    EXPECT_TRUE(adoptSetupFilePrinter("Office"));  // no printer stored yet
    writeFile(file, "[Setup]\nPrinter=Office\n");

    EXPECT_FALSE(adoptSetupFilePrinter("Office"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(adoptSetupFilePrinter("Lab"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(setupFilePrinter(), "Lab");
}

// Copies of the program printing at the same moment each get their own file: the name is taken when
// it is given, before anything is printed into it.
TEST_F(PrinterSettingsTest, EachPdfPrintFileNameIsGivenOnce) {
    const QString pdfs = folder() + QStringLiteral("pdf");
    const QString first = nextPdfPrintFile(pdfs);
    const QString second = nextPdfPrintFile(pdfs);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/print-0001.pdf"))) << first.toStdString();
    EXPECT_TRUE(second.endsWith(QStringLiteral("/print-0002.pdf"))) << second.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first));
    QFile::remove(first);
    EXPECT_EQ(nextPdfPrintFile(pdfs), first) << "a freed name is given again";
    writeFile(folder() + QStringLiteral("plain"), "a file, not a folder");
    EXPECT_TRUE(nextPdfPrintFile(folder() + QStringLiteral("plain")).isEmpty());
}

// The PDF file printer keeps every printout: the file named while it is free, then numbered names
// beside it, with or without an extension.
TEST_F(PrinterSettingsTest, EachPdfFilePrintoutTakesTheNextFreeNameBesideTheNamedFile) {
    struct Case {
        QString named;
        QStringList given;
    };
    const Case cases[] = {
        {QStringLiteral("a/Bericht.pdf"), {"a/Bericht.pdf", "a/Bericht-0001.pdf", "a/Bericht-0002.pdf"}},
        {QStringLiteral("b/Ausdruck"), {"b/Ausdruck", "b/Ausdruck-0001"}},
    };
    for (const Case& c : cases)
        for (const QString& expected : c.given)
            EXPECT_EQ(nextPdfFileOf(folder() + c.named), folder() + expected) << c.named.toStdString();
    writeFile(folder() + QStringLiteral("plain"), "a file, not a folder");
    EXPECT_TRUE(nextPdfFileOf(folder() + QStringLiteral("plain/x.pdf")).isEmpty());
}

// Without a file of the user's choice, the PDF file printer writes into the program's own print
// folder ([PATHS] Print, a folder of the program folder unless set), made by the first printout.
TEST_F(PrinterSettingsTest, ThePdfFilePrinterWritesIntoTheProgramsPrintFolder) {
    EXPECT_EQ(pdfPrintFile(), folder() + QStringLiteral("Print/VRG7-Ausdruck.pdf"));
    EXPECT_EQ(nextPdfFileOf(pdfPrintFile()), folder() + QStringLiteral("Print/VRG7-Ausdruck.pdf"));
    foundation::settings::WriteIniString(QStringLiteral("PATHS"), QStringLiteral("Print"),
                                         folder() + QStringLiteral("Ausdrucke"));
    EXPECT_EQ(pdfPrintFile(), folder() + QStringLiteral("Ausdrucke/VRG7-Ausdruck.pdf"));
}

}  // namespace
}  // namespace reports::print

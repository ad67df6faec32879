// The printer set-up dialog: what it stores on closing, and when "pgst.cfg" goes.
#include "print_test_support.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/defprn_form.h"
#include "reports/print/ui/my_vpe.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

using foundation::settings::ReadIniString;

// The dialog sees the two printers given here, with Office as the system's default, so the results
// do not depend on the machine the tests run on.
class DefprnFormTest : public PrintLayerTest {
protected:
    void SetUp() override {
        PrintLayerTest::SetUp();
        installPrinters({QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Office"));
    }
    // Marks a printer in the list without making it the program's printer. An ASSERT leaves only
    // this helper: if the name is missing, the test fails but its body runs on with the old
    // selection.
    static void select(TfrmDefprn& dialog, const QString& printer) {
        const auto found = dialog.printerList()->findItems(printer, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.printerList()->setCurrentItem(found.front());
    }
};

TEST_F(DefprnFormTest, CancelStillStoresMarginsOrientationAndColours) {
    TfrmDefprn dialog;
    EXPECT_EQ(dialog.leftEdit()->Value(), 100);
    EXPECT_TRUE(dialog.landscapeButton()->isChecked());
    dialog.leftEdit()->setValue(250);
    // The field counts hundredths of a centimetre: 250 is shown as 2.50 and stored below as
    // 2.5000.
    EXPECT_EQ(dialog.leftEdit()->text(), "2.50");
    dialog.portraitButton()->setChecked(true);
    dialog.useColorsBox()->setChecked(false);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("print_printer_setup"));
    dialog.cancelButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ReadIniString("PRINTER", "Left", {}), "2.5000");
    // The top margin was not touched and is written all the same, so closing stores the values
    // shown, not just the changed ones.
    EXPECT_EQ(ReadIniString("PRINTER", "Top", {}), "1.0000");
    EXPECT_EQ(ReadIniString("PRINTER", "Orientation", {}), "Portrait");
    EXPECT_EQ(ReadIniString("PRINTER", "UseColors", {}), "0");

    // A second dialog starts from the stored texts, which checks the way back from 2.5000 to 250.
    TfrmDefprn again;
    EXPECT_EQ(again.leftEdit()->Value(), 250);
    EXPECT_EQ(again.leftEdit()->text(), "2.50");
    EXPECT_TRUE(again.portraitButton()->isChecked());
    EXPECT_EQ(again.orientation(), "Portrait");
    EXPECT_FALSE(again.useColorsBox()->isChecked());
}

TEST_F(DefprnFormTest, AnyOrientationOtherThanLandscapeIsPortrait) {
    // Neither value can be used as it stands: the orientation is not Landscape and the margin is
    // no number. The dialog shows Portrait and 1 cm instead, and closing writes these over the old
    // texts.
    writeFile(foundation::settings::returnIniFile(), "[PRINTER]\nOrientation=quer\nRight=abc\n");
    TfrmDefprn dialog;
    EXPECT_TRUE(dialog.portraitButton()->isChecked());
    EXPECT_EQ(dialog.orientation(), "Portrait");
    EXPECT_EQ(dialog.rightEdit()->Value(), 100);
    dialog.okButton()->click();
    EXPECT_EQ(ReadIniString("PRINTER", "Orientation", {}), "Portrait");
    EXPECT_EQ(ReadIniString("PRINTER", "Right", {}), "1.0000");
}

TEST_F(DefprnFormTest, TheSelectedPrinterBecomesTheProgramsPrinterOnly) {
    TfrmDefprn dialog;
    EXPECT_EQ(dialog.currentPrinterLabel()->text(), "Office");  // the system's default
    EXPECT_EQ(dialog.printerList()->currentItem()->text(), "Office");
    select(dialog, QStringLiteral("Lab"));
    // Takes over the selected printer for this program. The system's default has to stay Office,
    // since other programs print with it.
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.currentPrinterLabel()->text(), "Lab");
    EXPECT_EQ(programPrinterSetting(), "Lab");
    EXPECT_EQ(installedPrinters().systemDefault, "Office");

    // A name that is not among the printers is refused, and the choice stored before stays.
    EXPECT_FALSE(ChangeDefaultPrinter(QStringLiteral("Nowhere")));
    EXPECT_FALSE(ChangeDefaultPrinter(QString()));
    EXPECT_EQ(programPrinterSetting(), "Lab");
}

// The PDF file printer is offered after the installed printers, and is the current one on a system
// without printers; its file can be given while it is the program's printer and is stored on closing.
TEST_F(DefprnFormTest, ThePdfFilePrinterIsOfferedWithItsFile) {
    // The path lies in the program folder of the test and differs from the default print file, so
    // reading it back proves that the dialog stored it.
    const QString file = folder() + QStringLiteral("Ausdrucke/Bericht.pdf");
    {
        TfrmDefprn dialog;
        QStringList listed;
        for (int i = 0; i < dialog.printerList()->count(); ++i)
            listed << dialog.printerList()->item(i)->text();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Office"), QStringLiteral("Lab"), kPdfFilePrinter}));
        // Office is still the current printer at this point, so there is no file to name.
        EXPECT_FALSE(dialog.pdfFileEdit()->isEnabled()) << "a system printer prints no file";
        select(dialog, kPdfFilePrinter);
        dialog.BitBtn1Click();
        EXPECT_EQ(dialog.currentPrinterLabel()->text(), kPdfFilePrinter);
        ASSERT_TRUE(dialog.pdfFileEdit()->isEnabled());
        dialog.pdfFileEdit()->setText(file);
        dialog.okButton()->click();
    }
    EXPECT_EQ(programPrinterSetting(), kPdfFilePrinter);
    EXPECT_EQ(pdfPrintFile(), file);

    // With no printer chosen and none installed, only the PDF file printer is left to fall back
    // on. The path is stored apart from the choice of printer and therefore is still there.
    setProgramPrinterSetting({});
    installPrinters({}, {});
    TfrmDefprn withoutPrinters;
    EXPECT_EQ(withoutPrinters.printerList()->count(), 1);
    EXPECT_EQ(withoutPrinters.printerList()->currentItem()->text(), kPdfFilePrinter);
    EXPECT_EQ(withoutPrinters.currentPrinterLabel()->text(), kPdfFilePrinter);
    EXPECT_TRUE(withoutPrinters.pdfFileEdit()->isEnabled());
    EXPECT_EQ(withoutPrinters.pdfFileEdit()->text(), file);
    dialogs_test::saveScreenshot(&withoutPrinters, QStringLiteral("print_printer_setup_pdf_file"));
    withoutPrinters.reject();
}

// In English the PDF file printer reads English; the settings keep its one name.
TEST_F(DefprnFormTest, ThePdfFilePrinterIsNamedInTheLanguageShownAndStoredByItsOneName) {
    // The database has to be in the program folder before the first dialog is made, because that
    // dialog's translator opens it.
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    const QString english = QStringLiteral("PDF file (printout into a file)");
    // Made before the language is switched, as the switch needs the open database.
    const TfrmDefprn opener;  // its translator opens the language database
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    {
        TfrmDefprn dialog;
        EXPECT_EQ(dialog.printerList()->item(dialog.printerList()->count() - 1)->text(), english);
        // The entry is found by its English name, while the setting checked below holds
        // kPdfFilePrinter. Storing the shown text instead would lose the choice at the next change
        // of language.
        select(dialog, english);
        dialog.BitBtn1Click();
        EXPECT_EQ(dialog.currentPrinterLabel()->text(), english);
        EXPECT_TRUE(dialog.pdfFileEdit()->isEnabled());
        dialog.okButton()->click();
    }
    EXPECT_EQ(programPrinterSetting(), kPdfFilePrinter);
    // The same stored setting is now read in German, where the shown name and the stored one are
    // equal.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    TfrmDefprn german;
    EXPECT_EQ(german.currentPrinterLabel()->text(), kPdfFilePrinter);
}

TEST_F(DefprnFormTest, EachMarginShowsItsUnitBehindTheField) {
    TfrmDefprn dialog;
    // The layout has to be carried out before positions can be compared, and showing the dialog
    // does that.
    dialog.show();
    for (foundation::dialogs::TMySpinEdit* edit :
         {dialog.topEdit(), dialog.bottomEdit(), dialog.leftEdit(), dialog.rightEdit()}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // Field and label may have different parents, so both are mapped into the dialog's
        // coordinates.
        const QRect field(edit->mapTo(&dialog, QPoint(0, 0)), edit->size());
        int units = 0;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            const QRect shown(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            // A label counts when it begins at or beyond the field's right edge and overlaps it in
            // height. Two fields in one row would break the count, as the left one would also find
            // the unit of the right one.
            if (label->text() == QStringLiteral("cm") && shown.left() >= field.right() &&
                shown.top() < field.bottom() && shown.bottom() > field.top())
                ++units;
        }
        EXPECT_EQ(units, 1);
    }
}

// A path longer than the field shows its folder, not only its end; the tool tip holds all of it.
TEST_F(DefprnFormTest, ALongPdfPathShowsItsStartAndAllOfItInTheToolTip) {
    const QString file = folder() + QStringLiteral("Ausdrucke/Abteilung Qualitätssicherung/Kühlhaus Nord/"
                                                   "Messungen des Jahres/VRG7-Ausdruck.pdf");
    // Printer and path are set before the dialog is made, because this test is about what the
    // field shows on opening.
    setProgramPrinterSetting(kPdfFilePrinter);
    setPdfPrintFile(file);
    TfrmDefprn dialog;
    dialog.show();
    QLineEdit* field = dialog.pdfFileEdit();
    ASSERT_EQ(field->text(), file);
    // If the path fitted, it would be visible as a whole wherever the cursor stood, and the next
    // check would prove nothing.
    ASSERT_GT(field->fontMetrics().horizontalAdvance(file), field->width()) << "the path must not fit";
    // A line edit scrolls to its cursor, so position 0 is what brings the start of the path into
    // view.
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(field->toolTip(), file);

    // Typed and left, the field goes back to the start; the tool tip follows the text.
    field->setFocus();
    // Goes to the end without selecting, so that the insertion appends to the path and does not
    // replace it.
    field->end(false);
    field->insert(QStringLiteral("x"));
    EXPECT_EQ(field->toolTip(), file + QStringLiteral("x"));
    // Sent by hand in place of really leaving the field, so the test does not depend on the window
    // having the focus.
    emit field->editingFinished();
    EXPECT_EQ(field->cursorPosition(), 0);
    dialog.reject();
}

TEST_F(DefprnFormTest, SetUpKeepsTheFileForTheSamePrinterAndDeletesItForAnother) {
    // Records Office as the printer the setup file belongs to; the dialog compares its selection
    // with this entry.
    foundation::settings::WriteIniString("DefPrinter", "Printer", "Office");
    const QByteArray stored = "[Setup]\nPrinter=Office\nPageSize=A4\n";
    writeFile(printerSetupFile(), stored);

    struct Case {
        QString printer;
        bool kept;
    };
    // The order matters: Office leaves the file in place for the second case, whereas Lab deletes
    // it. The other way round, Office would find no file to keep.
    for (const Case& c : {Case{QStringLiteral("Office"), true}, Case{QStringLiteral("Lab"), false}}) {
        TfrmDefprn dialog;
        select(dialog, c.printer);
        bool dialogShown = false;
        // Has to be arranged before EinrichtenClick(), which does not return until the modal
        // dialog is closed. The flag shows that the checks inside really ran.
        dialogs_test::whenModal([&](QWidget* printDialog) {
            dialogShown = true;
            // The file is decided on before the printer's own dialog runs.
            EXPECT_EQ(QFile::exists(printerSetupFile()), c.kept) << c.printer.toStdString();
            // The print engine exists while the printer's dialog is open and is gone again after
            // EinrichtenClick(), even when the dialog is cancelled.
            EXPECT_NE(MyVPE(), nullptr);
            qobject_cast<QDialog*>(printDialog)->reject();
        });
        dialog.EinrichtenClick();
        EXPECT_TRUE(dialogShown);
        EXPECT_EQ(MyVPE(), nullptr);
        EXPECT_EQ(QFile::exists(printerSetupFile()), c.kept) << c.printer.toStdString();
        if (c.kept) {
            // Compared byte for byte: a cancelled printer dialog must not rewrite the file, not
            // even with equal values.
            EXPECT_EQ(readFile(printerSetupFile()), stored);
        }
        // The printer is recorded although its dialog was cancelled, as the file has already been
        // kept or deleted for it.
        EXPECT_EQ(ReadIniString("DefPrinter", "Printer", {}), c.printer);
        dialog.reject();
    }
}

TEST_F(DefprnFormTest, TheStartCheckMakesTheSetupFileAnewWhenThePrinterChanged) {
    foundation::settings::WriteIniString("DefPrinter", "Printer", "Lab");
    // The file belongs to Lab, but the current printer is Office, the system's default, as the
    // program has none of its own.
    writeFile(printerSetupFile(), "[Setup]\nPrinter=Lab\nPageSize=A3\n");  // A3 of the old printer
    CheckDefaultPrinter();
    EXPECT_EQ(ReadIniString("DefPrinter", "Printer", {}), "Office");
    const std::optional<PrinterSetup> made = readPrinterSetup(printerSetupFile());
    // Stops here if no file was made, since the lines below dereference the optional.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->printerName, "Office");
    EXPECT_EQ(made->pageSize.id(), QPageSize::A4);  // a printer the system does not know: A4
    EXPECT_EQ(MyVPE(), nullptr);

    // The same printer again: the file stays as it is.
    writeFile(printerSetupFile(), "[Setup]\nPrinter=Office\nPageSize=A3\nOrientation=Portrait\n");
    CheckDefaultPrinter();
    EXPECT_EQ(readPrinterSetup(printerSetupFile())->pageSize.id(), QPageSize::A3);

    // Its paper format is what every document gets.
    PrintJob job;
    job->BeginDoc();
    // Sizes are in tenths of a millimetre: A3 measures 297 by 420 mm, so its long side is 4200.
    // The Portrait in the setup file does not turn the page; with no orientation stored under
    // [PRINTER], documents are landscape.
    EXPECT_EQ(job->VPEngine.PageWidth(), 4200);  // A3 landscape
    EXPECT_EQ(job->VPEngine.PageHeight(), 2970);
}

TEST_F(DefprnFormTest, SetupFileRoundTrip) {
    PrinterSetup setup;
    setup.printerName = QStringLiteral("Lab");
    setup.pageSize = QPageSize(QPageSize::Letter);
    setup.landscape = true;
    setup.duplex = 1;
    setup.color = false;
    setup.resolution = 300;
    writePrinterSetup(printerSetupFile(), setup);
    const std::optional<PrinterSetup> back = readPrinterSetup(printerSetupFile());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->printerName, "Lab");
    EXPECT_EQ(back->pageSize.id(), QPageSize::Letter);
    // A standard format is stored by its name, without which the file would not say which paper
    // was meant.
    EXPECT_EQ(foundation::settings::fReadIniString(printerSetupFile(), "Setup", "PageSize", {}), "Letter");
    EXPECT_TRUE(back->landscape);
    EXPECT_EQ(back->duplex, 1);
    EXPECT_FALSE(back->color);
    EXPECT_EQ(back->resolution, 300);

    // 100 by 150 mm is no standard format and is stored as Custom. The exact size still comes
    // back, so the file holds the measurements as well.
    setup.pageSize = QPageSize(QSizeF(100, 150), QPageSize::Millimeter);
    writePrinterSetup(printerSetupFile(), setup);
    EXPECT_EQ(foundation::settings::fReadIniString(printerSetupFile(), "Setup", "PageSize", {}), "Custom");
    EXPECT_EQ(readPrinterSetup(printerSetupFile())->pageSize.size(QPageSize::Millimeter), QSizeF(100, 150));
    // A missing file gives an empty optional and not a setup with default values, so callers can
    // tell the two apart.
    EXPECT_FALSE(readPrinterSetup(folder() + "missing.cfg"));
}

TEST_F(DefprnFormTest, ThePrintersOwnDialogStoresItsChoiceInTheSetupFile) {
    foundation::settings::WriteIniString("DefPrinter", "Printer", "Office");
    // The file names the same printer as the entry above; with another one it would be deleted
    // before the printer's dialog opens. Its values are the ones expected back at the end.
    writeFile(printerSetupFile(),
              "[Setup]\nPrinter=Office\nPageSize=A3\nOrientation=Landscape\nColorMode=GrayScale\n");
    TfrmDefprn dialog;
    bool shown = false;
    dialogs_test::whenModal([&shown](QWidget* printDialog) {
        shown = true;
        // Accepted without a change, so what is stored afterwards must be what the dialog was
        // filled with from the file.
        qobject_cast<QDialog*>(printDialog)->accept();
    });
    dialog.EinrichtenClick();
    ASSERT_TRUE(shown);
    const std::optional<PrinterSetup> stored = readPrinterSetup(printerSetupFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->printerName, "Office");
    EXPECT_EQ(stored->pageSize.id(), QPageSize::A3);  // what the dialog was opened with
    EXPECT_TRUE(stored->landscape);
    // GrayScale in the file reads back as color being false, so the colour mode also survives the
    // way through the dialog.
    EXPECT_FALSE(stored->color);
    EXPECT_EQ(MyVPE(), nullptr);
    dialog.reject();
}

}  // namespace
}  // namespace reports::print

// The flow-report wizard offscreen: lines and kinds, the header from a checked line, the formula
// templates, the units page of volume-flow reports, names, deleting and cancelling, and a formula
// that does not compile.
#include "flow_rig.h"

#include "measuring/formula/error_sink.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

namespace reports::flow::testing {
namespace {

using dialogs_test::BoxAnswerer;
using ui::TfrmReportForm;

// GoogleTest builds a new fixture object for each test, so lines and reports that a test adds to
// the rig do not carry over to the next test through this member.
class ReportWizard : public ::testing::Test {
protected:
    FlowRig rig;
};

TEST_F(ReportWizard, ANinthLineIsRefusedAndASumReportKeepsOnlyTheFirstLine) {
    // Channels 4 to 9 add six lines to the three that the rig brings, which makes the nine the
    // list must show: one more than a report takes.
    for (std::int16_t channel = 4; channel <= 9; ++channel) {
        rig.w.deviceLine(channel, measuring::formula::testing::kCelsiusCode);
    }
    auto wizard = rig.open();
    // Row 0 stands for a new report and the stored reports follow from row 1, which is why later
    // tests pick index 1 or 2 for a stored one.
    EXPECT_EQ(wizard->reportList()->itemText(0), "<Neuer Bericht>");
    FlowRig::forwardTo(*wizard, 1);
    ASSERT_EQ(wizard->lineList()->count(), 9);
    EXPECT_FALSE(wizard->forwardButton()->isEnabled()) << "no line yet";
    // Each row is checked in turn, the ninth included. Its refusal shows twice: the report stays
    // at eight lines, and row 8 of the list is unchecked again.
    for (int row = 0; row < 9; ++row) {
        FlowRig::check(*wizard, row);
    }
    EXPECT_EQ(wizard->Mrc()->getKanalCount(), 8);
    EXPECT_EQ(wizard->lineList()->item(8)->checkState(), Qt::Unchecked) << "the check mark is taken back";
    EXPECT_TRUE(wizard->forwardButton()->isEnabled());

    // Five lines of a standard report, switched to a sum report.
    for (int row = 7; row >= 5; --row) {
        // Rows 7, 6 and 5 lose their mark, so rows 0 to 4 remain: 8 - 3 = 5 lines.
        FlowRig::check(*wizard, row, false);
    }
    ASSERT_EQ(wizard->Mrc()->getKanalCount(), 5);
    // The handle must be read before the kind is switched, because the click cuts the report's
    // lines down to this one.
    const std::int32_t first = wizard->Mrc()->Kanaele().front();
    wizard->kindButton(tables::kVolumeFlowReport)->click();
    EXPECT_EQ(wizard->Mrc()->Kanaele(), std::vector<std::int32_t>{first});
    // The marks in the list are counted apart from the report's lines. They are two states, and
    // the switch has to bring both down to one.
    int checked = 0;
    for (int row = 0; row < wizard->lineList()->count(); ++row) {
        checked += wizard->lineList()->item(row)->checkState() == Qt::Checked ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    // Checking another line of a sum report replaces the first.
    FlowRig::check(*wizard, 3);
    // A count of 1 would also hold if the new line had been refused. The changed handle in the
    // next check shows that it was taken.
    EXPECT_EQ(wizard->Mrc()->getKanalCount(), 1);
    EXPECT_NE(wizard->Mrc()->Kanaele().front(), first);
}

TEST_F(ReportWizard, ACheckedFirstLineFillsTheHeaderTheFormulasAndTheDates) {
    // The samples reach from 6 May 2024, 08:00, to 7 May, 08:00. The start date and the line info
    // checked below both derive from this span.
    FlowRig::fill(*rig.flow, 2.0, secs(6, 5, 2024, 8), secs(7, 5, 2024, 8));
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    ASSERT_EQ(wizard->lineList()->count(), 3);
    FlowRig::check(*wizard, 0);  // IX01M01 of device 1, channel 1
    EXPECT_EQ(wizard->Mrc()->Kopf2(), "Pumpwerk Nord") << "the device image's description, trimmed";
    EXPECT_EQ(wizard->Mrc()->Kopf1(), "Zulauf Becken 1") << "the channel's description, trimmed";
    // Unchecking the only line clears the header but not the formula: "IX01M01;" is still the
    // report's formula when another line is checked below.
    FlowRig::check(*wizard, 0, false);
    EXPECT_EQ(wizard->Mrc()->Kopf1(), "") << "without a line the header is empty";

    wizard->kindButton(tables::kVolumeFlowReport)->click();
    FlowRig::check(*wizard, 2);  // the flow line IX01M03 with samples
    const QComboBox* formulas = wizard->formulaList();
    // The checked line offers two templates, and the report's own formula, which is neither of
    // them, makes the third entry. Checking a line does not overwrite a formula that the report
    // already has, so the last entry is also the current one.
    ASSERT_EQ(formulas->count(), 3);
    EXPECT_EQ(formulas->itemText(0), "IX01M03;");
    EXPECT_EQ(formulas->itemText(1), "2.8*0.7*10*IX01M03^(3/2);");
    EXPECT_EQ(formulas->itemText(2), "IX01M01;")
        << "the formula the first check gave stays, as an entry of its own";
    EXPECT_EQ(wizard->Mrc()->Formel(), "IX01M01;");
    EXPECT_EQ(formulas->currentText(), "IX01M01;");
    EXPECT_EQ(dateValue(secs(6, 5, 2024)), wizard->Mrc()->StartDate())
        << "a day report starts at 00:00 of the line's first day";
    EXPECT_TRUE(wizard->lineInfo()->text().contains("06.05.2024 08:00:00"));
    EXPECT_TRUE(wizard->lineInfo()->text().contains("07.05.2024 08:00:00"));

    FlowRig::forwardTo(*wizard, 2);
    EXPECT_EQ(wizard->kopf2Label()->text(), "Messstelle:");
    EXPECT_TRUE(wizard->kopf1Field()->isVisible());
    FlowRig::forwardTo(*wizard, 4);
    EXPECT_TRUE(wizard->formulaGroup()->isVisible());
    FlowRig::forwardTo(*wizard, 5);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // test emits the signal itself to make the wizard react.
    wizard->colDimsList()->setCurrentIndex(2);
    emit wizard->colDimsList()->activated(2);
    EXPECT_EQ(wizard->Mrc()->ColDims(), 2);
    // The sum unit follows the column unit without being touched: choosing index 2 sets index 1
    // here, and the report and the list on the page must agree on it.
    EXPECT_EQ(wizard->Mrc()->SumDims(), 1) << "litres per second are summed in litres";
    EXPECT_EQ(wizard->sumDimsList()->currentIndex(), 1);
}

TEST_F(ReportWizard, APrecipitationReportSkipsTheUnitsPageBothWays) {
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    wizard->kindButton(tables::kPrecipitationReport)->click();
    FlowRig::check(*wizard, 2);
    FlowRig::forwardTo(*wizard, 4);
    EXPECT_FALSE(wizard->formulaGroup()->isVisible());
    // A single click has to lead from page 4 to page 6. The button is clicked directly so that the
    // jump itself is seen, where forwardTo would show only the page reached.
    wizard->forwardButton()->click();
    EXPECT_EQ(wizard->page(), 6);
    EXPECT_EQ(wizard->forwardButton()->text(), "Fertigstellen");
    EXPECT_FALSE(wizard->forwardButton()->isEnabled()) << "no name yet";
    // The way back must make the same jump, from 6 to 4, and the button must lose the caption it
    // has on the last page.
    wizard->backButton()->click();
    EXPECT_EQ(wizard->page(), 4);
    EXPECT_EQ(wizard->forwardButton()->text(), "Weiter >>");
}

TEST_F(ReportWizard, AStandardReportHasATitleInPlaceOfTheMeasuringPoint) {
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    wizard->kindButton(tables::kStandardReport)->click();
    FlowRig::check(*wizard, 0);
    FlowRig::forwardTo(*wizard, 2);
    EXPECT_EQ(wizard->kopf2Label()->text(), "Reporttitel:");
    EXPECT_FALSE(wizard->kopf1Field()->isVisible());
    // The report has the new text right after the field changes, with no page change in between.
    wizard->kopf2Field()->setText("Monatsbericht Zulauf");
    EXPECT_EQ(wizard->Mrc()->Kopf2(), "Monatsbericht Zulauf");
}

TEST_F(ReportWizard, ANewReportNamedLikeAStoredOneIsRefusedAndTheWizardStays) {
    // The clash needs only this entry in the list; the test does not save it to a file first.
    rig.reports.AddSelbrookReportClass("Zulauf");
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    FlowRig::check(*wizard, 0);
    FlowRig::forwardTo(*wizard, 6);
    wizard->nameField()->setText("Zulauf");
    // The answerer must exist before the click, since a modal box waits for its answer. It counts
    // over its whole life, so the counts below are running totals: 1 after the taken name, 2 after
    // the bad one and still 2 after the good one.
    BoxAnswerer boxes("OK");
    wizard->forwardButton()->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.lastText().contains("bereits vorhanden")) << qPrintable(boxes.lastText());
    EXPECT_EQ(wizard->page(), 6);
    EXPECT_TRUE(wizard->isVisible());
    // A refusal leaves no trace: the list still holds just the report added above, and nothing has
    // been run.
    EXPECT_EQ(rig.reports.Count(), 1);
    EXPECT_TRUE(rig.shown.empty());

    // A name that cannot be a file name of the report folder is refused the same way.
    wizard->nameField()->setText("../Zulauf");
    wizard->forwardButton()->click();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.lastText().contains("Dateiname")) << qPrintable(boxes.lastText());
    EXPECT_EQ(wizard->page(), 6);
    EXPECT_EQ(rig.reports.Count(), 1);

    // Another name finishes: listed, stored, run, closed with OK.
    wizard->nameField()->setText("Ablauf");
    wizard->forwardButton()->click();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    ASSERT_NE(rig.reports.GetItemByName("Ablauf"), nullptr);
    EXPECT_TRUE(QFile::exists(rig.reportFile("Ablauf")));
    EXPECT_EQ(rig.shown.size(), 1U);
}

// The name page renames a listed report: the list stays sorted by name and the old name's file goes.
TEST_F(ReportWizard, RenamingAListedReportMovesItToItsNewName) {
    tables::TSelbrookReportClass* listed = rig.reports.AddSelbrookReportClass("Alt");
    listed->AddKanal(FlowRig::handleOf(*rig.flow));
    listed->SetKopf2("Pumpwerk");
    // The old file has to exist before the renaming. Otherwise its absence at the end would prove
    // nothing.
    ASSERT_TRUE(rig.reports.SaveToFile().isEmpty());
    auto wizard = rig.open();
    wizard->reportList()->setCurrentIndex(1);
    FlowRig::forwardTo(*wizard, 6);
    EXPECT_EQ(wizard->nameField()->text(), "Alt");
    wizard->nameField()->setText("Neu");
    wizard->forwardButton()->click();
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_EQ(rig.reports.GetItemByName("Alt"), nullptr);
    ASSERT_NE(rig.reports.GetItemByName("Neu"), nullptr);
    // The header came along, so the entry under the new name is the old definition and not an
    // empty one.
    EXPECT_EQ(rig.reports.GetItemByName("Neu")->Kopf2(), "Pumpwerk");
    EXPECT_FALSE(QFile::exists(rig.reportFile("Alt")));
    EXPECT_TRUE(QFile::exists(rig.reportFile("Neu")));
    EXPECT_EQ(rig.shown.size(), 1U);
}

TEST_F(ReportWizard, DeletingAStoredReportErasesItsFileAndKeepsTheListDense) {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        rig.reports.AddSelbrookReportClass(name);
    }
    ASSERT_TRUE(rig.reports.SaveToFile().isEmpty());
    ASSERT_TRUE(QFile::exists(rig.reportFile("Beta")));
    auto wizard = rig.open();
    ASSERT_EQ(wizard->reportList()->count(), 4);
    // Index 2 is "Beta", because the entry for a new report comes first and "Alpha" second. It is
    // the middle report, so deleting it would leave a gap if the others were not renumbered.
    wizard->reportList()->setCurrentIndex(2);
    wizard->deleteButton()->click();
    EXPECT_FALSE(QFile::exists(rig.reportFile("Beta")));
    EXPECT_EQ(wizard->reportList()->count(), 3);
    // After the deletion the selection falls back to the entry for a new report.
    EXPECT_EQ(wizard->reportList()->currentIndex(), 0);
    EXPECT_EQ(wizard->reportList()->itemText(2), "Gamma");
    // The settings object is made after the deletion and so reads what the wizard wrote. "Gamma"
    // moves from key 2 to key 1, and COUNT goes from 3 to 2.
    QSettings list(tables::TAlleReports::CreateIniFileName(), QSettings::IniFormat);
    EXPECT_EQ(list.value("REPORTDEFINITIONS/COUNT").toInt(), 2);
    EXPECT_EQ(list.value("REPORTDEFINITIONS/0").toString(), "Alpha");
    EXPECT_EQ(list.value("REPORTDEFINITIONS/1").toString(), "Gamma");
}

TEST_F(ReportWizard, CancelKeepsTheChangesOfAListedReportUntilTheNextSave) {
    tables::TSelbrookReportClass* listed = rig.reports.AddSelbrookReportClass("Zulauf");
    listed->SetKopf1("vorher");
    listed->AddKanal(FlowRig::handleOf(*rig.flow));
    // The kind matters for the field edited below: a standard report hides kopf1 on page 2.
    listed->SetSummenreport(tables::kPrecipitationReport);
    ASSERT_TRUE(rig.reports.SaveToFile().isEmpty());
    {
        // The wizard lives only in this block. The checks after it look at what outlasts it: the
        // listed object and the file.
        auto wizard = rig.open();
        wizard->reportList()->setCurrentIndex(1);
        FlowRig::forwardTo(*wizard, 2);
        EXPECT_FALSE(wizard->IsNew());
        EXPECT_EQ(wizard->kopf1Field()->text(), "vorher");
        wizard->kopf1Field()->setText("nachher");
        wizard->cancelButton()->click();
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
    }
    EXPECT_EQ(listed->Kopf1(), "nachher") << "kept in memory";
    // A second object reads the file, so that loading does not overwrite the listed report whose
    // change is being followed.
    tables::TSelbrookReportClass stored;
    stored.SetReportName("Zulauf");
    ASSERT_TRUE(stored.LoadFromFile());
    EXPECT_EQ(stored.Kopf1(), "vorher") << "the file is written at the next save";
    // Saving the list also writes the change made before the cancel. A cancelled edit of a listed
    // report therefore reaches the disk with the next save, whatever causes it.
    ASSERT_TRUE(rig.reports.SaveToFile().isEmpty());
    ASSERT_TRUE(stored.LoadFromFile());
    EXPECT_EQ(stored.Kopf1(), "nachher");
}

TEST_F(ReportWizard, AFormulaThatDoesNotCompileShowsItsErrorAndNoReportAndLeavesNoFormulaChannel) {
    FlowRig::fill(*rig.flow, 2.0, secs(6, 5, 2024, 8), secs(6, 5, 2024, 20));
    rig.parts.sink = &measuring::formula::formulaErrorSink();  // with the program's error window
    // The count is taken before the wizard opens, so a formula channel left behind by the failed
    // run would show as a difference at the end.
    const int lines = rig.w.f.rig.lines.GetLineCount();
    auto wizard = rig.open();
    FlowRig::forwardTo(*wizard, 1);
    wizard->kindButton(tables::kVolumeFlowReport)->click();
    FlowRig::check(*wizard, 2);
    FlowRig::forwardTo(*wizard, 4);
    // The text is typed over the templates; "*+" has no operand between its operators. The report
    // takes it as it stands, and the error comes up only when the report is run.
    wizard->formulaList()->setEditText("IX01M03*+2;");
    EXPECT_EQ(wizard->Mrc()->Formel(), "IX01M03*+2;");
    FlowRig::forwardTo(*wizard, 6);
    wizard->nameField()->setText("Fehler");
    BoxAnswerer boxes("OK");
    QString errorLine;
    // The value -1 means that the handler never ran, so a missing error window cannot pass for "no
    // box before it".
    int boxesBeforeTheWindow = -1;
    // The handler is registered before the click, because the click returns only after the modal
    // windows are closed. What the window shows is copied to locals for the same reason. A failing
    // ASSERT leaves just the lambda, not the test, and then errorLine stays empty.
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* error = qobject_cast<measuring::formula::ui::TfrmWinCalcError*>(dialog);
        ASSERT_NE(error, nullptr);
        errorLine = error->line(2)->text();
        boxesBeforeTheWindow = boxes.count();
        FormulaWindowRig::press(error, "OKBtn");
    });
    wizard->forwardButton()->click();
    EXPECT_EQ(errorLine, "IX01M03*+2;") << "the compiler's error window";
    EXPECT_EQ(boxesBeforeTheWindow, 0) << "the error window comes before the warning";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.lastText().contains("Formel ist fehlerhaft")) << qPrintable(boxes.lastText());
    EXPECT_TRUE(rig.shown.empty()) << "no report";
    EXPECT_EQ(rig.formulaChannels(), 0);
    EXPECT_EQ(rig.w.f.rig.lines.GetLineCount(), lines);
    EXPECT_EQ(wizard->result(), QDialog::Accepted) << "the definition was saved before the run";
    EXPECT_NE(rig.reports.GetItemByName("Fehler"), nullptr);
}

// The seven pages of a standard and of a volume-flow report, for review.
TEST_F(ReportWizard, Screenshots) {
    FlowRig::fill(*rig.flow, 2.0, secs(6, 5, 2024, 8), secs(6, 5, 2024, 20));
    for (const int kind : {tables::kStandardReport, tables::kVolumeFlowReport}) {
        const QString prefix =
            kind == tables::kStandardReport ? "report_wizard_standard_page" : "report_wizard_flow_page";
        auto wizard = rig.open();
        wizard->resize(620, 440);
        // Page 0 is saved before the first click, which leads to page 1; the loop below then
        // starts on the page already reached.
        dialogs_test::saveScreenshot(wizard.get(), prefix + "0");
        wizard->forwardButton()->click();
        wizard->kindButton(kind)->click();
        // The standard report gets rows 0 and 2, the volume-flow report row 2 alone, since a sum
        // report keeps a single line.
        FlowRig::check(*wizard, kind == tables::kStandardReport ? 0 : 2);
        if (kind == tables::kStandardReport) {
            FlowRig::check(*wizard, 2);
        }
        for (int page = 1; page <= 6; ++page) {
            if (kind == tables::kStandardReport && page == 5) {
                continue;  // a standard report has no units page
            }
            FlowRig::forwardTo(*wizard, page);
            // The wizard is left on this page without finishing. No report is stored, and the
            // second kind can use the same name without a clash.
            if (page == 6) {
                wizard->nameField()->setText("Zulauf");
            }
            dialogs_test::saveScreenshot(wizard.get(), prefix + QString::number(page));
        }
    }
}

}  // namespace
}  // namespace reports::flow::testing

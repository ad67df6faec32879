// TfrmReportForm: going forward and back, filling the pages, finishing, deleting and running.
#include "reports/flow/ui/report_form.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "measuring/ui/formula/win_calc_error.h"
#include "reports/tables/alle_reports.h"
#include "reports/tables/report_lines.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace reports::flow::ui {
namespace {

namespace fd = foundation::dialogs;
using foundation::text::GetText;

void warn(const QString& text) {
    fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, true, 0);
}

}  // namespace

int TfrmReportForm::page() const {
    return notebook_->currentIndex();
}

void TfrmReportForm::setPage(int page) {
    notebook_->setCurrentIndex(page);
}

// Decides in both directions whether kUnitsPage is visited, and counts as false while no
// definition is chosen.
bool TfrmReportForm::isVolumeFlow() const {
    return mrc_ != nullptr && mrc_->Summenreport() == tables::kVolumeFlowReport;
}

void TfrmReportForm::btnForwardClick() {
    const int current = page();
    if (current == kLastPage) {
        finish();
        return;
    }
    if (current == 0) {
        // Leaving the first page starts the choice afresh: a new definition begun earlier and not
        // finished is dropped here, before mrc_ gets its next target.
        releaseDefinition();
        // Entry 0 stands for a new report. Its record belongs to newDefinition_ and mrc_ merely
        // points into it, whereas for a listed report mrc_ points to the record found in the list.
        if (reportList_->currentIndex() <= 0) {
            newDefinition_ = tables::TAlleReports::returnNewRecord();
            newDefinition_->SetReportName(GetText(1795, QStringLiteral("StResReportFormNewReport")));
            mrc_ = newDefinition_.get();
            isNew_ = true;
        } else {
            mrc_ = parts_.reports->GetItemByName(reportList_->currentText());
            isNew_ = false;
        }
        if (mrc_ == nullptr) {
            return;  // the list changed under the entry: stay on the choice
        }
        {
            const QSignalBlocker quiet(name_);
            // Fillpage sets the name just for listed reports, so a name left from an earlier
            // choice would otherwise stand in the field of a new one.
            name_->clear();
        }
        DlineAbhaengigkeiten();
        showKind();
        back_->setEnabled(true);
    }
    // Has to run before setPage, because commitAddress looks at the page still showing to know
    // whether the address box counts.
    commitAddress();
    int next = current + 1;
    // The units belong to a volume flow report. For the other kinds the step that would reach
    // kUnitsPage goes on to kLastPage, and btnBackClick skips the same page on the way back.
    if (next == kUnitsPage && !isVolumeFlow()) {
        next = kLastPage;
    }
    setPage(next);
    if (next == kLastPage) {
        forward_->setText(GetText(1796, QStringLiteral("StResReportFormFertigstellen")));
    }
    Fillpage(next);
}

void TfrmReportForm::btnBackClick() {
    const int current = page();
    if (current == 0) {
        return;
    }
    commitAddress();
    if (current == kLastPage) {
        forward_->setText(GetText(1799, QStringLiteral("StResReportWeiter")));
    }
    int previous = current - 1;
    if (previous == kUnitsPage && !isVolumeFlow()) {
        previous = kUnitsPage - 1;
    }
    setPage(previous);
    back_->setEnabled(previous != 0);
    Fillpage(previous);
}

void TfrmReportForm::Fillpage(int page) {
    // Up for the whole fill, so that setting the widgets can be told from user input. The end sets
    // it to false and does not restore it, so Fillpage must not be called from code that is
    // filling already.
    filling_ = true;
    switch (page) {
        case 0:
            forward_->setEnabled(true);
            break;
        case 1:
            fillLinesPage();
            break;
        case 2:
            applyKindLayout(mrc_->Summenreport());
            kopf1_->setText(mrc_->Kopf1());
            kopf2_->setText(mrc_->Kopf2());
            address_->setPlainText(mrc_->Adresse().join(QLatin1Char('\n')));
            forward_->setEnabled(true);
            break;
        case 3:
            // A type number above kFreeReport is shown as a free report. The definition keeps its
            // number, and startDateFromTypePage treats it the same way in its default branch.
            typeButton(std::min<int>(mrc_->ReportTyp(), tables::kFreeReport))->setChecked(true);
            periodPages_->setCurrentIndex(std::min<int>(mrc_->ReportTyp(), tables::kFreeReport));
            if (QRadioButton* grid = gridButton(mrc_->ColumnType())) {
                grid->setChecked(true);
            }
            // Not just display: for day, month and year reports this also rounds the stored start
            // date to the beginning of the period.
            BelegeDataTimefieldsFromMRC();
            forward_->setEnabled(true);
            break;
        case 4:
            formulaGroup_->setVisible(isVolumeFlow());
            formula_->setCurrentIndex(formula_->findText(mrc_->Formel()));
            picture_->setText(mrc_->Picturefile());
            forward_->setEnabled(true);
            break;
        case kUnitsPage:
            colDims_->setCurrentIndex(mrc_->ColDims());
            sumDims_->setCurrentIndex(mrc_->SumDims());
            forward_->setEnabled(true);
            break;
        case kLastPage:
            // A new report keeps what the user typed, so going back a page and forward again does
            // not lose the name.
            if (!isNew_) {
                name_->setText(mrc_->ReportName());
            }
            forward_->setEnabled(!name_->text().isEmpty());
            break;
        default:
            break;
    }
    filling_ = false;
}

void TfrmReportForm::fillLinesPage() {
    showKind();
    applyKindLayout(mrc_->Summenreport());
    FillingChecks = true;
    setAllChecks(false);
    // Lines that went away or are no longer offered leave the definition.
    const std::vector<std::int32_t> handles = mrc_->Kanaele();
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        if (!lines_->FindALineByHandle(*it) || rowOfHandle(*it) < 0) {
            mrc_->deleteKanal(*it);
        }
    }
    if (mrc_->getIsSummenReport()) {
        keepOnlyFirstLine();
    } else {
        for (const std::int32_t handle : mrc_->Kanaele()) {
            lineList_->item(rowOfHandle(handle))->setCheckState(Qt::Checked);
        }
    }
    FillingChecks = false;
    enableForwardByLines();
}

// The kind group shows `Summenreport`; a kind no button stands for (a damaged file) checks none.
void TfrmReportForm::showKind() {
    if (QRadioButton* kind = kindButton(mrc_->Summenreport())) {
        kind->setChecked(true);
    }
}

void TfrmReportForm::enableForwardByLines() {
    // A report needs at least one line, so the lines page cannot be left forward without one.
    forward_->setEnabled(mrc_ != nullptr && mrc_->getKanalCount() >= 1);
}

void TfrmReportForm::finish() {
    // A refused or duplicate name leaves the form open on its last page with the entries kept. A
    // failed save, in contrast, is reported and the report still runs from the definition in
    // memory.
    if (!storeDefinition()) {
        return;
    }
    const QStringList notSaved = parts_.reports->SaveToFile();
    if (!notSaved.isEmpty()) {
        warn(tables::reportsNotSavedText(notSaved));
    }
    hide();
    runEvaluator();
    accept();
}

bool TfrmReportForm::storeDefinition() {
    const QString name = name_->text();
    if (isNew_) {
        // The name is tested before the record takes it and joins the list. mrc_ needs no change
        // afterwards, since it points to the same record and just the owner is another.
        if (parts_.reports->GetItemByName(name) != nullptr) {
            warn(GetText(1797, QStringLiteral("StResReportDuplicate")));
            return false;
        }
        newDefinition_->SetReportName(name);
        if (parts_.reports->Add(newDefinition_) < 0) {
            warn(GetText(0, QStringLiteral("StResReportNameRefused")));
            return false;
        }
        newDefinition_.reset();  // the list owns it now
        isNew_ = false;
        return true;
    }
    // An unchanged name must be accepted before the duplicate test, which would find the
    // definition itself.
    if (name == mrc_->ReportName()) {
        return true;
    }
    // A listed definition renamed: the list stays sorted by name, and the old name's file goes.
    if (parts_.reports->GetItemByName(name) != nullptr) {
        warn(GetText(1797, QStringLiteral("StResReportDuplicate")));
        return false;
    }
    // The rename works on a copy, so a name that gives no file name is refused while the listed
    // definition is still untouched.
    std::unique_ptr<tables::TSelbrookReportClass> renamed = tables::TAlleReports::returnNewRecord();
    renamed->Assign(*mrc_);
    renamed->SetReportName(name);
    if (renamed->CreateFileName().isEmpty()) {
        warn(GetText(0, QStringLiteral("StResReportNameRefused")));
        return false;
    }
    // Taken while the copy is still owned here. DeleteByName ends the record mrc_ points to, so
    // mrc_ must not be used until it gets this pointer.
    tables::TSelbrookReportClass* kept = renamed.get();
    const QString oldName = mrc_->ReportName();  // a copy: the definition goes with its name
    parts_.reports->DeleteByName(oldName);
    parts_.reports->Add(renamed);
    mrc_ = kept;
    return true;
}

void TfrmReportForm::runEvaluator() {
    const FlowReportResult result = flow::runEvaluator(*mrc_, parts_, QDate::currentDate());
    switch (result.outcome) {
        case FlowReportResult::Outcome::Prepared:
            // The report is shown only if a handler was set. It gets the parent widget because
            // this form is already hidden and is about to close.
            if (showReport) {
                showReport(result, parentWidget());
            }
            break;
        case FlowReportResult::Outcome::FormulaRefused:
            // The program's sink queues the compiler's error window to the main thread: the user closes
            // it before the warning comes.
            measuring::formula::ui::waitForFormulaErrorWindows();
            warn(GetText(1798, QStringLiteral("StResReportFormula")));
            break;
        case FlowReportResult::Outcome::Failed:
            warn(GetText(0, QStringLiteral("StResReportFailed")).arg(result.error));
            break;
    }
}

void TfrmReportForm::DeleteClick() {
    if (reportList_->currentIndex() <= 0) {
        return;
    }
    const QString name = reportList_->currentText();
    // The definition in use is let go before the list deletes it, or mrc_ would point to a record
    // that is gone. A new definition of the same name is a separate record and stays.
    if (mrc_ != nullptr && !isNew_ && mrc_->ReportName() == name) {
        mrc_ = nullptr;
    }
    parts_.reports->DeleteByName(name);
    const QStringList notSaved = parts_.reports->SaveToFile();
    if (!notSaved.isEmpty()) {
        warn(tables::reportsNotSavedText(notSaved));
    }
    fillReportList();
}

void TfrmReportForm::releaseDefinition() {
    // A new record is destroyed, a listed one merely loses the form's pointer and stays in the
    // list.
    if (isNew_) {
        newDefinition_.reset();
        isNew_ = false;
    }
    mrc_ = nullptr;
}

}  // namespace reports::flow::ui

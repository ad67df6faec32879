// TMultiDia: the frame every diagram printout runs in (one print document, the evaluation status
// window with its cancel, the page counter, the printout or the preview), the page steps of one Y/t
// diagram, the printout of the focused diagram and the Multi-Plot.
//
// A preview waits in a nested event loop, in which the user may close diagrams, the event log or the
// main window: nothing reached through `this` or a diagram is touched after the wait unless a
// QPointer says it is still there. The print document's preview has no parent window for the same
// reason: a main window closed during the wait would otherwise take the preview along with it.

#include "diagrams/ui/multi_dia.h"

#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "foundation/dialogs/printer_status.h"
#include "foundation/text/lang.h"
#include "reports/print/auto_auswertung.h"
#include "reports/print/ui/auswerte_status.h"
#include "reports/print/ui/auto_auswertung_form.h"
#include "reports/print/ui/defprn_form.h"
#include "reports/print/ui/my_vpe.h"

#include <QAction>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <memory>

namespace diagrams::ui {

namespace {

namespace rp = reports::print;
using foundation::text::GetText;

constexpr int kPrintHeaderLength = 25;
constexpr double kPreviewScale = 0.75;

// The toolbar is evaluated again when the printout ends, however it ends (unless the manager went
// during a preview).
class ToolbarAfterPrintout {
public:
    explicit ToolbarAfterPrintout(TMultiDia& multi) : multi_(&multi) {}
    ~ToolbarAfterPrintout() {
        if (multi_ && multi_->toolbar())
            multi_->toolbar()->SetAllSelectable();
    }
    ToolbarAfterPrintout(const ToolbarAfterPrintout&) = delete;
    ToolbarAfterPrintout& operator=(const ToolbarAfterPrintout&) = delete;

private:
    QPointer<TMultiDia> multi_;
};

// The last page of a diagram's Multi-Plot is at least its first one.
rp::EvaluationPage firstEvaluationPage(const rp::tAutoAuswertung& s) {
    const std::int32_t step = std::max(s.evaluationTime, rp::kMinEvaluationTime);
    return {s.startTime, static_cast<std::int32_t>(std::min<std::int64_t>(
                             std::int64_t{s.startTime} + step, std::numeric_limits<std::int32_t>::max()))};
}

}  // namespace

rp::TfrmAuswerteStatus* TMultiDia::evaluationStatus() const {
    return status_.data();
}

void TMultiDia::UserCanceledAuswertung(QObject*) {
    cancelled_ = true;
}

void TMultiDia::VPEngine1DestroyWindow(QObject*) {
    previewClosed_ = true;
    // They may wait for a preview of their own.
    if (eventList_)
        eventList_->VPEngine1DestroyWindow();
    if (valueList_ && valueListPreviewClosed_)
        valueListPreviewClosed_();
}

void TMultiDia::setStatusLine(int line, const QString& text) {
    if (status_)
        status_->SetCapt(line, text);
}

void TMultiDia::deliverPrintout(rp::PrintJob& job, bool preview) {
    QPointer<TMultiDia> self(this);
    const auto closed = [self](rp::tMyVPE&) {
        if (self)
            self->VPEngine1DestroyWindow(nullptr);
    };
    job->VPEngine.OnDestroyWindow = closed;
    job->VPEngine.SetScale(kPreviewScale);
    job->SetCurrentPage(1);
    delete status_.data();
    if (printOutput) {
        printOutput(*job, preview);
        return;
    }
    if (!preview) {
        job->Print();
        return;
    }
    previewClosed_ = false;
    // The user may close diagrams or the main window meanwhile (the manager goes with it).
    job.PreviewAndWait(closed);
}

bool TMultiDia::runPrintJob(bool preview, const std::function<void()>& pages) {
    const ToolbarAfterPrintout toolbarAfter(*this);
    rp::PrintJob job(nullptr);
    if (!job)
        return true;
    toolbarSelectable();
    // Without an owner: it stays on top of whatever window the user is in.
    auto* status = new rp::TfrmAuswerteStatus();
    const auto closeStatus = qScopeGuard([guard = QPointer<rp::TfrmAuswerteStatus>(status)] { delete guard.data(); });
    status->SetCapt(1, GetText(1016, QStringLiteral("StResHabeGeduld")));
    QPointer<TMultiDia> self(this);
    status->OnCancel = [self] {
        if (self)
            self->UserCanceledAuswertung(nullptr);
    };
    status_ = status;
    status->show();
    status->repaint();
    job->BeginDoc();
    pageCounter_ = 1;
    cancelled_ = false;
    pages();
    const bool cancelled = cancelled_;
    // A cancelled printout is ended and freed unprinted.
    if (!cancelled)
        deliverPrintout(job, preview);
    return cancelled;
}

void TMultiDia::printPage(TDiaBasis& diagram) {
    diagram.PrintOrPreview(pageCounter_ != 1);
    ++pageCounter_;
}

void TMultiDia::printDiagramPages(TDiaBasis* diagram, PageStep step) {
    auto* yt = qobject_cast<TDiag*>(diagram);
    if (cancelled_ || !yt || !yt->isYTDiaOrChild())
        return;
    QString header = yt->GetHbText();
    if (step != PageStep::MultiPlot)
        header = header.left(kPrintHeaderLength);
    setStatusLine(2, GetText(1043, QStringLiteral("StResWhichDiaPrint")).arg(header));
    const bool keepsView = step != PageStep::Dunmore;
    if (keepsView)
        yt->BackUpView();
    yt->StartAutoAuswertung();
    // Also when a page step throws: the user gets the diagram back as it was.
    const auto restore = qScopeGuard([yt = QPointer<TDiag>(yt), keepsView] {
        if (!yt)
            return;
        yt->BeendeAutoAuswertung();
        if (keepsView)
            yt->RestoreView();
    });
    if (step == PageStep::MultiPlot) {
        printMultiPlotPages(*yt);
        return;
    }
    yt->AddOverAndLegende(false, true);
    // The customer printout chose its time window before (all data, or the job's interval).
    if (step == PageStep::FileChange)
        yt->AutoX();
    if (step != PageStep::Dunmore)
        yt->AutoY();
    setStatusLine(3, GetText(1044, QStringLiteral("StResPrintPage")).arg(pageCounter_).arg(pageCounter_));
    printPage(*yt);
}

void TMultiDia::printMultiPlotPages(TDiag& yt) {
    const rp::tAutoAuswertung* settings = rp::AutoAuswertung();
    if (!settings)
        return;
    const rp::tAutoAuswertung s = *settings;
    yt.AddOverAndLegende(s.withOverview, s.withLegend);
    std::int32_t pageInDiagram = 1;
    const auto page = [&](const rp::EvaluationPage& p) {
        yt.setAbzissen(p.from, p.to);
        if (s.autoYScale)
            yt.AutoY();
        setStatusLine(3, GetText(1044, QStringLiteral("StResPrintPage")).arg(pageInDiagram).arg(pageCounter_));
        printPage(yt);
        ++pageInDiagram;
        return !cancelled_;
    };
    // The same rule as the dialog's page count, so both agree; at least one page per diagram.
    if (rp::forEachEvaluationPage(s.startTime, s.endTime, s.evaluationTime, page) == 0)
        page(firstEvaluationPage(s));
}

void TMultiDia::PrintFokussiert(QObject* sender, bool preview) {
    if (rp::MyVPE())
        return;
    if (qobject_cast<QAction*>(sender)) {
        rp::TfrmDefprn setup(owner_);
        if (setup.exec() != QDialog::Accepted)
            return;
    }
    auto* diagram = qobject_cast<TDiag*>(GetDia(focused_));
    if (!diagram)
        return;
    const ToolbarAfterPrintout toolbarAfter(*this);
    auto printerStatus = std::make_unique<foundation::dialogs::TfrmPrinterStatus>();
    printerStatus->setVariable1String(GetText(1015, QStringLiteral("StResDiaGraphPrint")));
    printerStatus->setVariable2String(GetText(1016, QStringLiteral("StResHabeGeduld")));
    printerStatus->show();
    printerStatus->repaint();
    rp::PrintJob job(nullptr);
    job->SetCaption(preview ? GetText(1083, QStringLiteral("StResMULTIDIAPAS2774"))
                            : GetText(1084, QStringLiteral("StResMULTIDIAPAS2776")));
    toolbarSelectable();
    job->BeginDoc();
    {
        bool hadOverview = false;
        bool hadLegend = false;
        diagram->HasOverAndLegende(hadOverview, hadLegend);
        diagram->StartAutoAuswertung();
        const auto putBack = qScopeGuard([diagram, hadOverview, hadLegend] {
            diagram->BeendeAutoAuswertung();
            diagram->AddOverAndLegende(hadOverview, hadLegend);
            diagram->invalidatePicture();
        });
        bool overview = false;
        bool legend = false;
        diagram->ShouldHaveOverAndLegende(overview, legend);
        diagram->AddOverAndLegende(overview, legend);
        diagram->PrintOrPreview(false);
    }
    printerStatus.reset();
    deliverPrintout(job, preview);
}

void TMultiDia::DoAutoAuswertung() {
    TDiaBasis* focused = GetDia(focused_);
    if (!focused)
        return;
    // The settings live from the dialog's OK to the end of the printout, however it ends.
    const auto freeSettings = qScopeGuard([] { rp::freeAutoAuswertung(); });
    {
        rp::TfrmAutoAuswertung dialog(nullptr);
        dialog.ApplyDia(focused);
        if (dialog.exec() != QDialog::Accepted || !rp::AutoAuswertung())
            return;
    }
    const rp::tAutoAuswertung settings = *rp::AutoAuswertung();
    QPointer<TDiaBasis> only(focused);
    runPrintJob(settings.preview, [&] {
        if (!settings.allDiagrams) {
            printDiagramPages(only.data(), PageStep::MultiPlot);
            return;
        }
        // Over a copy: a diagram closed meanwhile leaves the list, not the walk.
        std::vector<QPointer<TDiaBasis>> all(list_.begin(), list_.end());
        for (const QPointer<TDiaBasis>& d : all)
            printDiagramPages(d.data(), PageStep::MultiPlot);
    });
}

}  // namespace diagrams::ui

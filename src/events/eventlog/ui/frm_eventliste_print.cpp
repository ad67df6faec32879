// The print commands of the event log window: all lists, one entry, all events.

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/ui/event_printout.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/eventlog/ui/print_output.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "reports/print/ui/my_vpe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

namespace events::eventlog {
namespace {

// Fixes the order in which the lists are printed. anyEvent walks the same array, so a kind left
// out here is neither printed nor counted when PrintListen decides whether there is anything to
// print.
constexpr std::uint8_t kListOrder[] = {kLimitViolation, kSensorBreak,        kUserAction,  kSystemFailure,
                                       kUserEvent,      kPlugInNotification, kConfigChange};

bool anyEvent(const tEventFile& store) {
    for (std::uint8_t kind : kListOrder)
        if (countOf(store, kind) > 0)
            return true;
    return false;
}

}  // namespace

// For a database store the line is the filtered period and needs both bounds: if either one is
// kNoTime, the result is empty. Another store gives the bare file name without its folder, or an
// empty text when there is no notify hub.
QString TfrmEventliste::viewLine() const {
    tEventFile* store = eventFile();
    if (!store)
        return {};
    if (store->isDBBased()) {
        const std::int32_t from = store->GetFilterL1();
        const std::int32_t to = store->GetFilterL2();
        if (from == kNoTime || to == kNoTime)
            return {};
        return fillTexts(foundation::text::GetText(1946, QStringLiteral("StResEvntEvents")),
                         {dateTimeText(from), dateTimeText(to)});
    }
    auto* hub = foundation::app::GlobalNotify();
    return hub ? QFileInfo(hub->currentFile()).fileName() : QString();
}

// Setting the flag ends the wait loop in finishPrintout. It is set even when there is no document
// left to hide.
void TfrmEventliste::VPEngine1DestroyWindow() {
    if (reports::print::tMyVPE* document = reports::print::MyVPE())
        document->HidePreview();
    previewClosed_ = true;
}

// Works on the document of the running print job and does nothing without one. A cancelled
// printout stops before any output, and a replacement set through setPrintOutput takes precedence
// over both preview and printer.
void TfrmEventliste::finishPrintout(bool preview) {
    reports::print::tMyVPE* document = reports::print::MyVPE();
    if (!document)
        return;
    document->VPEngine.SetScale(0.75);
    document->SetCurrentPage(1);
    // Must be reset before the preview opens: a true left over from the previous preview would end
    // the wait loop below at once.
    previewClosed_ = false;
    if (cancelPrinting_)
        return;
    if (const PrintOutput& output = printOutput()) {
        output(*document, preview);
        return;
    }
    if (preview) {
        // The print job waits with events running until the preview is closed.
        document->VPEngine.OnDestroyWindow = [this](reports::print::tMyVPE&) { previewClosed_ = true; };
        document->Preview();
        // Sleeps until events arrive, handles them and tests the flag again, so the windows stay
        // usable although this call has not returned.
        while (!previewClosed_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The handler captures this window, so it is removed as soon as the wait is over.
        document->VPEngine.OnDestroyWindow = nullptr;
    } else {
        document->Print();
    }
}

void TfrmEventliste::PrintListen(bool preview) {
    // An existing document means that a printout is under way. Events are processed while
    // printing, so the command can arrive a second time; that call ends here.
    if (reports::print::MyVPE())
        return;
    const QString keptHint = hintPanel_->text();
    hintPanel_->setText(foundation::text::GetText(1954, QStringLiteral("StResEvntPrint")));
    tEventFile* store = eventFile();
    // Shared by the normal and the exception exit, so the controls come back whichever way the
    // printout ends.
    const auto restore = [&] {
        printing_ = false;
        hintPanel_->setText(keptHint);
        enablePrintButton();
        EnabledEInzelPrBtn();
        CloseOpenChanged();
    };
    // Only the hint text has changed so far, so putting it back undoes everything.
    if (!store || !anyEvent(*store)) {
        hintPanel_->setText(keptHint);
        return;
    }
    print_->setEnabled(false);
    printSingle_->setEnabled(false);
    // Events keep running during the printout; with these two buttons disabled, the user cannot
    // use them to refilter a database list while it is being printed.
    if (store->isDBBased()) {
        filter_->setEnabled(false);
        restoreFilter_->setEnabled(false);
    }
    printing_ = true;
    cancelPrinting_ = false;
    try {
        reports::print::PrintJob job(window());
        if (job) {
            const auto& services = eventLogServices();
            PrintoutOptions options;
            options.isDunmore = services.isDunmore;
            options.isQuellis = services.isQuellis;
            options.hasPrintTime = hasPrintTime_;
            options.printTime = printTime_;
            options.channelHeading = columnHeading(kLimitViolation, 2);
            options.userName = foundation::AktiverBenutzer();
            options.viewLine = viewLine();
            // Handles the waiting events first and reads the flag afterwards, so a cancel that
            // arrives among them is reported by the same call.
            options.processMessages = [this] {
                QCoreApplication::processEvents();
                return cancelPrinting_;
            };
            EventPrintout printout(*job, options);
            printout.Prolog(services.isDunmore && headerSign_);
            for (std::uint8_t kind : kListOrder) {
                if (cancelPrinting_)
                    break;
                printout.PrintList(*store, kind);
            }
            // Footers and page numbers are added only to a complete printout. If both variants
            // were set, the Quellis footer would win here, whereas printEinzelEvent tests
            // isDunmore first.
            if (!cancelPrinting_) {
                if (services.isQuellis) {
                    printout.FooterQuellis();
                } else if (services.isDunmore) {
                    if (footerAssessment_)
                        printout.AssessmentBlock();
                    if (footerSignatures_)
                        printout.SignatureBlock();
                }
                printout.PageNumbers();
            }
            // Kept for printEinzelEvent, which passes it to its own printout before the prolog.
            lastShading_ = printout.shading();
            finishPrintout(preview);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TfrmEventliste::printEinzelEvent(std::int32_t handle, bool preview) {
    tEventFile* store = eventFile();
    if (!store)
        return;
    // The record is copied while the list is locked, because the pointer leads into the store.
    // After unlocking, found is only tested for null.
    store->LockList();
    const EventRecord* found = store->getItemByHandle(handle);
    const EventRecord record = found ? *found : EventRecord();
    store->UnlockList();
    if (!found)
        return;

    setPrintTimeOverride(true, foundation::time::rlm().GMD());
    const auto restore = [this] {
        setPrintTimeOverride(false);
        printing_ = false;
        enablePrintButton();
        EnabledEInzelPrBtn();
        CloseOpenChanged();
    };
    // Only the print time override has been switched on by now. The buttons and printing_ are
    // unchanged, so the full restore is not needed.
    if (reports::print::MyVPE()) {
        setPrintTimeOverride(false);
        return;
    }
    print_->setEnabled(false);
    printSingle_->setEnabled(false);
    printing_ = true;
    try {
        reports::print::PrintJob job(window());
        if (job) {
            const auto& services = eventLogServices();
            PrintoutOptions options;
            options.isDunmore = services.isDunmore;
            options.isQuellis = services.isQuellis;
            options.hasPrintTime = true;
            options.printTime = printTime_;
            options.channelHeading = columnHeading(kLimitViolation, 2);
            options.userName = foundation::AktiverBenutzer();
            options.viewLine = viewLine();
            options.processMessages = [] {
                QCoreApplication::processEvents();
                return false;
            };
            EventPrintout printout(*job, options);
            printout.setShading(lastShading_);
            printout.Prolog(true);
            printout.PrintSingle(record);
            // A limit violation gets both blocks whatever the footer switches say. Other kinds get
            // no assessment, and signature lines only when footerSignatures_ is set.
            if (services.isDunmore) {
                if (record.kind() == kLimitViolation) {
                    printout.AssessmentBlock();
                    printout.SignatureBlock();
                } else if (footerSignatures_) {
                    printout.SignatureBlock();
                }
            } else if (services.isQuellis) {
                printout.FooterQuellis();
            }
            printout.PageNumbers();
            finishPrintout(preview);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Opens the preview rather than printing directly. Handle 0 counts as an entry; a negative handle
// prints nothing.
void TfrmEventliste::AktivenEventEintragDrucken() {
    const std::int32_t handle = activeHandle();
    if (handle >= 0)
        printEinzelEvent(handle, true);
}

// Replaces the current filter for one previewed printout and puts it back afterwards, also when
// printing throws. The four filter values must therefore be read before the first Filter call.
void TfrmEventliste::AutoPrintListen(std::int32_t, std::int32_t) {
    tEventFile* store = eventFile();
    if (!store)
        return;
    const std::int32_t from = store->GetFilterL1();
    const std::int32_t to = store->GetFilterL2();
    const bool withUnacknowledged = store->getFilterWUE();
    const QString channel = store->getFilterChannel();
    // Filter can return while the store is still loading. Processing events until Filtering()
    // turns false keeps PrintListen from working on a half-loaded list.
    const auto waitForLoad = [store] {
        while (store->Filtering())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    store->Filter(kNoTime, kNoTime + 1, QString(), true);
    waitForLoad();
    try {
        PrintListen(true);
    } catch (...) {
        store->Filter(from, to, channel, withUnacknowledged);
        waitForLoad();
        throw;
    }
    // PrintListen returns only after the preview is closed, so the old filter does not change the
    // list under an open preview.
    store->Filter(from, to, channel, withUnacknowledged);
    waitForLoad();
}

}  // namespace events::eventlog

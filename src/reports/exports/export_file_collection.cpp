/*
 * Turns the stored export settings into a list of file sets and drives that list through an
 * offline or online run. Prepare picks one of three builders, which all go through newFile, so the
 * sets share one line source, one file kind and one pending-events hook. Run and OnlineRun work on
 * the list the last Prepare left, so Prepare has to come first. The three public calls share
 * busy_, because events handled while a set writes can lead back into this object.
 */
#include "reports/exports/export_file_collection.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"
#include "logger/protocol/transfer_display.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_lines.h"
#include "reports/exports/export_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace reports::exports {

namespace {

// The running call's mark; cleared however the call ends.
auto markBusy(bool& busy) {
    busy = true;
    // The guard keeps a reference to the flag and clears it when destroyed, so callers hold it in
    // a named local; a dropped result would clear the mark at once.
    return qScopeGuard([&busy] { busy = false; });
}

}  // namespace

TExpFileCollection::TExpFileCollection(std::unique_ptr<ExportLineSource> source, ExportRunHooks hooks)
    : source_(std::move(source)), hooks_(std::move(hooks)) {
    if (!hooks_.pendingEvents) {
        hooks_.pendingEvents = [] {
            if (QCoreApplication::instance() != nullptr)
                QCoreApplication::processEvents();
        };
    }
}

// Defaulted here because the header only forward-declares ExportLineSource, and unique_ptr needs
// the complete type to delete it.
TExpFileCollection::~TExpFileCollection() = default;

TOneExportFile& TExpFileCollection::newFile(const QString& baseName) {
    auto file = std::make_unique<TOneExportFile>(*source_);
    file->SetBasisName(baseName);
    file->SetFileSubType(static_cast<ExportFileKind>(fileKind_));
    file->SetPendingEvents(hooks_.pendingEvents);
    files_.push_back(std::move(file));
    // Each set has its own heap object, so this reference survives later growth of files_; the
    // next Prepare ends it.
    return *files_.back();
}

void TExpFileCollection::Prepare(bool online) {
    // Clearing files_ during a run would destroy the set that is writing and break the loop over
    // files_.
    if (busy_)
        return;
    files_.clear();
    fileKind_ = readExportFormat();
    // Newfile casts this number to ExportFileKind, so it must lie in 0 to 3; a stored 7 becomes 0.
    if (fileKind_ < 0 || fileKind_ > 3)
        fileKind_ = 0;
    switch (readExportCompositionCode()) {
        case 1:
            PrepareDefault(online);
            break;
        case 2:
            PrepareSysTab();
            break;
        case 3:
            PrepareUser();
            break;
        default:
            break;
    }
}

void TExpFileCollection::PrepareDefault(bool online) {
    QString baseName;
    if (!online) {
        foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
        baseName = QFileInfo(hub != nullptr ? hub->currentFile() : QString()).completeBaseName();
    }
    TOneExportFile& file = newFile(baseName);
    for (const measuring::line::TDLineView line : source_->lines()) {
        if (line.ThisChannelAvailable())
            file.Add(line);
    }
}

void TExpFileCollection::PrepareSysTab() {
    const std::vector<measuring::line::TDLineView> lines = source_->lines();
    for (const ExportNetwork& network : source_->networks()) {
        TOneExportFile& file = newFile(network.name);
        for (const measuring::line::TDLineView line : lines) {
            // A device held by two networks puts its line into both sets, and one held by none is
            // left out. An empty holds function is tested first, since calling it would throw.
            if (line.ThisChannelAvailable() && network.holds && network.holds(line.getGeraet()))
                file.Add(line);
        }
    }
}

void TExpFileCollection::PrepareUser() {
    tExportCollection& definitions = hooks_.definitions != nullptr ? *hooks_.definitions : ExportCollection();
    // Comes before the loop, because removing entries changes both the count and the indexes.
    definitions.DelAllEmpty();
    for (int i = 0; i < definitions.GetCount(); ++i) {
        const TOneExpConf* definition = definitions.GetOneExpConf(i);
        if (definition == nullptr)
            continue;
        TOneExportFile& file = newFile(definition->GetName());
        for (const std::int32_t handle : definition->handles()) {
            const auto line = source_->FindALineByHandle(handle);
            if (line && line->ThisChannelAvailable())
                file.Add(*line);
        }
    }
}

void TExpFileCollection::Run() {
    if (busy_)
        return;
    const auto running = markBusy(busy_);
    logger::protocol::TransferDisplay* window =
        hooks_.showTransferWindow ? hooks_.showTransferWindow() : nullptr;
    // Guards end in reverse order: the window closes first and busy_ is cleared after it, so a
    // call arriving during the close is still refused.
    const auto closeWindow = qScopeGuard([this] {
        if (hooks_.closeTransferWindow)
            hooks_.closeTransferWindow();
    });
    if (window != nullptr)
        window->SetMldString(foundation::text::GetText(1775, QStringLiteral("StResExtExport")));

    // Both limits are read once, before any writing, so all sets cover the same range and the time
    // stored at the end is the one they were given.
    const std::int32_t start = source_->GetLastExportedTime();
    const std::int32_t end = source_->GetLastTimeToExport();
    int total = 0;
    // A separate pass, because the meter needs the total of all sets before the first row is
    // written.
    for (const auto& file : files_) {
        file->SetStartTime(start);
        file->SetEndTime(end);
        file->PrepareDoIt();
        total += file->GetExportCount();
    }
    if (window != nullptr)
        window->InitializeGetBlocks(total);
    // The meter moves when its percentage does: a repaint per row would cost more than the row.
    int shownPercent = 0;
    const auto advance = [window, total, &shownPercent](int counter) {
        // With a total of 400, counter 3 gives 0 and draws nothing, while counter 4 gives 1 and
        // moves the meter. The product is formed in long long, as counter * 100 would overflow a
        // 32-bit int above about 21 million rows; a total of 0 skips the division.
        const int percent = total > 0 ? static_cast<int>(static_cast<long long>(counter) * 100 / total) : 100;
        if (window != nullptr && percent != shownPercent) {
            shownPercent = percent;
            window->ProgressgetBlocks(counter);
        }
    };
    int counter = 0;
    for (const auto& file : files_)
        file->DoIt(counter, advance);
    source_->SetLastExportTime(end);
}

void TExpFileCollection::OnlineRun(const QString& partFile) {
    if (busy_)
        return;
    const auto running = markBusy(busy_);
    for (const auto& file : files_)
        file->OnlineRun(partFile);
}

}  // namespace reports::exports

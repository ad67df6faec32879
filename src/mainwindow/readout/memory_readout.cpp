#include "mainwindow/readout/memory_readout.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/util/whole_file.h"
#include "logger/connect/connection_manager.h"
#include "logger/logger_settings.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/valuelist/main_list_table.h"
#include "mainwindow/valuelist/table_shown_values.h"
#include "mainwindow/valuelist/value_list_export.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/text_readout.h"
#include "platform/message_target.h"
#include "reports/exports/export_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdint>
#include <mutex>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;
namespace ft = foundation::time;

constexpr int kReadoutExportFolder = 3;
const QString kReadoutLogArrow = QStringLiteral("    -> ");

bool measuringNow() {
    const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    return hub && hub->MessungLaeuft();
}

void setMeasuringFlag(bool on) {
    if (foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify())
        hub->setMessungLaeuft(on);
}

// The samples the lines hold, all together.
std::int64_t sampleCount(measuring::list::tMultiLine& lines) {
    std::int64_t count = 0;
    for (const measuring::list::LinePtr& line : lines.snapshot()) {
        std::lock_guard guard(line->Lock());
        count += line->getAnzahl();
    }
    return count;
}

}  // namespace

TMemoryReadout::TMemoryReadout(ReadoutHost& host, TDocuments& documents, platform::MessageTarget& target)
    : host_(host), documents_(documents), target_(target) {
    target_.setHandler(msg::kAutoReadOutDue, [this](platform::WParam, platform::LParam) {
        wmretreiveAutoSP();
        return platform::LResult{0};
    });
    target_.setHandler(msg::kClearLoggerMemories, [this](platform::WParam, platform::LParam) {
        wmRetreiveSPDel();
        return platform::LResult{0};
    });
}

TMemoryReadout::~TMemoryReadout() {
    target_.setHandler(msg::kAutoReadOutDue, {});
    target_.setHandler(msg::kClearLoggerMemories, {});
}

void TMemoryReadout::schedulerLog(const QString& text) const {
    if (peers_.schedulerLog)
        peers_.schedulerLog(text);
}

// ---- reading --------------------------------------------------------------------------------------

void TMemoryReadout::SpeicherauslesenClick() {
    if (measuringNow() || !peers_.askStartTime)
        return;
    memoryReadActive = true;
    const auto done = qScopeGuard([] { memoryReadActive = false; });
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    engine.OpenShouldHandleExceptions(true);
    engine.SetOpen(true);
    if (engine.getOpen())
        AutoAuslesen(false);
    engine.SetOpen(false);
}

void TMemoryReadout::AutoAuslesen(bool scheduled) {
    if (readoutBusy_)
        return;
    readoutBusy_ = true;
    const auto notBusy = qScopeGuard([this] { readoutBusy_ = false; });
    if (measuringNow())
        return;
    autoReadActive_ = scheduled;
    const auto notScheduled = qScopeGuard([this] { autoReadActive_ = false; });
    logger::protocol::TTransfer& engine = logger::protocol::Trans();

    // The raw memory dumps go beside the document (into the program folder without one) and are
    // switched off again at the end.
    const bool dumps = readCreateReadoutStreams();
    if (dumps) {
        engine.SetMemFilePath(documents_.hasName() ? QFileInfo(documents_.name()).absolutePath()
                                                   : foundation::settings::programmPfad());
        engine.SetCreateMemFiles(true);
    }
    const auto dumpsOff = qScopeGuard([&engine, dumps] {
        if (dumps) {
            engine.SetCreateMemFiles(false);
            engine.SetMemFilePath(QString());
        }
    });

    if (scheduled && engine.UsesModem())
        logger::protocol::setCurrentDialNumber(logger::readAutoReadoutSettings().number);

    const bool wasOpen = engine.getOpen();
    if (!wasOpen) {
        engine.OpenShouldHandleExceptions(false);
        engine.SetOpen(true);
    }
    const auto closeAgain = qScopeGuard([&engine, wasOpen] {
        if (!wasOpen)
            engine.SetOpen(false);
    });
    if (!engine.getOpen()) {
        if (scheduled)
            schedulerLog(kReadoutLogArrow + engine.connectionManager().lastErrorText());
        return;
    }

    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    std::int32_t from = ft::kInvalidTime;
    if (!scheduled) {
        const std::optional<std::int32_t> chosen =
            peers_.askStartTime ? peers_.askStartTime(lines.ErmittleLastTimeRead()) : std::nullopt;
        if (!chosen)
            return;
        from = *chosen;
    }
    if (logger::tables::SystemTables().OnlineTabCount() < 1)
        return;

    setMeasuringFlag(true);
    lines.StartSpLesen();
    if (peers_.diagramsStartReadout)
        peers_.diagramsStartReadout();
    measuring::list::TextReadoutListener textLines(lines);
    engine.setMemoryReadoutListener(&textLines);
    engine.clearReadoutCancel();
    host_.menuRefresh();
    target_.send(measuring::cycle::kLockValueTables);
    logger::protocol::TransferDisplay* window =
        peers_.showTransferWindow ? peers_.showTransferWindow() : nullptr;
    std::shared_ptr<void> status = peers_.showReadingStatus ? peers_.showReadingStatus() : nullptr;

    bool cancelled = false;
    bool readSome = false;
    const std::int64_t samplesBefore = sampleCount(lines);
    const auto endRead = [&] {
        status.reset();
        if (peers_.closeTransferWindow)
            peers_.closeTransferWindow();
        engine.setMemoryReadoutListener(nullptr);
        lines.BeendeSpLesen();
        if (peers_.diagramsEndReadout)
            peers_.diagramsEndReadout();
    };
    const auto endFlags = [&] {
        target_.send(measuring::cycle::kUnlockValueTables);
        setMeasuringFlag(false);
        host_.menuRefresh();
    };
    {
        // The end runs also when a step throws.
        auto onThrow = qScopeGuard([&] {
            endRead();
            endFlags();
        });
        readSome = readTables(scheduled, from, window, cancelled);
        onThrow.dismiss();
    }
    endRead();
    if (cancelled && scheduled)
        schedulerLog(kReadoutLogArrow + GetText(2011, QStringLiteral("StResReadingCanceled")));
    const bool nothingNew = sampleCount(lines) == samplesBefore;
    // A read that went through and brought nothing would otherwise end without a word.
    if (readSome && !cancelled && nothingNew) {
        const QString nothing = GetText(0, QStringLiteral("StResReadoutNothingNew"));
        if (scheduled)
            schedulerLog(kReadoutLogArrow + nothing);
        else
            host_.information(nothing);
    }
    // The export sees the lines as the end of the read left them (derived lines computed again).
    const auto flagsOff = qScopeGuard(endFlags);
    // The extended export writes the rows of the samples the read brought; with none it has nothing to
    // write (the rows the lines already held are no news of this read). The standard export writes the
    // whole list into its one file each time.
    if (scheduled && !cancelled && logger::readAutoReadoutSettings().ascii &&
        !(nothingNew && ExtendedExport::chosen()))
        BrannorAsciiExp();
}

bool TMemoryReadout::readTables(bool scheduled, std::int32_t from, logger::protocol::TransferDisplay* window,
                                bool& cancelled) {
    bool readSome = false;
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    const bool syncClocks = scheduled && logger::readAutoReadoutSettings().syncTime;
    const int count = tables.OnlineTabCount();
    for (int i = 0; i < count; ++i) {
        if ((cancelled = engine.readoutCancelled()))
            return readSome;
        QString name = tables.SysName(i);
        if (window) {
            window->SetMldString(QStringLiteral(" \r "));
            window->SetMldString(GetText(1967, QStringLiteral("GetTextConnectSystemtable")) +
                                 QLatin1Char(' ') + QStringLiteral("\r\n") + name);
        }
        const std::shared_ptr<logger::tables::tIxonArray> network = tables.MapInView(i, name, false);
        if (!network) {
            if (scheduled)
                schedulerLog(kReadoutLogArrow + engine.connectionManager().lastErrorText());
            return readSome;
        }
        if (scheduled) {
            schedulerLog(kReadoutLogArrow + name);
        } else {
            QStringList errors;
            if (!tables.IsAllSameCRC(*network, errors, false)) {
                // A check the user cancelled found nothing wrong.
                if ((cancelled = engine.readoutCancelled()))
                    return readSome;
                if (foundation::settings::GetIntelligentCheck())
                    host_.configurationErrors(errors);
                else
                    host_.warning(GetText(1414, QStringLiteral("StResIxonCantStart")));
                return readSome;
            }
        }
        if ((cancelled = engine.readoutCancelled()))
            return readSome;
        lines.LeseKanalDaten(from, network.get());
        readSome = true;
        if (syncClocks) {
            logger::protocol::TLastTimeSet::LastTimeSet().SetOneShotThrough(true);
            engine.SendUhrZeit();
        }
    }
    cancelled = engine.readoutCancelled();
    return readSome;
}

void TMemoryReadout::wmretreiveAutoSP() {
    // A read by hand in progress (its waits let this message through) keeps the scheduler out.
    if (readoutBusy_)
        return;
    bool idle = false;
    if (!autoReadBusy.compare_exchange_strong(idle, true))
        return;
    const auto notBusy = qScopeGuard([] { autoReadBusy = false; });
    const std::function<void(bool)> lock = lockHandler_;
    if (lock)
        lock(true);
    const auto unlock = qScopeGuard([&lock] {
        if (lock)
            lock(false);
    });
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    const std::int64_t samplesBefore = sampleCount(lines);
    const events::tEventFile* store = events::eventFile();
    const std::uint64_t eventsBefore = store ? store->changeCount() : 0;
    AutoAuslesen(true);
    // A read that brought no samples and no events leaves the document alone: a save would turn its
    // backup (.BAK) into a copy of the same version, and the backup would no longer hold the one before
    // the last real change. (The need-to-save mark may stem from a change made before the read, so it
    // does not tell.)
    const bool eventsChanged = store && store->changeCount() != eventsBefore;
    if (sampleCount(lines) != samplesBefore || eventsChanged)
        documents_.SpeichernClick();
}

// ---- clearing -------------------------------------------------------------------------------------

void TMemoryReadout::wmRetreiveSPDel() {
    if (readoutBusy_)
        return;
    readoutBusy_ = true;
    const auto notBusy = qScopeGuard([this] { readoutBusy_ = false; });
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    const bool wasOpen = engine.getOpen();
    if (!wasOpen) {
        engine.OpenShouldHandleExceptions(true);
        engine.SetOpen(true);
    }
    const auto closeAgain = qScopeGuard([&engine, wasOpen] {
        if (!wasOpen)
            engine.SetOpen(false);
    });
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    for (int i = 0; i < tables.OnlineTabCount(); ++i) {
        QString name;
        if (const std::shared_ptr<logger::tables::tIxonArray> network = tables.MapInView(i, name, false))
            tables.SpeicherLoeschen(*network);
    }
}

// ---- the scheduler ----------------------------------------------------------------------------------

bool TMemoryReadout::startScheduler() {
    if (!documents_.hasName()) {
        host_.noDocumentName(GetText(2099, QStringLiteral("StResKonfigNoNameSP")));
        return false;
    }
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    if (reports::exports::readResetExportFlags() || !lines.HasDatas())
        lines.ResetExportFlags();
    try {
        reports::exports::writeResetExportFlags(false);
    } catch (const foundation::settings::IniWriteError&) {
        // The request stays for the next start.
    }
    PrepareExport();
    memoryReadActive = true;
    return true;
}

void TMemoryReadout::AutoStopped() {
    memoryReadActive = false;
    logger::protocol::setCurrentDialNumber(QString());
    host_.menuRefresh();
    extendedExport().FreeExtended();
}

void TMemoryReadout::SetDoLockOrUnLock(std::function<void(bool locked)> handler) {
    lockHandler_ = std::move(handler);
}

// ---- the text export after a scheduled read ----------------------------------------------------------

void TMemoryReadout::PrepareExport() {
    extendedExport().PrepareOfflineExtended();
}

void TMemoryReadout::BrannorAsciiExp() {
    if (ExtendedExport::chosen())
        extendedExport().OfflineExtendedExport();
    else
        BrannorAsciiExpStandard();
}

void TMemoryReadout::BrannorAsciiExpStandard() {
    if (!documents_.hasName())
        return;
    const QString target =
        QDir(foundation::settings::welcherPfad(kReadoutExportFolder, true))
            .filePath(QFileInfo(documents_.name()).completeBaseName() + QStringLiteral(".TXT"));
    const QString error = ExportAllAsAscii(target);
    if (!error.isEmpty()) {
        schedulerLog(kReadoutLogArrow + error);
        if (peers_.log)
            peers_.log(error);
    }
}

QString TMemoryReadout::ExportAllAsAscii(const QString& fileName) {
    std::vector<valuelist::TDLine*> all;
    const std::vector<measuring::list::LinePtr> lines = measuring::list::MultiLine().snapshot();
    all.reserve(lines.size());
    for (const measuring::list::LinePtr& line : lines)
        all.push_back(line.get());
    valuelist::MainListTable table;
    table.SettDLineList(all);
    const valuelist::TableShownValues shown(table);
    // Unattended: a spreadsheet limit never applies to a text file, so nothing is asked.
    const valuelist::ExportResult result =
        valuelist::exportShownList(shown, fileName, valuelist::kExportText, [] { return true; });
    if (!result.error.isEmpty())
        return result.error;
    // The text layout puts the line break between rows, so the last row would end the file without
    // one. The online export goes on in this file: its next start would take that row for one torn by
    // a power cut and cut it away, and its rows would follow on the same line.
    QString error;
    QFile written(fileName);
    if (written.open(QIODevice::ReadOnly) && written.size() > 0 && written.seek(written.size() - 1) &&
        written.read(1) != "\n") {
        written.close();
        foundation::util::appendWhole(fileName, "\r\n", &error, foundation::util::AppendSync::Now);
    }
    return error;
}

}  // namespace mainwindow

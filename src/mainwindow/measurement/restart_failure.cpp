/*
 * Finds out at a start whether a measurement was interrupted and since when, and enters the gap as
 * a system failure event. Two traces on disk tell of an interruption: the watchdog's stamp file
 * and the restart record, an ini file naming the running document and the program.
 * interruptedSince turns them into a failure time; recordSystemFailure raises the event and saves
 * the store, while recordFailureInPart copies the stored event into a part's own event file. The
 * failure time identifies the event throughout, so the same value has to be passed to each of
 * these functions.
 */
#include "mainwindow/measurement/restart_failure.h"

#include "events/store/basis_adapter.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_record.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/measurement/part_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace mainwindow {

namespace {

constexpr std::uint8_t kSystemFailure = 4;
constexpr std::int16_t kNoDevice = -200;
const QString kRestartSection = QStringLiteral("NEUSTART");
const QString kDocumentKey = QStringLiteral("DATEI");
const QString kProgramKey = QStringLiteral("EXE");

}  // namespace

QString TMeasurement::restartRecordFile() {
    return QDir(foundation::settings::programmPfad()).filePath(QStringLiteral("FM4run.ini"));
}

// An empty document name clears the record: interruptedSince then no longer takes the record as a
// sign of an interruption. The end of a measurement on a lost display uses this once its data is
// saved.
void TMeasurement::writeRestartRecord(const QString& document) {
    namespace fs = foundation::settings;
    const QString exe = fs::executableFile();
    fs::IniFile file(restartRecordFile());
    // Written at every save of the document: only a changed record costs a write and its syncs.
    const std::shared_ptr<const fs::IniDocument> now = file.snapshot();
    // Both values must match. The same document run from another executable path is written again,
    // so the record names the program now running.
    if (now->value(kRestartSection, kDocumentKey) == document && now->value(kRestartSection, kProgramKey) == exe)
        return;
    try {
        file.update([&](fs::IniDocument& doc) {
            doc.setValue(kRestartSection, kDocumentKey, document);
            doc.setValue(kRestartSection, kProgramKey, exe);
        });
    } catch (const fs::IniWriteError&) {
        // Without a writable program folder there is no restart after an interruption.
    }
}

QString TMeasurement::restartRecordDocument() {
    return foundation::settings::fReadIniString(restartRecordFile(), kRestartSection, kDocumentKey, QString());
}

namespace {

// The file's last change on the program's time scale; kInvalidTime when it has none.
std::int32_t fileTime(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return foundation::time::kInvalidTime;
    const QDateTime changed = info.lastModified();
    const QDate date = changed.date();
    const QTime time = changed.time();
    // The converter takes month, day, second, minute, hour, year, in that order: 14:30:05 on 15
    // December 2026 goes in as 12, 15, 5, 30, 14, 2026.
    return foundation::time::rlm().ConvertDateTimeToSecs(date.month(), date.day(), time.second(), time.minute(),
                                                         time.hour(), date.year());
}

// The latest moment the files of an interrupted measurement without a stamp tell of.
std::int32_t lastWrittenBeforeTheCut(std::int32_t now) {
    std::int32_t latest = foundation::time::kInvalidTime;
    for (const QString& file : {TMeasurement::restartRecordFile(), TMeasurement::restartRecordDocument()}) {
        const std::int32_t time = fileTime(file);
        // A time after now, as a changed clock can leave, would put the failure after the restart
        // and is passed over. With now at 1000 and files from 900 and 1200 the answer is 900.
        if (time != foundation::time::kInvalidTime && time <= now &&
            (latest == foundation::time::kInvalidTime || time > latest))
            latest = time;
    }
    return latest;
}

}  // namespace

// Answers nothing when neither trace exists. Otherwise the best source wins: the stamp if it holds
// a valid time, then the newest usable file time, and last a guess of one cycle before now. With
// now at 1000, a cycle of 60 seconds and no usable time, that guess is 940.
std::optional<std::int32_t> interruptedSince(std::int32_t now, std::int32_t cycleSeconds) {
    const bool stamped = QFileInfo::exists(foundation::app::watchDogFile());
    const bool recorded = !TMeasurement::restartRecordDocument().isEmpty();
    if (!stamped && !recorded)
        return std::nullopt;
    const std::int32_t stamp = stamped ? foundation::app::GetWatchDogStamp() : foundation::time::kInvalidTime;
    if (stamp != foundation::time::kInvalidTime)
        return stamp;
    const std::int32_t written = lastWrittenBeforeTheCut(now);
    return written != foundation::time::kInvalidTime ? written : now - cycleSeconds;
}

namespace {

// The store's record of the system failure of that time; none when it has none.
const events::EventRecord* storedFailure(std::int32_t failure) {
    events::tEventFile* store = events::eventFile();
    if (!store)
        return nullptr;
    const std::int32_t count = store->getPowerdownCount();
    // Rows count from 1 up to and including the count. The time must match exactly, so a failure
    // one second off is a different one.
    for (std::int32_t row = 1; row <= count; ++row) {
        const events::EventRecord* record = store->getNamedItem(row, kSystemFailure);
        if (record && record->get(events::field::FailureTime) == failure)
            return record;
    }
    return nullptr;
}

}  // namespace

bool failureRecorded(std::int32_t failure) {
    return storedFailure(failure) != nullptr;
}

// An empty answer means there is no error to report, not that a record was added: it also comes
// back when there was nothing to do. Any other answer is the message of the read or the write that
// failed.
QString recordFailureInPart(std::int32_t failure, const QString& part) {
    events::tEventFile* store = events::eventFile();
    const events::EventRecord* record = storedFailure(failure);
    const QString file = eventFileBeside(part);
    // A record found implies a store, so the store may be used after the first test. The file the
    // store itself has open is left out, since the store's own save covers it.
    if (!record || part.isEmpty() || store->isDBBased() || !QFileInfo::exists(file) ||
        file.compare(store->GetFileName(), Qt::CaseInsensitive) == 0)
        return QString();
    // The part's own records stay: its file is read whole and written again with the failure added.
    const events::EventFileContent content = events::readEventFile(file, events::TEventfileBasisAdapter::RecordList::kMaxListSize);
    // An unreadable file is left as it is; writing it anew from a partial read would drop the
    // part's earlier events.
    if (!content.result.ok)
        return content.result.message;
    events::EventFileWriter writer(file);
    for (const auto& stored : content.records) {
        const events::EventRecord* held = stored->record();
        // The part already has this failure: leaving before the commit keeps a repeated call from
        // adding it twice.
        if (stored->kind() == kSystemFailure && held->get(events::field::FailureTime) == failure)
            return QString();
        writer.write(*held);
    }
    writer.write(*record);
    const events::StoreResult written = writer.commit();
    return written.ok ? QString() : written.message;
}

QString recordSystemFailure(std::int32_t failure, std::int32_t restart, const QString& document) {
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    events::tEventFile* store = events::eventFile();
    if (!store || !hub)
        return QString();
    std::unique_ptr<foundation::app::AlertRecord> record = hub->getAlertEventRecord();
    record->kind = kSystemFailure;
    record->failureTime = failure;
    record->restartTime = restart;
    // The event is dated at the restart, while its begin is the failure: an outage from 900 to
    // 1000 has time 1000 and begin 900.
    record->time = restart;
    record->begin = failure;
    record->device = kNoDevice;
    hub->AlertIt(std::move(record));
    // A name the store already has is kept; the document's event file is used just when there is
    // none, so that the save below has a target.
    if (store->GetFileName().isEmpty() && !document.isEmpty())
        store->SetFileName(eventFileBeside(document));
    // Asked before the save, so that it tells of earlier saves and not of this one.
    const bool failingBefore = store->SavingFails();
    const events::StoreResult saved = store->SaveToFile();
    // Said once while the event file cannot be written, not at every restart that meets it.
    return saved.ok || failingBefore ? QString() : saved.message;
}

}  // namespace mainwindow

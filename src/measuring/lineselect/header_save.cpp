/*
 * Keeps named column layouts in memory, loads them into headers and moves them to and from one
 * file. HeaderSaveClass creates the single store and fills it from the file on first use;
 * FreeHeaderSaveClass writes it back and destroys it. Setting the standard layout empties the
 * store first and then calls the registered handlers, so a list's own layout lasts only until the
 * next new standard.
 */
#include "measuring/lineselect/header_save.h"

#include "foundation/app/user_messages.h"
#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/qja_file_stream.h"
#include "measuring/text_log.h"

#include <QFile>

#include <memory>

namespace measuring::lineselect {

// The list pointer serves only as a key and is compared, not followed. A list needs to remove its
// entry before it goes, or its handler would still be called.
void THeaderSaveClass::AddNotifier(const void* list, Notifier handler) {
    for (auto it = notifiers_.begin(); it != notifiers_.end(); ++it) {
        if (it->list != list)
            continue;
        if (handler)
            it->handler = std::move(handler);
        else
            notifiers_.erase(it);
        return;
    }
    if (handler)
        notifiers_.push_back({list, std::move(handler)});
}

// If a name occurs twice, the last record wins, and because AddLocalHeader updates that same one,
// a later lookup finds the new layout.
THeaderSaveRec* THeaderSaveClass::findLast(const QString& name) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// The pointer leads into records_ and holds only until a record is added or the store is cleared
// or reloaded.
const THeaderSaveRec* THeaderSaveClass::FindByName(const QString& name) const {
    return const_cast<THeaderSaveClass*>(this)->findLast(name);
}

const THeaderSaveRec* THeaderSaveClass::Iterate(const std::function<bool(const THeaderSaveRec&)>& callback) const {
    for (const THeaderSaveRec& record : records_) {
        if (callback(record))
            return &record;
    }
    return nullptr;
}

void THeaderSaveClass::AddLocalHeader(const QString& name, const ColumnHeader& header) {
    if (THeaderSaveRec* record = findLast(name)) {
        record->layout = header.saveLayout();
        return;
    }
    records_.push_back({name, header.saveLayout()});
}

void THeaderSaveClass::AddGlobalHeader(const ColumnHeader& header) {
    // The new standard is in place before the handlers run, so one that calls LoadGlobalHeader
    // already gets it.
    records_.clear();
    records_.push_back({kGlobalHeaderName, header.saveLayout()});
    // A list that reloads may register or leave; the lists registered now are the ones told.
    const std::vector<NotifierEntry> told = notifiers_;
    for (const NotifierEntry& entry : told) {
        if (entry.handler)
            entry.handler();
    }
}

bool THeaderSaveClass::LoadHeader(const QString& name, ColumnHeader& header) const {
    const THeaderSaveRec* record = FindByName(name);
    if (record == nullptr)
        return false;
    if (header.restoreLayout(record->layout))
        return true;
    foundation::app::logMessage(
        QStringLiteral("The stored column layout \"%1\" (%2 bytes) does not fit the list and "
                       "was not used.")
            .arg(name)
            .arg(record->layout.size()));
    return false;
}

void THeaderSaveClass::LoadGlobalHeader(ColumnHeader& header) {
    // A missing standard and one this header refuses are treated alike: the other records go and
    // the registered handlers run.
    if (!LoadHeader(kGlobalHeaderName, header))
        AddGlobalHeader(header);
}

void THeaderSaveClass::ResetHeader(const QString& name, ColumnHeader& header) {
    // Loading comes first: it may empty the store, which would take a record stored before it
    // along.
    LoadGlobalHeader(header);
    AddLocalHeader(name, header);
}

void THeaderSaveClass::LoadFromFile(const QString& fileName) {
    records_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    records_ = readHedBytes(file.readAll());
}

bool THeaderSaveClass::SaveToFile(const QString& fileName) const {
    const QByteArray bytes = hedBytes(records_);
    try {
        foundation::util::TQJAFileStream stream(fileName, false, false);
        // A short write must not replace the old file, so the stream is cancelled instead of
        // committed.
        if (stream.Write(bytes.constData(), bytes.size()) != bytes.size()) {
            stream.Cancel();
            return false;
        }
        return stream.Commit();
    } catch (const foundation::util::FileCreateError&) {
        return false;
    }
}

QString THeaderSaveClass::HeaderFileName() {
    return foundation::settings::programmPfad() + foundation::settings::exeBaseName() + QStringLiteral("-15.hed");
}

namespace {

std::unique_ptr<THeaderSaveClass>& storeSlot() {
    static std::unique_ptr<THeaderSaveClass> store;
    return store;
}

}  // namespace

THeaderSaveClass& HeaderSaveClass() {
    std::unique_ptr<THeaderSaveClass>& store = storeSlot();
    if (!store) {
        store = std::make_unique<THeaderSaveClass>();
        store->LoadFromFile();
    }
    return *store;
}

void FreeHeaderSaveClass() {
    std::unique_ptr<THeaderSaveClass>& store = storeSlot();
    if (!store)
        return;
    // A copy that ran a job for another writes no layouts back: the other copy's may be newer.
    if (foundation::g_jobCopy) {
        store.reset();
        return;
    }
    const QString fileName = THeaderSaveClass::HeaderFileName();
    if (!store->SaveToFile(fileName))
        LogFile().WriteLn(QStringLiteral("The column layouts could not be written to ") + fileName);
    // Freed even when the write failed; references from HeaderSaveClass() end here.
    store.reset();
}

}  // namespace measuring::lineselect

/*
 * Passes store operations to the adapter and adds the bookkeeping that decides when the event file
 * must be written. A load or save that succeeds leaves a mark of the file's path, its identity and
 * the list's change count; later saves compare against it to skip needless writes. Changes come
 * back from the adapter through a callback, which runs the record hook and then the form
 * notifications. The single program-wide instance is created, published and freed by the free
 * functions at the end.
 */
#include "events/store/event_file_facade.h"

#include "foundation/app/global_notify.h"
#include "foundation/time/rlm.h"

#include <QFileInfo>

#include <atomic>

namespace events {
namespace {

std::atomic<std::int32_t> gFormNotifyHandle{0};
std::unique_ptr<tEventFile> gEventFileOwner;
// Published apart from its owner, so eventFile() reads one atomic and never touches the
// unique_ptr.
std::atomic<tEventFile*> gEventFile{nullptr};

}  // namespace

tEventFile::tEventFile(std::unique_ptr<TEventfileBasisAdapter> adapter, EventStoreServices services)
    : adapter_(std::move(adapter)), services_(std::move(services)) {
    adapter_->SetOnAdded([this](std::int32_t handle, std::uint8_t kind) { DoOnAdded(handle, kind); });
    adapter_->GetLargestHandle();
    needToSave_ = false;
}

tEventFile::~tEventFile() {
    // The callback captured this, and formNotifyList_ is destroyed before adapter_; a notification
    // during the adapter's teardown would reach members already gone.
    adapter_->SetOnAdded(nullptr);
}

bool tEventFile::QuittiereEvent(std::int32_t handle, const QString& text) {
    const std::int32_t now = services_.now ? services_.now() : foundation::time::rlm().GMD();
    const QString user = services_.activeUser ? services_.activeUser() : QString();
    return adapter_->QuittiereEvent(handle, text, now, user);
}

void tEventFile::Clear() {
    adapter_->Clear();
    SetNTS(false);
}

void tEventFile::SetFileName(const QString& name) {
    adapter_->SetFileName(name);
    SetNTS(true);
}

StoreResult tEventFile::LoadFromFile() {
    // A good load marks the file as read, not written: SaveChangesToFile then skips it, but the
    // next SaveToFile still writes once. A failed load drops the mark, so SaveChangesToFile leaves
    // an existing file alone.
    StoreResult result = adapter_->LoadFromFile();
    adapter_->GetLargestHandle();
    SetNTS(false);
    if (result.ok)
        markFile(false);
    else
        fileMark_.reset();
    return result;
}

StoreResult tEventFile::LadeDatenDazu() {
    StoreResult result = adapter_->LadeDatenDazu();
    adapter_->GetLargestHandle();
    SetNTS(false);
    return result;
}

StoreResult tEventFile::SaveToFile() {
    if (fileHoldsTheList(true)) {
        SetNTS(false);
        savingFails_ = false;
        return StoreResult::success();
    }
    StoreResult result = adapter_->SaveToFile();
    savingFails_ = !result.ok;
    // A failed save keeps the flag, so the events are not dropped silently at exit.
    if (result.ok) {
        SetNTS(false);
        markFile(true);
    } else {
        // Without a mark the next SaveToFile goes to the adapter again instead of being skipped.
        fileMark_.reset();
    }
    return result;
}

bool tEventFile::SaveChangesToFile() {
    const QString path = GetFileName();
    if (path.isEmpty() || isDBBased() || fileHoldsTheList(false))
        return true;
    // A missing file has no identity and so never matches, but it passes the exists test below and
    // is created anew.
    const bool asLastSeen =
        fileMark_ && fileMark_->path == path && foundation::util::fileIdentity(path) == fileMark_->identity;
    if (!asLastSeen && QFileInfo::exists(path))
        return true;
    return SaveToFile().ok;
}

bool tEventFile::PutHeldEventsIntoTheirFile() {
    if (HeldEventsAreInTheirFile())
        return true;
    // Checked again after saving because an adapter may report success without producing a file,
    // as the empty store does; markFile then finds no identity and sets no mark.
    return !GetFileName().isEmpty() && SaveToFile().ok && HeldEventsAreInTheirFile();
}

void tEventFile::markFile(bool written) {
    const QString path = GetFileName();
    const std::optional<foundation::util::FileIdentity> identity =
        path.isEmpty() ? std::nullopt : foundation::util::fileIdentity(path);
    if (!identity) {
        fileMark_.reset();
        return;
    }
    fileMark_ = FileMark{path, adapter_->changeCount(), *identity, written};
}

bool tEventFile::fileHoldsTheList(bool writtenOnly) const {
    // The comparisons in memory come first, so the disk is asked only when path and change count
    // still match. With a mark taken at count 7, one further change makes it 8 and the answer is
    // false.
    if (!fileMark_ || (writtenOnly && !fileMark_->written) || fileMark_->path != GetFileName() ||
        fileMark_->changes != adapter_->changeCount())
        return false;
    // Someone else may have replaced, written or removed the file since (a part kept under a numbered
    // name).
    return foundation::util::fileIdentity(fileMark_->path) == fileMark_->identity;
}

StoreResult tEventFile::SavePartToFile(std::int32_t from, std::int32_t to) {
    StoreResult result = adapter_->SavePartToFile(from, to);
    SetNTS(true);
    return result;
}

void tEventFile::SetNTS(bool needToSave) {
    needToSave_ = needToSave;
    // The flag is already set here, so closing suppresses only the notification, not the need to
    // save.
    if (!needToSave)
        return;
    if (services_.isClosing && services_.isClosing())
        return;
    if (services_.needToSave) {
        services_.needToSave();
    } else if (auto* hub = foundation::app::GlobalNotify()) {
        hub->NeedToSave();
    }
}

void tEventFile::LockChanges() {
    adapter_->StartMassenUpdate();
    adapter_->LockChanges();
}

void tEventFile::UnLockChanges() {
    // Reverse order of LockChanges, so the change lock ends while the mass update is still open.
    adapter_->UnLockChanges();
    adapter_->BeendeMassenUpdate();
}

void tEventFile::AddEventsChanged(std::int32_t key, FormNotifyEvent method) {
    formNotifyList_.add(key, std::move(method), measuring::OnExistingKey::Replace);
}

void tEventFile::RunFormNotify() {
    formNotifyList_.callBackward(this);
}

void tEventFile::DoOnAdded(std::int32_t handle, std::uint8_t kind) {
    if (onRecordAdded_) {
        // Called through a copy, since the hook may replace onRecordAdded_ while it runs, which
        // would destroy the function being executed.
        const RecordAddedEvent hook = onRecordAdded_;
        hook(this, handle, kind);
    }
    RunFormNotify();
}

std::int32_t GetFormNotifyHandle() {
    return gFormNotifyHandle.fetch_add(1);
}

QString noConnectionMessage() {
    return QStringLiteral(
        "No connection could be established to the event database.\r\n"
        "The Interbase server is possibly not installed or the Database\r\n"
        "file is corrupt. The program will now exit.");
}

bool CreateEventHandler(const EventStoreSetup& setup, EventStoreServices services) {
    // Built and checked before the old store is freed, so a failed call leaves the existing one in
    // use.
    std::unique_ptr<TEventfileBasisAdapter> adapter = createStoreAdapter(setup);
    if (!adapter || !adapter->getConnected())
        return false;
    eventFileExit();
    gEventFileOwner = std::make_unique<tEventFile>(std::move(adapter), std::move(services));
    gEventFile.store(gEventFileOwner.get());
    return true;
}

tEventFile* eventFile() {
    return gEventFile.load();
}

void eventFileExit() {
    // Cleared before the store is destroyed, so eventFile() answers nullptr during the teardown
    // rather than a half-destroyed object.
    gEventFile.store(nullptr);
    gEventFileOwner.reset();
}

}  // namespace events

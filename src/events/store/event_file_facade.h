#pragma once
// tEventFile: the one program-wide event store. It owns the store adapter chosen at start (empty store,
// database store or file store) and forwards every operation to it; of its own it keeps the
// need-to-save flag, the OnRecordAdded hook and the form notifications that windows register.
// All operations run on the main thread; readers on other threads (the web server) may call the
// counts, which the adapter answers under its list lock.

#include "events/store/basis_adapter.h"
#include "events/store/store_choice.h"
#include "foundation/util/file_identity.h"
#include "measuring/keyed_handlers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace events {

// What the store needs from the rest of the program; every slot may stay empty.
struct EventStoreServices {
    // Told when saving becomes needed; the notification hub's NeedToSave when empty.
    std::function<void()> needToSave;
    // The main window's closing flag: while it is set nobody is told that saving is needed.
    std::function<bool()> isClosing;
    // The logged-on user (empty without user accounts or when nobody is logged on).
    std::function<QString()> activeUser;
    // The current system time; the program clock when empty.
    std::function<std::int32_t()> now;
};

class tEventFile {
public:
    using RecordAddedEvent = std::function<void(tEventFile* sender, std::int32_t handle, std::uint8_t kind)>;
    using FormNotifyEvent = std::function<void(tEventFile* sender)>;

    tEventFile(std::unique_ptr<TEventfileBasisAdapter> adapter, EventStoreServices services = {});
    virtual ~tEventFile();
    tEventFile(const tEventFile&) = delete;
    tEventFile& operator=(const tEventFile&) = delete;

    // ---- records ----
    // Stores a copy with a new handle and answers the handle (-1 from the empty store).
    std::int32_t Add(const EventRecord& record) { return adapter_->Add(record); }
    // The caller changed the stored record in place (from getItemByHandle, under LockList).
    void Change(std::int32_t handle, std::uint8_t kind, EventRecord* record) {
        adapter_->Change(handle, kind, record);
    }
    // Acknowledges: time and user where the kind has them, the text, read-out mark cleared.
    bool QuittiereEvent(std::int32_t handle, const QString& text);
    EventRecord* getItemByHandle(std::int32_t handle) { return adapter_->getItemByHandle(handle); }
    EventRecord* getNamedItem(std::int32_t row, std::uint8_t kind) {
        return adapter_->getNamedItem(row, kind);
    }
    void LockList() const { adapter_->LockList(); }
    void UnlockList() const { adapter_->UnlockList(); }

    // ---- counts ----
    std::int32_t GetCount() const { return adapter_->GetCount(); }
    std::int32_t getSensorBrokenCount() const { return adapter_->getSensorBrokenCount(); }
    std::int32_t getOverflowCount() const { return adapter_->getOverflowCount(); }
    std::int32_t GetActionCount() const { return adapter_->GetActionCount(); }
    std::int32_t getPowerdownCount() const { return adapter_->getPowerdownCount(); }
    std::int32_t getPensCount() const { return adapter_->getPensCount(); }
    std::int32_t getLoggonOffCount() const { return adapter_->getLoggonOffCount(); }
    std::int32_t getConfigChangedCount() const { return adapter_->getConfigChangedCount(); }
    std::int32_t GetUnquitCount() const { return adapter_->GetUnquitCount(); }
    bool HasUnquitEvents() const { return adapter_->HasUnquitEvents(); }
    void FillStringsWithUnquit(QStringList& lines, bool onlyReadout) const {
        adapter_->FillStringsWithUnquit(lines, onlyReadout);
    }

    // ---- files and saving ----
    void Clear();
    void SetFileName(const QString& name);
    QString GetFileName() const { return adapter_->GetFileName(); }
    StoreResult LoadFromFile();
    StoreResult LadeDatenDazu();
    // Clears the need-to-save flag only when the events were written. The file is left alone when it
    // holds the held events already: this store wrote it, it is as it was then and the list did not
    // change since (a cycle without events rewrites no event file).
    StoreResult SaveToFile();
    // Writes the held events into the current event file when they changed since this store last read
    // or wrote that file, so that a change made between saves of the document (an acknowledgement, a
    // logon) is on the disk when it is made. A file that is there but is not as this store last saw it
    // (read in part, or changed by someone else since) is left to the next save of the document, which
    // decides over it; so is every file of the database store. False only when a write failed.
    bool SaveChangesToFile();
    // True when every held event is in the current event file: the list is what this store last read
    // from that file or wrote into it, and the file is as it was then.
    bool HeldEventsAreInTheirFile() const { return fileHoldsTheList(false); }
    // Makes every held event be in the current event file, writing them there where needed; false
    // without a file name or when they could not be written.
    bool PutHeldEventsIntoTheirFile();
    // True from a failed save of the event file until a save works again.
    bool SavingFails() const { return savingFails_; }
    // Grows with every change of the held events.
    std::uint64_t changeCount() const { return adapter_->changeCount(); }
    StoreResult SavePartToFile(std::int32_t from, std::int32_t to);
    bool NeedToSave() const { return needToSave_; }
    void SetNTS(bool needToSave);
    void BackupPendingEvents() { adapter_->BackupPendingEvents(); }
    void BackupPendingEvents(const std::vector<std::int32_t>& handles) {
        adapter_->BackupPendingEvents(handles);
    }
    void RestorePendingEvents() { adapter_->RestorePendingEvents(); }

    // ---- views of the database store (the other stores do nothing) ----
    virtual void LoadAlternate(std::int32_t from, std::int32_t to, const QString& channel,
                               bool withUnacknowledged) {
        adapter_->LoadAlternate(from, to, channel, withUnacknowledged);
    }
    void Filter(std::int32_t from, std::int32_t to, const QString& channel, bool withUnacknowledged) {
        adapter_->Filter(from, to, channel, withUnacknowledged);
    }
    void resetFilter() { adapter_->resetFilter(); }
    void ReFilter() { adapter_->ReFilter(); }
    void CancelLoading() { adapter_->CancelLoading(); }
    void LoadUnquited() { adapter_->LoadUnquited(); }
    bool Filtering() { return adapter_->Filtering(); }
    std::int32_t GetFilterL1() const { return adapter_->GetFilterL1(); }
    std::int32_t GetFilterL2() const { return adapter_->GetFilterL2(); }
    bool getFilterWUE() const { return adapter_->getFilterWUE(); }
    QString getFilterChannel() const { return adapter_->getFilterChannel(); }
    void LadeAlleChannelsAusEventsDB(QStringList& channels) {
        adapter_->LadeAlleChannelsAusEventsDB(channels);
    }
    bool MayCloseAlthoughUnquited() { return adapter_->MayCloseAlthoughUnquited(); }
    bool isDBBased() { return adapter_->isDBBased(); }
    void StartMassenInsert() { adapter_->StartMassenInsert(); }
    void BeendeMassenInsert() { adapter_->BeendeMassenInsert(); }
    void StartMassenUpdate() { adapter_->StartMassenUpdate(); }
    void BeendeMassenUpdate() { adapter_->BeendeMassenUpdate(); }
    // Brackets many changes: nobody is told in between, once (handle 0, kind 0) at the end.
    void LockChanges();
    void UnLockChanges();
    void setFilterInProgress(TEventfileBasisAdapter::FilterInProgressEvent handler) {
        adapter_->SetOnFilterInProgress(std::move(handler));
    }
    const TEventfileBasisAdapter::FilterInProgressEvent& geTFilterInProgress() const {
        return adapter_->OnFilterInProgress();
    }

    // ---- notifications ----
    // A window that chains the hook keeps the value it finds and puts it back when it closes.
    void SetOnRecordAdded(RecordAddedEvent handler) { onRecordAdded_ = std::move(handler); }
    const RecordAddedEvent& OnRecordAdded() const { return onRecordAdded_; }
    // With a method: replaces the method registered under the key or appends a new entry. Without
    // (an empty function): removes the entry of that key. Keys come from GetFormNotifyHandle.
    void AddEventsChanged(std::int32_t key, FormNotifyEvent method);
    // Calls every registered method, from the last entry to the first. A method may register or remove
    // entries while it is told; an entry removed or replaced before its turn is not called.
    void RunFormNotify();
    // The adapter's notification: OnRecordAdded, then the form notifications.
    virtual void DoOnAdded(std::int32_t handle, std::uint8_t kind);

    TEventfileBasisAdapter& adapter() { return *adapter_; }

private:
    // The event file as it was when the list was last read from it or written into it.
    struct FileMark {
        QString path;
        std::uint64_t changes = 0;
        foundation::util::FileIdentity identity;
        bool written = false;
    };
    void markFile(bool written);
    bool fileHoldsTheList(bool writtenOnly) const;

    RecordAddedEvent onRecordAdded_;
    std::optional<FileMark> fileMark_;
    bool needToSave_ = false;
    bool savingFails_ = false;
    std::unique_ptr<TEventfileBasisAdapter> adapter_;
    measuring::KeyedHandlers<tEventFile*> formNotifyList_;
    EventStoreServices services_;
};

// Keys for AddEventsChanged: 0, 1, 2, ... for the whole run of the program; never reused.
std::int32_t GetFormNotifyHandle();

// The text of the error box shown when no store can be connected at start; the program then ends
// with kNoConnectionExitCode.
QString noConnectionMessage();
inline constexpr int kNoConnectionExitCode = 100;

// Creates the one program-wide store at start-up, before any window exists. False when no store was
// created or it reports no connection: the caller shows noConnectionMessage() as an error with one OK
// button and ends the program at once with kNoConnectionExitCode.
bool CreateEventHandler(const EventStoreSetup& setup, EventStoreServices services = {});
// The program-wide store, or nullptr before CreateEventHandler and after eventFileExit.
tEventFile* eventFile();
// Frees the program-wide store at program end.
void eventFileExit();

}  // namespace events

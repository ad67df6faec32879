#pragma once
// The in-memory event list that every event store builds on: the records of the current view sorted by
// (handle, time), one index per kind so that a window can ask for row n of kind k and for the number
// of records of kind k directly, the program-wide handle counter, unacknowledged alarms, moving alarms
// aside around a change of the data file, removing events outside a time range, and the temporary
// list that a database load fills.
//
// Threads: the main thread changes the list; other threads (the web server) read counts and lines. Every
// access to the list, reads included, holds ListLock. Record pointers handed out by getItemByHandle and
// getNamedItem point into the list: use them at once on the main thread and do not keep them (a load or
// a swap frees them). Code that changes a stored record in place and then calls Change holds LockList
// while it writes, so that readers on other threads never see half a change.

#include "events/store/event_record.h"
#include "events/store/stored_event.h"
#include "events/store/store_result.h"
#include "foundation/util/sort_list.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace events {

class TEventfileBasisAdapter {
public:
    using RecordList = foundation::util::TSortList<StoredEvent>;
    using AddedEvent = std::function<void(std::int32_t handle, std::uint8_t kind)>;
    using FilterInProgressEvent = std::function<void(bool running)>;

    TEventfileBasisAdapter();
    virtual ~TEventfileBasisAdapter();
    TEventfileBasisAdapter(const TEventfileBasisAdapter&) = delete;
    TEventfileBasisAdapter& operator=(const TEventfileBasisAdapter&) = delete;

    // ---- operations every store may replace ----
    // The next value of the program-wide handle counter.
    virtual std::int32_t GetHandle();
    // Tells OnAdded, unless changes are locked.
    virtual void DoOnAdded(std::int32_t handle, std::uint8_t kind);
    // The first held record with that handle, or nullptr.
    virtual EventRecord* getItemByHandle(std::int32_t handle);
    virtual std::int32_t GetFilterL1() const { return kNoTime; }
    virtual std::int32_t GetFilterL2() const { return kNoTime; }
    virtual bool getFilterWUE() const { return false; }
    virtual QString getFilterChannel() const { return QString(); }
    virtual bool getConnected() = 0;
    virtual void DoFilterInProgress(bool running);
    virtual void StartMassenInsert() = 0;
    virtual void BeendeMassenInsert() = 0;
    virtual void StartMassenUpdate() = 0;
    virtual void BeendeMassenUpdate() = 0;
    virtual void LadeAlleChannelsAusEventsDB(QStringList& channels) = 0;
    virtual bool MayCloseAlthoughUnquited() = 0;
    virtual void LoadUnquited() = 0;
    virtual bool isDBBased() = 0;
    // File operations answer what went wrong; the events read before a problem stay held.
    virtual StoreResult LadeDatenDazu() = 0;
    virtual StoreResult LoadFromFile() = 0;
    virtual void LoadAlternate(std::int32_t from, std::int32_t to, const QString& channel,
                               bool withUnacknowledged) = 0;
    virtual StoreResult SaveToFile() = 0;
    virtual StoreResult SavePartToFile(std::int32_t from, std::int32_t to) = 0;
    virtual StoreResult OPartSave(std::int32_t from, std::int32_t to) = 0;
    virtual void CancelLoading() = 0;
    virtual void resetFilter() = 0;
    virtual void Filter(std::int32_t from, std::int32_t to, const QString& channel,
                        bool withUnacknowledged) = 0;
    virtual void ReFilter() = 0;
    virtual bool Filtering() = 0;
    // While locked nobody is told of changes; unlocking tells once with handle 0 and kind 0.
    virtual void LockChanges();
    virtual void UnLockChanges();
    // Sets the handle counter above the largest held handle (0 for an empty list).
    virtual void GetLargestHandle();
    // Removes every record whose time lies outside [from, to] and that was not carried over.
    virtual void FilterInRange(std::int32_t from, std::int32_t to);
    virtual void Clear();
    // The caller has changed the stored record in place: tell the listeners.
    virtual void Change(std::int32_t handle, std::uint8_t kind, EventRecord* record);
    // Smallest and largest held time, ignoring no time; no time when there is none.
    virtual std::int32_t FirstEntrydate() const;
    virtual std::int32_t LastEntryDate() const;
    // Stores a copy with a new handle, tells the listeners; answers the handle.
    virtual std::int32_t Add(const EventRecord& record);

    // ---- the list itself ----
    // Stores a copy keeping its handle and tells the listeners. It keeps the indexes up to date, so a
    // caller need not rebuild them; the list lock is always taken (it may already be held).
    std::int32_t AddExisting(const EventRecord& record);
    // Row (from 1) of the kind's index (kinds 1 to 7), or nullptr.
    EventRecord* getNamedItem(std::int32_t row, std::uint8_t kind);
    std::int32_t GetCount() const;
    std::int32_t getSensorBrokenCount() const { return countOfKind(kSensorBreak); }
    std::int32_t getOverflowCount() const { return countOfKind(kLimitViolation); }
    std::int32_t GetActionCount() const { return countOfKind(kUserAction); }
    std::int32_t getPowerdownCount() const { return countOfKind(kSystemFailure); }
    std::int32_t getPensCount() const { return countOfKind(kPlugInNotification); }
    std::int32_t getLoggonOffCount() const { return countOfKind(kUserEvent); }
    std::int32_t getConfigChangedCount() const { return countOfKind(kConfigChange); }
    std::int32_t GetUnquitCount() const;
    bool HasUnquitEvents() const;
    // One TAB-separated line per unacknowledged alarm, in list order; the handle comes first.
    void FillStringsWithUnquit(QStringList& lines, bool onlyReadout) const;
    // Writes the acknowledgment (time and user where the kind has them, text, read-out mark cleared)
    // and tells the listeners; false when no record has that handle.
    bool QuittiereEvent(std::int32_t handle, const QString& text, std::int32_t now, const QString& user);
    // Sets the unacknowledged alarms aside, marked carried over, until RestorePendingEvents puts them
    // back into the list.
    void BackupPendingEvents();
    // The same for the alarms among `handles` only; the others stay in the list as they are.
    void BackupPendingEvents(const std::vector<std::int32_t>& handles);
    void RestorePendingEvents();
    // Drops every held event that drop answers true for and tells the listeners once (when any went).
    void RemoveWhere(const std::function<bool(const StoredEvent&)>& drop);
    // Calls visit with a copy of every held record in list order, under the lock; records of loaded
    // events are read back from their file without being kept.
    template <typename Visit>
    void forEachRecord(Visit&& visit) const {
        EventRecord copy;
        forEachEvent([&](const StoredEvent& e) {
            e.copyTo(copy);
            visit(std::as_const(copy));
        });
    }
    bool HasPending() const { return hasPending_; }
    bool RangeRemoved() const { return rangeRemoved_; }
    void SetRangeRemoved(bool removed) { rangeRemoved_ = removed; }
    void SetFileName(const QString& name) { fileName_ = name; }
    QString GetFileName() const { return fileName_; }
    void SetOnAdded(AddedEvent handler) { onAdded_ = std::move(handler); }
    void SetOnFilterInProgress(FilterInProgressEvent handler) { onFilterInProgress_ = std::move(handler); }
    const FilterInProgressEvent& OnFilterInProgress() const { return onFilterInProgress_; }
    void LockList() const { listLock_.lock(); }
    void UnlockList() const { listLock_.unlock(); }
    // Grows with every change of the held list (a record added, changed or removed, the list cleared or
    // replaced), so that a writer can tell whether the list is still what it last wrote.
    std::uint64_t changeCount() const { return changes_.load(); }
    static void SetToLargesthandle(std::int32_t largest);
    // Rebuilds the seven indexes from the list.
    void preScanList();

    // ---- the list a database load fills (loader thread: AddToTempList, RestartList only) ----
    void StartTempList();
    void AddToTempList(const EventRecord& record);
    void RestartList();
    void DiscardTempList();
    // The filled list becomes the held list; the previous records are freed.
    void SwapLists();

protected:
    // Drops the held events that drop answers true for, under the list lock; true when any went.
    bool removeLocked(const std::function<bool(const StoredEvent&)>& drop);
    // Adds events read from a file: with keepHandles each keeps its handle, else each gets a new one.
    // The events go in as one batch under the lock; then each is told, as a single Add would. The file
    // they read their records back from (none when all are held in memory) stays open until the list
    // is cleared.
    void addLoaded(std::vector<std::unique_ptr<StoredEvent>> records, std::shared_ptr<EventFileSource> source,
                   bool keepHandles);
    // Calls visit for every held event in list order, under the lock.
    template <typename Visit>
    void forEachEvent(Visit&& visit) const {
        std::lock_guard lock(listLock_);
        for (int i = 0; i < events_->Count(); ++i)
            visit(std::as_const(*events_->Get(i)));
    }
    // Records that could not be read back from the files of loaded events (changed since the load).
    std::size_t unreadableRecords() const;
    bool changesLocked() const { return changesLocked_; }

private:
    // BackupPendingEvents for the unacknowledged alarms that `chosen` answers true for.
    void setPendingAside(const std::function<bool(const StoredEvent&)>& chosen);
    std::int32_t countOfKind(std::uint8_t kind) const;
    // Sorted insertion into the held list and the kind's index; the position, or -1 when the list is full.
    std::int32_t insertLocked(std::unique_ptr<StoredEvent> event);
    // Order of the alarm indexes: by time, then by channel text with the locale's comparison.
    bool indexLess(std::int32_t a, std::int32_t b) const;
    // Replaces the held records by these (already in their final order); the caller frees what left.
    void setEventsLocked(const std::vector<StoredEvent*>& records);

    bool hasPending_ = false;
    std::unique_ptr<RecordList> pending_;
    QString fileName_;
    mutable std::recursive_mutex listLock_;
    AddedEvent onAdded_;
    bool changesLocked_ = false;
    FilterInProgressEvent onFilterInProgress_;
    // Positions in the held list, one index per kind 1..7; kinds 1 and 2 sorted by (time, channel).
    std::array<std::vector<std::int32_t>, kEventKindCount> index_;
    bool rangeRemoved_ = false;
    std::atomic<std::uint64_t> changes_{0};
    std::unique_ptr<RecordList> events_;
    std::unique_ptr<RecordList> temp_;
    // The files that loaded events read their records back from.
    std::vector<std::shared_ptr<EventFileSource>> sources_;
};

// The line of one unacknowledged alarm in the list of FillStringsWithUnquit: the handle, TAB, "FB",
// "PRE", "GW" or "PD", TAB, the time, TAB, then for kinds 1 and 2 the channel, the value and the
// limits in their columns.
QString unquitLine(const EventRecord& r);

}  // namespace events

/*
 * Holds events in one owned list and answers rows, counts and text lines from it. Single records
 * come in through insertLocked and file batches through addLoaded, while removals and batches
 * rewrite the list through setEventsLocked. The indexes in index_ store positions, not records, so
 * a change of the list must either shift them, as insertLocked does, or rebuild them with
 * preScanList before the lock is left. listLock_ is recursive, which lets these methods call each
 * other while holding it. Listeners are told through DoOnAdded after the lock is released, and
 * changes_ counts the changes.
 */
#include "events/store/basis_adapter.h"

#include "events/store/event_file_source.h"
#include "foundation/time/rlm.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <limits>

namespace events {
namespace {

// One counter for the whole program: every store takes its new handles from it.
std::atomic<std::int32_t> gHandleCounter{0};

// The held list is sorted by handle, then time; equal records are inserted before the held ones.
int compareRecords(const StoredEvent* a, const StoredEvent* b) {
    // The handle decides before the time: (handle 3, time 900) comes before (handle 4, time 100).
    // Comparing with < instead of subtracting avoids overflow for values far apart.
    if (a->handle() != b->handle())
        return a->handle() < b->handle() ? -1 : 1;
    if (a->time() != b->time())
        return a->time() < b->time() ? -1 : 1;
    return 0;
}

// Records the held list has let go of (no longer among its items), freed with the vector.
using DroppedRecords = std::vector<std::unique_ptr<StoredEvent>>;

std::unique_ptr<TEventfileBasisAdapter::RecordList> newRecordList(bool sorted) {
    // The default_delete makes the list the owner of its records, so clearing or destroying the
    // list frees them.
    auto list = std::make_unique<TEventfileBasisAdapter::RecordList>(compareRecords,
                                                                     std::default_delete<StoredEvent>());
    list->SetSorted(sorted);
    return list;
}

bool kindHasIndex(std::uint8_t kind) {
    // Guards the subtraction in index_[kind - 1]: kind 0 would otherwise address a slot before the
    // array.
    return kind >= 1 && kind <= kEventKindCount;
}
// The alarms' indexes are sorted by (time, channel); the others keep list order.
bool kindIndexIsSorted(std::uint8_t kind) {
    return kind == kSensorBreak || kind == kLimitViolation;
}

// Values of the unacknowledged-alarm lines: fixed point with the record's decimals, the system's
// decimal separator, and one trailing blank.
QString valueText(double value, int decimals) {
    // asprintf writes a point whatever the locale, so the separator is exchanged afterwards. With
    // 2 decimals, 3.14159 becomes "3.14 ", or "3,14 " where the system uses a comma.
    QString text = QString::asprintf("%.*f", decimals, value);
    const QString point = QLocale::system().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text + QLatin1Char(' ');
}

}  // namespace

TEventfileBasisAdapter::TEventfileBasisAdapter() : events_(newRecordList(true)) {}

TEventfileBasisAdapter::~TEventfileBasisAdapter() {
    // Members are destroyed in reverse order of declaration, so sources_ would go before the
    // lists. Resetting the lists here frees the records while sources_ still holds their files.
    std::lock_guard lock(listLock_);
    events_.reset();
    pending_.reset();
    temp_.reset();
}

// ---- operations every store may replace ----

std::int32_t TEventfileBasisAdapter::GetHandle() {
    // fetch_add answers the value before the increment, so the first handle is 0 and two threads
    // cannot draw the same one.
    return gHandleCounter.fetch_add(1);
}

void TEventfileBasisAdapter::SetToLargesthandle(std::int32_t largest) {
    // After a largest handle of 41 the next GetHandle answers 42.
    gHandleCounter.store(largest + 1);
}

void TEventfileBasisAdapter::DoOnAdded(std::int32_t handle, std::uint8_t kind) {
    // Changes made while locked are not queued; the single call in UnLockChanges stands for them.
    // The test for onAdded_ is needed because calling an empty std::function throws.
    if (changesLocked_ || !onAdded_)
        return;
    onAdded_(handle, kind);
}

// Takes the lock itself, yet may be called with it held, as QuittiereEvent does.
EventRecord* TEventfileBasisAdapter::getItemByHandle(std::int32_t handle) {
    std::lock_guard lock(listLock_);
    const int count = events_->Count();
    if (events_->Sorted()) {
        // Sorted by handle, then time: the list's search for the handle with the earliest time finds
        // the first record not below the handle, which is the one if it has that handle.
        const StoredEvent key(handle, std::numeric_limits<std::int32_t>::min());
        int at = 0;
        events_->Find(&key, at);
        if (at < count && events_->Get(at)->handle() == handle)
            return events_->Get(at)->record();
        return nullptr;
    }
    // A list taken over by SwapLists was created unsorted, so its handles may stand in any order
    // and only a full scan finds the first match.
    for (int i = 0; i < count; ++i) {
        if (events_->Get(i)->handle() == handle)
            return events_->Get(i)->record();
    }
    return nullptr;
}

void TEventfileBasisAdapter::DoFilterInProgress(bool running) {
    if (onFilterInProgress_)
        onFilterInProgress_(running);
}

void TEventfileBasisAdapter::LockChanges() {
    changesLocked_ = true;
}

void TEventfileBasisAdapter::UnLockChanges() {
    // The flag must be cleared first, or DoOnAdded would return without telling anyone.
    changesLocked_ = false;
    DoOnAdded(0, 0);
}

void TEventfileBasisAdapter::GetLargestHandle() {
    // Starting at -1 makes an empty list set the counter to 0.
    std::int32_t largest = -1;
    forEachEvent([&largest](const StoredEvent& e) { largest = std::max(largest, e.handle()); });
    SetToLargesthandle(largest);
}

// Unlike RemoveWhere it does not tell the listeners; it only notes in rangeRemoved_ that something
// went. The flag is never reset here, that is left to SetRangeRemoved.
void TEventfileBasisAdapter::FilterInRange(std::int32_t from, std::int32_t to) {
    std::lock_guard lock(listLock_);
    if (removeLocked([from, to](const StoredEvent& e) {
            // Both bounds belong to the range: with 100 to 200, times 100 and 200 stay and 99
            // goes. Alarms marked by setPendingAside stay whatever their time.
            return (e.time() < from || e.time() > to) && !e.carriedOver();
        }))
        rangeRemoved_ = true;
}

void TEventfileBasisAdapter::RemoveWhere(const std::function<bool(const StoredEvent&)>& drop) {
    bool removed = false;
    {
        std::lock_guard lock(listLock_);
        removed = removeLocked(drop);
    }
    if (removed)
        DoOnAdded(0, 0);
}

// Splits the list into two groups in list order, so the kept records need no new sort. The caller
// must hold the lock, and drop must not change the list while it is being walked.
bool TEventfileBasisAdapter::removeLocked(const std::function<bool(const StoredEvent&)>& drop) {
    std::vector<StoredEvent*> kept;
    std::vector<StoredEvent*> removed;
    kept.reserve(static_cast<std::size_t>(events_->Count()));
    for (int i = 0; i < events_->Count(); ++i) {
        StoredEvent* e = events_->Get(i);
        (drop(*e) ? removed : kept).push_back(e);
    }
    // Without a removal the list, the indexes and the change count stay untouched.
    if (removed.empty())
        return false;
    setEventsLocked(kept);
    // Takes ownership only after setEventsLocked has taken these records out of the list, so each
    // has one owner. They are freed when the method returns.
    const DroppedRecords dropped(removed.begin(), removed.end());
    // Positions behind a removed record have moved down: without position 2, the record at 5 is
    // now at 4.
    preScanList();
    return true;
}

// Leaves pending_ and temp_ alone, so alarms set aside survive a clear and RestorePendingEvents
// can still put them back. The records go before sources_ lets go of their files. Listeners are
// not told.
void TEventfileBasisAdapter::Clear() {
    std::lock_guard lock(listLock_);
    for (auto& index : index_)
        index.clear();
    events_->Clear();
    sources_.clear();
    ++changes_;
}

// Works from handle and kind alone; the record is passed for stores that override this.
void TEventfileBasisAdapter::Change(std::int32_t handle, std::uint8_t kind, EventRecord* /*record*/) {
    ++changes_;
    DoOnAdded(handle, kind);
}

std::int32_t TEventfileBasisAdapter::FirstEntrydate() const {
    // The list is ordered by handle first, so its front need not be the earliest record and every
    // one is looked at. kNoTime doubles as "none found yet", which works because records without a
    // time are skipped.
    std::int32_t first = kNoTime;
    forEachEvent([&first](const StoredEvent& e) {
        if (e.time() != kNoTime && (first == kNoTime || e.time() < first))
            first = e.time();
    });
    return first;
}

std::int32_t TEventfileBasisAdapter::LastEntryDate() const {
    std::int32_t last = kNoTime;
    forEachEvent([&last](const StoredEvent& e) {
        if (e.time() != kNoTime && (last == kNoTime || e.time() > last))
            last = e.time();
    });
    return last;
}

std::int32_t TEventfileBasisAdapter::Add(const EventRecord& record) {
    std::int32_t handle = -1;
    std::uint8_t kind = 0;
    {
        std::lock_guard lock(listLock_);
        auto copy = std::make_unique<StoredEvent>(record);
        // The handle is drawn before the insertion because the sort position depends on it. If the
        // insertion fails, the number is used up and -1 is answered.
        handle = GetHandle();
        copy->setHandle(handle);
        kind = copy->kind();
        if (insertLocked(std::move(copy)) < 0)
            return -1;
    }
    // Told after the lock is left, so that a listener never holds up readers on other threads.
    DoOnAdded(handle, kind);
    return handle;
}

// ---- the list itself ----

std::int32_t TEventfileBasisAdapter::AddExisting(const EventRecord& record) {
    {
        std::lock_guard lock(listLock_);
        if (insertLocked(std::make_unique<StoredEvent>(record)) < 0)
            return -1;
    }
    DoOnAdded(record.handle(), record.kind());
    return record.handle();
}

std::int32_t TEventfileBasisAdapter::insertLocked(std::unique_ptr<StoredEvent> event) {
    // Stays valid after the move, since the list then owns the same object. It may be used only
    // once the insertion is known to have succeeded.
    StoredEvent* stored = event.get();
    const int position = events_->Add(std::move(event));
    if (position < 0)
        return -1;  // the list cannot grow: the record is dropped
    ++changes_;
    // Must come before the new position enters an index. Inserting at position 2 into five records
    // turns the entries 2, 3 and 4 into 3, 4 and 5, while 0 and 1 stay.
    if (position < events_->Count() - 1) {
        // Inserted before held records: their positions moved up by one.
        for (auto& index : index_) {
            for (auto& entry : index) {
                if (entry >= position)
                    ++entry;
            }
        }
    }
    const std::uint8_t kind = stored->kind();
    // A record of a kind outside the indexed range is still held and found by handle, but has no
    // row in getNamedItem.
    if (!kindHasIndex(kind))
        return position;
    auto& index = index_[kind - 1];
    if (kindIndexIsSorted(kind)) {
        // In front of its equals, as the sorted index list inserts.
        const auto at = std::lower_bound(index.begin(), index.end(), position,
                                         [this](std::int32_t a, std::int32_t b) { return indexLess(a, b); });
        index.insert(at, position);
    } else {
        index.push_back(position);
    }
    return position;
}

// Takes positions in events_, not records, so both must be valid and the lock held. Channels are
// read only when the times are equal.
bool TEventfileBasisAdapter::indexLess(std::int32_t a, std::int32_t b) const {
    const StoredEvent* ra = events_->Get(a);
    const StoredEvent* rb = events_->Get(b);
    if (ra->time() != rb->time())
        return ra->time() < rb->time();
    return QString::localeAwareCompare(ra->channel(), rb->channel()) < 0;
}

void TEventfileBasisAdapter::preScanList() {
    // Often already held by the caller; the recursive mutex makes taking it again harmless.
    std::lock_guard lock(listLock_);
    for (auto& index : index_)
        index.clear();
    // Walking the list upwards leaves each index in list order, the starting order that the stable
    // sorts below preserve among equals.
    for (int i = 0; i < events_->Count(); ++i) {
        const std::uint8_t kind = events_->Get(i)->kind();
        if (kindHasIndex(kind))
            index_[kind - 1].push_back(i);
    }
    // The same order as one stable sort by (time, channel), in two steps: a stable sort by time alone
    // (cheap integer keys), then a stable sort by channel inside each run of equal times, so that channel
    // texts are only read and compared where times tie.
    for (std::uint8_t kind : {kSensorBreak, kLimitViolation}) {
        auto& index = index_[kind - 1];
        std::vector<std::pair<std::int32_t, std::int32_t>> keyed;  // (time, position)
        keyed.reserve(index.size());
        for (std::int32_t position : index)
            keyed.emplace_back(events_->Get(position)->time(), position);
        // For positions 0, 1 and 2 with times 50, 40 and 50 the index becomes 1, 0, 2. The last
        // two form a run of equal time, and if the channel at 2 sorts first the result is 1, 2, 0.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            index[i] = keyed[i].second;
        for (std::size_t begin = 0; begin < keyed.size();) {
            std::size_t end = begin + 1;
            while (end < keyed.size() && keyed[end].first == keyed[begin].first)
                ++end;
            if (end - begin > 1) {
                std::stable_sort(index.begin() + std::ptrdiff_t(begin), index.begin() + std::ptrdiff_t(end),
                                 [this](std::int32_t a, std::int32_t b) { return indexLess(a, b); });
            }
            begin = end;
        }
    }
}

EventRecord* TEventfileBasisAdapter::getNamedItem(std::int32_t row, std::uint8_t kind) {
    std::lock_guard lock(listLock_);
    if (!kindHasIndex(kind))
        return nullptr;
    const auto& index = index_[kind - 1];
    // The test for row < 1 comes first because a negative row cast to size_t would turn into a
    // huge number. Row 1 is index entry 0.
    if (row < 1 || static_cast<std::size_t>(row) > index.size())
        return nullptr;
    const std::int32_t position = index[static_cast<std::size_t>(row - 1)];
    if (position < 0 || position >= events_->Count())
        return nullptr;
    return events_->Get(position)->record();
}

std::int32_t TEventfileBasisAdapter::GetCount() const {
    std::lock_guard lock(listLock_);
    return events_->Count();
}

std::int32_t TEventfileBasisAdapter::countOfKind(std::uint8_t kind) const {
    // The kind's index holds every record of the kind, the rows getNamedItem answers.
    std::lock_guard lock(listLock_);
    return kindHasIndex(kind) ? static_cast<std::int32_t>(index_[kind - 1].size()) : 0;
}

std::int32_t TEventfileBasisAdapter::GetUnquitCount() const {
    std::int32_t count = 0;
    forEachEvent([&count](const StoredEvent& e) { count += e.isUnacknowledged() ? 1 : 0; });
    return count;
}

bool TEventfileBasisAdapter::HasUnquitEvents() const {
    // Walks the list itself instead of using forEachEvent, which cannot stop at the first match.
    std::lock_guard lock(listLock_);
    for (int i = 0; i < events_->Count(); ++i) {
        if (events_->Get(i)->isUnacknowledged())
            return true;
    }
    return false;
}

QString unquitLine(const EventRecord& r) {
    const QChar tab(QLatin1Char('\t'));
    QString line = QString::number(r.handle()) + tab;
    if (r.kind() == kSystemFailure)
        return line + QStringLiteral("PD") + tab + foundation::time::rlm().ReturnDateTimeString(r.time()) + tab;
    if (r.kind() == kSensorBreak) {
        line += QStringLiteral("FB");
    } else {
        line += r.isPreAlarm() ? QStringLiteral("PRE") : QStringLiteral("GW");
    }
    line += tab + foundation::time::rlm().ReturnDateTimeString(r.time()) + tab + r.channel() + tab;
    if (r.kind() == kSensorBreak) {
        // A sensor break has no value or limits. The two tabs, after the one behind the channel,
        // leave those three columns empty so that they line up with the other alarms.
        line += QString(2, tab);
    } else {
        const int decimals = r.get(field::Decimals);
        const double lower = r.get(field::LowerLimit);
        const double upper = r.get(field::UpperLimit);
        line += valueText(r.get(field::Value), decimals) + tab;
        // A missing limit leaves its column empty but keeps the tab. Value 12.5 with 1 decimal, no
        // lower limit and upper limit 20 gives "12.5 ", two tabs, "20.0 ".
        if (lower != kNoLimit)
            line += valueText(lower, decimals);
        line += tab;
        if (upper != kNoLimit)
            line += valueText(upper, decimals);
    }
    return line;
}

void TEventfileBasisAdapter::FillStringsWithUnquit(QStringList& lines, bool onlyReadout) const {
    lines.clear();
    EventRecord r;
    forEachEvent([&](const StoredEvent& e) {
        // Tested before copyTo, because copying a loaded event may mean reading its record back
        // from the file.
        if (!e.isUnacknowledged())
            return;
        e.copyTo(r);
        if (onlyReadout && r.get(field::ReadoutMark) != kReadoutMarkTag)
            return;
        lines.append(unquitLine(r));
    });
}

bool TEventfileBasisAdapter::QuittiereEvent(std::int32_t handle, const QString& text, std::int32_t now,
                                            const QString& user) {
    EventRecord* record = nullptr;
    std::uint8_t kind = 0;
    {
        // Held over lookup and writing, so that a reader on another thread sees the alarm either
        // before or after the acknowledgment. Change runs after it is released, so listeners do
        // not hold up readers.
        std::lock_guard lock(listLock_);
        record = getItemByHandle(handle);
        if (record == nullptr)
            return false;
        record->setAcknowledgment(now, user);
        record->setText(field::UserText, text);
        record->set(field::ReadoutMark, std::int32_t{0});
        kind = record->kind();
    }
    Change(handle, kind, record);
    return true;
}

void TEventfileBasisAdapter::BackupPendingEvents() {
    setPendingAside([](const StoredEvent&) { return true; });
}

void TEventfileBasisAdapter::BackupPendingEvents(const std::vector<std::int32_t>& handles) {
    setPendingAside([&handles](const StoredEvent& e) {
        return std::find(handles.begin(), handles.end(), e.handle()) != handles.end();
    });
}

void TEventfileBasisAdapter::setPendingAside(const std::function<bool(const StoredEvent&)>& chosen) {
    std::lock_guard lock(listLock_);
    if (events_->Count() == 0) {
        // Alarms still aside from an earlier change stay there.
        hasPending_ = pending_ != nullptr;
        return;
    }
    // Set even if no alarm is chosen below; RestorePendingEvents then still runs and tells the
    // listeners once.
    hasPending_ = true;
    if (!pending_)
        pending_ = newRecordList(false);
    std::vector<StoredEvent*> kept;
    std::vector<StoredEvent*> moved;
    EventRecord carried;
    // Walks from the back because restoring puts each record in front of its equals. Equal alarms
    // A, B are set aside as B, A; putting back B and then A gives A, B again.
    for (int i = events_->Count() - 1; i >= 0; --i) {
        StoredEvent* r = events_->Get(i);
        if (!r->isUnacknowledged() || !chosen(*r)) {
            kept.push_back(r);
            continue;
        }
        r->copyTo(carried);
        // Only the copy set aside carries the mark. It makes FilterInRange keep the alarm after it
        // is restored.
        carried.set(field::CarriedOver, std::uint8_t{1});
        // The original leaves the list only once its copy is stored, so a full pending list loses
        // no alarm.
        if (pending_->Add(std::make_unique<StoredEvent>(carried)) >= 0) {
            moved.push_back(r);
        } else {
            kept.push_back(r);  // no room aside: the alarm stays where it is
        }
    }
    if (moved.empty())
        return;
    // The walk collected the kept records back to front, and setEventsLocked expects them in their
    // final order.
    std::reverse(kept.begin(), kept.end());
    setEventsLocked(kept);
    const DroppedRecords dropped(moved.begin(), moved.end());
    preScanList();
}

void TEventfileBasisAdapter::RestorePendingEvents() {
    {
        std::lock_guard lock(listLock_);
        if (!hasPending_)
            return;
        if (pending_) {
            EventRecord copy;
            for (int i = 0; i < pending_->Count(); ++i) {
                pending_->Get(i)->copyTo(copy);
                // Inserts a copy with its old handle; the originals are freed with pending_ below.
                insertLocked(std::make_unique<StoredEvent>(copy));
            }
        }
        pending_.reset();
        hasPending_ = false;
        preScanList();
    }
    // One call with handle 0 and kind 0 stands for all restored alarms.
    DoOnAdded(0, 0);
}

// Rewrites the slots without freeing anything, so the caller must hold the lock and take over each
// record it leaves out. With five held and three passed, slots 0 to 2 are written, 3 and 4 are
// emptied, and then the count drops to 3.
void TEventfileBasisAdapter::setEventsLocked(const std::vector<StoredEvent*>& records) {
    const int count = static_cast<int>(records.size());
    if (count > events_->Count())
        events_->SetCount(count);
    for (int i = 0; i < count; ++i)
        events_->Put(i, records[static_cast<std::size_t>(i)]);
    // Empty the slots behind, so that shrinking frees nothing that is still held.
    for (int i = count; i < events_->Count(); ++i)
        events_->Put(i, nullptr);
    events_->SetCount(count);
    ++changes_;
}

void TEventfileBasisAdapter::addLoaded(std::vector<std::unique_ptr<StoredEvent>> records,
                                       std::shared_ptr<EventFileSource> source, bool keepHandles) {
    // Handles and kinds are noted under the lock, so that telling the listeners later needs no
    // access to the records.
    std::vector<std::pair<std::int32_t, std::uint8_t>> told;
    told.reserve(records.size());
    {
        std::lock_guard lock(listLock_);
        const std::size_t room = static_cast<std::size_t>(RecordList::kMaxListSize - events_->Count());
        // Drops the surplus from the end, so the earliest records of the batch are the ones that
        // stay.
        if (records.size() > room)
            records.resize(room);
        for (auto& r : records) {
            // Must happen before the order test below, since the handle is the first sort key.
            if (!keepHandles)
                r->setHandle(GetHandle());
            told.emplace_back(r->handle(), r->kind());
        }
        // Stays true for an unsorted list, where the batch simply goes behind the held records.
        bool appendInOrder = true;
        if (events_->Sorted()) {
            const StoredEvent* previous = events_->Count() > 0 ? events_->Get(events_->Count() - 1) : nullptr;
            for (const auto& r : records) {
                // Equal neighbours also count as out of order, because a plain append would put
                // the new record behind its equal instead of in front.
                if (previous != nullptr && compareRecords(previous, r.get()) >= 0) {
                    appendInOrder = false;
                    break;
                }
                previous = r.get();
            }
        }
        if (appendInOrder) {
            std::vector<StoredEvent*> all;
            // Reserving first means no push_back has to allocate after a record has been released
            // from its unique_ptr, when a failure would leave it without an owner.
            all.reserve(static_cast<std::size_t>(events_->Count()) + records.size());
            for (int i = 0; i < events_->Count(); ++i)
                all.push_back(events_->Get(i));
            for (auto& r : records)
                all.push_back(r.release());
            setEventsLocked(all);
        } else {
            // Adding one by one puts each record in front of its equals, so equal records end up in the
            // reverse of their file order, in front of the held ones: a stable sort of the new records
            // in reverse order followed by the held ones gives the same list in n log n.
            std::vector<StoredEvent*> all;
            all.reserve(static_cast<std::size_t>(events_->Count()) + records.size());
            // With A and B new and H held, all equal, this collects B, A, H. Adding singly gives
            // the same: A goes before H, then B before A.
            for (auto it = records.rbegin(); it != records.rend(); ++it)
                all.push_back(it->release());
            for (int i = 0; i < events_->Count(); ++i)
                all.push_back(events_->Get(i));
            std::stable_sort(all.begin(), all.end(), [](const StoredEvent* a, const StoredEvent* b) {
                return compareRecords(a, b) < 0;
            });
            setEventsLocked(all);
        }
        if (source)
            sources_.push_back(std::move(source));
        // One rebuild for the whole batch replaces shifting the index entries for each record.
        preScanList();
    }
    for (const auto& [handle, kind] : told)
        DoOnAdded(handle, kind);
}

std::size_t TEventfileBasisAdapter::unreadableRecords() const {
    std::lock_guard lock(listLock_);
    std::size_t count = 0;
    for (const auto& source : sources_)
        count += source->unreadable();
    return count;
}

// ---- the temporary list of a database load ----

void TEventfileBasisAdapter::StartTempList() {
    // Unsorted, so records keep the order in which the load delivers them. A temporary list left
    // from an earlier load is freed.
    temp_ = newRecordList(false);
}

void TEventfileBasisAdapter::AddToTempList(const EventRecord& record) {
    // After DiscardTempList or SwapLists there is no temporary list, and records still arriving
    // are dropped.
    if (!temp_)
        return;
    temp_->Add(std::make_unique<StoredEvent>(record));
}

void TEventfileBasisAdapter::RestartList() {
    // Empties the list but keeps it, so the load can go on adding without another StartTempList.
    if (temp_)
        temp_->Clear();
}

void TEventfileBasisAdapter::DiscardTempList() {
    temp_.reset();
}

void TEventfileBasisAdapter::SwapLists() {
    std::lock_guard lock(listLock_);
    if (!temp_)
        return;
    // Frees the previous records and leaves temp_ empty. The files are let go only afterwards, and
    // the indexes must be rebuilt because their positions refer to the old list. Listeners are not
    // told here.
    events_ = std::move(temp_);
    sources_.clear();
    ++changes_;
    preScanList();
}

}  // namespace events

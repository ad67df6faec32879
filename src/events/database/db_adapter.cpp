/*
 * Keeps a view of the event database in memory and passes each new or changed event on to the
 * database module. A view request goes through startLoad, which cancels a running load, fills the
 * temporary list from a loader thread and lets ThreadTerminate swap it in on the main thread. A
 * change reported by the module reloads the view through ReFilter. The views current_ and saved_
 * carry the range shown now and the one to return to after a user filter.
 */
#include "events/database/db_adapter.h"

#include "events/database/load_thread.h"
#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"
#include "foundation/util/log_device.h"
#include "platform/event_wait.h"
#include "platform/message_target.h"

namespace events::database {
namespace {

// Falls back to a fixed German caption when the text lookup yields nothing or its "not found"
// text.
QString progressCaption() {
    const QString text = foundation::text::GetText(0, QStringLiteral("StResLoadEvents"));
    return text.isEmpty() || text == QLatin1String("No StrRes found")
               ? QStringLiteral("Filtern der Ereignisdaten")
               : text;
}

}  // namespace

TdbBasedEventFileAdapter::TdbBasedEventFileAdapter(DatabaseStoreOptions options)
    : options_(std::move(options)),
      loaderEnd_(std::make_unique<platform::WaitPoint>()),
      mainThread_(std::make_unique<platform::MessageTarget>()) {
    module_ = std::make_unique<TdmEventsModul>(options_.module);
    module_->SetDBISChangedCallBack([this] { DBISChangedCallBack(); });
}

TdbBasedEventFileAdapter::~TdbBasedEventFileAdapter() {
    // The loader's callbacks use this object, so the thread is ended and joined before any member
    // goes.
    CancelLoading();
    module_->SetDBISChangedCallBack(nullptr);
}

std::int32_t TdbBasedEventFileAdapter::GetHandle() {
    return module_->GetNextEventHandle();
}

EventRecord* TdbBasedEventFileAdapter::getItemByHandle(std::int32_t handle) {
    if (EventRecord* held = TEventfileBasisAdapter::getItemByHandle(handle))
        return held;
    // Not in the view: the row is read from the database and added to the list, so the returned
    // pointer refers to an entry of the list.
    EventRecord record;
    if (!module_->LoadFromDBByHandle(handle, record))
        return nullptr;
    LockList();
    AddExisting(record);
    // Looked up by the handle in the record, not the one asked for: the module may have replaced a
    // provisional handle by a final one.
    EventRecord* added = TEventfileBasisAdapter::getItemByHandle(record.handle());
    UnlockList();
    return added;
}

// ---- views ----

void TdbBasedEventFileAdapter::startLoad(const LoadView& view, bool filterRequest, bool resetRequest) {
    // Only one load runs at a time. This comes before the flags are set, because ending the old
    // load clears them.
    CancelLoading();
    filterRequest_ = filterRequest;
    resetRequest_ = resetRequest;
    reloadAfterEnd_ = false;
    cancelled_ = false;
    DoFilterInProgress(true);
    StartTempList();

    // Identifies this load, so that an end call still queued from an earlier one is recognised and
    // ignored.
    const std::uint64_t serial = ++loadSerial_;
    // Each load has its own flag, shared with its end callback and with a waiting CancelLoading,
    // so it outlives the loader object.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    loaderEnded_ = ended;
    platform::MessageTarget* target = mainThread_.get();
    platform::WaitPoint* endPoint = loaderEnd_.get();

    TLoadDBThread::Setup setup;
    setup.params = module_->settings().params();
    setup.view = view;
    setup.exactChannels = options_.isQuellis;
    setup.OnLoadRecord = [this](const EventRecord& record) {
        // Records enter the list with the validity tag set; only one that lacks it is copied
        // first, since the loaded record is const.
        if (record.get(field::Validity) == kValidityTag) {
            AddToTempList(record);
        } else {
            EventRecord tagged = record;
            tagged.set(field::Validity, kValidityTag);
            AddToTempList(tagged);
        }
    };
    setup.OnRestart = [this] { RestartList(); };
    setup.onProgressStart = [target](int rows) {
        target->postCall([rows] {
            if (auto* hub = foundation::app::GlobalNotify())
                hub->InstallProgressBar(progressCaption(), rows);
        });
    };
    setup.onProgress = [target](int done) {
        target->postCall([done] {
            if (auto* hub = foundation::app::GlobalNotify())
                hub->Progress(done);
        });
    };
    setup.onProgressEnd = [target] {
        target->postCall([] {
            if (auto* hub = foundation::app::GlobalNotify())
                hub->DeInstallProgressBar();
        });
    };
    setup.onEnd = [this, target, endPoint, ended, serial] {
        // The flag is set before the wake, so that the waiter in CancelLoading finds its condition
        // true. The posted call handles the normal end, when nobody waits.
        ended->store(true);
        endPoint->wake();
        target->postCall(queuedCalls_, [this, serial] { ThreadTerminate(serial); });
    };
    loader_ = std::make_unique<TLoadDBThread>(std::move(setup));
    loader_->start();
}

void TdbBasedEventFileAdapter::ThreadTerminate(std::uint64_t serial) {
    if (!loader_ || serial != loadSerial_)
        return;  // already ended by CancelLoading
    // The thread is joined before its result, error text and view are read.
    loader_->join();
    DoFilterInProgress(false);
    if (cancelled_ || loader_->failed()) {
        DiscardTempList();
        if (!cancelled_) {
            report(foundation::text::GetText(0, QStringLiteral("StResEventDBLoadFailed")) + QLatin1Char(' ') +
                   loader_->error());
        }
    } else {
        // The swap needs both locks, so that no one walks the list or changes a record while the
        // lists are exchanged.
        LockChanges();
        LockList();
        SwapLists();
        UnLockChanges();
        UnlockList();
        // Only the first filter saves the view. Filtering to A and then to B still returns to the
        // view before A.
        if (filterRequest_ && !filterActive_) {
            saved_ = current_;
            filterActive_ = true;
        }
        current_ = loader_->view();
        if (resetRequest_)
            filterActive_ = false;
    }
    // Both values are taken before the loader and the flags are cleared, since startLoad below
    // begins a new load with flags of its own. A cancelled or failed load is not repeated.
    const bool reload = reloadAfterEnd_ && !cancelled_ && !loader_->failed();
    const LoadView view = current_;
    loader_.reset();
    filterRequest_ = false;
    resetRequest_ = false;
    reloadAfterEnd_ = false;
    if (reload)
        startLoad(view, false, false);
}

void TdbBasedEventFileAdapter::CancelLoading() {
    if (!loader_)
        return;
    cancelled_ = true;
    loader_->requestCancel();
    // The copy keeps the flag alive during the wait, as a call handled there may already finish
    // the load.
    const auto ended = loaderEnded_;
    platform::waitFor(
        *loaderEnd_, [ended] { return ended->load(); }, platform::Deadline::never());
    // Finishes the load without waiting for the posted call. If that call already ran during the
    // wait, loader_ is empty and this one does nothing; if it comes later, it is ignored.
    ThreadTerminate(loadSerial_);
}

void TdbBasedEventFileAdapter::LoadUnquited() {
    startLoad(LoadView{kNoTime, kNoTime, QString(), true, true}, false, false);
    // This view becomes the base view, so a later user filter saves it as the one to return to.
    filterActive_ = false;
}

// Without a range the request means unacknowledged alarms only, whatever withUnacknowledged says;
// with a range that flag decides whether they are added to it.
void TdbBasedEventFileAdapter::LoadAlternate(std::int32_t from, std::int32_t to, const QString& channel,
                                             bool withUnacknowledged) {
    if (from == kNoTime && to == kNoTime)
        startLoad(LoadView{kNoTime, kNoTime, channel, true, true}, false, false);
    else
        startLoad(LoadView{from, to, channel, withUnacknowledged, false}, false, false);
    filterActive_ = false;
}

void TdbBasedEventFileAdapter::Filter(std::int32_t from, std::int32_t to, const QString& channel,
                                      bool withUnacknowledged) {
    startLoad(LoadView{from, to, channel, withUnacknowledged, false}, true, false);
}

void TdbBasedEventFileAdapter::resetFilter() {
    if (!filterActive_)
        return;
    LoadView view = saved_;
    // Worked out again from the range, because Add may have given saved_ a range while the filter
    // was active; the view must then load that range too.
    view.unacknowledgedOnly = saved_.from == kNoTime && saved_.to == kNoTime;
    startLoad(view, false, true);
}

// While a user filter is active the view is left alone, so changes from other instances do not
// replace the filtered list.
void TdbBasedEventFileAdapter::ReFilter() {
    if (!filterActive_)
        LoadAlternate(current_.from, current_.to, current_.channel, current_.withUnacknowledged);
}

// ---- records ----

void TdbBasedEventFileAdapter::GetLargestHandle() {
    SetToLargesthandle(module_->LargestEventHandle());
}

void TdbBasedEventFileAdapter::Clear() {
    TEventfileBasisAdapter::Clear();
    LoadUnquited();
}

void TdbBasedEventFileAdapter::Change(std::int32_t handle, std::uint8_t kind, EventRecord* record) {
    TEventfileBasisAdapter::Change(handle, kind, record);
    if (record != nullptr) {
        // The record may belong to the list, so it is copied under the list lock; the database
        // write then runs without holding that lock.
        LockList();
        const EventRecord copy = *record;
        UnlockList();
        module_->ChangeInDataBase(copy);
    }
    restartLoad();
}

// requestRestart returns false when the loader can no longer start over; the reload then follows
// in ThreadTerminate.
void TdbBasedEventFileAdapter::restartLoad() {
    if (loader_ && !loader_->requestRestart())
        reloadAfterEnd_ = true;
}

std::int32_t TdbBasedEventFileAdapter::Add(const EventRecord& record) {
    const std::int32_t handle = TEventfileBasisAdapter::Add(record);
    // The base class refused the event, so nothing is written to the database and the view stays
    // as it is.
    if (handle == -1)
        return handle;
    EventRecord stored = record;
    // The caller's record may carry another handle; the row must have the one under which the list
    // holds the event.
    stored.set(field::Handle, handle);
    module_->StoreInDataBase(stored);
    // The view's range grows to the new event, so that the next reload still shows it.
    LoadView& view = filterActive_ ? saved_ : current_;
    const std::int32_t time = record.time();
    // A view without a range starts with the event's time: times 100 and then 50 give 100 to 100,
    // then 50 to 100. While a filter is active, the saved view grows instead.
    if (view.from == kNoTime && view.to == kNoTime) {
        view.from = time;
        view.to = time;
    } else {
        view.from = std::min(view.from, time);
        view.to = std::max(view.to, time);
    }
    restartLoad();
    return handle;
}

std::vector<EventRecord> TdbBasedEventFileAdapter::viewRecords() const {
    std::vector<EventRecord> records;
    forEachRecord([&records](const EventRecord& r) { records.push_back(r); });
    return records;
}

void TdbBasedEventFileAdapter::report(const QString& text) {
    if (options_.module.report)
        options_.module.report(text);
    else
        foundation::util::LogDevice().WriteLn(text);
}

std::function<std::unique_ptr<TEventfileBasisAdapter>()> databaseStoreFactory(bool isQuellis,
                                                                              UpgradeProgress* progress) {
    // The settings are read when the store is made, not when the factory is. progress is held as a
    // plain pointer and must still be valid then.
    return [isQuellis, progress]() -> std::unique_ptr<TEventfileBasisAdapter> {
        DatabaseStoreOptions options;
        options.module.connection = readConnectionSettings();
        options.module.upgradeProgress = progress;
        options.isQuellis = isQuellis;
        return std::make_unique<TdbBasedEventFileAdapter>(std::move(options));
    };
}

}  // namespace events::database

#pragma once
// TdbBasedEventFileAdapter: the event store when the installation keeps its events in the event
// database. The database holds every event; memory holds only the current view: the events of a time
// range, optionally narrowed to channels, optionally widened by every unacknowledged alarm. Each view
// is loaded by a TLoadDBThread into the temporary list, which replaces the view in one step when the
// load ends; meanwhile the old view stays usable, and a load that fails or is cancelled leaves it as
// it was. New and changed events are written at once and restart a running load. The event log
// window's user filter can return to the view shown before it.
//
// Threads: every operation runs on the main thread; the loader posts its progress and its end there.

#include "events/database/events_module.h"
#include "events/database/load_query.h"
#include "events/store/basis_adapter.h"
#include "platform/message_target.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class WaitPoint;
}  // namespace platform

namespace events::database {

class TLoadDBThread;

struct DatabaseStoreOptions {
    ModuleOptions module;
    // Program-wide option isQuellis: a channel filter is a list of whole channel names.
    bool isQuellis = false;
};

class TdbBasedEventFileAdapter : public TEventfileBasisAdapter {
public:
    explicit TdbBasedEventFileAdapter(DatabaseStoreOptions options);
    ~TdbBasedEventFileAdapter() override;

    std::int32_t GetHandle() override;
    EventRecord* getItemByHandle(std::int32_t handle) override;
    std::int32_t GetFilterL1() const override { return current_.from; }
    std::int32_t GetFilterL2() const override { return current_.to; }
    bool getFilterWUE() const override { return current_.withUnacknowledged; }
    QString getFilterChannel() const override { return current_.channel; }
    bool getConnected() override { return module_->connected(); }
    void StartMassenInsert() override { module_->StartMassenInsert(); }
    void BeendeMassenInsert() override { module_->BeendeMassenInsert(); }
    void StartMassenUpdate() override { module_->StartMassenUpdate(); }
    void BeendeMassenUpdate() override { module_->BeendeMassenUpdate(); }
    void LadeAlleChannelsAusEventsDB(QStringList& channels) override {
        module_->LadeAlleChannelsAusEventsDB(&channels);
    }
    bool MayCloseAlthoughUnquited() override { return true; }
    void LoadUnquited() override;
    bool isDBBased() override { return true; }
    StoreResult LadeDatenDazu() override { return StoreResult::success(); }
    StoreResult LoadFromFile() override { return StoreResult::success(); }
    void LoadAlternate(std::int32_t from, std::int32_t to, const QString& channel,
                       bool withUnacknowledged) override;
    StoreResult SaveToFile() override { return StoreResult::success(); }
    StoreResult SavePartToFile(std::int32_t, std::int32_t) override { return StoreResult::success(); }
    StoreResult OPartSave(std::int32_t, std::int32_t) override { return StoreResult::success(); }
    // Stops a running load and waits for it in a local event loop; the view stays as it was.
    void CancelLoading() override;
    void resetFilter() override;
    void Filter(std::int32_t from, std::int32_t to, const QString& channel, bool withUnacknowledged) override;
    void ReFilter() override;
    bool Filtering() override { return loader_ != nullptr; }
    void GetLargestHandle() override;
    void Clear() override;
    void Change(std::int32_t handle, std::uint8_t kind, EventRecord* record) override;
    std::int32_t Add(const EventRecord& record) override;

    bool filterActive() const { return filterActive_; }
    // Copies of the records of the view, in list order (the load's EVENTTIME order).
    std::vector<EventRecord> viewRecords() const;
    TdmEventsModul& module() { return *module_; }

private:
    void startLoad(const LoadView& view, bool filterRequest, bool resetRequest);
    // The end of a load, on the main thread (serial: the load it belongs to).
    void ThreadTerminate(std::uint64_t serial);
    // A running load starts its pass again, so that it holds the change just written.
    void restartLoad();
    void DBISChangedCallBack() { ReFilter(); }
    void report(const QString& text);

    DatabaseStoreOptions options_;
    std::unique_ptr<TdmEventsModul> module_;
    std::unique_ptr<TLoadDBThread> loader_;
    std::uint64_t loadSerial_ = 0;
    std::shared_ptr<std::atomic<bool>> loaderEnded_;
    bool cancelled_ = false;
    bool filterActive_ = false;
    LoadView current_{kNoTime, kNoTime, QString(), true, false};
    LoadView saved_{kNoTime, kNoTime, QString(), true, false};
    bool filterRequest_ = false;
    bool resetRequest_ = false;
    // A change came after the loader had read its last row: the view is loaded once more.
    bool reloadAfterEnd_ = false;
    std::unique_ptr<platform::WaitPoint> loaderEnd_;
    std::unique_ptr<platform::MessageTarget> mainThread_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

// The factory for the store choice (EventStoreSetup::createDatabaseStore): the connection settings of
// the program's INI file and the event folder.
std::function<std::unique_ptr<TEventfileBasisAdapter>()> databaseStoreFactory(
    bool isQuellis, UpgradeProgress* progress = nullptr);

}  // namespace events::database

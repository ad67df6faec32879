#pragma once
// The store of a job copy of the program that must not log events (started with "/MKT" or "/EMAIL"
// while another instance runs): it accepts every call, keeps nothing and tells nobody, so writers
// need no special case.

#include "events/store/basis_adapter.h"

namespace events {

class TEmptyEvents : public TEventfileBasisAdapter {
public:
    void DoOnAdded(std::int32_t, std::uint8_t) override {}
    EventRecord* getItemByHandle(std::int32_t) override { return nullptr; }
    bool getConnected() override { return true; }
    void StartMassenInsert() override {}
    void BeendeMassenInsert() override {}
    void StartMassenUpdate() override {}
    void BeendeMassenUpdate() override {}
    void LadeAlleChannelsAusEventsDB(QStringList&) override {}
    bool MayCloseAlthoughUnquited() override { return true; }
    void LoadUnquited() override {}
    // Counts as database-based, so callers neither clear it before saving nor expect event files.
    bool isDBBased() override { return true; }
    StoreResult LadeDatenDazu() override { return StoreResult::success(); }
    StoreResult LoadFromFile() override { return StoreResult::success(); }
    void LoadAlternate(std::int32_t, std::int32_t, const QString&, bool) override {}
    StoreResult SaveToFile() override { return StoreResult::success(); }
    StoreResult SavePartToFile(std::int32_t, std::int32_t) override { return StoreResult::success(); }
    StoreResult OPartSave(std::int32_t, std::int32_t) override { return StoreResult::success(); }
    void CancelLoading() override {}
    void resetFilter() override {}
    void Filter(std::int32_t, std::int32_t, const QString&, bool) override {}
    void ReFilter() override {}
    bool Filtering() override { return false; }
    void LockChanges() override {}
    void UnLockChanges() override {}
    void GetLargestHandle() override {}
    void FilterInRange(std::int32_t, std::int32_t) override {}
    void Change(std::int32_t, std::uint8_t, EventRecord*) override {}
    std::int32_t FirstEntrydate() const override { return -1; }
    std::int32_t LastEntryDate() const override { return -1; }
    // Nothing is kept and no handle is used up.
    std::int32_t Add(const EventRecord&) override { return -1; }
};

}  // namespace events

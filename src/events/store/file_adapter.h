#pragma once
// The event file store: events are held in memory and kept in the event file beside the measurement
// document (the document's name with ".EVT"). With whole-file I/O off (option isTalvenor50Anpassung),
// only SavePartToFile writes files and nothing is loaded.

#include "events/store/basis_adapter.h"

namespace events {

class TFileBasedEventFileAdapter : public TEventfileBasisAdapter {
public:
    explicit TFileBasedEventFileAdapter(bool wholeFiles = true) : wholeFiles_(wholeFiles) {}

    bool getConnected() override { return true; }
    void StartMassenInsert() override {}
    void BeendeMassenInsert() override {}
    void StartMassenUpdate() override {}
    void BeendeMassenUpdate() override {}
    void LadeAlleChannelsAusEventsDB(QStringList& /*channels*/) override {}
    bool MayCloseAlthoughUnquited() override { return false; }
    void LoadUnquited() override {}
    bool isDBBased() override { return false; }
    // Adds the file's events, each with a new handle.
    StoreResult LadeDatenDazu() override;
    // Replaces the held events by the file's, keeping their handles.
    StoreResult LoadFromFile() override;
    void LoadAlternate(std::int32_t, std::int32_t, const QString&, bool) override {}
    StoreResult SaveToFile() override;
    // Drops the events outside the range (alarms carried over stay) and writes the rest.
    StoreResult SavePartToFile(std::int32_t from, std::int32_t to) override;
    StoreResult OPartSave(std::int32_t from, std::int32_t to) override { return SavePartToFile(from, to); }
    void CancelLoading() override {}
    void resetFilter() override {}
    void Filter(std::int32_t, std::int32_t, const QString&, bool) override {}
    void ReFilter() override {}
    bool Filtering() override { return false; }

private:
    StoreResult load(bool keepHandles);
    StoreResult writeHeld();

    bool wholeFiles_;
};

}  // namespace events

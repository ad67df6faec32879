#pragma once
// `TExpFileCollection`: the export file sets of one export run, built from the export settings
// (every line in one set, one set per logger network, or one per named definition) and written
// offline over everything that arrived since the last export, or online one row per cycle.
//
// Pending events run once per written row, so the program stays responsive during a long offline
// run. A call that arrives through those events while the collection writes (another cycle's row,
// another run, a new preparation) is refused; its owner keeps the collection alive until the
// running call returns.
//
// Main thread.

#include "reports/exports/export_file.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace logger::protocol {
class TransferDisplay;
}

namespace reports::exports {

class ExportLineSource;
class tExportCollection;

// What an export run asks of the program.
struct ExportRunHooks {
    // The transfer window of an offline run: shown at its start, freed at its end in every case.
    std::function<logger::protocol::TransferDisplay*()> showTransferWindow;
    std::function<void()> closeTransferWindow;
    // One pass of the program's pending events; by default the application's.
    std::function<void()> pendingEvents;
    // The named definitions; by default the program's collection.
    tExportCollection* definitions = nullptr;
};

class TExpFileCollection {
public:
    explicit TExpFileCollection(std::unique_ptr<ExportLineSource> source, ExportRunHooks hooks = {});
    ~TExpFileCollection();
    TExpFileCollection(const TExpFileCollection&) = delete;
    TExpFileCollection& operator=(const TExpFileCollection&) = delete;

    // Frees the old sets and builds new ones from [EXTEXPORT] EXTCONFIG and EXTFORMAT.
    void Prepare(bool online);
    // Offline: every set writes the rows since the last export, then the end becomes the last export
    // time. Throws ExportFileError; the last export time then stays, so the next run repeats the rows.
    void Run();
    // Online: every set writes one row that goes with partFile (see TOneExportFile::OnlineRun).
    // Throws ExportFileError.
    void OnlineRun(const QString& partFile = {});

    int GetCount() const { return static_cast<int>(files_.size()); }
    const TOneExportFile& file(int index) const { return *files_.at(static_cast<std::size_t>(index)); }
    bool busy() const { return busy_; }

private:
    void PrepareDefault(bool online);
    void PrepareSysTab();
    void PrepareUser();
    TOneExportFile& newFile(const QString& baseName);

    std::unique_ptr<ExportLineSource> source_;
    ExportRunHooks hooks_;
    std::vector<std::unique_ptr<TOneExportFile>> files_;
    std::int16_t fileKind_ = 0;
    bool busy_ = false;
};

}  // namespace reports::exports

#pragma once
// The table exports' file kinds, in the order of the save dialog's file types: which writer a kind
// gets, the extension it puts on the file, the kind last chosen (printer_settings.h), and the hub's
// progress bar with its user cancel for the time of one export. Shared by the value list's export
// and the report tables' export. Main thread only.

#include "reports/print/cell_writers.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace foundation::app {
class tGlobalNotifyObject;
}

namespace reports::print {

inline constexpr int kExportExcel5 = 1;
inline constexpr int kExportExcel4 = 2;
inline constexpr int kExportExcel3 = 3;
inline constexpr int kExportText = 4;

// Any kind other than 1 to 4 is treated as 1.
int normalisedExportKind(int kind);
bool isTextExportKind(int kind);
// The file name with its extension replaced by the kind's (".XLS" or ".TXT").
QString exportFileName(const QString& fileName, int kind);
// The kind's writer on the file; the text writer with the separator ";".
std::unique_ptr<TBaseSave> createExportWriter(int kind, const QString& fileName);

// The hub's progress bar (catalogue text 1173 and the file's name, one step per cell) and its cancel
// handler for the time of one export; both are removed when it goes.
class ExportProgress {
public:
    ExportProgress(const QString& fileName, std::int64_t cells);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Before a cell: false when the user cancelled.
    bool beforeCell() const { return !cancelled_; }
    // After a cell: the bar moves and pending events (Esc among them) are processed, every
    // thousandth of the cells.
    void afterCell();
    bool cancelled() const { return cancelled_; }

private:
    foundation::app::tGlobalNotifyObject* hub_;
    std::int64_t step_ = 1;
    std::int64_t scale_ = 1;
    std::int64_t count_ = 0;
    std::atomic<bool> cancelled_{false};
};

}  // namespace reports::print

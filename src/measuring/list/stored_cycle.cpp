/*
 * Passes the export cells of a stored cycle from the cycle thread to the main thread, in a small
 * map keyed by cycle time, and clears the pending samples of a cycle that was cut short.
 * keepCycleRow formats and files a row; takeCycleRow later moves it out and prunes the older ones.
 * Both work on the one KeptRows object under its mutex.
 */
#include "measuring/list/stored_cycle.h"

#include "measuring/cycle/value_table_lock.h"
#include "measuring/line/dline.h"
#include "measuring/list/cycle_hooks.h"

#include <map>
#include <mutex>

namespace measuring::list {

namespace {

// Rows that no export takes (it is off) are given up beyond this many.
constexpr std::size_t kKeptRows = 16;

struct KeptRows {
    std::mutex lock;
    std::map<std::int32_t, QString> cells;  // by cycle time
};

KeptRows& keptRows() {
    static KeptRows rows;
    return rows;
}

}  // namespace

void dropCutCycle(tMultiLine& lines) {
    // The cycle thread changes lines inside the value-table lock, as every step of a cycle does.
    cycle::ValueTableLock* lock = cycleHooks().valueTableLock;
    if (lock != nullptr) {
        lock->lock();
    }
    for (const LinePtr& line : lines.snapshot()) {
        line->samples()->PendingValid = 0;
    }
    if (lock != nullptr) {
        lock->unlock();
    }
}

QString lastValueText(const TDLine& line) {
    line::TDisplayRecord last;
    line.getLastReceived(last);
    return line.FormatIt(last.value);
}

QString exportValueCells(const std::vector<LinePtr>& lines) {
    QString cells;
    for (const LinePtr& line : lines) {
        if (line->IstKanalAktiviert(1)) {
            cells += QLatin1Char(';') + lastValueText(*line);
        }
    }
    return cells;
}

void keepCycleRow(const tMultiLine& lines, std::int32_t time) {
    // Formatted before the mutex is taken, so takeCycleRow never waits for the formatting.
    QString cells = exportValueCells(lines.snapshot());
    KeptRows& rows = keptRows();
    std::lock_guard guard(rows.lock);
    rows.cells[time] = std::move(cells);
    // The map is ordered by time, so begin() is the oldest row: a 17th row pushes out the smallest
    // time.
    while (rows.cells.size() > kKeptRows) {
        rows.cells.erase(rows.cells.begin());
    }
}

std::optional<QString> takeCycleRow(std::int32_t time) {
    KeptRows& rows = keptRows();
    std::lock_guard guard(rows.lock);
    std::optional<QString> found;
    if (const auto at = rows.cells.find(time); at != rows.cells.end()) {
        found = std::move(at->second);
    }
    // With rows 10, 20 and 30, taking 20 leaves 30; taking 25 finds nothing but still drops 10 and
    // 20.
    rows.cells.erase(rows.cells.begin(), rows.cells.upper_bound(time));
    return found;
}

}  // namespace measuring::list

/*
 * Defines the row order of the value list: sorted and without duplicates, compared by seconds and
 * then by milliseconds.
 */
#include "mainwindow/valuelist/main_list_rows.h"

#include "foundation/time/time_scale.h"

namespace mainwindow::valuelist {

namespace {
// Without millisecond rows, an entry lacking milliseconds gets -1 and so sorts before 0 ms of the
// same second.
std::int32_t mainListRowMs(std::int32_t ms, bool millisecondRows) {
    if (ms == foundation::time::kInvalidTime)
        return millisecondRows ? 0 : -1;
    return ms;
}
}  // namespace

tMainListMonsterList::tMainListMonsterList() {
    Sorted = true;
    Duplicates = false;
    // Reads the flag at each comparison, so a change applies from the next search on.
    OnCompare = [this](const TTimeEntry* item, const TTimeEntry* key) {
        return static_cast<std::int16_t>(compareEntries(*item, *key, millisecondRows));
    };
}

int tMainListMonsterList::compareEntries(const TTimeEntry& a, const TTimeEntry& b, bool millisecondRows) {
    if (a.time != b.time)
        return a.time < b.time ? -1 : 1;
    const std::int32_t am = mainListRowMs(a.ms, millisecondRows);
    const std::int32_t bm = mainListRowMs(b.ms, millisecondRows);
    if (am != bm)
        return am < bm ? -1 : 1;
    return 0;
}

}  // namespace mainwindow::valuelist

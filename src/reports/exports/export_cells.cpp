#include "reports/exports/export_cells.h"

#include "foundation/time/markers.h"
#include "measuring/services.h"

#include <algorithm>
#include <mutex>

namespace reports::exports {

namespace {

namespace ft = foundation::time;
using measuring::line::TDLineView;
using measuring::line::TWertRecord;

constexpr std::size_t kChunk = 512;

std::int32_t millisecondsOf(const TWertRecord& r) {
    return r.ZeitTag == measuring::line::kZeitTagMilliseconds ? r.Zeit2 : ft::kInvalidTime;
}

// Milliseconds as the lookup compares them: none counts as 0.
std::int32_t comparedMs(std::int32_t ms) {
    return ms == ft::kInvalidTime ? 0 : ms;
}

// A row with milliseconds other than 0 is looked up to the millisecond, any other by its second.
bool byMilliseconds(const ExportRow& row) {
    return row.ms != ft::kInvalidTime && row.ms != 0;
}

// Whether a sample at time and ms lies before the row's key: the first sample that does not is the
// row's.
bool before(std::int32_t time, std::int32_t ms, std::int32_t key, const ExportRow& row) {
    if (time != key)
        return time < key;
    return byMilliseconds(row) && comparedMs(ms) < row.ms;
}

// The samples of a chunk read from first (1..count): a full chunk (or the given size) or the rest of
// the line.
std::int32_t chunkSize(std::int32_t first, std::int32_t count, std::size_t size = kChunk) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(std::min(size, kChunk)),
                                                            std::int64_t{count} - first + 1));
}

}  // namespace

void ExportLineCells::checkNext(const TWertRecord& r) {
    const std::int32_t ms = comparedMs(millisecondsOf(r));
    // A sample without time stands anywhere in the lookup's search: the line is out of order.
    if (r.Zeit <= ft::kInvalidTime || r.Zeit < lastTime_ || (r.Zeit == lastTime_ && ms < lastMs_))
        ordered_ = false;
    lastTime_ = r.Zeit;
    lastMs_ = ms;
}

void ExportLineCells::startCheck(TDLineView line) {
    checked_ = line;
    checkedCount_ = 0;
    ordered_ = true;
    lastTime_ = ft::kInvalidTime;
    lastMs_ = 0;
}

bool ExportLineCells::inOrder(TDLineView line) {
    const std::int32_t count = line.getAnzahl();
    if (!checked_ || !(*checked_ == line) || count < checkedCount_)
        startCheck(line);
    chunk_.resize(kChunk);
    while (ordered_ && checkedCount_ < count) {
        const std::int32_t n = chunkSize(checkedCount_ + 1, count);
        line.getDatenRange(checkedCount_ + 1, std::span(chunk_).first(static_cast<std::size_t>(n)));
        for (std::int32_t k = 0; k < n && ordered_; ++k)
            checkNext(chunk_[static_cast<std::size_t>(k)]);
        checkedCount_ += n;
    }
    chunkCount_ = 0;  // the chunk now holds samples of the check
    return ordered_;
}

void ExportLineCells::collectTimes(TDLineView line, std::vector<measuring::line::TTimeEntry>& times) {
    const std::lock_guard guard(line.Lock());
    const std::int32_t offset = line.GetOffset(0);
    const std::int32_t count = line.getAnzahl();
    startCheck(line);
    chunk_.resize(kChunk);
    for (std::int32_t first = 1; first <= count;) {
        // A long walk during a measurement must not count as a lost connection.
        if (first > 1 && measuring::services().resetMessTimer)
            measuring::services().resetMessTimer();
        const std::int32_t n = chunkSize(first, count);
        line.getDatenRange(first, std::span(chunk_).first(static_cast<std::size_t>(n)));
        for (std::int32_t k = 0; k < n; ++k) {
            const TWertRecord& r = chunk_[static_cast<std::size_t>(k)];
            if (ordered_)
                checkNext(r);
            if (r.Fehler == 0)
                times.push_back({r.Zeit - offset, millisecondsOf(r)});
        }
        first += n;
        checkedCount_ += n;
    }
    chunkCount_ = 0;
}

const TWertRecord* ExportLineCells::readChunkAt(TDLineView line, std::int32_t index, std::int32_t count) {
    if (index < 1 || index > count)
        return nullptr;
    chunk_.resize(kChunk);
    chunkFirst_ = index;
    chunkCount_ = chunkSize(index, count, walkChunk_);
    line.getDatenRange(index, std::span(chunk_).first(static_cast<std::size_t>(chunkCount_)));
    return &chunk_[0];
}

void ExportLineCells::lookUp(TDLineView line, std::span<const ExportRow> rows, std::span<ExportCell> out) {
    const std::lock_guard guard(line.Lock());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        measuring::line::TWertAnZeitRecord r;
        if (byMilliseconds(rows[k]))
            line.getWertAnZeitZBmSec(0, rows[k].secs, r, rows[k].ms);
        else
            line.getWertAnZeitZB(0, rows[k].secs, r);
        out[k] = {r.found != 0, r.value};
    }
}

void ExportLineCells::read(TDLineView line, std::span<const ExportRow> rows, std::span<ExportCell> out) {
    const std::lock_guard guard(line.Lock());
    if (rows.empty())
        return;
    if (!inOrder(line)) {
        lookUp(line, rows, out);
        return;
    }
    const std::int32_t offset = line.GetOffset(0);
    const std::int32_t count = line.getAnzahl();
    // A line has at most one sample a row mostly, and the walk looks one sample beyond the last row:
    // a chunk of that size serves the batch, where a full one would be read again by the next.
    walkChunk_ = rows.size() + 1;
    // Index 0, which the search reads as the no-time value, lies before every key of a real time.
    const auto search = [&line](std::int32_t key) {
        std::int32_t index = 0;
        line.Suche(key, index);
        return std::max(index, 1);
    };
    std::int32_t index = search(rows.front().secs + offset);
    // The time of the sample before the walk's position, which must lie before each row's key: rows
    // whose keys go back (milliseconds against a plain second) make the walk search again.
    bool passed = false;
    std::int32_t passedTime = 0;
    std::int32_t passedMs = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ExportRow& row = rows[k];
        const std::int32_t key = row.secs + offset;
        if (key <= ft::kInvalidTime) {
            // The search finds index 0 at the no-time value itself.
            lookUp(line, rows.subspan(k, 1), out.subspan(k, 1));
            continue;
        }
        if (passed && !before(passedTime, passedMs, key, row)) {
            index = search(key);
            passed = false;
        }
        const TWertRecord* r = at(line, index, count);
        while (r != nullptr && before(r->Zeit, millisecondsOf(*r), key, row)) {
            passed = true;
            passedTime = r->Zeit;
            passedMs = millisecondsOf(*r);
            r = at(line, ++index, count);
        }
        const bool found = r != nullptr && r->Zeit == key &&
                           (!byMilliseconds(row) || comparedMs(millisecondsOf(*r)) == row.ms);
        out[k] = {found, found ? r->Wert : 0};
    }
}

}  // namespace reports::exports

#pragma once
// The cells of one line at the rows of an offline text export. A row's cell is the line's sample at
// the row's time as the line's own lookup finds it (getWertAnZeitZB, or getWertAnZeitZBmSec for a row
// with milliseconds): the first sample at that time, none when the line has no sample there.
//
// A lookup is a search under the line's lock, a cell at a time. A line whose samples never go back
// in time gives the same cells walked forward from row to row, a batch of rows under one lock; so
// `read` checks each line's order once (and then only the samples added since) and walks the lines
// in order, looking up the others.
//
// Main thread.

#include "foundation/time/time_scale.h"
#include "measuring/line/line_view.h"
#include "measuring/line/value_record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace reports::exports {

// A row of the export: seconds, and milliseconds or kInvalidTime.
struct ExportRow {
    std::int32_t secs = 0;
    std::int32_t ms = foundation::time::kInvalidTime;
};

// What a row's cell shows: nothing without a sample, else the sample's value.
struct ExportCell {
    bool found = false;
    double value = 0;
};

class ExportLineCells {
public:
    // The times of the line's samples that carry no error mark (time less the line's offset, and
    // milliseconds), appended in index order; checks the line's time order on the way.
    void collectTimes(measuring::line::TDLineView line, std::vector<measuring::line::TTimeEntry>& times);
    // The cells of the rows, which follow each other in time, into out (as many as rows).
    void read(measuring::line::TDLineView line, std::span<const ExportRow> rows, std::span<ExportCell> out);
    // The same by the line's lookup, row by row: what read gives for a line out of order.
    static void lookUp(measuring::line::TDLineView line, std::span<const ExportRow> rows,
                       std::span<ExportCell> out);

private:
    // Whether the samples keep time order (seconds, then milliseconds, none counting as 0), checked
    // for the samples added since the last call. Under the line's lock.
    bool inOrder(measuring::line::TDLineView line);
    // Starts the order check of the line from its first sample.
    void startCheck(measuring::line::TDLineView line);
    // Takes the next checked sample into the order check.
    void checkNext(const measuring::line::TWertRecord& r);
    // The sample at an index of the walk, read a chunk at a time; nullptr outside 1..count.
    const measuring::line::TWertRecord* at(measuring::line::TDLineView line, std::int32_t index,
                                           std::int32_t count) {
        if (index >= chunkFirst_ && index < chunkFirst_ + chunkCount_)
            return &chunk_[static_cast<std::size_t>(index - chunkFirst_)];
        return readChunkAt(line, index, count);
    }
    // Reads the chunk from index on and answers its first sample; nullptr outside 1..count.
    const measuring::line::TWertRecord* readChunkAt(measuring::line::TDLineView line, std::int32_t index,
                                                    std::int32_t count);

    std::optional<measuring::line::TDLineView> checked_;
    std::int32_t checkedCount_ = 0;
    bool ordered_ = true;
    std::int32_t lastTime_ = foundation::time::kInvalidTime;
    std::int32_t lastMs_ = 0;
    std::vector<measuring::line::TWertRecord> chunk_;
    std::int32_t chunkFirst_ = 0;
    std::int32_t chunkCount_ = 0;
    // The size of the walk's chunks (at most a full chunk).
    std::size_t walkChunk_ = 0;
};

}  // namespace reports::exports

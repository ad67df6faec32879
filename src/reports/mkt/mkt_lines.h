#pragma once
// The data lines the MKT reports read, found by device and channel or all of them: the MKT part's one
// way to the line list. The program answers it from its line list (mktLinesOf); tests answer it from
// lines of their own.
//
// Main thread (the wizard) or the MKT job's thread.

#include "measuring/line/line_view.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace measuring::list {
class tMultiLine;
}

namespace reports::mkt {

class MktLineSource {
public:
    virtual ~MktLineSource() = default;
    // `tMultiLine.FindALineByDeviceAndChannel`: the first line of that device and channel, or none.
    virtual std::optional<measuring::line::TDLineView> FindALineByDeviceAndChannel(std::int32_t device,
                                                                                   std::int32_t channel) const = 0;
    // `tMultiLine.OpcEnumerateLines`: every line, in list order (for the line selection list, which
    // names lines by their address and never changes them).
    virtual std::vector<measuring::line::TDLine*> OpcEnumerateLines() const = 0;
};

// The lines of the program's line list, which must outlive the answer.
std::unique_ptr<MktLineSource> mktLinesOf(const measuring::list::tMultiLine& lines);

}  // namespace reports::mkt

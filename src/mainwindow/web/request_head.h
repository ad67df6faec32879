#pragma once
// RequestHeadScanner: judges a request's header section while it arrives, before the HTTP library
// sees any of it. The library reads header lines into memory without a bound on their number or on
// the section's size, and passes a malformed header or length through; the connection therefore
// reads the section itself, bounded, and refuses what breaks a rule:
//   request line longer than maxLine                         414
//   header line longer than maxLine, more than maxHeaderLines
//   lines, or a section longer than maxSection               431
//   a header line without a colon (also a folded line),
//   a Content-Length that is not a plain decimal number, or
//   two different Content-Length values                      400
//   a Content-Length above maxBody                           413 (when the section is complete: the
//                                                            body is not waited for)
// Lines end with CRLF or LF; the section ends with an empty line.

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace mainwindow::web {

struct RequestHeadLimits {
    std::size_t maxLine = 8 * 1024;
    std::size_t maxHeaderLines = 100;
    std::size_t maxSection = 64 * 1024;
    std::size_t maxBody = std::numeric_limits<std::size_t>::max();
};

class RequestHeadScanner {
public:
    enum class State { Incomplete, Complete, Refused };

    explicit RequestHeadScanner(RequestHeadLimits limits = {}) : limits_(limits) {}

    // Scans what was added to received since the last call (received grows; its start stays).
    State scan(std::string_view received);

    State state() const { return state_; }
    // Complete: the length of the section, its empty line included.
    std::size_t sectionLength() const { return sectionLength_; }
    // Refused: the status to answer with.
    int status() const { return status_; }

private:
    State refuse(int status);
    // One line without its line end; false when it breaks a rule (state set).
    bool takeLine(std::string_view line);

    RequestHeadLimits limits_;
    State state_ = State::Incomplete;
    std::size_t scanned_ = 0;    // bytes looked at
    std::size_t lineStart_ = 0;  // start of the line being received
    std::size_t lines_ = 0;      // lines taken, the request line included
    std::size_t sectionLength_ = 0;
    std::optional<std::string_view::size_type> contentLength_;
    int status_ = 0;
};

}  // namespace mainwindow::web

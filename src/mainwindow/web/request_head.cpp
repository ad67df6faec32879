/*
 * Checks a request's header section while its bytes arrive. scan cuts the growing buffer at each
 * LF and tests section and line sizes; takeLine then checks the form of the line and collects
 * Content-Length, which is held against maxBody once the empty line is reached. Refused and
 * Complete are final, so one scanner serves one section.
 */
#include "mainwindow/web/request_head.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace mainwindow::web {

namespace {

bool headerNameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view withoutBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A plain plainDecimal that fits the library's length type; nothing otherwise.
std::optional<std::size_t> plainDecimal(std::string_view s) {
    // With at most 18 digits, value * 10 cannot overflow a 64-bit size_t; leading zeros count
    // towards the 18.
    if (s.empty() || s.size() > 18)
        return std::nullopt;
    std::size_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::size_t(c - '0');
    }
    return value;
}

}  // namespace

RequestHeadScanner::State RequestHeadScanner::refuse(int status) {
    status_ = status;
    state_ = State::Refused;
    return state_;
}

bool RequestHeadScanner::takeLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (lines_++ == 0)
        return true;  // the request line: the library parses it
    // lines_ already includes this line and the request line: with a limit of 100, the 101st
    // header line is the first refused.
    if (lines_ - 1 > limits_.maxHeaderLines) {
        refuse(431);
        return false;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t') {
        refuse(400);
        return false;
    }
    if (headerNameEquals(withoutBlanks(line.substr(0, colon)), "Content-Length")) {
        const std::optional<std::size_t> length = plainDecimal(withoutBlanks(line.substr(colon + 1)));
        // A repeated length passes when the numbers agree, so 5 and 05 do not conflict.
        if (!length || (contentLength_ && *contentLength_ != *length)) {
            refuse(400);
            return false;
        }
        contentLength_ = *length;
    }
    return true;
}

RequestHeadScanner::State RequestHeadScanner::scan(std::string_view received) {
    if (state_ != State::Incomplete)
        return state_;
    // scanned_ and lineStart_ carry over between calls, so a byte is not searched twice.
    for (; scanned_ < received.size(); ++scanned_) {
        if (received[scanned_] != '\n')
            continue;
        std::string_view line = received.substr(lineStart_, scanned_ - lineStart_);
        lineStart_ = scanned_ + 1;
        if (lineStart_ > limits_.maxSection)
            return refuse(431);
        if (line.size() > limits_.maxLine + 1)  // + a CR
            return refuse(lines_ == 0 ? 414 : 431);
        if ((line.empty() || line == "\r") && lines_ > 0) {
            if (contentLength_ && *contentLength_ > limits_.maxBody)
                return refuse(413);
            // lineStart_ is already past the LF: "GET / HTTP/1.1" followed by two CRLFs gives 14 +
            // 2 + 2 = 18, where a body would begin.
            sectionLength_ = lineStart_;
            state_ = State::Complete;
            return state_;
        }
        if (!takeLine(line))
            return state_;
    }
    // The line still arriving may already be too long, and so may the section.
    if (received.size() - lineStart_ > limits_.maxLine + 1)
        return refuse(lines_ == 0 ? 414 : 431);
    // No empty line has come yet, so all bytes received still count towards the section.
    if (received.size() > limits_.maxSection)
        return refuse(431);
    return state_;
}

}  // namespace mainwindow::web

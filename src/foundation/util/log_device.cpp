/*
 * Gathers text in a shared buffer and passes it on as lines. Writing and flushing take the lines
 * and a copy of the sink under the lock, then deliver after releasing it, so a delivery under way
 * can still reach a sink that was just replaced or closed.
 */
#include "foundation/util/log_device.h"

namespace foundation::util {

void TLogDevice::Assign(LineSink sink) {
    std::lock_guard guard(lock_);
    // Text left from before is discarded, so the new sink does not receive it.
    buffer_.clear();
    sink_ = std::move(sink);
}

void TLogDevice::Close() {
    // Flush takes the lock itself, so it has to run before the guard; the mutex is not recursive.
    Flush();
    std::lock_guard guard(lock_);
    sink_ = nullptr;
}

bool TLogDevice::isOpen() const {
    std::lock_guard guard(lock_);
    return static_cast<bool>(sink_);
}

// The caller holds the lock. 300 characters written to an empty buffer are taken at 128 and 256,
// leaving 44.
void TLogDevice::appendLocked(const QString& text, std::vector<QString>& lines) {
    for (QChar c : text) {
        buffer_ += c;
        if (buffer_.size() >= kBufferSize) {
            takeLinesLocked(lines);
        }
    }
}

void TLogDevice::Write(const QString& text) {
    std::vector<QString> lines;
    LineSink sink;
    {
        std::lock_guard guard(lock_);
        if (!sink_) {
            return;
        }
        appendLocked(text, lines);
        sink = sink_;
    }
    deliver(sink, lines);
}

void TLogDevice::WriteLn(const QString& text) {
    // Under one lock: a line written by one thread is never cut by another thread's text.
    std::vector<QString> lines;
    LineSink sink;
    {
        std::lock_guard guard(lock_);
        if (!sink_) {
            return;
        }
        appendLocked(text + QStringLiteral("\r\n"), lines);
        takeLinesLocked(lines);
        sink = sink_;
    }
    deliver(sink, lines);
}

void TLogDevice::Flush() {
    std::vector<QString> lines;
    LineSink sink;
    {
        std::lock_guard guard(lock_);
        takeLinesLocked(lines);
        sink = sink_;
    }
    deliver(sink, lines);
}

void TLogDevice::takeLinesLocked(std::vector<QString>& lines) {
    qsizetype start = 0;
    // Runs one past the last character so that the buffer's end closes a line too. "a\r\nb" gives
    // "a" and "b"; the empty piece between the two line end characters is skipped, as blank lines
    // are.
    for (qsizetype i = 0; i <= buffer_.size(); ++i) {
        if (i == buffer_.size() || buffer_[i] == QLatin1Char('\r') || buffer_[i] == QLatin1Char('\n')) {
            if (i > start) {
                lines.push_back(buffer_.mid(start, i - start));
            }
            start = i + 1;
        }
    }
    buffer_.clear();
}

// Outside the lock, so that a receiver may write to the device again.
void TLogDevice::deliver(const LineSink& sink, const std::vector<QString>& lines) {
    if (sink) {
        for (const QString& line : lines) {
            sink(line);
        }
    }
}

TLogDevice& LogDevice() {
    static TLogDevice device;
    return device;
}

}  // namespace foundation::util

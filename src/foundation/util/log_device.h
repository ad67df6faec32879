#pragma once
// The log device: program code writes diagnostic lines to it as it would to a text file (the CRC and
// device-image comparisons write their protocols there); each line it delivers goes to the log
// window, or is dropped when none is open.
//
// Characters collect in a buffer of 128; a line write, a flush or a full buffer hands the buffer on,
// split into lines at every carriage return and line feed. So text without a line end goes out as a
// line of its own at the next flush, and a line longer than the buffer arrives as several lines.

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace foundation::util {

class TLogDevice {
public:
    static constexpr int kBufferSize = 128;
    using LineSink = std::function<void(const QString& line)>;

    // Opens the device for output to sink (the program does so at its start).
    void Assign(LineSink sink);
    // Delivers what is buffered, then closes; writes to a closed device are dropped.
    void Close();
    bool isOpen() const;

    void Write(const QString& text);
    // Writes text and a line end, then flushes, all at once.
    void WriteLn(const QString& text = QString());
    void Flush();

private:
    void appendLocked(const QString& text, std::vector<QString>& lines);
    void takeLinesLocked(std::vector<QString>& lines);
    static void deliver(const LineSink& sink, const std::vector<QString>& lines);

    mutable std::mutex lock_;
    QString buffer_;
    LineSink sink_;
};

// The program-wide device.
TLogDevice& LogDevice();

}  // namespace foundation::util

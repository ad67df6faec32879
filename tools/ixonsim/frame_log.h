#pragma once
// The simulator's record of every frame on the line, for tests to assert on: what the program sent,
// how often and when, and what the network answered. Written as JSON lines, one object per frame:
//   {"t":12.345,"end":12.401,"dir":"rx","kind":"?N","id":1,"bytes":"3f4e0100..","note":""}
// t and end are milliseconds since the simulator started: for "rx" (from the program) the arrival
// of the frame's first and last byte, for "tx" (to the program) when its first and last byte have
// gone out on the paced line.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ixonsim {

struct LogEntry {
    std::int64_t startUs = 0;
    std::int64_t endUs = 0;
    bool fromProgram = true;
    QString kind;  // "?N", "&H", "+", "!", ...; "junk" for bytes that start no telegram
    std::optional<std::int32_t> canId;
    int channel = 0;  // eight-channel and memory commands
    QByteArray bytes;
    QString note;

    double startMs() const { return startUs / 1000.0; }
    QJsonObject toJson() const;
    static LogEntry fromJson(const QJsonObject& o);
};

// Reads a log written by the simulator program; lines that are not complete JSON are skipped (the
// simulator may be writing the last one).
std::vector<LogEntry> readFrameLog(const QString& path);

// Entries of one direction and kind, in order.
std::vector<LogEntry> framesOf(const std::vector<LogEntry>& log, bool fromProgram, const QString& kind);

}  // namespace ixonsim

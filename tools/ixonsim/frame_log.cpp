/*
 * Converts frame records to and from JSON objects, reads a log file back line by line through
 * LogEntry::fromJson, and filters the entries. Times are whole microseconds in memory but
 * fractional milliseconds in the JSON, so toJson and fromJson must scale alike.
 */
#include "ixonsim/frame_log.h"

#include <QFile>
#include <QJsonDocument>

namespace ixonsim {

QJsonObject LogEntry::toJson() const {
    QJsonObject o;
    o["t"] = startUs / 1000.0;
    o["end"] = endUs / 1000.0;
    o["dir"] = fromProgram ? "rx" : "tx";
    o["kind"] = kind;
    // Id 0 is still written, because only an unset id is left out; channel 0 is left out and reads
    // back as 0.
    if (canId)
        o["id"] = double(*canId);
    if (channel)
        o["channel"] = channel;
    o["bytes"] = QString::fromLatin1(bytes.toHex());
    if (!note.isEmpty())
        o["note"] = note;
    return o;
}

LogEntry LogEntry::fromJson(const QJsonObject& o) {
    LogEntry e;
    // The added 0.5 rounds to the nearest microsecond: 12.345 times 1000 may land just below
    // 12345, and the cast alone would then give 12344.
    e.startUs = static_cast<std::int64_t>(o.value("t").toDouble() * 1000 + 0.5);
    e.endUs = static_cast<std::int64_t>(o.value("end").toDouble() * 1000 + 0.5);
    e.fromProgram = o.value("dir").toString() == "rx";
    e.kind = o.value("kind").toString();
    if (o.contains("id"))
        e.canId = static_cast<std::int32_t>(o.value("id").toDouble());
    e.channel = o.value("channel").toInt();
    e.bytes = QByteArray::fromHex(o.value("bytes").toString().toLatin1());
    e.note = o.value("note").toString();
    return e;
}

std::vector<LogEntry> readFrameLog(const QString& path) {
    std::vector<LogEntry> log;
    QFile f(path);
    // An unreadable file gives the same empty result as an empty log.
    if (!f.open(QIODevice::ReadOnly))
        return log;
    while (!f.atEnd()) {
        const QJsonDocument d = QJsonDocument::fromJson(f.readLine());
        if (d.isObject())
            log.push_back(LogEntry::fromJson(d.object()));
    }
    return log;
}

std::vector<LogEntry> framesOf(const std::vector<LogEntry>& log, bool fromProgram, const QString& kind) {
    std::vector<LogEntry> out;
    for (const LogEntry& e : log)
        if (e.fromProgram == fromProgram && e.kind == kind)
            out.push_back(e);
    return out;
}

}  // namespace ixonsim

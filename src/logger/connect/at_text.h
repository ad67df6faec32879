#pragma once
// The texts of the AT modem dialogue: how a command text of the modem database goes on the wire, how
// the modem's reply lines are gathered, and which reply of the entry a line is.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "logger/connect/modem_entry.h"

namespace logger::connect {

// A command text in the order it goes out: bytes, and pauses of half a second between them.
struct CommandPiece {
    QByteArray bytes;  // empty for a pause
    bool pause = false;
};

// "^M" is a carriage return, "~" a pause of half a second; a text that does not end in "^M" gets a
// carriage return at its end. Characters go out in Windows-1252.
std::vector<CommandPiece> commandPieces(const QString& text);

// Ticks of one "~" pause (half a second).
inline constexpr int kPauseTicks = 9;

// Gathers the modem's reply lines byte by byte. A carriage return ends a line; other control
// characters (line feeds among them) are dropped. A line keeps its first 250 characters; three
// further characters are each shown as "." (so an overlong line ends in "..."), the rest is dropped.
class ReplyLineCollector {
public:
    static constexpr int kLineCapacity = 250;

    // A finished line when byte ends one.
    std::optional<QString> feed(std::uint8_t byte);
    void clear() { line_.clear(); }

private:
    QString line_;
};

// What a reply line of the modem means, judged by the entry's reply texts.
enum class ModemReply { None, Ok, Connect, Busy, Voice, NoCarrier, NoDialTone, Error, Ring };

// The reply a line begins with (blanks before it ignored, letter case too); a reply text that is
// empty in the entry never matches. A line that begins with "AT" is the echo of a command and no reply.
ModemReply classifyReply(const ModemEntry& entry, const QString& line);
// The reply a line holds anywhere: in data mode a reply may follow the bytes of a telegram.
ModemReply findReply(const ModemEntry& entry, const QString& line);

}  // namespace logger::connect

#pragma once
// Faults the simulated network injects into its replies, from a script:
//   { "faults": [
//       { "command": "?N", "canId": 1, "from": 1, "count": 3, "action": "silent" },
//       { "command": "?N", "count": 1, "action": "corrupt", "byte": 8, "xor": 1 },
//       { "command": "&H", "action": "refuse" } ] }
// A rule applies to the telegrams from the program of that kind ("?N", "&H", "!", "+", "*" for all;
// canId optional) from the from-th matching telegram on, count times (no count: always). Actions:
//   silent            no reply at all
//   cut      keep     the reply ends after keep bytes
//   corrupt  byte,xor reply byte number byte (1-based) is xor-ed (default 0xFF)
//   refuse            a 5-byte refusal "#" + the two command characters + sum instead of the reply
//   delay    ms       the reply starts ms later
//   noise    bytes    hex bytes sent before the reply
//   extra    bytes    hex bytes sent after the reply
//   pause    byte,ms  the line falls silent for ms before reply byte number byte (1-based): the
//                     reply's tail comes late, e.g. after the program's time-out
//   wrongtype         the type code in byte 3 of a transfer head ("?E", "?T") is changed
//   badcrc            a block the device sends carries a wrong CRC; on the 16th "%R" of a block the
//                     device finds the block's CRC wrong: it refuses the block and keeps its image
//   shift    words    the measured words of a "?N" reply are moved by words (a signed number): the
//                     values the device measures change, e.g. a room cools down
// Replies of a running block transfer answer the program's "$" and "#": their kinds are "$?E",
// "#?E", "$?T", "#?T" (e.g. "$?E" from 2 matches the third block of an image read).
// Several rules that apply to one telegram all take effect, in script order.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ixonsim {

struct FaultRule {
    enum class Action { Silent, Cut, Corrupt, Refuse, Delay, Noise, Extra, Pause, WrongType, BadCrc, Shift };

    QString command = "*";
    std::optional<std::int32_t> canId;
    int from = 1;
    int count = -1;  // -1: no end
    Action action = Action::Silent;
    int byte = 1;
    std::uint8_t xorMask = 0xFF;
    int keep = 0;
    std::int64_t delayUs = 0;
    QByteArray bytes;
    int words = 0;  // shift

    int seen = 0;  // matching telegrams so far

    bool matches(const QString& kind, std::optional<std::int32_t> id) const;
};

struct FaultScript {
    std::vector<FaultRule> rules;

    static std::optional<FaultScript> fromJson(const QJsonObject& script, QString* error);
    static std::optional<FaultScript> load(const QString& path, QString* error);

    // Counts the telegram against every matching rule and returns the rules now in force.
    std::vector<const FaultRule*> applicable(const QString& kind, std::optional<std::int32_t> canId);
};

}  // namespace ixonsim

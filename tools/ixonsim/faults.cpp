/*
 * Turns a JSON fault script into rules and picks those that act on a telegram. load reads the file
 * and hands its object to fromJson; applicable then tests each rule with matches and advances its
 * seen counter. The counters live in the rules, so applicable must run exactly once per telegram.
 */
#include "ixonsim/faults.h"

#include "ixonsim/json_file.h"

#include <QJsonArray>

#include <map>

namespace ixonsim {

bool FaultRule::matches(const QString& kind, std::optional<std::int32_t> id) const {
    if (command != "*" && command != kind)
        return false;
    // A rule without canId also takes telegrams that carry no id; a rule with one rejects them.
    return !canId || (id && *id == *canId);
}

std::optional<FaultScript> FaultScript::fromJson(const QJsonObject& script, QString* error) {
    static const std::map<QString, FaultRule::Action> actions = {
        {"silent", FaultRule::Action::Silent},   {"cut", FaultRule::Action::Cut},
        {"corrupt", FaultRule::Action::Corrupt}, {"refuse", FaultRule::Action::Refuse},
        {"delay", FaultRule::Action::Delay},     {"noise", FaultRule::Action::Noise},
        {"extra", FaultRule::Action::Extra},     {"pause", FaultRule::Action::Pause},
        {"wrongtype", FaultRule::Action::WrongType},
        {"badcrc", FaultRule::Action::BadCrc},   {"shift", FaultRule::Action::Shift}};
    QString dummy;
    if (!error)
        error = &dummy;
    FaultScript s;
    for (const QJsonValue& v : script.value("faults").toArray()) {
        const QJsonObject o = v.toObject();
        FaultRule r;
        r.command = o.value("command").toString("*");
        // An absent canId must stay unset: read as 0 it would limit the rule to id 0.
        if (o.contains("canId"))
            r.canId = static_cast<std::int32_t>(o.value("canId").toDouble());
        r.from = o.value("from").toInt(1);
        r.count = o.value("count").toInt(-1);
        const auto a = actions.find(o.value("action").toString());
        // One unknown or missing action rejects the whole script, not just its rule.
        if (a == actions.end()) {
            *error = QString("unknown fault action \"%1\"").arg(o.value("action").toString());
            return std::nullopt;
        }
        r.action = a->second;
        r.byte = o.value("byte").toInt(1);
        r.xorMask = static_cast<std::uint8_t>(o.value("xor").toInt(0xFF));
        r.keep = o.value("keep").toInt(0);
        r.delayUs = static_cast<std::int64_t>(o.value("ms").toDouble() * 1000);
        r.bytes = QByteArray::fromHex(o.value("bytes").toString().toLatin1());
        r.words = o.value("words").toInt(0);
        s.rules.push_back(r);
    }
    return s;
}

std::optional<FaultScript> FaultScript::load(const QString& path, QString* error) {
    const auto object = readJsonObject(path, error);
    if (!object)
        return std::nullopt;
    return fromJson(*object, error);
}

// The returned pointers point into rules and dangle once that vector is replaced or grows.
std::vector<const FaultRule*> FaultScript::applicable(const QString& kind, std::optional<std::int32_t> id) {
    std::vector<const FaultRule*> in;
    for (FaultRule& r : rules) {
        if (!r.matches(kind, id))
            continue;
        ++r.seen;
        // With from 2 and count 3 the rule acts at seen 2, 3 and 4; count 0 never acts.
        if (r.seen >= r.from && (r.count < 0 || r.seen < r.from + r.count))
            in.push_back(&r);
    }
    return in;
}

}  // namespace ixonsim

#pragma once
// The texts of the instrument protocol: selection commands, placeholder filling and the block-number
// command, as pure functions (the engine sends what they build).

#include <QString>

#include <cstdint>
#include <optional>

namespace logger::protocol::rovora {

// The decimal text of a number, with a leading "0" when it has one digit.
QString ReturnString(int number);
// "G" and the last two digits of the address's text ("G07", "G12").
QString BildeAdresse(std::int16_t address);
// Walks the template from its last character to its first; each placeholder takes the value's last
// unused character while any remain; surplus placeholders stay.
QString BelegeString(const QString& pattern, const QString& value, QChar placeholder = u'X');
// The same walk for one time letter in either case ("H", "M", "S"), with a value of at most two
// characters.
QString TimeBelSTRING(const QString& pattern, QChar letter, const QString& value);
// Fills hours, minutes and seconds of a duration into a template ("Zhhmmss" -> "Z013000").
QString fillDuration(const QString& pattern, std::int32_t seconds);
// The block-number command: "C05" for an empty number, else "n" and the number cut to six
// characters, padded on the left with "0"; nothing when the number holds other characters than
// "-", "0"-"9", "A", "F", "N", "P".
std::optional<QString> blockNumberCommand(const QString& number);
// The seconds of a cycle-time answer line: up to the first ":" removed, leading blanks removed,
// then the first eight characters as h:mm:ss (0 when they are none).
std::int32_t cycleSecondsOfAnswer(const QString& line);
// The module range of a type answer: true when it names a "5590-3" device; first and last change
// only when it also carries "MODUL:" (the next eight characters: first in 4-5, last in 7-8).
bool moduleRange(const QString& line, std::int16_t& first, std::int16_t& last);

}  // namespace logger::protocol::rovora

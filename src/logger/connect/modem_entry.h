#pragma once
// One entry of the modem database: the texts of a modem type's commands and of its replies, each
// with the capacity it has always had, and the dial time-out in seconds.
//
// Command texts are sent as they stand, except that "^M" is a carriage return and "~" a pause of
// half a second (at_text.h).

#include <QString>

#include <array>

namespace logger::connect {

// The dial time-out of an entry that does not give one.
inline constexpr int kDefaultDialTimeoutSeconds = 60;

struct ModemEntry {
    QString name;        // the key
    QString initialise;  // initialise command
    QString dial;        // dial command, followed by the number
    QString dialSuffix;  // after the number
    QString cancelDial;
    QString hangUp;
    QString configure;
    QString answer;
    QString okReply;
    QString connectReply;
    QString busyReply;
    QString voiceReply;
    QString noCarrierReply;
    QString noDialToneReply;
    QString errorReply;
    QString ringReply;
    int dialTimeoutSeconds = kDefaultDialTimeoutSeconds;

    bool operator==(const ModemEntry&) const = default;
};

// The sixteen text fields in their stored order: the key each has in the database and its capacity.
struct ModemField {
    QString ModemEntry::*member;
    const char* key;
    int capacity;
};
inline constexpr int kModemFieldCount = 16;
const std::array<ModemField, kModemFieldCount>& modemFields();

// Capacity of the name (also of the selection name of the modem list).
inline constexpr int kModemNameCapacity = 31;

// Every text without trailing blanks and cut to its capacity, as the entry dialog stores it.
ModemEntry trimmedToCapacities(ModemEntry entry);

// Whether number may follow a dial command: only digits, blanks and the dial characters
// + * # , - ( ) and W P T (either case). Anything else (a line break, ";", a letter) could end the
// dial command early or start another modem command.
bool isDialableNumber(const QString& number);

}  // namespace logger::connect

/*
 * Holds the table of a modem entry's text fields and the checks on texts before use. The table
 * ties a member pointer to its key and capacity, so code that treats the fields alike can loop
 * over it, as the trimming here does. The number check stands apart and changes nothing.
 */
#include "logger/connect/modem_entry.h"

namespace logger::connect {

const std::array<ModemField, kModemFieldCount>& modemFields() {
    static const std::array<ModemField, kModemFieldCount> fields{{
        {&ModemEntry::name, "Name", kModemNameCapacity},
        {&ModemEntry::initialise, "InitCmd", 41},
        {&ModemEntry::dial, "DialCmd", 41},
        {&ModemEntry::dialSuffix, "DialSuffix", 41},
        {&ModemEntry::cancelDial, "DialCancel", 41},
        {&ModemEntry::hangUp, "HangupCmd", 41},
        {&ModemEntry::configure, "ConfigCmd", 255},
        {&ModemEntry::answer, "AnswerCmd", 41},
        {&ModemEntry::okReply, "OkMsg", 21},
        {&ModemEntry::connectReply, "ConnectMsg", 21},
        {&ModemEntry::busyReply, "BusyMsg", 21},
        {&ModemEntry::voiceReply, "VoiceMsg", 21},
        {&ModemEntry::noCarrierReply, "NoCarrierMsg", 21},
        {&ModemEntry::noDialToneReply, "NoDialToneMsg", 21},
        {&ModemEntry::errorReply, "ErrorMsg", 21},
        {&ModemEntry::ringReply, "RingMsg", 21},
    }};
    return fields;
}

ModemEntry trimmedToCapacities(ModemEntry entry) {
    for (const ModemField& f : modemFields()) {
        QString& text = entry.*f.member;
        // Blanks go before the cut, so trailing ones do not use up capacity: "OK" followed by 25
        // blanks stays "OK". A text of blanks alone becomes empty.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text = text.left(std::min<qsizetype>(end, f.capacity));
    }
    return entry;
}

bool isDialableNumber(const QString& number) {
    for (const QChar c : number) {
        // isDigit() also accepts the digits of other scripts; the bound keeps this to ASCII 0 to
        // 9.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        switch (c.toUpper().unicode()) {
            case ' ':
            case '+':
            case '*':
            case '#':
            case ',':
            case '-':
            case '(':
            case ')':
            case 'W':
            case 'P':
            case 'T':
                continue;
            default:
                return false;
        }
    }
    // An empty number gets here as well and counts as dialable.
    return true;
}

}  // namespace logger::connect

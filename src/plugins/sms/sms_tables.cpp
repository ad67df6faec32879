/*
 * Provides two character tables for the message text and the English texts for CAPI info and
 * reason values. The tables are indexed by Windows-1252 code, and translateMessage leaves out a
 * character whose entry is 0, so a zero here means that the character is not sent. The second
 * table is built from the first, so a change to the first also reaches each entry the second does
 * not override. Each call returns a fresh table, and the list of causes is constant.
 */
#include "plugins/sms/sms_tables.h"

#include <utility>

namespace plugins::sms {

QByteArray translationTableA() {
    // Starts with every entry 0, so a character is sent only if a line below gives it a code.
    QByteArray t(256, '\0');
    t[0x0A] = 0x0A;
    t[0x0D] = 0x0D;
    // Stops at "Z" because the GSM alphabet has other characters at 0x5B to 0x5F: a "[" passed
    // through unchanged would arrive as a capital A with umlaut. The codes from 0x7B to 0x7F are
    // left out of the next loop for the same reason.
    for (int c = 0x20; c <= 0x5A; ++c) {
        t[c] = static_cast<char>(c);
    }
    for (int c = 0x60; c <= 0x7A; ++c) {
        t[c] = static_cast<char>(c);
    }
    // Both ends of the range are included. The accented capitals from 0xC0 to 0xC6 take two ranges
    // because 0xC4, the A with umlaut, lies between them and has a code of its own. Letters
    // without a line, such as the o with stroke at 0xF8, keep 0 and drop out of the message.
    auto set = [&t](int from, int to, int value) {
        for (int c = from; c <= to; ++c) {
            t[c] = static_cast<char>(value);
        }
    };
    // Umlauts, sharp s, section sign, n with tilde and a with grave to their GSM default-alphabet
    // codes; other accented letters to the plain letter.
    set(0xA7, 0xA7, 0x5F);
    set(0xC0, 0xC3, 0x41);
    set(0xC5, 0xC6, 0x41);
    set(0xC4, 0xC4, 0x5B);
    set(0xC8, 0xCB, 0x45);
    set(0xCC, 0xCF, 0x49);
    set(0xD1, 0xD1, 0x5D);
    set(0xD2, 0xD5, 0x4F);
    set(0xD6, 0xD6, 0x5C);
    set(0xD9, 0xDB, 0x55);
    set(0xDC, 0xDC, 0x5E);
    set(0xDE, 0xDE, 0x59);
    set(0xDF, 0xDF, 0x1E);
    set(0xE0, 0xE0, 0x7F);
    set(0xE1, 0xE3, 0x61);
    set(0xE5, 0xE6, 0x61);
    set(0xE4, 0xE4, 0x7B);
    set(0xE8, 0xEB, 0x65);
    set(0xEC, 0xEF, 0x69);
    set(0xF1, 0xF1, 0x7D);
    set(0xF2, 0xF5, 0x6F);
    set(0xF6, 0xF6, 0x7C);
    set(0xF9, 0xFB, 0x75);
    set(0xFC, 0xFC, 0x7E);
    set(0xFD, 0xFD, 0x79);
    set(0xFF, 0xFF, 0x79);
    return t;
}

QByteArray translationTableB() {
    QByteArray t = translationTableA();
    // Only the differences are listed. The e with acute accent at 0xE9 is a plain "e" (0x65) in
    // the first table and 0x05, its own GSM code, here; the o with stroke at 0xF8, dropped by the
    // first table, is sent as 0x0C.
    static constexpr std::pair<int, int> kChanged[] = {
        {0x5F, 0x11}, {0x60, 0x00}, {0xA1, 0x40}, {0xA3, 0x01}, {0xA4, 0x24}, {0xA5, 0x03}, {0xA7, 0x40},
        {0xBF, 0x60}, {0xC5, 0x0E}, {0xC6, 0x1C}, {0xC7, 0x09}, {0xC9, 0x1F}, {0xD8, 0x0B}, {0xDC, 0x5D},
        {0xDD, 0x59}, {0xDE, 0x00}, {0xDF, 0x7E}, {0xE5, 0x0F}, {0xE6, 0x1D}, {0xE8, 0x04}, {0xE9, 0x05},
        {0xEC, 0x07}, {0xF2, 0x08}, {0xF8, 0x0C}, {0xF9, 0x06}, {0xFC, 0x7D},
    };
    // Runs after the first table is complete, so the listed values win. A listed 0 takes a
    // character out again: 0x60 and 0xDE have codes in the first table and none in this one.
    for (const auto& [code, value] : kChanged) {
        t[code] = static_cast<char>(value);
    }
    return t;
}

namespace {

struct Cause {
    std::uint16_t value;
    const char* text;
};

// Values of the form 0x34xx carry the cause from the ISDN network in the low byte, with its top
// bit set: 0x3491 holds 0x91, which without that bit is 17, user busy. The rows are in ascending
// order for the reader; the search does not depend on it.
constexpr Cause kCauses[] = {
    {0x2001, "Message not supported in current state"},
    {0x2002, "Illegal Controller / PLCI / NCCI"},
    {0x2003, "Out of PLCI"},
    {0x2004, "Out of NCCI"},
    {0x2005, "Out of LISTEN"},
    {0x2007, "llegal message parameter coding"},
    {0x3001, "B1 protocol not supported"},
    {0x3002, "B2 protocol not supported"},
    {0x3003, "B3 protocol not supported"},
    {0x3004, "B1 protocol parameter not supported"},
    {0x3005, "B2 protocol parameter not supported"},
    {0x3006, "B3 protocol parameter not supported"},
    {0x3007, "B protocol combination not supported"},
    {0x3008, "NCPI not supported"},
    {0x3009, "CIP Value unknown"},
    {0x300A, "Flags not supported (reserved bits)"},
    {0x300B, "Facility not supported"},
    {0x300C, "Data length not supported by current protocol"},
    {0x300D, "Reset procedure not supported by current protocol"},
    {0x3301, "Protocol error layer 1 (broken line or B-channel removed by signalling protocol)"},
    {0x3302, "Protocol error layer 2"},
    {0x3303, "Protocol error layer 3"},
    {0x3304, "Another application got that call"},
    {0x3480, "Normal termination"},
    {0x3481, "Unallocated (unassigned) number"},
    {0x3482, "No route to specified transit network"},
    {0x3483, "No route to destination"},
    {0x3486, "Channel unacceptable"},
    {0x3487, "Call awarded and being delivered in an established channel"},
    {0x3490, "Normal call clearing"},
    {0x3491, "User busy"},
    {0x3492, "No user responding"},
    {0x3493, "No answer from user (user alerted)"},
    {0x3495, "Call rejected"},
    {0x3496, "Number changed"},
    {0x349A, "Non-selected user clearing"},
    {0x349B, "Destination out of order"},
    {0x349C, "Invalid number format"},
    {0x349D, "Facility rejected"},
    {0x349E, "Response to STATUS ENQUIRY"},
    {0x349F, "Normal, unspecified"},
    {0x34A2, "No circuit / channel available"},
    {0x34A6, "Network out of order"},
    {0x34A9, "Temporary failure"},
    {0x34AA, "Switching equipment congestion"},
    {0x34AB, "Access information discarded"},
    {0x34AC, "Requested circuit / channel not available"},
    {0x34AF, "Resources unavailable, unspecified"},
    {0x34B1, "Quality of service unavailable"},
    {0x34B2, "Requested facility not subscribed"},
    {0x34B9, "Bearer capability not authorized"},
    {0x34BA, "Bearer capability not presently available"},
    {0x34BF, "Service or option not available, unspecified"},
    {0x34C1, "Bearer capability not implemented"},
    {0x34C2, "Channel type not implemented"},
    {0x34C5, "Requested facility not implemented"},
    {0x34C6, "Only restricted digital information bearer capability is available"},
    {0x34CF, "Service or option not implemented, unspecified"},
    {0x34D1, "Invalid call reference value"},
    {0x34D2, "Identified channel does not exist"},
    {0x34D3, "A suspended call exists, but this call identity does not"},
    {0x34D4, "Call identity in use"},
    {0x34D5, "No call suspended"},
    {0x34D6, "Call having the requested call identity has been cleared"},
    {0x34D8, "Incompatible destination"},
    {0x34DB, "Invalid transit network selection"},
    {0x34DF, "Invalid message, unspecified"},
    {0x34E0, "Mandatory information element is missing"},
    {0x34E1, "Message type non-existent or not implemented"},
    {0x34E2, "Message not compatible with call state or message type non-existent or not implemented"},
    {0x34E3, "Information element non-existent or not implemented"},
    {0x34E4, "Invalid information element contents"},
    {0x34E5, "Message not compatible with call state"},
    {0x34E6, "Recovery on timer expiry"},
    {0x34EF, "Protocol error, unspecified"},
    {0x34FF, "Interworking, unspecified"},
};

}  // namespace

QString getISDNCauseMSG(std::uint16_t cause) {
    // 0x3400 has a low byte of 0, so the network gave no cause. The caller gets an empty string
    // and can tell this from a value that is merely not in the list.
    if (cause == 0x3400) {
        return QString();
    }
    // A plain search from the top, so if a value were entered twice the first row would win.
    for (const Cause& c : kCauses) {
        if (c.value == cause) {
            return QLatin1String(c.text);
        }
    }
    // Also the answer for 0, which has no row and is not treated as success here.
    return QStringLiteral("Unknown Cause");
}

int causeTextCount() {
    // Taken from the array itself, so it follows when rows are added; the empty answer and the
    // fallback text are not counted.
    return static_cast<int>(std::size(kCauses));
}

}  // namespace plugins::sms

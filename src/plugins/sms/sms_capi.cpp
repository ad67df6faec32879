/*
 * Builds CAPI messages as byte arrays and reads back the fields needed to recognise and log them.
 * Each builder collects its parameters in order and hands them to message, which puts the header
 * in front; the readers go the other way, from the bytes to a command word, a name and a log line.
 * Nothing is kept between calls, so the order of the messages is the caller's affair. Messages too
 * short for a field give 0 or an empty line.
 */
#include "plugins/sms/sms_capi.h"

#include <map>

namespace plugins::sms::capimsg {
namespace {

constexpr std::uint8_t kReq = 0x80;
constexpr std::uint8_t kResp = 0x83;

// Splitting by shifts puts the low byte first whatever the byte order of the host: 0xABCD becomes
// CD AB.
void put16(QByteArray& b, std::uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}

void put32(QByteArray& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

QByteArray message(std::uint16_t appl, std::uint8_t command, std::uint8_t sub, const QByteArray& params) {
    QByteArray m;
    // The length counts the header itself: a DISCONNECT_REQ has 4 + 1 parameter bytes and so a
    // length of 13.
    put16(m, static_cast<std::uint16_t>(params.size() + 8));
    put16(m, appl);
    m += static_cast<char>(command);
    m += static_cast<char>(sub);
    put16(m, 0);
    return m + params;
}

std::uint32_t dwordAt(const QByteArray& m, int at) {
    if (m.size() < at + 4) {
        return 0;
    }
    // The step through uint8_t matters where char is signed: a byte of 0x80 would otherwise extend
    // its sign and set all the higher bits of the result.
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

QString hex(std::uint32_t v, int digits) {
    return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

// The parameter dword and the parameter bytes from the fifth up to the 30th.
QString tail(const QByteArray& m) {
    // The smaller of the real size and the length field bounds the dump. The data behind a
    // DATA_B3_REQ are therefore not logged: its length field says 22, so only bytes 12 to 21 are
    // shown.
    const int length = std::min<int>(static_cast<int>(m.size()),
                                     static_cast<std::uint8_t>(m[0]) | static_cast<std::uint8_t>(m[1]) << 8);
    // Bytes 0 to 7 are read without a check here; both log functions turn away messages under 8
    // bytes first.
    QString out = hex(static_cast<std::uint16_t>(static_cast<std::uint8_t>(m[6]) |
                                                 static_cast<std::uint8_t>(m[7]) << 8),
                      4) +
                  QStringLiteral("   ") + hex(dwordAt(m, 8), 8) + QStringLiteral("   ");
    for (int i = 8 + 4; i < length && i < 8 + 30; ++i) {
        out += hex(static_cast<std::uint8_t>(m[i]), 2) + QLatin1Char(' ');
    }
    return out;
}

}  // namespace

QByteArray connectReq(std::uint16_t appl, const QByteArray& digits) {
    QByteArray p;
    put32(p, 1);  // controller
    put16(p, 2);  // CIP: unrestricted digital information
    // A CAPI struct starts with its own length in one byte, here the type byte and the digits:
    // four digits give 5. The caller keeps to kMaxDialDigits.
    p += static_cast<char>(digits.size() + 1);
    p += '\x80';
    p += digits;
    p += '\x02';  // calling party number: type, presentation, no digits
    p += '\x00';
    p += '\x80';
    p += '\x00';  // called party subaddress
    p += '\x00';  // calling party subaddress
    // The 10 bytes counted here are three protocol words (6) and four empty structs of one zero
    // byte each (4); a change to either part must change this number too.
    p += '\x0A';  // B protocol: B1 0 (HDLC), B2 0 (X.75), B3 0 (transparent), four empty configurations
    put16(p, 0);
    put16(p, 0);
    put16(p, 0);
    p += QByteArray(4, '\0');
    p += QByteArray(5, '\0');  // BC, LLC, HLC, additional info and one more zero byte
    return message(appl, 0x02, kReq, p);
}

QByteArray listenReq(std::uint16_t appl) {
    QByteArray p;
    put32(p, 1);
    put32(p, 0x3FF);
    put32(p, 0);
    put32(p, 1);
    p += QByteArray(2, '\0');
    return message(appl, 0x05, kReq, p);
}

QByteArray connectB3Req(std::uint16_t appl, std::uint32_t plci) {
    QByteArray p;
    put32(p, plci);
    // An empty struct still takes one byte, its length of 0.
    p += '\0';
    return message(appl, 0x82, kReq, p);
}

QByteArray dataB3Req(std::uint16_t appl, std::uint32_t ncci, const QByteArray& data) {
    QByteArray p;
    put32(p, ncci);
    put32(p, 0);  // no pointer: the data follow the message
    put16(p, static_cast<std::uint16_t>(data.size()));
    put16(p, kDataHandle);
    put16(p, 0);
    // The data are added after message has written the length, so the field stays at 8 + 14 = 22
    // and does not cover them. Their own size goes into a 16-bit word above and must fit it.
    return message(appl, 0x86, kReq, p) + data;
}

QByteArray disconnectB3Req(std::uint16_t appl, std::uint32_t ncci) {
    QByteArray p;
    put32(p, ncci);
    p += '\0';
    return message(appl, 0x84, kReq, p);
}

QByteArray disconnectReq(std::uint16_t appl, std::uint32_t plci) {
    QByteArray p;
    put32(p, plci);
    p += '\0';
    return message(appl, 0x04, kReq, p);
}

QByteArray connectResp(std::uint16_t appl, std::uint32_t plci, std::uint16_t reject) {
    QByteArray p;
    put32(p, plci);
    put16(p, reject);
    // Five empty structs, as a CONNECT_RESP has five after the reject word.
    p += QByteArray(5, '\0');
    return message(appl, 0x02, kResp, p);
}

// Serves the responses whose only parameter is the PLCI or NCCI: command 0x03 gives the command
// word 0x8303.
QByteArray idResp(std::uint16_t appl, std::uint8_t command, std::uint32_t id) {
    QByteArray p;
    put32(p, id);
    return message(appl, command, kResp, p);
}

// handle has to be the one from the DATA_B3_IND being answered, since CAPI uses it to release that
// data block.
QByteArray dataB3Resp(std::uint16_t appl, std::uint32_t ncci, std::uint16_t handle) {
    QByteArray p;
    put32(p, ncci);
    put16(p, handle);
    return message(appl, 0x86, kResp, p);
}

std::uint16_t commandWord(const QByteArray& m) {
    if (m.size() < 6) {
        // 0 is neither a named message nor one of the command word constants, so a truncated
        // message matches nothing.
        return 0;
    }
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m[4]) | static_cast<std::uint8_t>(m[5]) << 8);
}

QString messageName(std::uint16_t word) {
    static const std::map<std::uint16_t, const char*> kNames = {
        {0x8002, "CONNECT_REQ"},
        {0x8004, "DISCONNECT_REQ"},
        {0x8005, "LISTEN_REQ"},
        {0x8008, "INFO_REQ"},
        {0x8082, "CONNECT_B3_REQ"},
        {0x8084, "DISCONNECT_B3_REQ"},
        {0x8086, "DATA_B3_REQ"},
        {0x8101, "ALERT_CONF"},
        {0x8102, "CONNECT_CONF"},
        {0x8104, "DISCONNECT_CONF"},
        {0x8105, "LISTEN_CONF"},
        {0x8108, "INFO_CONF"},
        {0x8182, "CONNECT_B3_CONF"},
        {0x8184, "DISCONNECT_B3_CONF"},
        {0x8186, "DATA_B3_CONF"},
        {0x81FF, "MANU_CONF"},
        {0x8202, "CONNECT_IND"},
        {0x8203, "CONNECT_ACTIVE_IND"},
        {0x8204, "DISCONNECT_IND"},
        {0x8205, "LISTEN_IND"},
        {0x8208, "INFO_IND"},
        {0x8282, "CONNECT_B3_IND"},
        {0x8283, "CONNECT_B3_ACTIVE_IND"},
        {0x8284, "DISCONNECT_B3_IND"},
        {0x8286, "DATA_B3_IND"},
        {0x82FF, "MANU_IND"},
        {0x8302, "CONNECT_RESP"},
        {0x8303, "CONNECT_ACTIVE_RESP"},
        {0x8304, "DISCONNECT_RESP"},
        {0x8305, "LISTEN_RESP"},
        {0x8308, "INFO_RESP"},
        {0x8382, "CONNECT_B3_RESP"},
        {0x8383, "CONNECT_B3_ACTIVE_RESP"},
        {0x8384, "DISCONNECT_B3_RESP"},
        {0x8386, "DATA_B3_RESP"},
    };
    const auto it = kNames.find(word);
    // A word without a name appears in the log as its four hex digits, for example 8180.
    return it != kNames.end() ? QLatin1String(it->second) : hex(word, 4);
}

QString receivedLogLine(const QByteArray& m) {
    if (m.size() < 8) {
        return {};
    }
    const std::uint16_t length =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(m[0]) | static_cast<std::uint8_t>(m[1]) << 8);
    const std::uint16_t appl =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(m[2]) | static_cast<std::uint8_t>(m[3]) << 8);
    return hex(length, 4) + QLatin1Char(' ') + hex(appl, 4) + QLatin1Char(' ') + messageName(commandWord(m)) +
           QLatin1Char(' ') + tail(m);
}

QString sentLogLine(const QByteArray& m) {
    if (m.size() < 8) {
        return {};
    }
    return messageName(commandWord(m)) + QLatin1Char(' ') + tail(m);
}

}  // namespace plugins::sms::capimsg

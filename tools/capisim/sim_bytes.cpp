/*
 * Builds and reads CAPI 2.0 messages byte by byte, and converts between audio samples and the
 * bytes a B channel carries. Outgoing parameters are collected in an Out and get their header from
 * message(). Incoming ones are taken in order through an In, whose failure flag sticks, so a
 * caller can read several fields and check ok() once afterwards. For key tones, dtmfLineBytes()
 * computes samples and passes each through lineByteOf(); sampleOfLineByte() goes the other way.
 */
#include "sim_bytes.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace capisim {

Bytes message(std::uint16_t app, std::uint8_t command, std::uint8_t sub, std::uint16_t number,
              const Bytes& params) {
    Out o;
    // The length counts the 8 header bytes too: 3 parameter bytes give 11, stored as 0B 00.
    o.u16(static_cast<std::uint16_t>(8 + params.size())).u16(app).u8(command).u8(sub).u16(number);
    o.b.insert(o.b.end(), params.begin(), params.end());
    return o.b;
}

bool In::need(int n) {
    // One failed read spoils the reader for good, so later fields come back as 0 or empty instead
    // of being taken from a wrong position.
    if (!ok_ || pos_ + n > size_) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint16_t In::u16() {
    if (!need(2)) {
        return 0;
    }
    pos_ += 2;
    return rd16(p_ + pos_ - 2);
}

std::uint32_t In::u32() {
    if (!need(4)) {
        return 0;
    }
    pos_ += 4;
    return rd32(p_ + pos_ - 4);
}

std::string In::str() {
    if (!need(1)) {
        return {};
    }
    const int n = p_[pos_++];
    if (!need(n)) {
        return {};
    }
    pos_ += n;
    return std::string(reinterpret_cast<const char*>(p_ + pos_ - n), n);
}

In In::sub() {
    if (!need(1)) {
        // The failure shows in this reader's ok(); the empty reader handed back still reports ok
        // until something is read from it.
        return In(p_, 0);
    }
    const int n = p_[pos_++];
    if (!need(n)) {
        return In(p_, 0);
    }
    pos_ += n;
    // The result points into the same buffer without copying, so the buffer must outlive it. This
    // reader already stands behind the struct, however much of it gets read.
    return In(p_ + pos_ - n, n);
}

std::string commandName(std::uint8_t command, std::uint8_t sub) {
    static const std::map<int, std::string> names = {{0x01, "ALERT"},
                                                     {0x02, "CONNECT"},
                                                     {0x03, "CONNECT_ACTIVE"},
                                                     {0x04, "DISCONNECT"},
                                                     {0x05, "LISTEN"},
                                                     {0x08, "INFO"},
                                                     {0x41, "SELECT_B_PROTOCOL"},
                                                     {0x80, "FACILITY"},
                                                     {0x82, "CONNECT_B3"},
                                                     {0x83, "CONNECT_B3_ACTIVE"},
                                                     {0x84, "DISCONNECT_B3"},
                                                     {0x86, "DATA_B3"},
                                                     {0x87, "RESET_B3"},
                                                     {0x88, "CONNECT_B3_T90_ACTIVE"},
                                                     {0xFF, "MANUFACTURER"}};
    static const std::map<int, std::string> subs = {
        {0x80, "REQ"}, {0x81, "CONF"}, {0x82, "IND"}, {0x83, "RESP"}};
    const auto c = names.find(command);
    const auto s = subs.find(sub);
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "0x%02X_0x%02X", command, sub);
    // One unknown half turns the whole name into numbers: 0x02 with 0x82 is CONNECT_IND, 0x02 with
    // 0x90 is 0x02_0x90.
    if (c == names.end() || s == subs.end()) {
        return fallback;
    }
    return c->second + "_" + s->second;
}

std::string hex(const std::uint8_t* p, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string digitsOf(const std::string& partyNumber) {
    // substr(1) would throw on an empty string, hence the test.
    return partyNumber.empty() ? std::string() : partyNumber.substr(1);
}

namespace {

std::uint8_t reverse(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        r = static_cast<std::uint8_t>(r << 1 | (b >> i & 1));
    }
    return r;
}

}  // namespace

std::uint8_t lineByteOf(std::int16_t sample) {
    // G.711 A-law, segment by search over the segment ends.
    static const int ends[8] = {31, 63, 127, 255, 511, 1023, 2047, 4095};
    int v = sample;
    const bool negative = v < 0;
    if (negative) {
        // Ones' complement rather than negation, so -32768 becomes 32767 and still fits the top
        // segment.
        v = -v - 1;
    }
    v >>= 3;
    int seg = 0;
    while (seg < 7 && v > ends[seg]) {
        ++seg;
    }
    // Sample 1000 becomes 125 after the shift, which lies in segment 2 with mantissa 15: code 2F,
    // 7A after the XOR, 5E on the line.
    const int mant = seg == 0 ? v >> 1 : (v >> seg) & 15;
    const int code = (negative ? 0x80 : 0) | seg << 4 | mant;
    return static_cast<std::uint8_t>(reverse(static_cast<std::uint8_t>(code ^ 0x55)));
}

std::int16_t sampleOfLineByte(std::uint8_t b) {
    const int code = reverse(b) ^ 0x55;
    const int seg = code >> 4 & 7;
    const int mant = code & 15;
    // Gives the lower edge of the step in magnitude, so 5E decodes to 992, not 1000. Segment 0 has
    // no implied leading 16.
    const int mag = (seg == 0 ? mant << 1 : (mant + 16) << seg) << 3;
    return static_cast<std::int16_t>(code & 0x80 ? -mag : mag);
}

Bytes dtmfLineBytes(char key, int ms, int pauseMs) {
    static const char keys[] = "123A456B789C*0#D";
    static const int rows[] = {697, 770, 852, 941};
    static const int cols[] = {1209, 1336, 1477, 1633};
    int index = 0;
    while (keys[index] != '\0' && keys[index] != key) {
        ++index;
    }
    Bytes out;
    // An unknown key yields nothing at all, not even the pause.
    if (keys[index] == '\0') {
        return out;
    }
    // The key string is the keypad row by row: '5' has index 5, so row 1 and column 1, 770 and
    // 1336 Hz.
    const double f1 = rows[index / 4];
    const double f2 = cols[index % 4];
    const int n = ms * 8;
    for (int i = 0; i < n; ++i) {
        const double t = i / 8000.0;
        // Two tones of amplitude 8000 peak at 16000 at most, well inside 16 bits.
        const double v = 8000 * (std::sin(2 * M_PI * f1 * t) + std::sin(2 * M_PI * f2 * t));
        out.push_back(lineByteOf(static_cast<std::int16_t>(std::lround(v))));
    }
    out.insert(out.end(), static_cast<std::size_t>(pauseMs) * 8, lineByteOf(0));
    return out;
}

}  // namespace capisim

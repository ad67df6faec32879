/*
 * Converts between QString and single-byte text through one 32-entry table for the bytes 0x80 to
 * 0x9F; outside that range a byte and its code point have the same number. The whole-text
 * conversions go through the single-character ones, and the field readers and writers build on the
 * whole-text ones, so the mapping lives in one place. Upper-casing is defined on byte values, and
 * its QString form goes to a byte and back for each character.
 */
#include "foundation/util/ansi.h"

#include <algorithm>
#include <array>

namespace foundation::util {
namespace {

// Unicode code points of the bytes 0x80..0x9F; the undefined five stay on their own number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar fromAnsiByte(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return QChar(kHigh[byte - 0x80]);
    }
    return QChar(static_cast<char16_t>(byte));
}

// Works on one UTF-16 unit, so a character stored as a surrogate pair becomes two question marks.
std::uint8_t toAnsiByte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<std::uint8_t>(u);
    }
    // The table is searched by value and the index gives the byte: U+20AC is entry 0 and becomes
    // 0x80, U+0178 is entry 31 and becomes 0x9F.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return '?';
}

QString fromAnsi(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = fromAnsiByte(static_cast<std::uint8_t>(bytes[i]));
    }
    return out;
}

QByteArray toAnsi(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    toAnsiInto(text, std::span<char>(out.data(), static_cast<std::size_t>(out.size())));
    return out;
}

std::size_t toAnsiInto(QStringView text, std::span<char> out) {
    // No terminator is written and the rest of out stays as it was, so the caller needs the
    // returned count.
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(text.size()));
    const char16_t* in = text.utf16();
    for (std::size_t i = 0; i < n; ++i) {
        // Plain ASCII, as times and numbers are, stays as it is without the table lookup.
        out[i] = static_cast<char>(in[i] < 0x80 ? in[i] : toAnsiByte(QChar(in[i])));
    }
    return n;
}

std::uint8_t upperAnsiByte(std::uint8_t b) {
    if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 0x20);
    // The capitals lie 0x20 below these letters. 0xF7 is the division sign, and 0x20 below it
    // stands the multiplication sign, so it is left out.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<std::uint8_t>(b - 0x20);
    switch (b) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        case 0xFF: return 0x9F;  // ÿ
        default: return b;
    }
}

QByteArray upperAnsi(QByteArray bytes) {
    for (auto& c : bytes) {
        c = static_cast<char>(upperAnsiByte(static_cast<std::uint8_t>(c)));
    }
    return bytes;
}

QString upperAnsi(const QString& text) {
    QString out = text;
    for (auto& c : out) {
        // A '?' can be a real question mark or the substitute for a character without a byte; only
        // a look at c itself tells them apart.
        const std::uint8_t b = toAnsiByte(c);
        // Characters outside the code page keep their own form.
        if (b != '?' || c == QLatin1Char('?')) {
            c = fromAnsiByte(upperAnsiByte(b));
        }
    }
    return out;
}

QString readShortString(std::span<const std::uint8_t> field) {
    if (field.empty()) return {};
    const std::size_t capacity = field.size() - 1;
    // A 21-byte field has a capacity of 20, so a length byte of 200 is read as 20.
    const std::size_t length = std::min<std::size_t>(field[0], capacity);
    return fromAnsi(QByteArrayView(reinterpret_cast<const char*>(field.data() + 1),
                                   static_cast<qsizetype>(length)));
}

void writeShortString(std::span<std::uint8_t> field, const QString& text) {
    if (field.empty()) return;
    const QByteArray bytes = toAnsi(text);
    // The 255 is the most a length byte can hold, however large the field is.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()),
                                                     std::min<std::size_t>(field.size() - 1, 255));
    field[0] = static_cast<std::uint8_t>(length);
    std::copy_n(bytes.constData(), length, field.begin() + 1);
}

QString readFixedText(std::span<const std::uint8_t> field) {
    // Blanks and zero bytes are dropped from the end only; a field of nothing else gives an empty
    // text.
    std::size_t end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == 0)) --end;
    return fromAnsi(QByteArrayView(reinterpret_cast<const char*>(field.data()), static_cast<qsizetype>(end)));
}

void writeFixedText(std::span<std::uint8_t> field, const QString& text) {
    const QByteArray bytes = toAnsi(text);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), field.size());
    std::copy_n(bytes.constData(), length, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), std::uint8_t{' '});
}

}  // namespace foundation::util

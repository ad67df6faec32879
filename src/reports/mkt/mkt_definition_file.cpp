/*
 * Turns a definition's content into the bytes of its file and back. Encoding appends field after
 * field, so the order of its calls is the layout; decoding reads the same fields at computed
 * offsets, so both must change together. Decoding checks the size before it reads and gives a
 * whole content or none.
 */
#include "reports/mkt/mkt_definition_file.h"

#include "foundation/util/ansi.h"

#include <cstring>

namespace reports::mkt {
namespace {

const QByteArray kBanner = QByteArrayLiteral("Varnel MKT Definitions 1.0, Release 1\x03");
constexpr qsizetype kBannerSize = 51;
constexpr qsizetype kNameSize = 256;
constexpr qsizetype kFixedSize = kBannerSize + 275;  // banner, name, the five settings

template <typename T>
void putValue(QByteArray& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

// A length byte and the text in a field of `size` bytes, zeros after it.
void putShortString(QByteArray& out, const QByteArray& text, qsizetype size) {
    // One byte of the field holds the length, so a 256-byte field keeps at most 255 characters;
    // longer text is cut.
    const QByteArray cut = text.left(size - 1);
    out.append(static_cast<char>(cut.size()));
    out.append(cut);
    out.append(size - 1 - cut.size(), '\0');
}

// Copies instead of casting a pointer, because fields are unaligned (R lies at 308, no multiple of
// 8). The caller must have checked the range.
template <typename T>
T valueAt(QByteArrayView bytes, qsizetype at) {
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

}  // namespace

QByteArray encodeMktFile(const MktFileContent& c) {
    QByteArray out;
    putShortString(out, kBanner, kBannerSize);
    putShortString(out, foundation::util::toAnsi(c.name), kNameSize);
    putValue<std::uint8_t>(out, c.parameters.extendIncompleteIntervals ? 1 : 0);
    putValue(out, c.parameters.r);
    putValue(out, c.parameters.deltaH);
    putValue(out, c.parameters.meanType);
    putValue<std::uint8_t>(out, c.parameters.inKelvin ? 1 : 0);
    putValue(out, static_cast<std::int32_t>(c.channels.size()));
    for (const auto& [device, channel] : c.channels) {
        putValue(out, device);
        putValue(out, channel);
    }
    putValue(out, static_cast<std::int32_t>(c.periods.size()));
    for (const TTimeRecord& p : c.periods) {
        putValue(out, p.start);
        putValue(out, p.end);
    }
    return out;
}

std::optional<MktFileContent> decodeMktFile(QByteArrayView bytes) {
    // Only the length byte and the 38 banner characters are compared; the 12 padding bytes up to
    // 51 may hold anything.
    if (bytes.size() < kBannerSize ||
        bytes.sliced(0, 1 + kBanner.size()) != QByteArray(1, static_cast<char>(kBanner.size())) + kBanner) {
        return std::nullopt;
    }
    if (bytes.size() < kFixedSize + 4) {
        return std::nullopt;
    }
    MktFileContent c;
    const auto nameLength = static_cast<std::uint8_t>(bytes[kBannerSize]);
    // Even a length of 255 ends at 52 + 255 = 307, the end of the name field, so the size check
    // above covers it.
    c.name = foundation::util::fromAnsi(bytes.sliced(kBannerSize + 1, nameLength));
    qsizetype at = kBannerSize + kNameSize;
    c.parameters.extendIncompleteIntervals = bytes[at] != 0;
    c.parameters.r = valueAt<double>(bytes, at + 1);
    c.parameters.deltaH = valueAt<double>(bytes, at + 9);
    c.parameters.meanType = static_cast<std::uint8_t>(bytes[at + 17]);
    c.parameters.inKelvin = bytes[at + 18] != 0;
    at = kFixedSize;
    // Each pair and each period is 8 bytes; a count is trusted only as far as the bytes reach.
    const auto readCount = [&bytes, &at]() -> std::int32_t {
        if (bytes.size() - at < 4) {
            return -1;
        }
        const auto n = valueAt<std::int32_t>(bytes, at);
        at += 4;
        // Dividing the bytes left, instead of multiplying n, cannot overflow: with 20 bytes left,
        // 2 is accepted and 3 gives -1.
        return n >= 0 && n <= (bytes.size() - at) / 8 ? n : -1;
    };
    const std::int32_t n = readCount();
    if (n < 0) {
        return std::nullopt;
    }
    for (std::int32_t i = 0; i < n; ++i, at += 8) {
        c.channels.emplace_back(valueAt<std::int32_t>(bytes, at), valueAt<std::int32_t>(bytes, at + 4));
    }
    // The loop has moved `at` behind the last pair, for n = 2 from 330 to 346. Bytes after the
    // last period are ignored.
    const std::int32_t m = readCount();
    if (m < 0) {
        return std::nullopt;
    }
    for (std::int32_t i = 0; i < m; ++i, at += 8) {
        c.periods.push_back({valueAt<std::int32_t>(bytes, at), valueAt<std::int32_t>(bytes, at + 4)});
    }
    return c;
}

}  // namespace reports::mkt

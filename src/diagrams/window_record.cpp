/*
 * Converts the window and header records between structs and fixed-size byte arrays, and the line
 * references between a list and a block of variable length. The encoders start from zeroed arrays
 * and put each field at a fixed offset, which the decoders repeat, so an offset must be changed on
 * both sides. Tags inside the records tell a decoder which later fields it may take over; without
 * the tag those fields keep a default. Stream reads go through readExactly, which compares the
 * wanted length with bytesLeft first.
 */
#include "diagrams/window_record.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <QIODevice>

#include <algorithm>

#include <span>

namespace diagrams {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

// The span points into the array, so it holds only while the array lives and is not resized.
std::span<std::uint8_t> bytesOf(QByteArray& a) {
    return {reinterpret_cast<std::uint8_t*>(a.data()), static_cast<std::size_t>(a.size())};
}
std::span<const std::uint8_t> bytesOf(const QByteArray& a) {
    return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}

void putBool(std::span<std::uint8_t> b, std::size_t at, bool v) {
    b[at] = v ? 1 : 0;
}

}  // namespace

// Bytes 145 to 153 and everything from 164 on are not assigned and stay zero.
QByteArray encodeWindowRecord(const WindowRecord& r) {
    QByteArray out(kWindowRecordSize, '\0');
    auto b = bytesOf(out);
    putLE<std::int32_t>(b, 0, r.Diahandle);
    putBool(b, 4, r.AreaBound);
    putLE<std::uint32_t>(b, 5, r.BackGroundColor);
    putBool(b, 9, r.Framed);
    putLE<std::uint32_t>(b, 10, r.FrameColor);
    b[14] = r.BevelInner;
    b[15] = r.BevelOuter;
    putLE<std::int16_t>(b, 16, r.BevelWidth);
    putBool(b, 18, r.Sizeable);
    putBool(b, 19, r.Moveable);
    putBool(b, 20, r.FreeBitMap);
    putBool(b, 21, r.SavedSizeable);
    putBool(b, 22, r.SavedMoveable);
    putBool(b, 23, r.DrawOnSizeing);
    putBool(b, 24, r.PosAndSizeLocked);
    putBool(b, 25, r.Focused);
    putBool(b, 26, r.UseBitMap);
    putLE<std::int16_t>(b, 27, r.left);
    putLE<std::int16_t>(b, 29, r.top);
    putLE<std::int16_t>(b, 31, r.width);
    putLE<std::int16_t>(b, 33, r.height);
    putLE<std::int16_t>(b, 35, r.savedLeft);
    putLE<std::int16_t>(b, 37, r.savedTop);
    putLE<std::int16_t>(b, 39, r.savedRight);
    putLE<std::int16_t>(b, 41, r.savedBottom);
    putBool(b, 43, r.PosSaved);
    putLE<std::int32_t>(b, 44, r.CallerHandle);
    putBool(b, 48, r.IsSubDia);
    // Written whatever r.adaptationValid says, so a record read without the tag gets it, with the
    // default values, when it is encoded again.
    putLE<std::uint32_t>(b, 49, kAdaptationTag);
    // 91 bytes are the length byte and 90 characters, ending just before the flag at 144.
    foundation::util::writeShortString(b.subspan(53, 91), r.MorvenauPath);
    b[144] = r.MorvenauFlag;
    putLE<std::int32_t>(b, 154, r.LocalCycle);
    putBool(b, 158, r.CalcMean);
    putBool(b, 159, r.isVisible);
    putLE<std::uint32_t>(b, 160, kVisibleTag);
    return out;
}

// Bytes beyond the record size are ignored. Too short an array gives the default record, in which
// both valid flags are true, so the caller must check the length to notice it.
WindowRecord decodeWindowRecord(const QByteArray& bytes) {
    WindowRecord r;
    if (bytes.size() < kWindowRecordSize)
        return r;
    const auto b = bytesOf(bytes);
    r.Diahandle = getLE<std::int32_t>(b, 0);
    r.AreaBound = b[4] != 0;
    r.BackGroundColor = getLE<std::uint32_t>(b, 5);
    r.Framed = b[9] != 0;
    r.FrameColor = getLE<std::uint32_t>(b, 10);
    r.BevelInner = b[14];
    r.BevelOuter = b[15];
    r.BevelWidth = getLE<std::int16_t>(b, 16);
    r.Sizeable = b[18] != 0;
    r.Moveable = b[19] != 0;
    r.FreeBitMap = b[20] != 0;
    r.SavedSizeable = b[21] != 0;
    r.SavedMoveable = b[22] != 0;
    r.DrawOnSizeing = b[23] != 0;
    r.PosAndSizeLocked = b[24] != 0;
    r.Focused = b[25] != 0;
    r.UseBitMap = b[26] != 0;
    r.left = getLE<std::int16_t>(b, 27);
    r.top = getLE<std::int16_t>(b, 29);
    r.width = getLE<std::int16_t>(b, 31);
    r.height = getLE<std::int16_t>(b, 33);
    r.savedLeft = getLE<std::int16_t>(b, 35);
    r.savedTop = getLE<std::int16_t>(b, 37);
    r.savedRight = getLE<std::int16_t>(b, 39);
    r.savedBottom = getLE<std::int16_t>(b, 41);
    r.PosSaved = b[43] != 0;
    r.CallerHandle = getLE<std::int32_t>(b, 44);
    r.IsSubDia = b[48] != 0;
    r.adaptationValid = getLE<std::uint32_t>(b, 49) == kAdaptationTag;
    // Without the tag the path stays empty, the flag 0, the cycle 1 and CalcMean false, whatever
    // the bytes hold.
    if (r.adaptationValid) {
        r.MorvenauPath = foundation::util::readShortString(b.subspan(53, 91));
        r.MorvenauFlag = b[144];
        r.LocalCycle = getLE<std::int32_t>(b, 154);
        r.CalcMean = b[158] != 0;
    }
    r.visibleValid = getLE<std::uint32_t>(b, 160) == kVisibleTag;
    // Byte 159 has its own tag behind it, independent of the one at 49; without it the window
    // counts as visible.
    r.isVisible = r.visibleValid ? b[159] != 0 : true;
    return r;
}

// No list and an empty list differ: nullptr gives 2 zero bytes, an empty list gives 6 bytes with
// the tag and count 0. readLineRefs reads the first back as untagged and the second as tagged,
// both without references.
QByteArray encodeLineRefs(const std::vector<LineRef>* refs) {
    QByteArray out;
    if (!refs) {
        out.resize(2, '\0');
        return out;
    }
    // Tag and count take 6 bytes, each reference 12, so two references make 30 bytes.
    out.resize(6 + 12 * static_cast<qsizetype>(refs->size()), '\0');
    auto b = bytesOf(out);
    putLE<std::uint32_t>(b, 0, kLineRefsTag);
    putLE<std::int16_t>(b, 4, static_cast<std::int16_t>(refs->size()));
    std::size_t at = 6;
    for (const LineRef& ref : *refs) {
        putLE<std::int32_t>(b, at, ref.handle);
        putLE<std::int32_t>(b, at + 4, ref.device);
        putLE<std::int32_t>(b, at + 8, ref.channel);
        at += 12;
    }
    return out;
}

qint64 bytesLeft(QIODevice& stream) {
    if (stream.isSequential())
        return stream.bytesAvailable();
    return stream.size() - stream.pos();
}

// The length is compared before reading, so a count from a damaged stream cannot cause a large
// allocation. The second check catches a device that delivers less than it announced.
std::optional<QByteArray> readExactly(QIODevice& stream, qint64 n) {
    if (n < 0 || bytesLeft(stream) < n)
        return std::nullopt;
    QByteArray bytes = stream.read(n);
    if (bytes.size() != n)
        return std::nullopt;
    return bytes;
}

// Tries the tag first and, if it is not there, goes back to the start and reads the same bytes as
// the older form. Once the tag has matched there is no such second try: a cut tagged block fails.
std::optional<LineRefsRead> readLineRefs(QIODevice& stream) {
    const qint64 start = stream.pos();
    auto fail = [&]() -> std::optional<LineRefsRead> {
        stream.seek(start);
        return std::nullopt;
    };
    LineRefsRead result;
    // Fewer than 4 bytes is not yet a failure, as an older block with count 0 is only 2 bytes
    // long.
    const std::optional<QByteArray> head = readExactly(stream, 4);
    if (head && getLE<std::uint32_t>(bytesOf(*head), 0) == kLineRefsTag) {
        const std::optional<QByteArray> count = readExactly(stream, 2);
        if (!count)
            return fail();
        const int n = std::max<int>(0, getLE<std::int16_t>(bytesOf(*count), 0));
        // The long long factor makes the product 64-bit. A count of 0 reads no bytes and gives an
        // empty list.
        const std::optional<QByteArray> entries = readExactly(stream, 12LL * n);
        if (!entries)
            return fail();
        const auto b = bytesOf(*entries);
        for (int i = 0; i < n; ++i)
            result.refs.push_back({getLE<std::int32_t>(b, 12 * i), getLE<std::int32_t>(b, 12 * i + 4),
                                   getLE<std::int32_t>(b, 12 * i + 8)});
        return result;
    }
    // The older form: an int16 count and the line handles.
    stream.seek(start);
    result.tagged = false;
    const std::optional<QByteArray> count = readExactly(stream, 2);
    if (!count)
        return fail();
    const int n = std::max<int>(0, getLE<std::int16_t>(bytesOf(*count), 0));
    const std::optional<QByteArray> handles = readExactly(stream, 4LL * n);
    if (!handles)
        return fail();
    const auto b = bytesOf(*handles);
    // The older form holds 4 bytes per reference, so device and channel are marked as missing.
    for (int i = 0; i < n; ++i)
        result.refs.push_back({getLE<std::int32_t>(b, 4 * i), kMissingTime, kMissingTime});
    return result;
}

// The fields end at byte 301; the rest of the 523 bytes stays zero. Text and font name take one
// byte more than their capacity, for the length.
QByteArray encodeHeaderRecord(const HeaderRecord& r) {
    QByteArray out(kHeaderRecordSize, '\0');
    auto b = bytesOf(out);
    b[0] = r.bevel;
    putLE<std::uint32_t>(b, 1, r.background);
    putLE<std::uint32_t>(b, 5, r.textColor);
    foundation::util::writeShortString(b.subspan(9, 256), r.text);
    b[265] = r.alignment;
    putBool(b, 266, r.showHeader);
    putLE<std::uint32_t>(b, 267, r.backEnd);
    foundation::util::writeShortString(b.subspan(271, 21), r.fontName);
    putLE<std::int16_t>(b, 292, r.fontSize);
    putBool(b, 294, r.bold);
    putBool(b, 295, r.italic);
    putBool(b, 296, r.underline);
    putBool(b, 297, r.strikeOut);
    // Stands behind the style bytes it vouches for and is written regardless of r.styleValid.
    putLE<std::uint32_t>(b, 298, kHeaderStyleTag);
    return out;
}

// As with the window record, too short an array gives the defaults, with styleValid true.
HeaderRecord decodeHeaderRecord(const QByteArray& bytes) {
    HeaderRecord r;
    if (bytes.size() < kHeaderRecordSize)
        return r;
    const auto b = bytesOf(bytes);
    r.bevel = b[0];
    r.background = getLE<std::uint32_t>(b, 1);
    r.textColor = getLE<std::uint32_t>(b, 5);
    r.text = foundation::util::readShortString(b.subspan(9, 256));
    r.alignment = b[265];
    r.showHeader = b[266] != 0;
    r.backEnd = getLE<std::uint32_t>(b, 267);
    r.fontName = foundation::util::readShortString(b.subspan(271, 21));
    r.fontSize = getLE<std::int16_t>(b, 292);
    r.styleValid = getLE<std::uint32_t>(b, 298) == kHeaderStyleTag;
    // Only the four style flags depend on the tag; font name and size are taken over in either
    // case.
    if (r.styleValid) {
        r.bold = b[294] != 0;
        r.italic = b[295] != 0;
        r.underline = b[296] != 0;
        r.strikeOut = b[297] != 0;
    }
    return r;
}

}  // namespace diagrams

/*
 * Reads and writes binary blocks field by field. The reader judges lengths and counts against the
 * bytes left before it relies on them, steps back over an absent tag or count, and keeps its first
 * error text. The writer collects its fields in memory until flushTo hands them to the stream in
 * one write.
 */
#include "logger/block_io.h"

#include "foundation/text/lang.h"

#include <algorithm>
#include <cstring>

namespace logger {

qint64 BlockReader::left() const {
    // A sequential device has no meaningful size, so just the bytes that have already arrived
    // count.
    if (stream_.isSequential())
        return stream_.bytesAvailable();
    return std::max<qint64>(0, stream_.size() - stream_.pos());
}

bool BlockReader::read(std::span<std::uint8_t> out) {
    const auto wanted = static_cast<qint64>(out.size());
    return stream_.read(reinterpret_cast<char*>(out.data()), wanted) == wanted;
}

std::optional<QByteArray> BlockReader::read(qint64 n) {
    if (n < 0 || n > left())
        return std::nullopt;
    QByteArray data = stream_.read(n);
    if (data.size() != n)
        return std::nullopt;
    return data;
}

bool BlockReader::tag(std::uint32_t expected) {
    const qint64 start = pos();
    const auto found = value<std::uint32_t>();
    if (found && *found == expected)
        return true;
    // Also takes back a partial read when fewer than four bytes were left.
    seek(start);
    return false;
}

BlockReader::Count BlockReader::count(int minRecordBytes, int& out) {
    const qint64 start = pos();
    const auto n = value<std::int16_t>();
    if (!n) {
        seek(start);
        return Count::Missing;
    }
    // Widened before multiplying: 100 records of 20 bytes need 2000 bytes, so 1999 left is a bad
    // count.
    if (*n < 0 || static_cast<qint64>(*n) * minRecordBytes > left()) {
        failBadCount(start);
        return Count::Bad;
    }
    out = *n;
    return Count::Read;
}

std::optional<QByteArray> BlockReader::lengthPrefixed() {
    const qint64 start = pos();
    const auto length = value<std::uint8_t>();
    if (!length) {
        failCutShort(start);
        return std::nullopt;
    }
    auto text = read(*length);
    if (!text)
        failCutShort(start);
    return text;
}

void BlockReader::failBadCount(qint64 at) {
    if (error_.isEmpty())
        error_ = foundation::text::GetText(0, QStringLiteral("StResDateiAnzahlFalsch")).arg(at);
}

void BlockReader::failBadValue(qint64 at) {
    if (error_.isEmpty())
        error_ = foundation::text::GetText(0, QStringLiteral("StResDateiWertFalsch")).arg(at);
}

void BlockReader::failCutShort(qint64 at) {
    if (error_.isEmpty())
        error_ = foundation::text::GetText(0, QStringLiteral("StResDateiZuKurz")).arg(at);
}

void BlockWriter::lengthPrefixed(QByteArrayView text) {
    const auto n = static_cast<std::uint8_t>(std::min<qsizetype>(text.size(), 255));
    value(n);
    bytes_.append(text.data(), n);
}

bool BlockWriter::flushTo(QIODevice& stream) {
    const bool ok = stream.write(bytes_) == bytes_.size();
    // Cleared after a failed write too, so a second flushTo does not repeat the block.
    bytes_.clear();
    return ok;
}

}  // namespace logger

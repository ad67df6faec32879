#pragma once
// Reading and writing the stored blocks of a measurement document (configuration block, system-table
// block, network block): little-endian fields, length-prefixed texts, tags that may be absent, and
// counts that come from a file and are judged against the bytes that are left.
//
// A block reader keeps the first format error it meets (a count that cannot be right, a record cut
// short) as a text for the user; once failed, the caller stops and applies nothing more.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

namespace logger {

class BlockReader {
public:
    explicit BlockReader(QIODevice& stream) : stream_(stream) {}

    QIODevice& stream() { return stream_; }
    qint64 pos() const { return stream_.pos(); }
    void seek(qint64 at) { stream_.seek(at); }
    // Bytes from the position to the end.
    qint64 left() const;

    // Exactly out.size() bytes; false when fewer came (the position is then behind what was read).
    bool read(std::span<std::uint8_t> out);
    std::optional<QByteArray> read(qint64 n);
    template <typename T>
    std::optional<T> value();

    // Consumes the tag when the next four bytes are it; otherwise the position stays where it was.
    bool tag(std::uint32_t expected);

    // An int16 count of records of at least minRecordBytes each. None when two bytes cannot be read
    // (the position then stays before the count); a negative count or one that the bytes left cannot
    // hold is a format error (failed() from then on).
    enum class Count { Missing, Bad, Read };
    Count count(int minRecordBytes, int& out);
    // A length byte and that many characters; a cut text is a format error.
    std::optional<QByteArray> lengthPrefixed();

    // Records a format error at the position (the first one is kept).
    void failBadCount(qint64 at);
    void failCutShort(qint64 at);
    // A field whose value the program never writes there.
    void failBadValue(qint64 at);
    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }

private:
    QIODevice& stream_;
    QString error_;
};

template <typename T>
std::optional<T> BlockReader::value() {
    std::uint8_t bytes[sizeof(T)];
    if (!read(std::span<std::uint8_t>(bytes, sizeof(T))))
        return std::nullopt;
    T v;
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}

// Appending little-endian fields to a block being written.
class BlockWriter {
public:
    template <typename T>
    void value(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void raw(std::span<const std::uint8_t> bytes) {
        bytes_.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    // Length byte and characters; a longer text is cut to 255.
    void lengthPrefixed(QByteArrayView text);
    const QByteArray& bytes() const { return bytes_; }
    // Writes everything appended so far; false when the stream took less.
    bool flushTo(QIODevice& stream);

private:
    QByteArray bytes_;
};

// Counts are stored as int16: a list longer than this cannot be written without wrapping the count.
inline constexpr int kMaxStoredCount = 32767;

}  // namespace logger

#pragma once
// Writing expected document bytes by hand, from the layout tables, independently of the program's
// writers: little-endian fields, length-prefixed texts, fixed records.

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace logger::testing {

class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        data.append(static_cast<char>(v));
        return *this;
    }
    Bytes& i16(std::int16_t v) { return le(&v, 2); }
    Bytes& u16(std::uint16_t v) { return le(&v, 2); }
    Bytes& i32(std::int32_t v) { return le(&v, 4); }
    Bytes& u32(std::uint32_t v) { return le(&v, 4); }
    Bytes& f64(double v) { return le(&v, 8); }
    // Length byte and characters.
    Bytes& text(const QByteArray& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        data.append(s);
        return *this;
    }
    // String[capacity]: length byte, characters, zeros up to the capacity.
    Bytes& shortString(const QByteArray& s, int capacity) {
        text(s);
        return zeros(capacity - static_cast<int>(s.size()));
    }
    Bytes& zeros(int n) {
        data.append(QByteArray(n, '\0'));
        return *this;
    }
    Bytes& raw(const QByteArray& b) {
        data.append(b);
        return *this;
    }
    int size() const { return static_cast<int>(data.size()); }

    QByteArray data;

private:
    Bytes& le(const void* v, int n) {
        data.append(static_cast<const char*>(v), n);
        return *this;
    }
};

// Bytes that differ from position to position (byte i = (7i + seed) mod 256).
inline QByteArray pattern(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((7 * i + seed) & 0xFF);
    return b;
}

// A read-only stream over bytes.
class Stream {
public:
    explicit Stream(const QByteArray& bytes) : data_(bytes), buffer_(&data_) {
        buffer_.open(QIODevice::ReadOnly);
    }
    QBuffer& io() { return buffer_; }
    qint64 pos() const { return buffer_.pos(); }

private:
    QByteArray data_;
    QBuffer buffer_;
};

// Everything written into a stream.
class Sink {
public:
    Sink() { buffer_.open(QIODevice::WriteOnly); }
    QBuffer& io() { return buffer_; }
    const QByteArray& bytes() const { return buffer_.data(); }

private:
    QBuffer buffer_;
};

}  // namespace logger::testing

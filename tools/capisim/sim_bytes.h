#pragma once
// The simulator's own reading and writing of CAPI 2.0 messages (it links no plug-in code, so a
// misreading of the standard cannot hide in both): little-endian fields, structs, message names.

#include <cstdint>
#include <string>
#include <vector>

namespace capisim {

using Bytes = std::vector<std::uint8_t>;

inline std::uint16_t rd16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t rd32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(rd16(p)) | static_cast<std::uint32_t>(rd16(p + 2)) << 16;
}

class Out {
public:
    Bytes b;
    Out& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Out& u16(std::uint16_t v) {
        return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
    }
    Out& u32(std::uint32_t v) {
        return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
    }
    Out& str(const std::string& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Out& empty() { return u8(0); }
};

// A message: header with the parameters after it; the total length is set.
Bytes message(std::uint16_t app, std::uint8_t command, std::uint8_t sub, std::uint16_t number,
              const Bytes& params);

// Walks the parameters of a received message, never past its end.
class In {
public:
    In(const std::uint8_t* p, int size) : p_(p), size_(size) {}
    bool ok() const { return ok_; }
    std::uint16_t u16();
    std::uint32_t u32();
    // A struct's contents.
    std::string str();
    // A struct kept as a reader of its own contents.
    In sub();
    int pos() const { return pos_; }

private:
    bool need(int n);
    const std::uint8_t* p_;
    int size_;
    int pos_ = 0;
    bool ok_ = true;
};

std::string commandName(std::uint8_t command, std::uint8_t sub);
std::string hex(const std::uint8_t* p, std::size_t n);

// Called-party-number struct: type-of-number byte then the digits.
std::string digitsOf(const std::string& partyNumber);

// Own A-law (G.711 with the sign set for negative samples and the bits sent least significant first,
// the way the line carries them).
std::uint8_t lineByteOf(std::int16_t sample);
std::int16_t sampleOfLineByte(std::uint8_t b);
// Line bytes of the key's two tones for ms milliseconds followed by pauseMs of silence.
Bytes dtmfLineBytes(char key, int ms, int pauseMs);

}  // namespace capisim

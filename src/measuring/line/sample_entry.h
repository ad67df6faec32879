/*
 * Keeps one sample as a plain byte array and reads or writes its fields at fixed offsets through
 * two private templates built on the little-endian helpers. As no field is a member of its own, an
 * entry is copied to and from a block byte for byte, whatever padding or byte order the platform
 * has. Code that holds raw block bytes uses the same offsets without building an entry. The
 * setters check nothing; limits on the values are kept elsewhere.
 */
#pragma once
// One stored sample: 20 packed little-endian bytes, in memory exactly as in the measurement document.
//
//   0 uint16 value word          9 int16  ZeitTag
//   2 int32  Zeit                11 int32 Zeit2
//   6 uint8  Flag1               15 uint8 Art
//   7 uint8  Flag2               16 uint16 minimum word  | float value (lines that keep floats)
//   8 uint8  Fehler              18 uint16 maximum word  |

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/le_bytes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace measuring::line {

inline constexpr int kEntrySize = 20;

class SampleEntry {
public:
    static constexpr std::size_t kWord = 0;
    // Zeit starts at 2 and Zeit2 at 11, neither a multiple of four, so these fields are read
    // through getLE and not through a cast pointer.
    static constexpr std::size_t kZeit = 2;
    static constexpr std::size_t kFlag1 = 6;
    static constexpr std::size_t kFlag2 = 7;
    static constexpr std::size_t kFehler = 8;
    static constexpr std::size_t kZeitTag = 9;
    static constexpr std::size_t kZeit2 = 11;
    static constexpr std::size_t kArt = 15;
    static constexpr std::size_t kMinWord = 16;
    static constexpr std::size_t kMaxWord = 18;
    // Shares its four bytes with the minimum and maximum words: setting the float overwrites both,
    // and setting either word changes the float. The entry does not record which reading holds;
    // the store's encoding tells.
    static constexpr std::size_t kFloat = 16;

    // All bytes are zero, and word 0 is a valid measurement, so a default entry does not stand for
    // an absent sample.
    SampleEntry() = default;
    explicit SampleEntry(std::span<const std::uint8_t, kEntrySize> raw) {
        std::memcpy(bytes.data(), raw.data(), kEntrySize);
    }

    // What a read outside the store gives: no value, no time, error flag set.
    static SampleEntry missing() {
        // Flag2 stays 0, which the store counts as a gap. The two words 0xFFF3 together form the
        // float bits 0xFFF3FFF3, a NaN, so the entry has no value on a float line either.
        SampleEntry e;
        e.setWord(foundation::time::kWordNoValue);
        e.setMinWord(foundation::time::kWordNoValue);
        e.setMaxWord(foundation::time::kWordNoValue);
        e.setZeit(foundation::time::kInvalidTime);
        e.setFehler(1);
        return e;
    }

    std::uint16_t word() const { return get<std::uint16_t>(kWord); }
    std::int32_t Zeit() const { return get<std::int32_t>(kZeit); }
    std::uint8_t Flag1() const { return bytes[kFlag1]; }
    std::uint8_t Flag2() const { return bytes[kFlag2]; }
    std::uint8_t Fehler() const { return bytes[kFehler]; }
    // Signed: the stored 0xCDF0 comes back as -12816, so compare it with the int16 constants and
    // not with the bare hexadecimal number.
    std::int16_t ZeitTag() const { return get<std::int16_t>(kZeitTag); }
    std::int32_t Zeit2() const { return get<std::int32_t>(kZeit2); }
    std::uint8_t Art() const { return bytes[kArt]; }
    std::uint16_t minWord() const { return get<std::uint16_t>(kMinWord); }
    std::uint16_t maxWord() const { return get<std::uint16_t>(kMaxWord); }
    float floatValue() const { return get<float>(kFloat); }

    void setWord(std::uint16_t v) { put(kWord, v); }
    void setZeit(std::int32_t v) { put(kZeit, v); }
    void setFlag1(std::uint8_t v) { bytes[kFlag1] = v; }
    void setFlag2(std::uint8_t v) { bytes[kFlag2] = v; }
    void setFehler(std::uint8_t v) { bytes[kFehler] = v; }
    void setZeitTag(std::int16_t v) { put(kZeitTag, v); }
    void setZeit2(std::int32_t v) { put(kZeit2, v); }
    void setArt(std::uint8_t v) { bytes[kArt] = v; }
    void setMinWord(std::uint16_t v) { put(kMinWord, v); }
    void setMaxWord(std::uint16_t v) { put(kMaxWord, v); }
    void setFloatValue(float v) { put(kFloat, v); }

    std::array<std::uint8_t, kEntrySize> bytes{};

private:
    template <typename T>
    T get(std::size_t offset) const {
        return foundation::util::getLE<T>(bytes, offset);
    }
    template <typename T>
    void put(std::size_t offset, T value) {
        foundation::util::putLE<T>(bytes, offset, value);
    }
};

}  // namespace measuring::line

#pragma once
// The wave file of the voice message: a 44-byte header and 16-bit PCM samples, mono, 8000 per second.
// The header is checked when the file is opened and any other kind of file is refused with its
// reason, because the playback converts exactly one 16-bit sample per frame and its buffer holds no
// larger frame.
//
// Header (little-endian, byte offsets): 0 "RIFF", 4 RIFF size, 8 "WAVE", 12 "fmt ", 16 format chunk
// size, 20 format tag, 22 channels, 24 sample rate, 28 byte rate, 32 block align, 34 bits per
// sample, 36 "data", 40 data size; the samples follow at 44.

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>

namespace plugins::isdn {

enum class WaveRefusal {
    None,
    CannotOpen,   // the file cannot be opened for reading
    ShortFile,    // shorter than the 44-byte header
    NotRiffWave,  // no "RIFF" / "WAVE" / "fmt " marks
    NotPcm,       // format tag other than 1 (PCM) or a format chunk of another size
    NotMono,      // more than one channel
    Not8000Hz,    // another sample rate
    Not16Bit,     // other bits per sample, or a block align other than 2
    NoDataChunk,  // "data" does not follow the format chunk
};

// A short English description of a refusal (for logs and tests; windows show catalogue texts).
const char* describe(WaveRefusal refusal);

class TWave {
public:
    static constexpr int kHeaderSize = 44;
    static constexpr int kOpenFailed = -1;
    static constexpr int kReadError = -2;
    static constexpr int kNotOpen = -3;
    static constexpr int kRefused = -4;

    TWave() = default;
    ~TWave() { Close(); }
    TWave(const TWave&) = delete;
    TWave& operator=(const TWave&) = delete;

    // 0 when open; kOpenFailed when the file cannot be opened, kRefused when it is not 16-bit PCM,
    // mono, 8000 Hz (Refusal() says why).
    int Open(const QString& fileName);
    // Reads count frames into buffer (count x block align bytes); the number of whole frames read,
    // kReadError or kNotOpen.
    int ReadFrames(void* buffer, int count);
    void Close();

    bool Opened() const { return opened_; }
    WaveRefusal Refusal() const { return refusal_; }
    const std::array<std::uint8_t, kHeaderSize>& Header() const { return header_; }
    std::uint16_t BlockAlign() const;
    std::uint32_t DataSize() const;

    // Checks a header without a file.
    static WaveRefusal checkHeader(const std::uint8_t* header, qint64 size);

private:
    bool opened_ = false;
    WaveRefusal refusal_ = WaveRefusal::None;
    std::array<std::uint8_t, kHeaderSize> header_{};
    QFile file_;
};

}  // namespace plugins::isdn

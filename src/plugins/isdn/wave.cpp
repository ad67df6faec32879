/*
 * Reads a wave file through one QFile whose position is the shared state: Open reads the first 44
 * bytes into header_ and leaves the position at the first sample, and each ReadFrames moves it on.
 * An accepted Open has to come before ReadFrames. BlockAlign and DataSize decode the stored header
 * on every call, so they still answer after a refusal or after Close.
 */
#include "plugins/isdn/wave.h"

#include <cstring>

namespace plugins::isdn {
namespace {

std::uint16_t word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t dword(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool mark(const std::uint8_t* p, const char* text) {
    return std::memcmp(p, text, 4) == 0;
}

}  // namespace

const char* describe(WaveRefusal refusal) {
    switch (refusal) {
        case WaveRefusal::None:
            return "accepted";
        case WaveRefusal::CannotOpen:
            return "the file cannot be opened";
        case WaveRefusal::ShortFile:
            return "the file is shorter than a wave header";
        case WaveRefusal::NotRiffWave:
            return "not a RIFF wave file";
        case WaveRefusal::NotPcm:
            return "not PCM";
        case WaveRefusal::NotMono:
            return "not mono";
        case WaveRefusal::Not8000Hz:
            return "not 8000 samples per second";
        case WaveRefusal::Not16Bit:
            return "not 16 bits per sample";
        case WaveRefusal::NoDataChunk:
            return "no data chunk after the format chunk";
    }
    return "unknown";
}

WaveRefusal TWave::checkHeader(const std::uint8_t* h, qint64 size) {
    // size is the byte count the read returned, so a failed read (-1) is also refused here, before
    // h is looked at.
    if (size < kHeaderSize) {
        return WaveRefusal::ShortFile;
    }
    if (!mark(h, "RIFF") || !mark(h + 8, "WAVE") || !mark(h + 12, "fmt ")) {
        return WaveRefusal::NotRiffWave;
    }
    // The chunk size has to be 16 because the later offsets are fixed: the format data start at
    // 20, and 20 + 16 = 36 is where "data" is looked for.
    if (dword(h + 16) != 16 || word(h + 20) != 1) {
        return WaveRefusal::NotPcm;
    }
    if (word(h + 22) != 1) {
        return WaveRefusal::NotMono;
    }
    if (dword(h + 24) != 8000) {
        return WaveRefusal::Not8000Hz;
    }
    if (word(h + 34) != 16 || word(h + 32) != 2) {
        return WaveRefusal::Not16Bit;
    }
    if (!mark(h + 36, "data")) {
        return WaveRefusal::NoDataChunk;
    }
    return WaveRefusal::None;
}

int TWave::Open(const QString& fileName) {
    // QFile takes a new name only while it is closed, so a file from an earlier Open goes first.
    Close();
    refusal_ = WaveRefusal::None;
    file_.setFileName(fileName);
    if (!file_.open(QIODevice::ReadOnly)) {
        refusal_ = WaveRefusal::CannotOpen;
        return kOpenFailed;
    }
    header_.fill(0);
    const qint64 got = file_.read(reinterpret_cast<char*>(header_.data()), kHeaderSize);
    refusal_ = checkHeader(header_.data(), got);
    if (refusal_ != WaveRefusal::None) {
        // opened_ is still false here, so Close() would do nothing and the file is closed
        // directly.
        file_.close();
        return kRefused;
    }
    opened_ = true;
    return 0;
}

int TWave::ReadFrames(void* buffer, int count) {
    if (!opened_) {
        return kNotOpen;
    }
    // An accepted header has a block align of 2, so the division below never meets 0. Asking for
    // 160 frames reads up to 320 bytes; 101 bytes read count as 50 frames.
    const int frame = BlockAlign();
    if (count <= 0) {
        return 0;
    }
    const qint64 got = file_.read(static_cast<char*>(buffer), static_cast<qint64>(count) * frame);
    if (got < 0) {
        return kReadError;
    }
    return static_cast<int>(got / frame);
}

void TWave::Close() {
    if (opened_) {
        file_.close();
        opened_ = false;
    }
}

std::uint16_t TWave::BlockAlign() const {
    return word(header_.data() + 32);
}

std::uint32_t TWave::DataSize() const {
    return dword(header_.data() + 40);
}

}  // namespace plugins::isdn

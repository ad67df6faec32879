/*
 * Checks how TWave opens and reads wave files that are built byte by byte and written to a
 * temporary folder. A Format describes the header, and waveBytes turns it and the samples into the
 * bytes of a file. The accepted kind is read to its end and closed; the refused kinds mostly
 * differ from it in a single property, so that the reason reported can only come from that one.
 */
#include "plugins/isdn/wave.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace plugins::isdn {
namespace {

// The defaults are the accepted kind: PCM, mono, 8000 Hz, 16 bits. data is the name of the last
// chunk and needs at least four characters, because putText copies exactly four.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    const char* data = "data";
};

// Low byte first, as RIFF files require: 8000 is 0x1F40 and is written as 40 1F.
void put16(std::vector<char>& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

void putText(std::vector<char>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A wave file of the given format holding the given samples as bytes.
std::vector<char> waveBytes(const Format& f, const std::vector<std::int16_t>& samples) {
    // Bytes per frame: 1 * 16 / 8 is 2, and 4 in stereo. The data size does not follow the format,
    // since each sample is always written as two bytes.
    const std::uint16_t align = static_cast<std::uint16_t>(f.channels * f.bits / 8);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> b;
    putText(b, "RIFF");
    // The RIFF size leaves out the first eight bytes of the file, so the 44-byte header counts as
    // 36. Five samples give 46.
    put32(b, 36 + dataSize);
    putText(b, "WAVE");
    putText(b, "fmt ");
    put32(b, 16);
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.rate * align);
    put16(b, align);
    put16(b, f.bits);
    putText(b, f.data);
    put32(b, dataSize);
    for (auto s : samples) {
        put16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

// The file is closed when f goes out of scope, so the bytes are on disk before the caller opens
// the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const std::vector<char>& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

TEST(Wave, ReadsTheSamplesOfAMono8kHz16BitFileFrameByFrame) {
    QTemporaryDir dir;
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    TWave w;
    ASSERT_EQ(w.Open(writeFile(dir, "ok.wav", waveBytes({}, samples))), 0);
    EXPECT_EQ(w.BlockAlign(), 2);
    EXPECT_EQ(w.DataSize(), 10u);
    std::int16_t buffer[4] = {};
    EXPECT_EQ(w.ReadFrames(buffer, 4), 4);
    EXPECT_EQ(buffer[3], 32767);
    // Only the fifth sample is left, so the count is 1 and it lands at the start of the buffer.
    // After that 0 means the end of the data, as opposed to the negative code once the file is
    // closed.
    EXPECT_EQ(w.ReadFrames(buffer, 4), 1);
    EXPECT_EQ(buffer[0], -32768);
    EXPECT_EQ(w.ReadFrames(buffer, 4), 0);
    w.Close();
    EXPECT_EQ(w.ReadFrames(buffer, 1), TWave::kNotOpen);
}

TEST(Wave, ReadingWithoutAnOpenFileGivesMinusThree) {
    TWave w;
    std::int16_t buffer[1];
    // The numbers are written out here to pin down the values themselves, not just the names.
    EXPECT_EQ(w.ReadFrames(buffer, 1), -3);
    EXPECT_EQ(w.Open("/nonexistent/x.wav"), -1);
    EXPECT_EQ(w.Refusal(), WaveRefusal::CannotOpen);
    EXPECT_EQ(w.ReadFrames(buffer, 1), -3);
}

TEST(Wave, RefusesEveryOtherKindOfFileWithItsReason) {
    struct Case {
        const char* name;
        std::vector<char> bytes;
        WaveRefusal reason;
    };
    Format stereo;
    stereo.channels = 2;
    Format fast;
    fast.rate = 16000;
    Format eightBit;
    eightBit.bits = 8;
    Format adpcm;
    adpcm.tag = 2;
    Format listChunk;
    listChunk.data = "LIST";
    auto shortFile = waveBytes({}, {});
    // Cuts the 44-byte header in the middle of the format chunk.
    shortFile.resize(30);
    auto noRiff = waveBytes({}, {1});
    noRiff[0] = 'X';
    const std::vector<Case> cases = {
        {"stereo", waveBytes(stereo, {1, 2}), WaveRefusal::NotMono},
        {"16 kHz", waveBytes(fast, {1, 2}), WaveRefusal::Not8000Hz},
        {"8-bit", waveBytes(eightBit, {1, 2}), WaveRefusal::Not16Bit},
        {"ADPCM", waveBytes(adpcm, {1, 2}), WaveRefusal::NotPcm},
        {"other chunk", waveBytes(listChunk, {1, 2}), WaveRefusal::NoDataChunk},
        {"short file", shortFile, WaveRefusal::ShortFile},
        {"empty file", {}, WaveRefusal::ShortFile},
        {"not RIFF", noRiff, WaveRefusal::NotRiffWave},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no reason is left over from the one before.
        TWave w;
        EXPECT_EQ(w.Open(writeFile(dir, c.name, c.bytes)), TWave::kRefused);
        EXPECT_EQ(w.Refusal(), c.reason) << describe(w.Refusal());
        EXPECT_FALSE(w.Opened());
        std::int16_t buffer[4];
        EXPECT_EQ(w.ReadFrames(buffer, 4), TWave::kNotOpen);
    }
}

}  // namespace
}  // namespace plugins::isdn

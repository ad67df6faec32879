/*
 * Turns the bytes of a memory read-out into samples with time and scaled values. One loop walks
 * the buffer through a reader that keeps the position: a header marker opens a new segment, and
 * the words after it are taken in groups whose size the storage mode fixes. The segment carries
 * start, interval and a running number, from which each group gets its time. The filter judges
 * that time first, and only wanted groups have their words scaled. Nothing is kept between calls.
 */
#include "measuring/line/channel_memory.h"

#include "foundation/util/le_bytes.h"

#include <optional>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

// Other modes, such as 9 or 11, get one word from wordsPerSample, and valuesOf takes it as the
// actual value without looking at the mode's bits.
bool knownStorageMode(std::uint8_t mode) {
    return mode <= 8 || mode == 10 || mode == 12 || mode == 14;
}

bool isHeader(std::uint16_t word) {
    return word == kSegmentMarker || word == kSegmentMarker2;
}

class WordReader {
public:
    // Keeps only a view, so the buffer must outlive the reader.
    explicit WordReader(QByteArrayView bytes) : bytes_(bytes) {}
    qint64 pos() const { return pos_; }
    qint64 left() const { return bytes_.size() - pos_; }
    // A single odd byte left at the end counts as the end, as next() needs two.
    bool atEnd() const { return left() < 2; }
    std::uint16_t peek() const { return at<std::uint16_t>(pos_); }
    std::uint16_t next() {
        const std::uint16_t w = peek();
        pos_ += 2;
        return w;
    }
    // The offset counts from the start of the buffer, not from pos_.
    template <typename T>
    T at(qint64 offset) const {
        return foundation::util::getLE<T>(std::span(reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                                                    static_cast<std::size_t>(bytes_.size())),
                                          static_cast<std::size_t>(offset));
    }
    QString text(qint64 offset, int length) const {
        return QString::fromLatin1(bytes_.data() + offset, length);
    }
    void skip(qint64 n) { pos_ += n; }

private:
    QByteArrayView bytes_;
    qint64 pos_ = 0;
};

// Where the samples of a segment lie in time.
struct Segment {
    bool valid = false;
    bool milliseconds = false;
    std::int64_t startMs = 0;   // milliseconds mode: start in ms on the system scale
    std::int32_t start = 0;     // seconds mode
    std::int32_t interval = 0;  // ms
    std::int64_t k = 0;         // samples (and empty samples) passed

    void timeOf(ChannelMemorySample& s) const {
        if (milliseconds) {
            const std::int64_t t = startMs + k * interval;
            // Rounds down for times before zero too, so that ms stays within 0 to 999: t = -1
            // gives second -1 and ms 999.
            const std::int64_t seconds = t >= 0 ? t / 1000 : -((-t + 999) / 1000);
            s.time = static_cast<std::int32_t>(seconds);
            s.ms = static_cast<std::int32_t>(t - seconds * 1000);
            s.hasMs = true;
        } else {
            s.time = static_cast<std::int32_t>(start + k * (interval / 1000));
            s.ms = 0;
            s.hasMs = false;
        }
    }
};

Segment readHeader(const WordReader& r, const DateParser& parse) {
    const qint64 h = r.pos();
    const QString date = r.text(h + 2, 8);
    const QString time = r.text(h + 10, 8);
    Segment s;
    s.interval = r.at<std::int32_t>(h + 18);
    // The digits 20240305 and 14073050 become "05.03.2024 14:07:30"; the last two, 50 hundredths,
    // are added below as 500 ms.
    const QString text = date.mid(6, 2) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') +
                         date.left(4) + QLatin1Char(' ') + time.left(2) + QLatin1Char(':') + time.mid(2, 2) +
                         QLatin1Char(':') + time.mid(4, 2);
    const std::int32_t start = parse ? parse(text) : ft::kInvalidTime;
    bool hundredthsOk = false;
    const int hundredths = time.mid(6, 2).toInt(&hundredthsOk);
    // A segment without a readable start or with an interval that does not move on has no samples.
    if (start == ft::kInvalidTime || s.interval <= 0) {
        return s;
    }
    s.valid = true;
    s.start = start;
    // An interval of 2000 counts in seconds and drops the hundredths; 1500 or 500 counts in
    // milliseconds.
    s.milliseconds = s.interval % 1000 != 0;
    s.startMs = std::int64_t{start} * 1000 + (hundredthsOk ? hundredths * 10 : 0);
    return s;
}

bool wanted(const ChannelMemorySample& s, const ChannelMemoryFilter& f) {
    if (f.from != ft::kInvalidTime && s.time < f.from) {
        return false;
    }
    if (!s.hasMs || f.newestTime == ft::kInvalidTime) {
        return true;
    }
    // The comparison is strict, so the newest sample itself is not delivered again: after 100 s
    // 500 ms, 100 s 750 ms passes and 100 s 500 ms does not.
    return s.time > f.newestTime || (s.time == f.newestTime && s.ms > f.newestMs);
}

IxonValueRecord valuesOf(const std::uint16_t* words, std::uint8_t mode, float low, float high) {
    IxonValueRecord v;
    if (!knownStorageMode(mode)) {
        v.value = RawToData(words[0], low, high);
        return v;
    }
    // The words lie in the order minimum, maximum, actual value, so i moves on only for a kept
    // one. Mode 12 (8 + 4) reads the minimum from word 0 and the value from word 1.
    int i = 0;
    if (mode & 4) {
        v.minimum = RawToData(words[i++], low, high);
    }
    if (mode & 2) {
        v.maximum = RawToData(words[i++], low, high);
    }
    if (mode & (1 | 8)) {
        v.value = RawToData(words[i++], low, high);
    }
    return v;
}

}  // namespace

// Must agree with the bits valuesOf tests, or each following group would start at the wrong word.
int wordsPerSample(std::uint8_t mode) {
    switch (mode) {
        case 0:
            return 0;
        case 3:
        case 5:
        case 6:
        case 10:
        case 12:
            return 2;
        case 7:
        case 14:
            return 3;
        default:
            return 1;
    }
}

std::vector<ChannelMemorySample> decodeChannelMemory(QByteArrayView memory, const ChannelMemoryFormat& format,
                                                     const ChannelMemoryFilter& filter,
                                                     const DateParser& parse,
                                                     const std::function<void(qint64)>& progress) {
    std::vector<ChannelMemorySample> out;
    const int n = wordsPerSample(format.storageMode);
    if (n == 0) {
        return out;
    }
    WordReader r(memory);
    std::optional<Segment> segment;
    std::int64_t steps = 0;
    while (!r.atEnd()) {
        if (progress && ++steps % 1024 == 0) {
            progress(r.pos());
        }
        if (isHeader(r.peek())) {
            if (r.left() < kSegmentHeaderSize) {
                break;
            }
            segment = readHeader(r, parse);
            r.skip(kSegmentHeaderSize);
            continue;
        }
        if (!segment) {
            r.next();  // before the first header
            continue;
        }
        if (r.left() < 2 * n) {
            break;  // a sample cut off by the end of the stream
        }
        std::uint16_t words[3] = {};
        bool end = false;
        bool empty = false;
        for (int i = 0; i < n; ++i) {
            words[i] = r.next();
            end = end || words[i] == kMemoryEnd;
            empty = empty || words[i] == kMemoryEmpty;
        }
        if (end) {
            break;
        }
        if (segment->valid && !empty) {
            ChannelMemorySample s;
            segment->timeOf(s);
            if (wanted(s, filter)) {
                s.values = valuesOf(words, format.storageMode, format.low, format.high);
                out.push_back(s);
            }
        }
        // Counts empty, filtered and invalid groups as well, so later times stay right: with start
        // 100 and 10 s steps, a value after one empty group following the first still gets 120.
        ++segment->k;
    }
    // The last report gives the position where decoding stopped, which may lie before the end of
    // the buffer.
    if (progress) {
        progress(r.pos());
    }
    return out;
}

}  // namespace measuring::line

#include "measuring/lineselect/hed_file.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <span>

namespace measuring::lineselect {

namespace {

// Reads the file front to back; every read is checked against what is left.
class HedReader {
public:
    explicit HedReader(const QByteArray& bytes)
        : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())) {}

    std::size_t left() const { return bytes_.size() - pos_; }

    bool u32(std::uint32_t& value) {
        if (left() < 4)
            return false;
        value = foundation::util::getLE<std::uint32_t>(bytes_, pos_);
        pos_ += 4;
        return true;
    }
    // A length-prefixed block; false (nothing taken) when the length runs past the end.
    bool block(QByteArray& out) {
        std::uint32_t length = 0;
        if (!u32(length) || length > left())
            return false;
        out = QByteArray(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<qsizetype>(length));
        pos_ += length;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void appendU32(QByteArray& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    foundation::util::putLE<std::uint32_t>(bytes, 0, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void appendBlock(QByteArray& out, const QByteArray& block) {
    appendU32(out, static_cast<std::uint32_t>(block.size()));
    out.append(block);
}

}  // namespace

std::vector<THeaderSaveRec> readHedBytes(const QByteArray& bytes) {
    std::vector<THeaderSaveRec> records;
    HedReader reader(bytes);
    std::uint32_t signature = 0;
    std::uint32_t rawCount = 0;
    if (!reader.u32(signature) || signature != kHedSignature || !reader.u32(rawCount))
        return records;
    // A negative count holds no record. Records are appended one by one as they are read (nothing is
    // reserved for the count), so a count far beyond the file ends at the file's end.
    const std::int32_t count = static_cast<std::int32_t>(rawCount);
    for (std::int32_t i = 0; i < count; ++i) {
        THeaderSaveRec record;
        QByteArray name;
        if (!reader.block(name) || !reader.block(record.layout))
            break;
        record.name = foundation::util::fromAnsi(name);
        records.push_back(std::move(record));
    }
    return records;
}

QByteArray hedBytes(const std::vector<THeaderSaveRec>& records) {
    QByteArray out;
    appendU32(out, kHedSignature);
    appendU32(out, static_cast<std::uint32_t>(records.size()));
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        appendBlock(out, foundation::util::toAnsi(it->name));
        appendBlock(out, it->layout);
    }
    return out;
}

}  // namespace measuring::lineselect

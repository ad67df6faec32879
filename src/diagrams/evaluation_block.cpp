/*
 * Holds one 3336-byte record in memory and carries it to and from documents. The record gets its
 * defaults on first use and again on each reset; saving writes a tag before it, and loading lets
 * the tag decide how many bytes to take over. All the functions work on that single record.
 */
#include "diagrams/evaluation_block.h"

#include "diagrams/window_record.h"

#include <QtEndian>

#include <cstring>

namespace diagrams {

namespace {

constexpr int kMeanShareOffset = 1536;
constexpr int kFirstPeriodOffset = 2568;
constexpr int kSecondPeriodOffset = 3080;

// One length byte, then the characters. The text may have at most 255 bytes: the first default
// puts 17 at 2568 and its characters at 2569 to 2585.
void putShortString(QByteArray& record, int at, const QByteArray& text) {
    record[at] = static_cast<char>(text.size());
    std::memcpy(record.data() + at + 1, text.constData(), static_cast<std::size_t>(text.size()));
}

QByteArray evaluationDefaults() {
    QByteArray defaults(kEvaluationSize, '\0');
    const double share = 0.5;
    std::memcpy(defaults.data() + kMeanShareOffset, &share, sizeof share);
    putShortString(defaults, kFirstPeriodOffset, "02'30'' - 05'00''");
    putShortString(defaults, kSecondPeriodOffset, "08'00'' - 10'30''");
    return defaults;
}

}  // namespace

QByteArray& evaluationRecord() {
    static QByteArray record = evaluationDefaults();
    return record;
}

void TetraDurNeu() {
    evaluationRecord() = evaluationDefaults();
}

bool TetraDurSaveToFile(QIODevice& stream) {
    char tag[4];
    qToLittleEndian(kEvaluationTag, tag);
    const QByteArray& record = evaluationRecord();
    return stream.write(tag, 4) == 4 && stream.write(record) == record.size();
}

bool TetraDurLoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    const QByteArray tagBytes = stream.read(4);
    if (tagBytes.isEmpty())
        return true;
    // A tag cut short becomes 0, which matches neither known tag, so the stream is rewound below.
    const std::uint32_t tag =
        tagBytes.size() == 4 ? qFromLittleEndian<std::uint32_t>(tagBytes.constData()) : 0;
    int size = 0;
    if (tag == kEvaluationTag)
        size = kEvaluationSize;
    else if (tag == kOldEvaluationTag)
        size = kOldEvaluationSize;
    if (size == 0) {
        stream.seek(start);
        return true;
    }
    const std::optional<QByteArray> body = readExactly(stream, size);
    if (!body) {
        TetraDurNeu();
        stream.seek(start);
        return true;
    }
    // Bytes are exchanged one for one, so the record keeps its length. An old block covers 0 to
    // 1543, ending with the share at 1536; the period texts behind it stay as they were.
    evaluationRecord().replace(0, size, *body);
    return true;
}

}  // namespace diagrams

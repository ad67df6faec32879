/*
 * Converts the cursor times and class of a regression diagram to and from a fixed block of bytes,
 * with explicit byte order so that the host does not matter.
 */
#include "diagrams/yt/regression_record.h"

#include "diagrams/yt/slope_rating.h"

#include <QIODevice>
#include <QtEndian>

namespace diagrams {

QByteArray encodeRegressionTail(const RegressionTail& tail) {
    QByteArray bytes(kRegressionTailSize, '\0');
    qToLittleEndian<std::int32_t>(tail.rightTime, bytes.data());
    qToLittleEndian<std::int32_t>(tail.leftTime, bytes.data() + 4);
    bytes[8] = static_cast<char>(tail.fatClass);
    return bytes;
}

std::optional<RegressionTail> readRegressionTail(QIODevice& stream) {
    const QByteArray bytes = stream.read(kRegressionTailSize);
    // A short read is not rewound: the bytes already taken stay consumed.
    if (bytes.size() != kRegressionTailSize)
        return std::nullopt;
    RegressionTail tail;
    tail.rightTime = qFromLittleEndian<std::int32_t>(bytes.constData());
    tail.leftTime = qFromLittleEndian<std::int32_t>(bytes.constData() + 4);
    const auto fatClass = static_cast<std::uint8_t>(bytes[8]);
    // The byte was made unsigned first, so 0xFF is 255 and not -1, and this one upper comparison
    // catches every bad class.
    tail.fatClass = fatClass < kFatClassCount ? fatClass : 0;
    return tail;
}

}  // namespace diagrams

#pragma once
// What a regression diagram keeps after its Y/t record: the two cursor times and the fat-content
// class, 9 bytes little-endian (right time int32, left time int32, class uint8).

#include <QByteArray>

#include <cstdint>
#include <optional>

class QIODevice;

namespace diagrams {

inline constexpr int kRegressionTailSize = 9;

struct RegressionTail {
    std::int32_t rightTime = 0;
    std::int32_t leftTime = 0;
    std::uint8_t fatClass = 0;
};

QByteArray encodeRegressionTail(const RegressionTail& tail);
// The tail read from the stream; none when it was cut. A class outside 0..2 reads as class 0.
std::optional<RegressionTail> readRegressionTail(QIODevice& stream);

}  // namespace diagrams

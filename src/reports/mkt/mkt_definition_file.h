#pragma once
// The bytes of a ".mktconfig" file: little-endian, packed.
//     0  51  banner: length byte 38, "Varnel MKT Definitions 1.0, Release 1" and character 3, zeros
//    51 256  the full file name: length byte, Windows-1252 characters, zeros after them
//   307   1  ExtendIncompleteIntervals   308 8  R   316 8  deltaH   324 1  MeanType   325 1  MKTInKelvin
//   326   4  n, then n times device, channel (int32 each); then m, and m times start, end (int32 each)

#include "reports/mkt/mkt_definition.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace reports::mkt {

struct MktFileContent {
    QString name;
    MktParameters parameters;
    std::vector<std::pair<std::int32_t, std::int32_t>> channels;  // device, channel
    TTimeList periods;
};

QByteArray encodeMktFile(const MktFileContent& content);
// None for another banner, bytes that end inside the fixed block or a count that the bytes left
// cannot hold (nothing is allocated by a count before it is checked).
std::optional<MktFileContent> decodeMktFile(QByteArrayView bytes);

}  // namespace reports::mkt

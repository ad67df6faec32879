#pragma once
// Views of what crosses the line, for comparing in the engine tests: raw bytes as a QByteArray and
// the six value words of a measurement record.

#include "logger/protocol/measurement_reply.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace logger::protocol::testing {

inline QByteArray bytesOf(std::span<const std::uint8_t> s) {
    return QByteArray(reinterpret_cast<const char*>(s.data()), qsizetype(s.size()));
}

// The value words of the record; -1 where a slot holds none.
inline std::vector<int> words(const MeasurementRecord& r) {
    std::vector<int> w;
    for (int i = 0; i < 6; ++i)
        w.push_back(r.valueWord(i).value_or(-1));
    return w;
}

}  // namespace logger::protocol::testing

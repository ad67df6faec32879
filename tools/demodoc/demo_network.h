#pragma once
// The demo measurement from a network fixture of the simulated logger network (tools/ixonsim): the
// program's system tables get one table holding the fixture's loggers with their images, every
// logging channel a display range, a storage rate of the cycle and a data line; the images go into
// files beside a copy of the fixture that names them, so the simulator answers with exactly the images
// the document holds and the configuration check at the start passes.

#include <QString>

#include <cstdint>

namespace demodoc {

struct DemoNetwork {
    QString simulatorFixture;  // the copy of the fixture naming the written images
};

// fixture: the simulator's network fixture; folder: where the images and the copy go. cycleSeconds:
// the storage rate of every logging channel (the measurement's cycle). False with error set when the
// fixture cannot be read or a file cannot be written.
bool prepareDemoNetwork(const QString& fixture, const QString& folder, std::int32_t cycleSeconds,
                        DemoNetwork& out, QString* error);

// The display range every logging channel gets; a word w of a reply is the value
// kRangeMin + w * (kRangeMax - kRangeMin) / 65520.
inline constexpr float kRangeMin = -50.0f;
inline constexpr float kRangeMax = 150.0f;

}  // namespace demodoc

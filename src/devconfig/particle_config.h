#pragma once
// The particle counter configuration of the eight-channel logger: the button rewrites all eight
// channels at once, with the particle sensors on channels 1, 2, 5 and 6 and the settings a particle
// counter runs with, or gives every channel the plain sensor back.

#include <cstdint>
#include <optional>

namespace logger::images {
class TIxon200;
class tIxonSensoren;
}  // namespace logger::images
namespace logger::setup {
class TEinheitDat;
}

namespace devconfig {

using logger::images::TIxon200;
using logger::setup::TEinheitDat;
using logger::images::tIxonSensoren;

// The sensor numbers the button puts on channels 1 to 8, pressed and released.
inline constexpr std::uint8_t kParticleSensors[8] = {34, 35, 17, 17, 36, 37, 17, 17};
inline constexpr std::uint8_t kPlainSensor = 17;

// `BelegePartikelConfig`: the settings of a particle counter's eight channels.
void BelegePartikelConfig(TIxon200& image);

// The button. Pressed: the settings, the eight sensors, the settings again; released: sensor 17 on
// all eight channels. When a sensor the configuration needs is not in the list, nothing is written
// and its number is returned.
std::optional<std::uint8_t> configureParticleCounter(TIxon200& image, bool pressed, const tIxonSensoren& list,
                                                     const TEinheitDat& units);

}  // namespace devconfig

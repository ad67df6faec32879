#pragma once
// A-law on the B channel. The controller's 64 kbit/s bit-transparent channel sends every byte least
// significant bit first, so the bytes handed to CAPI are G.711 A-law codes with their bit order
// reversed. The sign bit is set for negative samples (the opposite of G.711); encoder and decoder
// agree on it, and the inverted polarity of the sent audio cannot be heard.

#include <cstdint>

namespace plugins::isdn {

// A 16-bit linear sample as the line byte.
std::uint8_t LinearToALaw(std::int16_t sample);
// A line byte as a 16-bit linear sample: the lower end of the code's step (largest magnitude 31744).
std::int16_t ALawToLinear(std::uint8_t lineByte);

}  // namespace plugins::isdn

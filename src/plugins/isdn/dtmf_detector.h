#pragma once
// Telephone keys in received audio: eight resonators for the four row tones (697, 770, 852, 941 Hz)
// and the four column tones (1209, 1336, 1477, 1633 Hz) at 8000 samples per second. A key is one row
// and one column tone recognised at the same window end and nothing else. A held key is reported
// once; the same key again only after 2000 samples (250 ms) in which no tone was recognised.

#include "plugins/isdn/spektral_filter.h"

#include <array>
#include <cstdint>

namespace plugins::isdn {

inline constexpr char kDtmfKeys[] = "123A456B789C*0#D";

class TDTMFDetector {
public:
    TDTMFDetector();

    // One 16-bit linear sample; the key recognised at this sample, or '\0'.
    char Detect(std::int16_t sample);
    void Reset();

    // Filters 1..8 (rows 1..4, columns 5..8).
    const TSpektralFilter& Filter(int number) const { return filters_[number - 1]; }

private:
    std::array<TSpektralFilter, 8> filters_;
    char lastKey_ = '\0';
    std::uint32_t counter_ = 0;
    std::uint32_t deadline_ = 0;  // 0: none
};

}  // namespace plugins::isdn

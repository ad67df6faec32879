#pragma once
// Image of the eight-channel logger (device type code 10): 1176 bytes, eight 80-byte channel records,
// the central-actuator outputs and their alarm groups.

#include "logger/images/ixon200.h"

namespace logger::images {

class TIxon208 : public TIxon200 {
public:
    TIxon208();
    // Particle counter configuration: channel 1 measures sensor kind 35.
    bool GetIsAsPartikelConfigured() const override;
};

}  // namespace logger::images

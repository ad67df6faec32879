#pragma once
// One resonator of the DTMF detector, tuned to one tone. It judges the tone in windows of about
// 100 samples: a window whose resonator energy beats twice the window's absolute sum counts five
// hits, any other takes one away; the detector asks for more than 20 hits, so a tone must pass in
// five windows running (about 63 ms at 8000 samples per second).
//
// Single precision throughout, so every filter of a detector ends its windows on the same sample and
// judges them the same way on every machine.

#include <cstdint>

namespace plugins::isdn {

class TSpektralFilter {
public:
    TSpektralFilter() = default;
    TSpektralFilter(int frequency, int sampleRate) { Setup(frequency, sampleRate); }

    // Computes the coefficients for the tone and resets the state.
    void Setup(int frequency, int sampleRate);
    // Clears counters, flags, hits and the resonator (the coefficients stay).
    void Reset();
    // One sample in -1..1.
    void Update(float sample);

    int Frequency() const { return frequency_; }
    int SampleRate() const { return sampleRate_; }
    bool WindowComplete() const { return windowComplete_; }
    bool Detected() const { return detected_; }
    void SetDetected(bool value) { detected_ = value; }
    std::int32_t Hits() const { return hits_; }
    void SetHits(std::int32_t value) { hits_ = value; }
    float Energy() const { return energy_; }
    float LastWindowEnergy() const { return lastWindowEnergy_; }

private:
    int frequency_ = 0;
    int sampleRate_ = 0;
    float a_ = 0, b_ = 0, c_ = 0, d_ = 0;
    float y1_ = 0, y2_ = 0, z1_ = 0, z2_ = 0;
    float u_ = 0, v_ = 0;
    float energy_ = 0;
    float lastWindowEnergy_ = 0;
    std::int32_t counter_ = 0;
    bool windowComplete_ = false;
    bool detected_ = false;
    std::int32_t hits_ = 0;
    float absoluteSum_ = 0;
};

}  // namespace plugins::isdn

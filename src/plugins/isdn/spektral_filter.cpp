/*
 * Feeds each sample through two coupled recursions and judges their energy against the window's
 * absolute sum. Setup must run before the first Update, because it computes the coefficients.
 */
#include "plugins/isdn/spektral_filter.h"

#include <cmath>
#include <numbers>

namespace plugins::isdn {
namespace {

constexpr std::int32_t kWindowSamples = 100;

}  // namespace

void TSpektralFilter::Setup(int frequency, int sampleRate) {
    frequency_ = frequency;
    sampleRate_ = sampleRate;
    const float w =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(frequency) / static_cast<float>(sampleRate);
    a_ = -std::cos(w);
    b_ = 2.0f * std::cos(w);
    c_ = std::sin(w);
    d_ = 2.0f * std::cos(w);
    Reset();
}

void TSpektralFilter::Reset() {
    counter_ = 0;
    absoluteSum_ = 0;
    windowComplete_ = false;
    detected_ = false;
    hits_ = 0;
    y1_ = y2_ = z1_ = z2_ = 0;
    u_ = 0;
    lastWindowEnergy_ = 0;
}

void TSpektralFilter::Update(float sample) {
    ++counter_;
    // The first window after a reset holds 100 samples and later ones 101, because the closing
    // sample is carried over.
    if (counter_ > kWindowSamples) {
        // The sample that ends a window is the first of the next one.
        windowComplete_ = true;
        // energy_ still dates from the previous sample, so the closing sample has no part in this
        // verdict. Silence compares 0 < 0 and costs a hit.
        if (2.0f * absoluteSum_ < energy_) {
            hits_ += 5;
        } else if (hits_ > 0) {
            --hits_;
        }
        counter_ = 0;
        y1_ = y2_ = z1_ = z2_ = 0;
        lastWindowEnergy_ = energy_;
        absoluteSum_ = 0;
    } else {
        windowComplete_ = false;
    }
    absoluteSum_ += std::fabs(sample);
    u_ = sample + y1_;
    y1_ = a_ * sample + b_ * u_ + y2_;
    y2_ = -u_;
    v_ = z1_;
    z1_ = c_ * sample + d_ * v_ + z2_;
    z2_ = -v_;
    energy_ = u_ * u_ + v_ * v_;
}

}  // namespace plugins::isdn

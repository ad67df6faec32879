/*
 * Feeds each audio sample to eight tone filters and turns a simultaneous row and column hit into a
 * key character. Detect() must see every sample in order, since its sample counter also times the
 * pause after which a repeated key counts as new; Reset() starts a fresh stream.
 */
#include "plugins/isdn/dtmf_detector.h"

namespace plugins::isdn {
namespace {

constexpr std::array<int, 8> kFrequencies = {697, 770, 852, 941, 1209, 1336, 1477, 1633};
constexpr int kSampleRate = 8000;
constexpr std::int32_t kHitThreshold = 20;
constexpr std::uint32_t kRepeatSamples = 2000;

}  // namespace

TDTMFDetector::TDTMFDetector() {
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        filters_[i].Setup(kFrequencies[i], kSampleRate);
    }
}

void TDTMFDetector::Reset() {
    for (auto& f : filters_) {
        f.Reset();
    }
    lastKey_ = '\0';
    counter_ = 0;
    deadline_ = 0;
}

char TDTMFDetector::Detect(std::int16_t sample) {
    int tones = 0;
    unsigned toneSet = 0;
    int rowSum = 0;
    int columnSum = 0;
    const float x = static_cast<float>(sample) / 32768.0f;
    for (int j = 1; j <= 8; ++j) {
        TSpektralFilter& f = filters_[j - 1];
        f.SetDetected(false);
        f.Update(x);
        if (f.WindowComplete() && f.Hits() > kHitThreshold) {
            f.SetDetected(true);
            f.SetHits(0);
            ++tones;
            toneSet |= 1u << (j - 1);
            if (j <= 4) {
                rowSum += j;
            } else {
                columnSum += j - 4;
            }
        }
    }
    char result = '\0';
    if (toneSet == 0) {
        // A sample without a recognised tone starts or continues the pause, even while a key is
        // held; the key's next recognition clears the deadline.
        if (deadline_ == 0) {
            deadline_ = counter_ + kRepeatSamples;
        } else if (counter_ > deadline_) {
            lastKey_ = '\0';
        }
    }
    if (tones == 2 && rowSum > 0 && columnSum > 0) {
        // Row 2 and column 3 give index 1 * 4 + 2 = 6, the key '6'.
        const char key = kDtmfKeys[(rowSum - 1) * 4 + (columnSum - 1)];
        if (key != lastKey_) {
            lastKey_ = key;
            result = key;
        }
        deadline_ = 0;
    }
    ++counter_;
    return result;
}

}  // namespace plugins::isdn

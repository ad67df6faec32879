/*
 * Holds the stepping rules, limits and texts for a channel's sample and storage rates, all in
 * milliseconds. The step functions read the current rate, move it with IncreaseValue or
 * DecreaseValue, and write only when the value changes, which their return value reports. The two
 * rates bound each other: sampling is raised no further than the storage rate, and storage is
 * lowered no further than the sample rate. For a particle counter the gap between them is the
 * flushing time, which has its own step.
 */
#include "devconfig/rate_rules.h"

#include "foundation/time/rlm.h"
#include "logger/images/ixon200.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace devconfig {

namespace {
constexpr std::uint32_t kLeastRate = 100;
constexpr std::uint32_t kMinuteMs = 60000;
constexpr std::int64_t kMemoryBytes = 60000;
constexpr std::int64_t kBytesPerValue = 2;
// The rungs of the ladder below the steps of a minute.
constexpr std::array<std::uint32_t, 5> kRungs{100, 1000, 10000, 30000, kMinuteMs};
}  // namespace

// Both a and b are upper limits and the smaller one wins. From 2000 the next rung is 10000; from
// 60000 no rung is left, so a minute is added and 120000 results. A limit below the current value
// pulls the rate down to it.
std::uint32_t IncreaseValue(std::uint32_t value, std::uint32_t a, std::uint32_t b) {
    // A rate between two rungs (2 s, as a cycle of 2 s leaves it) goes to the next rung: a minute
    // added to it would never reach 10 s, 30 s or a minute again.
    std::uint32_t next = value + kMinuteMs;
    if (const auto rung = std::upper_bound(kRungs.begin(), kRungs.end(), value); rung != kRungs.end())
        next = *rung;
    return std::min({next, a, b});
}

// Here a and b are lower limits, and the largest of them and 100 ms wins. 120000 goes to 60000,
// 60000 to 30000 and 2000 to 1000. At the lowest rung the value stays, and anything below it is
// lifted to 100.
std::uint32_t DecreaseValue(std::uint32_t value, std::uint32_t a, std::uint32_t b) {
    std::uint32_t next = value;
    if (value > kMinuteMs) {
        next = value - kMinuteMs;
    } else if (const auto rung = std::lower_bound(kRungs.begin(), kRungs.end(), value);
               rung != kRungs.begin()) {
        next = *(rung - 1);  // the rung below, also from between two rungs
    }
    return std::max({next, kLeastRate, a, b});
}

// Cuts off what the shown unit cannot express: 1500 ms reads " 1 s". Full hours end in a blank,
// which storedRateText allows for.
QString ShowPanelValue(std::uint32_t ms) {
    if (ms < 1000)
        return QStringLiteral(" %1 ms").arg(ms);
    if (ms < 60000)
        return QStringLiteral(" %1 s").arg(ms / 1000);
    if (ms < 3600000)
        return QStringLiteral(" %1 min").arg(ms / 60000);
    QString text = QStringLiteral(" %1 h ").arg(ms / 3600000);
    const std::uint32_t minutes = ms % 3600000 / 60000;
    if (minutes != 0)
        text += QStringLiteral("%1 min").arg(minutes);
    return text;
}

// Adds the part ShowPanelValue cuts off. For 90500 ms the panel text is " 1 min" and the rest
// 30500, giving " 1 min 30 s 500 ms".
QString storedRateText(std::uint32_t ms) {
    QString text = ShowPanelValue(ms);
    const std::uint32_t shownUnit = ms < 1000 ? 1 : ms < 60000 ? 1000 : 60000;
    const std::uint32_t rest = ms % shownUnit;
    if (rest == 0)
        return text;
    // Full hours already end in a blank: 3605000 ms becomes " 1 h 5 s" without a double one.
    if (!text.endsWith(QLatin1Char(' ')))
        text += QLatin1Char(' ');
    QStringList parts;
    if (rest / 1000 != 0)
        parts << QStringLiteral("%1 s").arg(rest / 1000);
    if (rest % 1000 != 0)
        parts << QStringLiteral("%1 ms").arg(rest % 1000);
    return text + parts.join(QLatin1Char(' '));
}

// Units that are zero are left out, so 3605000 ms gives " 1 h 5 sec" and anything under a second
// gives an empty text.
QString flushingTimeText(std::uint32_t ms) {
    const std::uint32_t secs = ms / 1000;
    QString text;
    if (secs / 3600 != 0)
        text += QStringLiteral(" %1 h").arg(secs / 3600);
    if (secs % 3600 / 60 != 0)
        text += QStringLiteral(" %1 min").arg(secs % 3600 / 60);
    if (secs % 60 != 0)
        text += QStringLiteral(" %1 sec").arg(secs % 60);
    return text;
}

bool isResistanceRange(std::uint8_t rangeCode) {
    return rangeCode >= 32 && rangeCode <= 35;
}

// The 100 ms rate needs both start/stop memory and a range outside the resistance codes; every
// other combination starts at 1 s.
std::uint32_t minimumRate(std::uint8_t memoryKind, std::uint8_t rangeCode) {
    if (memoryKind == kStartStopMemory && !isResistanceRange(rangeCode))
        return 100;
    return 1000;
}

int valuesPerInterval(std::uint8_t storageMode) {
    // Mean and sum share one stored value, so having both bits set still counts once; mean,
    // maximum and minimum together make 3.
    int count = (storageMode & (kStoreMean | kStoreSum)) != 0 ? 1 : 0;
    if (storageMode & kStoreMax)
        ++count;
    if (storageMode & kStoreMin)
        ++count;
    return count;
}

// One value every 60000 ms: 60000 * 60000 / 2 / 1000 = 1800000 s. The product of 3600000000
// exceeds a signed 32-bit number, hence the 64-bit arithmetic. With nothing stored, -1 stands for
// "never full" and avoids dividing by zero.
std::int64_t BerechneZeitBisSpeicherVoll(std::uint8_t storageMode, std::uint32_t storageRate) {
    const int count = valuesPerInterval(storageMode);
    if (count == 0)
        return -1;
    // Whole seconds of the product, as the logger counts them.
    return kMemoryBytes * std::int64_t{storageRate} / (kBytesPerValue * count) / 1000;
}

QString memoryFullText(std::uint8_t storageMode, std::uint32_t storageRate) {
    const std::int64_t secs = BerechneZeitBisSpeicherVoll(storageMode, storageRate);
    if (secs < 0)
        return QStringLiteral("?");
    return foundation::time::rlm().ReturnDateTimeStringZB64(secs);
}

// The delay is kept one higher than the number of intervals: at 70000 ms a delay of 3 means 70 * 2
// = 140 s. Both 0 and 1 give no delay. The rate is cut to whole seconds first, so a rate below
// 1000 ms gives 0.
std::int64_t alarmDelaySeconds(std::uint32_t storageRate, std::uint8_t delay) {
    if (delay == 0)
        return 0;
    return std::int64_t{storageRate / 1000} * (delay - 1);
}

QString alarmDelayText(std::uint32_t storageRate, std::uint8_t delay) {
    return foundation::time::rlm().returnMMSSPallund(
        static_cast<std::int32_t>(alarmDelaySeconds(storageRate, delay)));
}

RateCaptions rateCaptions(bool particleCounter) {
    if (particleCounter)
        return {{1801, "StResIxonCfgMesszeit"}, {1802, "StResIxonCfgSpuelzeit"}};
    return {{1803, "StResIxonCfgAbtastrate"}, {1804, "StResIxonCFGSpeicherRate"}};
}

bool stepSampleRate(TIxon200& image, int channel, int sign, bool roadSensor) {
    tIxon200Kanal* k = image.getKanal(channel);
    if (!k)
        return false;
    const std::uint32_t minimum = roadSensor ? 10000 : minimumRate(k->getSpeicherart(), k->getWertebereich());
    const std::uint32_t now = k->getAbtastRate();
    // The storage rate caps the raise, because a sample interval longer than the storage interval
    // would leave intervals without a sample. A sign of 0 lowers, like a negative one.
    const std::uint32_t next = sign > 0 ? IncreaseValue(now, kMaxSampleRate, k->getSpeicherRate())
                                        : DecreaseValue(now, minimum, minimum);
    if (next == now)
        return false;
    // The narrowing keeps the value only as long as kMaxSampleRate fits into 16 bits.
    k->setAbtastRate(static_cast<std::uint16_t>(next));
    // With a road sensor channel 2 takes the same rate without a check of its own limits, and only
    // when the stepped channel changed.
    if (roadSensor)
        if (tIxon200Kanal* second = image.getKanal(2))
            second->setAbtastRate(static_cast<std::uint16_t>(next));
    return true;
}

bool stepStorageRate(TIxon200& image, int channel, int sign, bool roadSensor) {
    tIxon200Kanal* k = image.getKanal(channel);
    if (!k)
        return false;
    const std::uint32_t now = k->getSpeicherRate();
    const std::uint32_t next =
        sign > 0
            ? IncreaseValue(now, kMaxStorageRate, kMaxStorageRate)
            : DecreaseValue(now, minimumRate(k->getSpeicherart(), k->getWertebereich()), k->getAbtastRate());
    if (next == now)
        return false;
    k->setSpeicherRate(next);
    if (roadSensor)
        if (tIxon200Kanal* second = image.getKanal(2))
            second->setSpeicherRate(next);
    return true;
}

std::uint32_t flushingTime(const tIxon200Kanal& channel) {
    const std::uint32_t storage = channel.getSpeicherRate();
    const std::uint32_t sample = channel.getAbtastRate();
    // The comparison keeps the unsigned subtraction from wrapping when storage is the shorter
    // interval.
    return storage > sample ? storage - sample : 0;
}

bool stepFlushingTime(TIxon200& image, int sign) {
    tIxon200Kanal* first = image.getKanal(1);
    if (!first)
        return false;
    const std::uint32_t now = flushingTime(*first);
    std::uint32_t next;
    if (sign > 0)
        next = std::min(now + kFlushingStep, kMaxFlushingTime);
    else
        next = now >= kMinFlushingTime + kFlushingStep ? now - kFlushingStep : kMinFlushingTime;
    // Channel 1 sets the storage rate for every channel. One that differed is brought into line,
    // so true can be returned even when the flushing time was already at its limit.
    const std::uint32_t storage = first->getAbtastRate() + next;
    bool written = false;
    for (int n = 1; n <= image.getChannelCount(); ++n) {
        tIxon200Kanal* k = image.getKanal(n);
        if (k && k->getSpeicherRate() != storage) {
            k->setSpeicherRate(storage);
            written = true;
        }
    }
    return written;
}

bool raiseToMinimum(tIxon200Kanal& channel, std::uint32_t minimum, bool particleCounter) {
    bool written = false;
    if (channel.getAbtastRate() < minimum) {
        channel.setAbtastRate(static_cast<std::uint16_t>(minimum));
        written = true;
    }
    // A particle counter's storage rate is left alone, since it carries the flushing time on top
    // of the sample rate.
    if (!particleCounter && channel.getSpeicherRate() < minimum) {
        channel.setSpeicherRate(minimum);
        written = true;
    }
    return written;
}

}  // namespace devconfig

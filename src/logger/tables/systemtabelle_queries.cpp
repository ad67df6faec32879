// Questions over the devices of the registry: the identity of the device set, the storage rate a
// measurement needs, actuators and particle counters, the CAN displays of every table.

#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace logger::tables {

namespace {
constexpr std::uint8_t kEightChannelLogger = 10;
constexpr std::int32_t kNothingToMeasureRate = 10000;
}  // namespace

bool TSystemtabelle::SomeKonfigurationLoaded() const {
    return GetCount() > 0 || master()->GetCount() > 0;
}

// Layout files store this value: the shift is unsigned, and a negative identifier's remainder r
// shifts by 32 + r.
std::uint32_t TSystemtabelle::BuildDeviceKennung() const {
    std::uint32_t k = 0xFFFFFFFF;
    for (const EntryPtr& e : master()->entries()) {
        const std::int32_t a = e->canId();
        const std::int32_t r = a % 8;
        const int shift = r < 0 ? 32 + r : r;
        k = (k >> shift) * static_cast<std::uint32_t>(a);
    }
    return k;
}

// Storage rates in whole seconds of every channel that a measurement would log: devices that some
// table holds, channels with a logging and a storage mode.
std::vector<std::int32_t> TSystemtabelle::measuredRates() const {
    std::vector<std::int32_t> seconds;
    for (const EntryPtr& e : master()->entries()) {
        if (!e->image() || !FindeIxonArrayForCanID(e->canId()))
            continue;
        const auto& image = *e->image();
        for (int n = 1; n <= image.getChannelCount(); ++n) {
            const images::tIxon200Kanal* channel = image.getKanal(n);
            if (!channel || channel->getLoggingModus() == 0 || channel->getSpeicherModus() == 0)
                continue;
            const std::uint32_t ms = std::max<std::uint32_t>(channel->getSpeicherRate(), 1000);
            seconds.push_back(static_cast<std::int32_t>(std::min<std::uint32_t>(ms / 1000, INT32_MAX)));
        }
    }
    return seconds;
}

std::int32_t TSystemtabelle::getSmallestSaveRate() const {
    const std::vector<std::int32_t> seconds = measuredRates();
    if (seconds.empty())
        return kNothingToMeasureRate;
    const std::int32_t smallest = *std::min_element(seconds.begin(), seconds.end());
    for (std::int32_t c = smallest; c > 1; --c) {
        if (std::all_of(seconds.begin(), seconds.end(), [c](std::int32_t s) { return s % c == 0; }))
            return c * 1000;
    }
    return 1000;
}

bool TSystemtabelle::SomethingtoMeasure() const {
    return !measuredRates().empty();
}

bool TSystemtabelle::HasPartikel() const {
    const auto list = master()->entries();
    return std::any_of(list.begin(), list.end(), [](const EntryPtr& e) {
        return e->image() && e->image()->GetIsAsPartikelConfigured();
    });
}

// Only one channel in the system may drive the central actuator; the channel argument takes no part.
bool TSystemtabelle::isThereAnotherZentralAktor(std::int32_t canId, std::int32_t /*channel*/) const {
    for (const EntryPtr& e : master()->entries()) {
        if (e->canId() == canId || !e->image() || e->image()->GetIxonTyp() != kEightChannelLogger)
            continue;
        for (int n = 1; n <= e->image()->getChannelCount(); ++n) {
            const images::tIxon200Kanal* channel = e->image()->getKanal(n);
            if (channel && (channel->getRelModus() == 2 || channel->getRelModus() == 3))
                return true;
        }
    }
    return false;
}

void TSystemtabelle::UpdateAllCandisplays() {
    for (const TablePtr& t : tables())
        t->network->UpdateAllCandisplays(false);
}

bool TSystemtabelle::PruefeAlleCandisplays() const {
    const auto list = tables();
    return std::all_of(list.begin(), list.end(),
                       [](const TablePtr& t) { return t->network->PruefeAlleCandisplays(); });
}

}  // namespace logger::tables

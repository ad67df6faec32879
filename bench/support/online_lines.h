#pragma once
// Lines of the line list over logger images, and the cycle hooks that send the line list's queries to
// a protocol engine, for the benchmarks of the online cycle.

#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "measuring/list/cycle_hooks.h"
#include "measuring/list/multi_line.h"

#include <deque>
#include <initializer_list>
#include <memory>

namespace bench {

// The cycle's logger query goes to the engine (every device exists) while the object lives.
class EngineCycleHooks {
public:
    explicit EngineCycleHooks(logger::protocol::TTransfer& engine) : saved_(measuring::list::cycleHooks()) {
        measuring::list::CycleHooks& hooks = measuring::list::cycleHooks();
        hooks = {};
        hooks.ixonCycle =
            [&engine](std::int32_t canId, std::int32_t channel, const measuring::ChannelObject* first,
                      const measuring::ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
                engine.IxonCycle(canId, channel, first, second, reply);
            };
        hooks.deviceExists = [](std::int32_t) { return true; };
    }
    ~EngineCycleHooks() { measuring::list::cycleHooks() = saved_; }
    EngineCycleHooks(const EngineCycleHooks&) = delete;
    EngineCycleHooks& operator=(const EngineCycleHooks&) = delete;

private:
    measuring::list::CycleHooks saved_;
};

// Lines for every logging channel of the images, with their partner lines (minimum and maximum).
struct Lines {
    std::deque<measuring::TKanalRecord> records;
    measuring::list::tMultiLine list;
    void add(const std::shared_ptr<logger::images::TIxon200>& image, std::int16_t canId, int channel) {
        for (int offset : {0, 100, 200}) {
            measuring::TKanalRecord& r = records.emplace_back();
            r.setDevice(canId);
            r.setChannel(static_cast<std::int16_t>(channel + offset));
            r.setInUse(1);
            r.setChannelObject(
                std::shared_ptr<const measuring::ChannelObject>(image, image->getKanal(channel)));
            list.Add(&r);
        }
    }
};

inline std::shared_ptr<logger::images::TIxon200> image(std::uint8_t type, std::initializer_list<int> channels) {
    std::shared_ptr<logger::images::TIxon200> i = logger::images::createImageForTypeCode(type);
    for (int ch : channels) {
        i->getKanal(ch)->setLoggingModus(1);
        i->getKanal(ch)->setSpeicherModus(7);
    }
    return i;
}

}  // namespace bench

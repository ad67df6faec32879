#pragma once
// What the line list's measuring cycle asks of the logger subsystem and of the main window, each as
// one replaceable function: the program uses the protocol engine (`Trans()`), the system tables and
// the main window's value-table lock; tests put a scripted engine or a counting lock in their place.
// Set up on the main thread before a measurement starts; not changed while it runs. The running program
// fills every member (its start-up check names one left empty).

#include "logger/images/ixon200.h"
#include "logger/protocol/measurement_reply.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/services.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace measuring::list {

struct CycleHooks {
    // `TTransfer.IxonCycle` on the calling thread.
    std::function<void(std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                       const ChannelObject* second, logger::protocol::MeasurementRecord& reply)>
        ixonCycle;
    // The engine's stop request: the measurement stop sets it, the next cycle clears it.
    std::function<bool()> stopRequested;
    // `TTransfer.BrannorStartMessung` / `BrannorBeendeMessung`.
    std::function<void(bool running)> engineMeasuring;
    // The master device list of the system tables: whether the CAN id is a device
    // (`GetCanIDExists`), and its image (`getEEPromData`), whose channels stand in for a channel
    // that has no line.
    std::function<bool(std::int32_t canId)> deviceExists;
    std::function<std::shared_ptr<const logger::images::TIxon200>(std::int32_t canId)> deviceImage;
    // The value-table lock (blocking lock and unlock messages to the main window).
    cycle::ValueTableLock* valueTableLock = nullptr;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("ixonCycle", ixonCycle);
        walk.need("stopRequested", stopRequested);
        walk.need("engineMeasuring", engineMeasuring);
        walk.need("deviceExists", deviceExists);
        walk.need("deviceImage", deviceImage);
        walk.need("valueTableLock", valueTableLock);
    }
};

// The program's hooks, made on first use from the program's engine, tables and main window.
CycleHooks& cycleHooks();

}  // namespace measuring::list

/*
 * Connects the measuring cycle to the protocol engine, the system tables and the value-table lock.
 * The hook set is built once and handed out by reference, so a member replaced through
 * cycleHooks() stays replaced for later callers.
 */
#include "measuring/list/cycle_hooks.h"

#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"

namespace measuring::list {

namespace {

CycleHooks programCycleHooks() {
    // Static because the hooks keep its address after this function has returned.
    static cycle::MessageValueTableLock mainWindowLock;
    CycleHooks h;
    // The engine is asked for at each call instead of being captured when the hooks are made.
    h.ixonCycle = [](std::int32_t canId, std::int32_t channel, const ChannelObject* first,
                     const ChannelObject* second, logger::protocol::MeasurementRecord& reply) {
        logger::protocol::Trans().IxonCycle(canId, channel, first, second, reply);
    };
    h.stopRequested = [] { return logger::protocol::Trans().stopMeasurement(); };
    h.engineMeasuring = [](bool running) {
        if (running) {
            logger::protocol::Trans().BrannorStartMessung();
        } else {
            logger::protocol::Trans().BrannorBeendeMessung();
        }
    };
    h.deviceExists = [](std::int32_t canId) { return logger::tables::SystemTables().GetCanIDExists(canId); };
    h.deviceImage = [](std::int32_t canId) { return logger::tables::SystemTables().getEEPromData(canId); };
    h.valueTableLock = &mainWindowLock;
    return h;
}

}  // namespace

CycleHooks& cycleHooks() {
    static CycleHooks hooks = programCycleHooks();
    return hooks;
}

}  // namespace measuring::list

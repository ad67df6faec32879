/*
 * Binds the read-out's questions to the protocol engine and the system tables, and hands out one
 * shared, changeable set; window, processMessages and textCallbacks stay empty until someone fills
 * them.
 */
#include "measuring/list/readout_hooks.h"

#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"

namespace measuring::list {

namespace {

ReadOutHooks programReadOutHooks() {
    ReadOutHooks h;
    h.readChannel = [](std::int32_t canId, std::int16_t channel, std::int32_t from) {
        logger::protocol::Trans().LeseKanalDaten(canId, channel, from);
    };
    h.cancelled = [] { return logger::protocol::Trans().readoutCancelled(); };
    h.dumpFiles = [] { return logger::protocol::Trans().getCreateMemFiles(); };
    h.dumpFolder = [] { return logger::protocol::Trans().getMemFilePath(); };
    h.deviceExists = [](std::int32_t canId) { return logger::tables::SystemTables().GetCanIDExists(canId); };
    return h;
}

}  // namespace

// Returned by reference, so a replaced hook applies to every later caller in the program.
ReadOutHooks& readOutHooks() {
    static ReadOutHooks hooks = programReadOutHooks();
    return hooks;
}

}  // namespace measuring::list

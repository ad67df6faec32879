/*
 * Connects the reading of documents to the measurement set-up and the system tables. The hooks are
 * built on first use and handed out by reference, so a replaced member stays in effect for later
 * callers.
 */
#include "measuring/list/document_hooks.h"

#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"

namespace measuring::list {

namespace {

DocumentHooks programDocumentHooks() {
    DocumentHooks h;
    h.findChannel = [](std::int16_t device, std::int16_t channel) {
        return logger::setup::MeasurementSetup().FindeKanalRecord(device, channel);
    };
    h.reconnectChannels = [] { logger::tables::SystemTables().JoinListReconnectChannels(); };
    h.endMerge = [] { logger::tables::SystemTables().EndMerge(); };
    return h;
}

}  // namespace

DocumentHooks& documentHooks() {
    static DocumentHooks hooks = programDocumentHooks();
    return hooks;
}

}  // namespace measuring::list

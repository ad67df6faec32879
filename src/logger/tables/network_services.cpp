/*
 * Holds one process-wide set of service slots, built on first use, and reads the engine slot anew
 * on every call.
 */
#include "logger/tables/network_services.h"

#include "logger/protocol/transfer.h"

namespace logger::tables {

NetworkServices& networkServices() {
    static NetworkServices services;
    return services;
}

protocol::TTransfer& networkEngine() {
    protocol::TTransfer* engine = networkServices().engine;
    return engine ? *engine : protocol::Trans();
}

}  // namespace logger::tables

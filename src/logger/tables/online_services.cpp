/*
 * Hands out one process-wide set of window hooks, built on first call.
 */
#include "logger/tables/online_services.h"

namespace logger::tables {

OnlineServices& onlineServices() {
    static OnlineServices services;
    return services;
}

}  // namespace logger::tables

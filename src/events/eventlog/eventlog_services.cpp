/*
 * Holds the one shared services object, built on the first call.
 */
#include "events/eventlog/eventlog_services.h"

namespace events::eventlog {

EventLogServices& eventLogServices() {
    static EventLogServices services;
    return services;
}

}  // namespace events::eventlog

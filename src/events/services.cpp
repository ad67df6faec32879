/*
 * Hands out one shared EventsServices, created with empty slots on first use.
 */
#include "events/services.h"

namespace events {

EventsServices& services() {
    static EventsServices s;
    return s;
}

}  // namespace events

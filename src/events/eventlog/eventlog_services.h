#pragma once
// What the event log windows need of higher subsystems and of the program's options: small slots
// that the program entry fills (the diagram manager, the main window's closing flag) and the
// customer options. An empty slot skips the step that needs it; the running program fills both
// (its start-up check names one left empty).
// Main thread only.

#include <QString>

#include <cstdint>
#include <functional>

namespace events::eventlog {

struct EventLogServices {
    // The main window decides whether it may close, or has decided to: the filter is left alone.
    std::function<bool()> isClosing;
    // `TMultiDia.showDiaWithGXXMXX`: a single-channel diagram of channel around [from, to].
    std::function<void(const QString& channel, std::int32_t from, std::int32_t to)> showDiaWithGXXMXX;
    // A job instance (the "/EVPR" copy): no waiting animation.
    bool jobInstance = false;
    // Customer variants of the filter dialog and the printout footers.
    bool isDunmore = false;
    bool isQuellis = false;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("isClosing", isClosing);
        walk.need("showDiaWithGXXMXX", showDiaWithGXXMXX);
        walk.plain(jobInstance);
        walk.plain(isDunmore);
        walk.plain(isQuellis);
    }
};

EventLogServices& eventLogServices();

}  // namespace events::eventlog

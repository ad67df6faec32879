#pragma once
// What a logger network asks of the actuator manager and of the transfer window, as two small
// interfaces that the program entry plugs in (networkServices()). Unplugged, no actuator is
// registered, and programming a CAN display fails: the display keeps its changed flag and is tried
// again at the next programming. Tests plug in fakes.

#include "logger/images/ixon200.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace logger::protocol {
class TTransfer;
}

namespace logger::tables {

class tIxonArray;

// The central and group actuators of a network (`TZAManager`).
class ActuatorRegistry {
public:
    virtual ~ActuatorRegistry() = default;
    virtual void AddForIxonArray(tIxonArray& network) = 0;
    virtual void AddGruppenAktoren(tIxonArray& network) = 0;
    virtual void DeleteForIxonArray(tIxonArray& network) = 0;
    virtual void DeleteGruppenAktoren(tIxonArray& network) = 0;
};

// One transfer window, open for a series of image writes and closed when the session goes.
class DisplayProgrammingSession {
public:
    virtual ~DisplayProgrammingSession() = default;
    // Writes the image into the device's EEPROM with progress, showing message; the window's run
    // result: 1 written.
    virtual int Run(std::int32_t canId, const images::TIxon200& image, const QString& message,
                    std::int32_t connectionHandle) = 0;
};

class DisplayProgrammer {
public:
    virtual ~DisplayProgrammer() = default;
    virtual std::unique_ptr<DisplayProgrammingSession> openSession() = 0;
};

struct NetworkServices {
    ActuatorRegistry* actuators = nullptr;
    DisplayProgrammer* displays = nullptr;
    // Optional: the engine the networks open their connections through; the program's own (Trans())
    // when none. The running program fills the other members (its start-up check names one left empty).
    protocol::TTransfer* engine = nullptr;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("actuators", actuators);
        walk.need("displays", displays);
        walk.optional("engine", engine);
    }
};

NetworkServices& networkServices();
protocol::TTransfer& networkEngine();

}  // namespace logger::tables

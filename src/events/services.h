#pragma once
// What the alarm code, the alarm windows and the delay dialog need of the logger networks and of the
// line list, as small interfaces. The owners (the system tables and actuator manager of the logger
// subsystem, the line list of the measuring subsystem) implement them and the program entry plugs
// them in. Empty, the step that needs it is skipped, as the alarm code does for a network or actuator
// that is not there; the running program fills every member (its start-up check names one left empty).
// Tests plug in fakes.
//
// services() is set up on the main thread at start-up and read on the main thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace measuring::line {
class TDLine;
}

namespace events {

// A logger network (`tIxonArray`), opaque here; it is also what a line's alarm answer 5 is asked with.
using Network = const void*;

// A central or group actuator of a logger network (`tZentralAktor`).
class ZentralAktor {
public:
    virtual ~ZentralAktor() = default;
    // command 0 reset, 1 alarm, 2 mute. With force the command goes out at once; without, only when
    // it changes the actuator's state, deferred to the end of a running cycle.
    virtual void SendRelaisBefehl(std::uint8_t command, bool force) = 0;
};

// The actuator manager (`aZentralAktor`, `TZAManager`).
class ActuatorManager {
public:
    virtual ~ActuatorManager() = default;
    // The group actuator of the network that serves the alarm group, or null.
    virtual ZentralAktor* GAForGruppe(Network network, std::uint8_t group) = 0;
    // The network's central actuator (the actuator without alarm group), or null.
    virtual ZentralAktor* ZAForIxonArray(Network network) = 0;
    // The central actuator of the network that holds the CAN identifier, or null.
    virtual ZentralAktor* ZAForCanID(std::int16_t canId) = 0;
};

// The system tables (`TSystemtabelle`), as far as the alarm code asks them.
class SystemTables {
public:
    virtual ~SystemTables() = default;
    // The network whose device list holds the CAN identifier, or null.
    virtual Network FindeIxonArrayForCanID(std::int16_t canId) = 0;
    // The number of system tables.
    virtual int GetCount() = 0;
    // The network of the table at index when it has an actuator, else null.
    virtual Network getZAIxonArray(int index) = 0;
};

// The line list of the open measurement (`tMultiLine`), as the delay dialog uses it.
class AlarmLineList {
public:
    virtual ~AlarmLineList() = default;
    // The display texts of the lines, in list order (`FillListBox`, the diagrams told as well).
    virtual QStringList FillListBox() = 0;
    // The line with that display text, or null (`FindALineByText`).
    virtual measuring::line::TDLine* FindALineByText(const QString& text) = 0;
};

struct Options {
    // User accounts exist and acknowledgments need a text that is written into the event.
    bool isTalvenor50Anpassung = true;
};

struct EventsServices {
    SystemTables* systemTables = nullptr;
    ActuatorManager* actuators = nullptr;
    // The protocol engine's online receive time-out restarts (`TTransfer.resetMessTimer`).
    std::function<void()> resetMessTimer;
    AlarmLineList* lineList = nullptr;
    Options options;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("systemTables", systemTables);
        walk.need("actuators", actuators);
        walk.need("resetMessTimer", resetMessTimer);
        walk.need("lineList", lineList);
        walk.plain(options);
    }
};

EventsServices& services();

}  // namespace events

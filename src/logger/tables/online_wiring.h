#pragma once
// Plugs the system tables' online list into the engine and the actuators: opening the engine builds
// the online list and the networks' connections and asks whether a network dials without a number of
// its own and whether the standard connection is used; an actuator makes its network's connection
// the active one through MapInView and gives it back through DeMapInView. The program entry calls it
// once at start-up; tests call it with their own engine and tables.

namespace logger::protocol {
class TTransfer;
}

namespace logger::tables {

class TSystemtabelle;
class TZAManager;

void installOnlineList(protocol::TTransfer& engine, TSystemtabelle& tables, TZAManager& actuators);

}  // namespace logger::tables

/*
 * Passes the engine's line calls on to the connection manager, and a view's reads to the one
 * connection it was built on. Both hold only a reference, so its target must outlive them.
 */
#include "logger/protocol/manager_line.h"

#include "logger/connect/connection_manager.h"

namespace logger::protocol {

bool ManagerLine::isOpen() const {
    return manager_.getOpen();
}
bool ManagerLine::usesModem() const {
    return manager_.ConnectionUseModem();
}
bool ManagerLine::usesTcp() const {
    return manager_.ConnectionUseTCPIP();
}
int ManagerLine::putBlock(std::span<const std::uint8_t> bytes) {
    return manager_.PutBlock(bytes);
}

std::uint8_t ManagerLine::getChar() {
    // Looked up anew for every byte, so the read follows a change of the active connection;
    // without one the result is 0.
    const auto c = manager_.GetConnectionClass(manager_.GetActiveConnection());
    return c ? c->GetChar() : 0;
}

void ManagerLine::flushIn() {
    manager_.FlushInBuffer();
}
void ManagerLine::flushOut() {
    manager_.FlushOutBuffer();
}
std::int32_t ManagerLine::lastWakeUp() const {
    return manager_.GetLastAufweckzeit();
}
void ManagerLine::setLastWakeUp(std::int32_t time) {
    manager_.SetLastAufweckzeit(time);
}

std::uint8_t ConnectionView::getChar() {
    return connection_.GetChar();
}

}  // namespace logger::protocol

#pragma once
// What the protocol engine needs of the connection it talks through: sending, reading the bytes a
// receive announcement offers, flushing, and the few facts about the line that change the protocol
// (modem lines are never woken, TCP lines get more tries). The connection manager's connections are
// adapted to it; tests put the simulated network behind it directly.
//
// Received bytes are announced to TTransfer::BasisComTriggerAvail(line, count); the engine's handler
// reads them with getChar() during that call and may leave some in the line's buffer.

#include <cstdint>
#include <span>

namespace logger::protocol {

// The bytes a connection announces as received; the engine's handler reads them one by one.
class ReceivedBytes {
public:
    virtual ~ReceivedBytes() = default;
    // The next received byte; 0 when none is waiting.
    virtual std::uint8_t getChar() = 0;
};

class ProtocolLine : public ReceivedBytes {
public:
    // Whether the line can carry an exchange now.
    virtual bool isOpen() const { return true; }
    virtual bool usesModem() const = 0;
    virtual bool usesTcp() const = 0;
    // Bytes accepted for sending.
    virtual int putBlock(std::span<const std::uint8_t> bytes) = 0;
    virtual void flushIn() = 0;
    virtual void flushOut() = 0;
    // Tick of the platform tick clock at the last wake-up of this line (kInvalidTime: none yet).
    virtual std::int32_t lastWakeUp() const = 0;
    virtual void setLastWakeUp(std::int32_t time) = 0;
};

}  // namespace logger::protocol

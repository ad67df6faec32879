#pragma once
// The connection manager's connections as the engine's line: ManagerLine sends through the active
// connection; ConnectionView reads the bytes that one connection announces as received.

#include "logger/protocol/protocol_line.h"

namespace logger::connect {
class TBasisConnection;
class TConnectionManager;
}  // namespace logger::connect

namespace logger::protocol {

class ManagerLine : public ProtocolLine {
public:
    explicit ManagerLine(connect::TConnectionManager& manager) : manager_(manager) {}

    bool isOpen() const override;
    bool usesModem() const override;
    bool usesTcp() const override;
    int putBlock(std::span<const std::uint8_t> bytes) override;
    std::uint8_t getChar() override;
    void flushIn() override;
    void flushOut() override;
    std::int32_t lastWakeUp() const override;
    void setLastWakeUp(std::int32_t time) override;

private:
    connect::TConnectionManager& manager_;
};

class ConnectionView : public ReceivedBytes {
public:
    explicit ConnectionView(connect::TBasisConnection& connection) : connection_(connection) {}
    std::uint8_t getChar() override;

private:
    connect::TBasisConnection& connection_;
};

}  // namespace logger::protocol

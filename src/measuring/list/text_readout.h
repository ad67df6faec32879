#pragma once
// The line list as the listener of an instrument memory read-out: the engine hands every completed
// text line through the entry of its line-buffer table (logger/protocol/line_buffers.h), and the
// list scans it into the lines of that device. Install it on the engine for the read-out's duration
// (`TTransfer::setMemoryReadoutListener`).
//
// Thread: the one that delivers the received bytes, while the read-out waits (main thread).

#include "logger/protocol/memory_readout_listener.h"

#include <QByteArray>

#include <cstdint>

namespace measuring::list {

class tMultiLine;

// The text of a line-buffer entry as the list scans it (a copy; the engine empties the entry). In
// table form the entry's length counts its terminating zero byte, which the table form drops again as
// the line's last character; the normal form reads the characters alone.
QByteArray textLineOf(std::int16_t lineBufferIndex, bool tableForm);

class TextReadoutListener final : public logger::protocol::MemoryReadoutListener {
public:
    explicit TextReadoutListener(tMultiLine& lines) : lines_(lines) {}
    void SetLoadingModulData(std::int16_t first, std::int16_t last, bool module) override;
    void spLesenLine(logger::protocol::TTransfer& engine, std::int16_t index) override;
    void NewAdress(logger::protocol::TTransfer& engine, std::int16_t address, int flag) override;
    // What spLesenLine does: the line of the entry goes to the lines of the device of that number.
    void readLine(std::int16_t index);

private:
    tMultiLine& lines_;
};

}  // namespace measuring::list

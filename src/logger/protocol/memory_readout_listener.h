#pragma once
// What an instrument memory read-out hands the line list: the module data before each instrument's
// output, the start of each instrument, and every completed output line (the entry of the line-buffer
// table that holds it, line_buffers.h; the engine empties it after the call). The line list
// implements it and installs it on the engine for the read-out's duration; the calls come on the
// thread that delivers the received bytes, while the read-out waits.

#include <cstdint>

namespace logger::protocol {

class TTransfer;

class MemoryReadoutListener {
public:
    virtual ~MemoryReadoutListener() = default;
    virtual void SetLoadingModulData(std::int16_t first, std::int16_t last, bool module) = 0;
    virtual void spLesenLine(TTransfer& engine, std::int16_t index) = 0;
    virtual void NewAdress(TTransfer& engine, std::int16_t address, int flag) = 0;
};

}  // namespace logger::protocol

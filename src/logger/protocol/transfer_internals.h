#pragma once
// Pieces of the engine shared by its source files (transfer.cpp, short_exchanges.cpp).

#include "logger/protocol/transfer.h"

namespace logger::protocol {

// Saves the receive mode, resets the exchange state and sets the exchange's mode; the saved mode
// comes back on every way out.
class TTransfer::ModeScope {
public:
    ModeScope(TTransfer& engine, std::uint8_t mode, platform::TickTimer* byteTimer = nullptr,
              std::int64_t byteTimerTicks = 0);
    ~ModeScope();
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    TTransfer& engine_;
    std::uint8_t saved_;
};

}  // namespace logger::protocol

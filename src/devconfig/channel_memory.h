#pragma once
// Clearing the memories of chosen logger channels: which lines are offered, and the clearing itself,
// network by network in the order of the online list, with a status text before and after each
// channel. The connections are opened only when they are closed, and closed again on every way out.
//
// Main thread: the waits between the steps keep the events running.

#include "measuring/line/line_view.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace logger::protocol {
class TTransfer;
}
namespace logger::tables {
class TSystemtabelle;
}

namespace devconfig {

struct ChannelMemoryEntry {
    std::int32_t canId = 0;
    int channel = 0;
    // Device and channel, sensor, unit, description or name, CAN id with channel; tab-separated.
    QString text;
};

// For every system table with a network, in table order, every line (in list order) of a device of
// that network that is a device channel's own line with a channel number of at most 100 and whose
// channel logs (logging mode not 0 in the stored image).
std::vector<ChannelMemoryEntry> channelMemoryEntries(const logger::tables::TSystemtabelle& tables,
                                                     const std::vector<measuring::line::TDLineView>& lines);

// What the clearing shows and how it waits; the program's status bar and `DelayTicks`.
struct ClearingSteps {
    std::function<void(const QString& text)> showStatus;
    std::function<void(std::int64_t ticks)> delayTicks;
};

// The status text of one channel: `StResIxonDelMem` with the CAN id, the channel and the outcome (a
// blank before the clearing, `StResIxonDelMemOk` / `StResIxonDelMemNotOk` after it).
QString clearingStatusText(std::int32_t canId, int channel, const QString& outcome);

// What a clearing did: the channels whose memory was cleared and those the device refused, in the
// order they were tried; the entries not named were not reached (no connection, a network that could
// not be made active).
struct ClearingOutcome {
    std::vector<ChannelMemoryEntry> cleared;
    std::vector<ChannelMemoryEntry> refused;
};

// Clears the entries' channel memories (each logs its deletion as an event). A network of the online
// list is made the active one before its first entry; when that fails, nothing more is cleared. At
// the end the connections opened here are closed and the status text is cleared.
ClearingOutcome clearChannelMemories(logger::tables::TSystemtabelle& tables, logger::protocol::TTransfer& engine,
                                     const std::vector<ChannelMemoryEntry>& entries,
                                     const ClearingSteps& steps);

// The question before a clearing (the data of the channels are lost) and the report after it (what
// was cleared, what was refused, what was not reached); each names the channels by their list texts.
QString clearingQuestion(const std::vector<ChannelMemoryEntry>& entries);
QString clearingReport(const std::vector<ChannelMemoryEntry>& entries, const ClearingOutcome& outcome);

}  // namespace devconfig

#pragma once
// The values a device line takes from a logger's measurement reply: the online cycle queries a logger
// (logger::protocol::TTransfer::IxonCycle) and decodes the record here, once per primary line.
//
// A record that no query filled (the engine's turn was refused, the measurement was stopped, no
// channel logs) decodes to nothing: the line gets no value in this cycle. A query that failed gives
// the three no-value markers with kind byte 1 for a logging channel, which the line stores as any
// other values; a channel that does not log gives the markers with kind byte 0.

#include "foundation/time/markers.h"
#include "logger/protocol/measurement_reply.h"
#include "measuring/services.h"

#include <cstdint>
#include <optional>

namespace measuring::line {

// The decoded values of one primary line (the Ixon value record).
struct IxonValueRecord {
    double value = foundation::time::kNoValue;
    double minimum = foundation::time::kNoValue;  // feeds the minimum partner line
    double maximum = foundation::time::kNoValue;  // feeds the maximum partner line
    std::uint8_t kind = 0;                        // 1: the query of a logging channel failed
};

// A device word on the display range low .. high: 0xFFF3 to 0xFFF6 are the no-value and device-error
// markers; any other word is ((high - low) / 65520) * word + low, so words above 65520 give values
// above high.
double RawToData(std::uint16_t word, float low, float high);

// Per-channel query (every family but the two-channel logger): the channel's values from slot 1 on.
std::optional<IxonValueRecord> ErmittleWerte208(const logger::protocol::MeasurementRecord& reply,
                                                const ChannelObject& channel);

// Two-channel logger, both channels in one reply: channel number 1 reads from slot 1 on; any other
// channel number reads behind the values of the first channel. A missing channel counts as not
// logging.
std::optional<IxonValueRecord> ErmittleWerte(const logger::protocol::MeasurementRecord& reply,
                                             std::int16_t channelNumber, const ChannelObject* first,
                                             const ChannelObject* second);

}  // namespace measuring::line

#pragma once
// Judges a run of measurement queries against the simulator's log, for fault tables with many
// queries: every query must give the values of a reply that the device sent while that query ran,
// or fail as the protocol fails (time-out or checksum flag, no-value words). A value from an earlier
// query, from another device, or made of the bytes of two replies counts as wrong.
//
// The network is kSteppedNetwork: each reply of a channel moves its values on by one, so each reply
// of a device carries values of its own. The queries must alternate between the two devices, so that
// the "?N" telegrams in the log fall into one run per query.

#include "ixonsim/frame_log.h"
#include "logger/protocol/measurement_reply.h"

#include <string>
#include <vector>

namespace logger::protocol::testing {

// A two-channel logger (id 1; minimum, maximum, mean on both channels) and an eight-channel logger
// (id 291, channel 3: minimum and maximum), with the set-up of StoredImages; values step by one.
extern const char* const kSteppedNetwork;

struct QueryResult {
    int canId = 0;
    MeasurementRecord record;
};

struct ReplyTally {
    int right = 0;
    int timeouts = 0;
    int checksums = 0;
    int wrong = 0;
    std::string firstWrong;  // what the first wrong query gave, for the failure message
    std::string summary() const;
};

ReplyTally tallyReplies(const std::vector<ixonsim::LogEntry>& log, const std::vector<QueryResult>& results);

}  // namespace logger::protocol::testing

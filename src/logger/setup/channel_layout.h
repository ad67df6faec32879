#pragma once
// The layout rules of a channel record that its bytes can break: the unusable mark is 0 or 1, no
// string's length byte goes beyond its capacity, and the layout mark is -7718. A record read from a
// damaged document is brought within them field by field (a length beyond its capacity reads as the
// capacity, any other bad field as the value of a new record), and a record never takes bytes that
// break them, so the program never writes such a record.

#include "logger/setup/channel_record.h"

#include <cstddef>
#include <vector>

namespace logger::setup {

// One field that broke the layout.
struct ChannelLayoutRepair {
    const char* field;
    std::size_t offset;
    int found;
    int readAs;
};

// Brings bytes within the layout; answers what was changed, in field order (empty when nothing).
std::vector<ChannelLayoutRepair> repairChannelLayout(TKanalRecord::Bytes& bytes);

}  // namespace logger::setup

#pragma once
// What the line-list block of documents asks of the measurement set-up and the system tables, each
// as one replaceable function: the program uses its set-up (`DArudezo`) and system tables; tests put
// a table of channel records in their place. Set up on the main thread; not changed while a document
// is read. The running program fills every member (its start-up check names one left empty).

#include "measuring/services.h"

#include <cstdint>
#include <functional>

namespace measuring::list {

struct DocumentHooks {
    // `DArudezo.FindeKanalRecord`: the channel record of a device and channel number, or null.
    std::function<TKanalRecord*(std::int16_t device, std::int16_t channel)> findChannel;
    // `TSystemtabelle.JoinListReconnectChannels`: re-binds the lines to the merged networks' devices.
    std::function<void()> reconnectChannels;
    // `TSystemtabelle.EndMerge`: ends a series of merges.
    std::function<void()> endMerge;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("findChannel", findChannel);
        walk.need("reconnectChannels", reconnectChannels);
        walk.need("endMerge", endMerge);
    }
};

// The program's hooks, made on first use from the program's set-up and system tables.
DocumentHooks& documentHooks();

// The progress window a series of merges reports to (`EndMerging`).
struct MergeProgress {
    std::function<void()> clearFirstLine;
    std::function<void()> hideProgressBar;
};

}  // namespace measuring::list

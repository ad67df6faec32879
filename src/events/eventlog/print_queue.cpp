/*
 * Keeps one program-wide pointer to the print queue; it doesn't own the queue and never deletes
 * it.
 */
#include "events/eventlog/print_queue.h"

namespace events::eventlog {
namespace {
TDlineEventPrint*& slot() {
    static TDlineEventPrint* queue = nullptr;
    return queue;
}
}  // namespace

TDlineEventPrint* DLineEventPrint() {
    return slot();
}

void setDLineEventPrint(TDlineEventPrint* queue) {
    slot() = queue;
}

}  // namespace events::eventlog

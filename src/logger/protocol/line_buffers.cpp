/*
 * Keeps a map from entry numbers to fixed-size byte buffers and fills, copies out and empties
 * them. Each method of the table holds its one lock for the whole call, and readers get copies, so
 * no reference into the map leaves it. An entry must be allocated before characters can be stored,
 * handed over or cleared; on a missing or released entry those calls change nothing.
 */
#include "logger/protocol/line_buffers.h"

#include <algorithm>

namespace logger::protocol {

void LineBufferTable::allocate(std::int16_t index) {
    std::lock_guard l(lock_);
    // Creates the entry when it is missing; allocating an existing one discards its line.
    LineBuffer& e = entries_[index];
    e.capacity = kLineBufferCapacity;
    e.buffer.assign(kLineBufferCapacity, 0);
    e.fill = 1;
}

void LineBufferTable::release(std::int16_t index) {
    std::lock_guard l(lock_);
    entries_.erase(index);
}

LineBuffer LineBufferTable::entry(std::int16_t index) const {
    std::lock_guard l(lock_);
    const auto it = entries_.find(index);
    return it == entries_.end() ? LineBuffer{} : it->second;
}

std::vector<std::uint8_t> LineBufferTable::line(std::int16_t index) const {
    std::lock_guard l(lock_);
    const auto it = entries_.find(index);
    if (it == entries_.end() || it->second.buffer.empty())
        return {};
    const auto& e = it->second;
    // Fill 1 gives an empty line, fill 4 gives bytes 0 to 2.
    return {e.buffer.begin(), e.buffer.begin() + std::clamp<int>(e.fill - 1, 0, e.capacity)};
}

bool LineBufferTable::allocated(std::int16_t index) const {
    std::lock_guard l(lock_);
    const auto it = entries_.find(index);
    return it != entries_.end() && !it->second.buffer.empty();
}

void LineBufferTable::append(std::int16_t index, std::uint8_t byte) {
    std::lock_guard l(lock_);
    const auto it = entries_.find(index);
    if (it == entries_.end() || it->second.buffer.empty())
        return;
    LineBuffer& e = it->second;
    e.buffer[std::size_t(e.fill - 1)] = byte;
    // Fill stops at the capacity, so the index fill - 1 never goes past 2999.
    if (e.fill < e.capacity)
        ++e.fill;
}

bool LineBufferTable::handOver(std::int16_t from, std::int16_t to) {
    std::lock_guard l(lock_);
    const auto a = entries_.find(from);
    const auto b = entries_.find(to);
    // Both entries are checked before either is changed, so a false result leaves them as they
    // were.
    if (a == entries_.end() || b == entries_.end() || a->second.buffer.empty() || b->second.buffer.empty())
        return false;
    b->second.buffer = a->second.buffer;
    b->second.fill = a->second.fill;
    // Only the fill is reset: the old bytes stay until later characters overwrite them, but line()
    // no longer returns them.
    a->second.fill = 1;
    return true;
}

void LineBufferTable::clear(std::int16_t index) {
    std::lock_guard l(lock_);
    const auto it = entries_.find(index);
    if (it == entries_.end() || it->second.buffer.empty())
        return;
    std::fill(it->second.buffer.begin(), it->second.buffer.end(), 0);
    it->second.fill = 1;
}

LineBufferTable& LineBuffers() {
    static LineBufferTable table;
    return table;
}

}  // namespace logger::protocol

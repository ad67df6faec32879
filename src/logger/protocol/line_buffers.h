#pragma once
// The line buffers of an instrument memory read-out, shared by the engine and the line list: entry -2
// receives the characters of the line being read, and the entry of each instrument's address gets
// every completed line before the line list decodes it. Each entry holds its capacity (3000 while
// allocated, 0 when free), the bytes, and the fill: characters stored plus 1 (1 = empty).
//
// Threads: the engine fills the entries while bytes arrive and hands completed lines to the line
// list on the same call; the table has its own lock for readers on other threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace logger::protocol {

inline constexpr std::int16_t kLineBufferCapacity = 3000;
inline constexpr std::int16_t kReceiveLineBuffer = -2;

struct LineBuffer {
    std::int16_t capacity = 0;
    std::vector<std::uint8_t> buffer;  // capacity bytes while allocated, empty when free
    std::int16_t fill = 1;
};

class LineBufferTable {
public:
    // Allocates the entry: capacity 3000, zero-filled, fill 1.
    void allocate(std::int16_t index);
    // Frees the entry: capacity 0, no buffer, fill 1.
    void release(std::int16_t index);
    // A copy of the entry (a free one when it does not exist).
    LineBuffer entry(std::int16_t index) const;
    // The characters of the entry's line (fill - 1 bytes).
    std::vector<std::uint8_t> line(std::int16_t index) const;
    bool allocated(std::int16_t index) const;

    // Stores a received character at fill - 1 and counts it while fill is below the capacity (later
    // characters overwrite the last position).
    void append(std::int16_t index, std::uint8_t byte);
    // Copies the receive entry's bytes and fill into the target entry and empties the receive entry;
    // false when either is not allocated.
    bool handOver(std::int16_t from, std::int16_t to);
    // Zeroes the entry's bytes and sets its fill to 1.
    void clear(std::int16_t index);

private:
    mutable std::mutex lock_;
    std::map<std::int16_t, LineBuffer> entries_;
};

// The program's table.
LineBufferTable& LineBuffers();

}  // namespace logger::protocol

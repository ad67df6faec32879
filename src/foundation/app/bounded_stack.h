#pragma once
// A bounded stack that keeps its entries inline: it holds the last Capacity entries pushed, and a
// push onto a full stack drops the oldest entry (the others move down one place). Pop copies the
// newest entry out; on an empty stack the argument is left as it was.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace foundation::app {

template <typename Entry, std::size_t Capacity>
class BoundedStack {
public:
    static constexpr std::size_t kCapacity = Capacity;

    void Push(const Entry& entry) {
        if (count_ == Capacity) {
            std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
            --count_;
        }
        entries_[count_++] = entry;
    }
    // The newest entry, removed; false (entry unchanged) when empty.
    bool Pop(Entry& entry) {
        if (count_ == 0) {
            return false;
        }
        entry = entries_[--count_];
        return true;
    }
    bool SomeThingToPop() const { return count_ > 0; }
    std::uint8_t count() const { return count_; }

private:
    static_assert(Capacity <= 255, "the count is one byte");
    std::array<Entry, Capacity> entries_{};
    std::uint8_t count_ = 0;
};

}  // namespace foundation::app

#pragma once
// A bounded stack of 16-bit values: the protocol engine keeps the form calls that arrived while it
// was busy here and re-posts them afterwards. At most 100 values are kept; pushing onto a full stack
// drops the oldest value first.

#include <cstdint>
#include <deque>

namespace foundation::app {

class tfrmCallStack {
public:
    static constexpr std::size_t kCapacity = 100;

    void Push(std::int16_t value) {
        if (values_.size() == kCapacity)
            values_.pop_front();
        values_.push_back(value);
    }
    // The newest value, removed; false (value unchanged) when empty.
    bool Pop(std::int16_t& value) {
        if (values_.empty())
            return false;
        value = values_.back();
        values_.pop_back();
        return true;
    }
    bool SomeThingToPop() const { return !values_.empty(); }

private:
    std::deque<std::int16_t> values_;
};

}  // namespace foundation::app

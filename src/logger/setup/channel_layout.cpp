/*
 * Brings a record's bytes within the layout in place, noting each old value before overwriting it,
 * so a second call on the same bytes returns an empty list.
 */
#include "logger/setup/channel_layout.h"

#include "foundation/util/le_bytes.h"

#include <array>

namespace logger::setup {

namespace {

struct StringField {
    const char* name;
    std::size_t offset;
    std::uint8_t capacity;
};

constexpr std::array<StringField, 4> kStrings = {{
    {"unit text", channel_field::kUnitText, 4},
    {"short name", channel_field::kShortName, 10},
    {"description", channel_field::kDescription, 64},
    {"formula text", channel_field::kFormula, 50},
}};

}  // namespace

std::vector<ChannelLayoutRepair> repairChannelLayout(TKanalRecord::Bytes& bytes) {
    using namespace channel_field;
    std::vector<ChannelLayoutRepair> repairs;
    if (bytes[kUnusable] > 1) {
        repairs.push_back({"unusable mark", kUnusable, bytes[kUnusable], 0});
        bytes[kUnusable] = 0;
    }
    for (const StringField& s : kStrings) {
        // The byte at offset is the string's length: 200 in the description (capacity 64) is
        // reported and cut to 64, which keeps the length inside the field; the characters
        // themselves stay untouched.
        if (bytes[s.offset] > s.capacity) {
            repairs.push_back({s.name, s.offset, bytes[s.offset], s.capacity});
            bytes[s.offset] = s.capacity;
        }
    }
    const auto mark = foundation::util::getLE<std::int16_t>(bytes, kLayoutMark);
    if (mark != kLayoutMarkValue) {
        repairs.push_back({"layout mark", kLayoutMark, mark, kLayoutMarkValue});
        foundation::util::putLE<std::int16_t>(bytes, kLayoutMark, kLayoutMarkValue);
    }
    return repairs;
}

}  // namespace logger::setup

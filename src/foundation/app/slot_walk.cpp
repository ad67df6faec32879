/*
 * Checks a struct by letting its listSlots report the members: each slot's state goes into slots_,
 * and its byte range into the innermost frame. A nested part pushes a frame of its own, so the
 * back of frames_ is the struct being listed. Once that listing ends, closeFrame pops the frame
 * and reports the stretches left uncovered.
 */
#include "foundation/app/slot_walk.h"

#include <algorithm>

namespace foundation::app {

QStringList SlotWalk::emptyRequired() const {
    QStringList empty;
    for (const WalkedSlot& slot : slots_) {
        if (slot.required && !slot.filled)
            empty << slot.name;
    }
    return empty;
}

QString SlotWalk::memberName(const char* member) const {
    const QString owner = frames_.empty() ? QString() : frames_.back().name;
    return owner.isEmpty() ? QString::fromLatin1(member) : owner + u'.' + QString::fromLatin1(member);
}

void SlotWalk::cover(const void* member, std::size_t size) {
    if (frames_.empty())
        return;
    Frame& frame = frames_.back();
    const char* at = static_cast<const char*>(member);
    // A member outside the struct (a listSlots naming another object's member) covers nothing.
    if (at < frame.base || at + size > frame.base + frame.size)
        return;
    frame.covered.emplace_back(static_cast<std::size_t>(at - frame.base), size);
}

void SlotWalk::closeFrame() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    std::sort(frame.covered.begin(), frame.covered.end());
    // First byte not yet accounted for. With 8-byte members at offsets 0 and 16 of a 24-byte
    // struct aligned to 8, the gap reported is 8 bytes at offset 8.
    std::size_t end = 0;
    auto gap = [&frame, this](std::size_t from, std::size_t to) {
        // Padding is always narrower than the struct's alignment.
        if (to > from && to - from >= frame.alignment)
            unlisted_ << QStringLiteral("%1: %2 bytes at offset %3 are not listed")
                             .arg(frame.name)
                             .arg(to - from)
                             .arg(from);
    };
    for (const auto& [offset, size] : frame.covered) {
        gap(end, offset);
        // The maximum keeps end from moving back when a member is listed twice.
        end = std::max(end, offset + size);
    }
    gap(end, frame.size);
}

}  // namespace foundation::app

/*
 * Keeps a channel's logging mode, its storage boxes and its start of storage consistent with one
 * another. A change of mode can adjust the boxes, and a change of boxes can switch the mode, so
 * that logging is inactive exactly when no box is set. The start of storage lives in six separate
 * channel fields and is converted to and from seconds here. The functions change the channel
 * passed in and keep no state of their own.
 */
#include "devconfig/logging_rules.h"

#include "devconfig/rate_rules.h"
#include "foundation/time/rlm.h"
#include "logger/images/channel.h"

namespace devconfig {

void setLoggingMode(tIxon200Kanal& channel, std::uint8_t mode, bool withBoxDefaults) {
    channel.setLoggingModus(mode);
    if (!withBoxDefaults)
        return;
    // Going inactive clears the boxes; any other mode sets the mean when no box is set and
    // otherwise keeps the selection.
    if (mode == kLoggingInactive)
        channel.setSpeicherModus(0);
    else if (channel.getSpeicherModus() == 0)
        channel.setSpeicherModus(kStoreMean);
}

std::uint8_t clickStorageBox(std::uint8_t checkedBits, std::uint8_t clickedBit, bool checked) {
    std::uint8_t bits = checked ? checkedBits | clickedBit : checkedBits & ~clickedBit;
    // Sum and mean exclude each other and the last one ticked wins. Clearing either does not set
    // the other, and the remaining bits are untouched.
    if (checked && clickedBit == kStoreSum)
        bits &= ~kStoreMean;
    if (checked && clickedBit == kStoreMean)
        bits &= ~kStoreSum;
    return bits;
}

bool storeStorageBoxes(tIxon200Kanal& channel, std::uint8_t bits) {
    channel.setSpeicherModus(bits);
    const std::uint8_t mode = channel.getLoggingModus();
    // A mode that is already something other than inactive is kept, so changing boxes does not
    // reset it. The result tells the caller whether the mode changed.
    if (bits != 0 && mode == kLoggingInactive) {
        setLoggingMode(channel, kLoggingActive, false);
        return true;
    }
    if (bits == 0 && mode != kLoggingInactive) {
        setLoggingMode(channel, kLoggingInactive, false);
        return true;
    }
    return false;
}

// Six zeros mean that no start is set. The year is stored as an offset, so a zero year with a
// nonzero month still counts as a start.
bool hasStartOfStorage(const tIxon200Kanal& k) {
    return k.getStartJahr() != 0 || k.getStartMonat() != 0 || k.getStartTag() != 0 ||
           k.getStartStunde() != 0 || k.getStartMinute() != 0 || k.getStartsekunde() != 0;
}

void setStartOfStorage(tIxon200Kanal& k, std::int32_t secs) {
    const foundation::time::TTimeRec t = foundation::time::rlm().ReturnNumberRec(secs);
    // The byte holds the years 2000 to 2255; 2024 is stored as 24, and startOfStorage adds the
    // 2000 back.
    k.setStartJahr(static_cast<std::uint8_t>(t.year - 2000));
    k.setStartMonat(static_cast<std::uint8_t>(t.month));
    k.setStartTag(static_cast<std::uint8_t>(t.day));
    k.setStartStunde(static_cast<std::uint8_t>(t.hour));
    k.setStartMinute(static_cast<std::uint8_t>(t.minute));
    k.setStartsekunde(static_cast<std::uint8_t>(t.second));
}

std::int32_t startOfStorage(const tIxon200Kanal& k) {
    // Mind the argument order: month, day, second, minute, hour, year.
    return foundation::time::rlm().ConvertDateTimeToSecs(k.getStartMonat(), k.getStartTag(),
                                                         k.getStartsekunde(), k.getStartMinute(),
                                                         k.getStartStunde(), k.getStartJahr() + 2000);
}

// The result says whether the channel uses start/stop memory, and written whether a start was
// stored or raiseToMinimum returned true.
bool SchalteEdStartSpeicherung(tIxon200Kanal& k, std::int32_t shownStart, bool startGuard,
                               bool particleCounter, bool& written) {
    written = false;
    if (k.getSpeicherart() != kStartStopMemory) {
        written = raiseToMinimum(k, 1000, particleCounter);
        return false;
    }
    // A start already stored is not overwritten, and startGuard prevents storing one at all.
    if (!hasStartOfStorage(k) && !startGuard) {
        setStartOfStorage(k, shownStart);
        written = true;
    }
    // The call has to stand left of the "or": on the right it would be skipped whenever a start
    // had just been stored.
    if (isResistanceRange(k.getWertebereich()))
        written = raiseToMinimum(k, 1000, particleCounter) || written;
    return true;
}

}  // namespace devconfig

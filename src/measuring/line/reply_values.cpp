#include "measuring/line/reply_values.h"

namespace ft = foundation::time;
using logger::protocol::ChannelModes;
using logger::protocol::MeasurementRecord;

namespace measuring::line {

namespace {

ChannelModes modesOf(const ChannelObject* channel) {
    return channel != nullptr ? ChannelModes{channel->getLoggingModus(), channel->getSpeicherModus()}
                              : ChannelModes{};
}

// The values of one channel from slot `slot` (0-based) on, in reply order: minimum, maximum, actual
// value, each only when the storage mode keeps it.
// Storage modes of the table: 0 to 8, 10, 12 and 14. A channel with any other mode gives no values
// (as a channel that does not log); the second channel of a two-channel logger still skips the words
// the reply-length rule counts for it.
bool knownReplyStorageMode(std::uint8_t mode) {
    return mode <= 8 || mode == 10 || mode == 12 || mode == 14;
}

IxonValueRecord decodeChannel(const MeasurementRecord& reply, const ChannelObject* channel, int slot) {
    IxonValueRecord values;
    if (modesOf(channel).loggingMode == 0 || !knownReplyStorageMode(channel->getSpeicherModus())) {
        return values;
    }
    if (reply.timedOut() || reply.checksumFailed()) {
        values.kind = 1;
        return values;
    }
    const float low = channel->getDarstellungsgroesse_min();
    const float high = channel->getDarstellungsgroesse_max();
    const std::uint8_t mode = channel->getSpeicherModus();
    const auto next = [&] {
        return RawToData(reply.valueWord(slot++).value_or(ft::kWordNoValue), low, high);
    };
    if (mode & 4) {
        values.minimum = next();
    }
    if (mode & 2) {
        values.maximum = next();
    }
    if (mode & (1 | 8)) {
        values.value = next();
    }
    return values;
}

}  // namespace

double RawToData(std::uint16_t word, float low, float high) {
    switch (word) {
        case ft::kWordNoValue:
            return ft::kNoValue;
        case ft::kWordDeviceErrorK:
            return ft::kDeviceErrorK;
        case ft::kWordDeviceErrorX:
            return ft::kDeviceErrorX;
        case ft::kWordDeviceErrorD:
            return ft::kDeviceErrorD;
        default:
            break;
    }
    const long double lo = low;
    const long double hi = high;
    return static_cast<double>((hi - lo) / ft::kRawFullScale * word + lo);
}

std::optional<IxonValueRecord> ErmittleWerte208(const MeasurementRecord& reply,
                                                const ChannelObject& channel) {
    if (!reply.measured()) {
        return std::nullopt;
    }
    return decodeChannel(reply, &channel, 0);
}

std::optional<IxonValueRecord> ErmittleWerte(const MeasurementRecord& reply, std::int16_t channelNumber,
                                             const ChannelObject* first, const ChannelObject* second) {
    if (!reply.measured()) {
        return std::nullopt;
    }
    if (channelNumber == 1) {
        return decodeChannel(reply, first, 0);
    }
    // storedValueCount counts nothing for a channel that does not log.
    return decodeChannel(reply, second, logger::protocol::storedValueCount(modesOf(first)));
}

}  // namespace measuring::line

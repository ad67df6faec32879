/*
 * Wraps the platform's instance channel for texts. TransmitData encodes a text and ends it with a
 * zero byte, transmittedText undoes both, and sender and listener meet through the same prefix.
 */
#include "foundation/app/transmit_data.h"

#include "foundation/util/ansi.h"

namespace foundation::app {

std::unique_ptr<platform::InstanceChannel> openInstanceChannel() {
    auto channel = std::make_unique<platform::InstanceChannel>(kInstanceChannelPrefix);
    if (!channel->listen())
        return nullptr;
    return channel;
}

platform::SendResult TransmitData(const QString& target, const QString& sender, std::int32_t kind,
                                  const QString& text) {
    QByteArray data = util::toAnsi(text);
    data.append('\0');
    return platform::InstanceChannel::send(target, sender, kind, data, kInstanceChannelPrefix);
}

QString transmittedText(const platform::ChannelMessage& message) {
    // Bytes "AB", zero, "CD" give "AB"; a lone zero byte gives an empty text, and data without one
    // is taken whole.
    const qsizetype end = message.data.indexOf('\0');
    return util::fromAnsi(end < 0 ? QByteArrayView(message.data) : QByteArrayView(message.data).first(end));
}

}  // namespace foundation::app

#pragma once
// Texts from a job instance to the instance that started it. The starting instance opens its
// instance channel (openInstanceChannel) and writes the channel's name into the job file where the
// receiver is named; the job instance answers with TransmitData. Kinds of text: foundation/services.h
// (transmit_kind).

#include "platform/instance_channel.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace foundation::app {

// Every channel of this program is named with this prefix; others are neither used nor accepted.
inline const QString kInstanceChannelPrefix = QStringLiteral("VRG7");

// Opens this instance's channel on the calling thread (the main thread); nullptr when the socket
// cannot be made.
std::unique_ptr<platform::InstanceChannel> openInstanceChannel();

// Sends text with its kind and returns when the receiver has handled it. The text travels in
// Windows-1252 with its terminating zero byte, so an empty text arrives as one byte. Nothing is
// reported to the user when the receiver does not exist; the result says what happened.
platform::SendResult TransmitData(const QString& target, const QString& sender, std::int32_t kind,
                                  const QString& text);

// The text of a received message: its bytes up to the first zero byte, read as Windows-1252.
QString transmittedText(const platform::ChannelMessage& message);

}  // namespace foundation::app

#pragma once
// Choosing the image class: by device type code, by the size of a configuration file, and by the kind
// of an image to be copied. Every image an owner keeps is one of the four kinds and holds exactly the
// bytes of its kind.

#include "logger/images/ixon200.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace logger::images {

// 7 group actuator, 30 CAN display, 10 eight-channel logger, any other code two-channel logger.
ImageKind kindForTypeCode(std::uint8_t typeCode);
// The device type code that stands for the kind (1, 10, 30, 7).
std::uint8_t typeCodeOfKind(ImageKind kind);
// A type code that selects this kind: the given code when it does, otherwise the kind's own code.
// Entries that store a type code beside an image keep it consistent this way, so that the next load
// picks the class of the image that was stored.
std::uint8_t consistentTypeCode(std::uint8_t typeCode, ImageKind kind);

// Kind of a configuration file or stored image of this many bytes: 79, 721, 499 or 1176; none for any
// other size.
std::optional<ImageKind> kindForImageSize(qint64 size);

// A new image of the kind, zero-filled.
std::unique_ptr<TIxon200> createImage(ImageKind kind);
std::unique_ptr<TIxon200> createImageForTypeCode(std::uint8_t typeCode);
// A new image of the source's kind holding the source's bytes (and, for a CAN display, its changed
// flag).
std::unique_ptr<TIxon200> copyImage(const TIxon200& source);
// Stores source into an owner's image: assigned in place when the kinds agree, otherwise the owner's
// image is replaced by a copy of the source's kind.
void storeImage(std::unique_ptr<TIxon200>& target, const TIxon200& source);

// Loads a device configuration file (".ixc", the image bytes only). On failure image is empty and
// error says why (unreadable file, or a size that is no image's size).
struct ConfigurationFile {
    std::unique_ptr<TIxon200> image;
    QString error;
};
ConfigurationFile loadConfigurationFile(const QString& path);

}  // namespace logger::images

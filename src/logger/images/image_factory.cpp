/*
 * Maps device type codes and file sizes to one of four image kinds, and creates, copies, stores
 * and loads images by kind. The type code and size lookups both end in an ImageKind, which
 * createImage turns into the concrete class. Copying starts from the source's own kind, so an
 * image is not cut down to its base class.
 */
#include "logger/images/image_factory.h"

#include "foundation/text/lang.h"
#include "logger/images/can_display.h"
#include "logger/images/group_actuator.h"
#include "logger/images/ixon208.h"

#include <QFile>

namespace logger::images {

ImageKind kindForTypeCode(std::uint8_t typeCode) {
    switch (typeCode) {
        case 7:
            return ImageKind::GroupActuator;
        case 30:
            return ImageKind::CanDisplay;
        case 10:
            return ImageKind::Ixon208;
        default:
            return ImageKind::Ixon200;
    }
}

// Not a full inverse of kindForTypeCode: code 5 selects Ixon200, but that kind gives back 1.
std::uint8_t typeCodeOfKind(ImageKind kind) {
    switch (kind) {
        case ImageKind::GroupActuator:
            return 7;
        case ImageKind::CanDisplay:
            return 30;
        case ImageKind::Ixon208:
            return 10;
        case ImageKind::Ixon200:
            break;
    }
    return 1;
}

// Keeps an unlisted code where it still fits: 5 with Ixon200 stays 5, while 5 with CanDisplay
// becomes 30.
std::uint8_t consistentTypeCode(std::uint8_t typeCode, ImageKind kind) {
    return kindForTypeCode(typeCode) == kind ? typeCode : typeCodeOfKind(kind);
}

// The size is the only key, so two kinds of equal size would resolve to the one listed first.
std::optional<ImageKind> kindForImageSize(qint64 size) {
    for (ImageKind kind :
         {ImageKind::GroupActuator, ImageKind::Ixon200, ImageKind::CanDisplay, ImageKind::Ixon208}) {
        if (layoutOf(kind).size == size)
            return kind;
    }
    return std::nullopt;
}

std::unique_ptr<TIxon200> createImage(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon208:
            return std::make_unique<TIxon208>();
        case ImageKind::CanDisplay:
            return std::make_unique<TCanDisplay>();
        case ImageKind::GroupActuator:
            return std::make_unique<TGruppenaktor>();
        case ImageKind::Ixon200:
            break;
    }
    return std::make_unique<TIxon200>();
}

std::unique_ptr<TIxon200> createImageForTypeCode(std::uint8_t typeCode) {
    return createImage(kindForTypeCode(typeCode));
}

std::unique_ptr<TIxon200> copyImage(const TIxon200& source) {
    auto copy = createImage(source.kind());
    copy->Assign(source);
    return copy;
}

void storeImage(std::unique_ptr<TIxon200>& target, const TIxon200& source) {
    if (target && target->kind() == source.kind() && target->Assign(source))
        return;
    // The copy is complete before the old image is released, so source may be the target's own
    // image.
    target = copyImage(source);
}

ConfigurationFile loadConfigurationFile(const QString& path) {
    ConfigurationFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = foundation::text::GetText(0, QStringLiteral("StResIxcNichtLesbar")) + " " + path;
        return result;
    }
    const auto kind = kindForImageSize(file.size());
    if (!kind) {
        result.error = foundation::text::GetText(0, QStringLiteral("StResIxcFalscheGroesse")) + " " + path +
                       " (" + QString::number(file.size()) + ")";
        return result;
    }
    // The image stays local until fully read, so a short read leaves result.image empty and only
    // error set.
    auto image = createImage(*kind);
    if (!image->LoadFromFile(file)) {
        result.error = foundation::text::GetText(0, QStringLiteral("StResIxcNichtLesbar")) + " " + path;
        return result;
    }
    result.image = std::move(image);
    return result;
}

}  // namespace logger::images

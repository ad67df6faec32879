/*
 * Reads and writes configuration files and remembers the folder last used for them. Failures reach
 * the caller as text: reading returns a null image with a message, writing returns an empty string
 * on success.
 */
#include "devconfig/config_files.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/util/qja_file_stream.h"
#include "logger/images/image_factory.h"

#include <QFileInfo>

namespace devconfig {

namespace {
constexpr int kTypeCodeOffset = 3;
}  // namespace

ConfigurationFileImage readConfigurationFile(const QString& path) {
    logger::images::ConfigurationFile file = logger::images::loadConfigurationFile(path);
    if (!file.image)
        return {nullptr, file.error};
    // The type byte inside the data must agree with the kind of image that was loaded. A stored 0
    // is treated as type 1 for this comparison, while the message shows the byte as stored.
    const std::uint8_t type = file.image->getEEPromData()[kTypeCodeOffset];
    if (logger::images::kindForTypeCode(type == 0 ? 1 : type) != file.image->kind())
        return {nullptr, foundation::text::GetText(0, QStringLiteral("StResIxcFalscherTyp"))
                             .arg(path, QString::number(type))};
    // Ownership of the image passes to the caller.
    return {std::move(file.image), {}};
}

QString writeConfigurationFile(const logger::images::TIxon200& image, const QString& path) {
    const QString failed =
        foundation::text::GetText(0, QStringLiteral("StResIxcNichtGeschrieben")) + " " + path;
    try {
        foundation::util::TQJAFileStream stream(path, false, false);
        if (!image.SaveToFile(stream)) {
            // A partly written stream is cancelled instead of committed, and the caller gets the
            // failure text.
            stream.Cancel();
            return failed;
        }
        return stream.Commit() ? QString() : failed;
    } catch (const foundation::util::FileCreateError&) {
        return failed;
    }
}

// Falls back to the program folder when no folder is known.
QString configurationFolder() {
    const QString folder = foundation::settings::welcherPfad(kConfigurationFolderKind, true);
    return folder.isEmpty() ? foundation::settings::programmPfad() : folder;
}

void rememberConfigurationFolder(const QString& filePath) {
    try {
        foundation::settings::SetWelcherPfad(kConfigurationFolderKind, QFileInfo(filePath).absolutePath());
    } catch (const foundation::settings::IniWriteError&) {
        // The folder is only a convenience for the next dialog.
    }
}

}  // namespace devconfig

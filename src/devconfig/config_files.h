#pragma once
// Device configuration files (".IXC"): the raw image of one device, nothing else. A file is taken
// only when its size is the size of an image kind and its device type code (byte 3) names that same
// kind (type 0, an unset code, counts as a two-channel logger); anything else is refused with a text
// that says why, so a file of one kind is never read as another.

#include "logger/images/ixon200.h"

#include <QString>

#include <memory>

namespace devconfig {

// The file dialogs' filter and the default extension.
inline constexpr char kConfigurationFilter[] = "Ixon-Configuration (*.IXC)";
inline constexpr char kConfigurationSuffix[] = "IXC";
// Folder kind of the configuration files.
inline constexpr int kConfigurationFolderKind = 11;

struct ConfigurationFileImage {
    std::unique_ptr<logger::images::TIxon200> image;
    QString error;  // why none was read
};
ConfigurationFileImage readConfigurationFile(const QString& path);

// Writes exactly the image's bytes; the file is replaced in one step, so an interrupted save leaves
// the old file or the new one. The error text, empty on success.
QString writeConfigurationFile(const logger::images::TIxon200& image, const QString& path);

// The folder the file dialogs start in: folder kind 11 (made when missing), or the program folder.
QString configurationFolder();
// Remembers the folder of a file saved or loaded as folder kind 11.
void rememberConfigurationFolder(const QString& filePath);

}  // namespace devconfig

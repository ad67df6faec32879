#pragma once
// Packing files into a zip archive (the crash reports are packed this way).

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace foundation::app {

class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString& message);
};

// Packs files into archive and answers the archive's name. Each file is stored under its bare name
// (folders stripped), replacing an entry of that name; an existing archive keeps its other entries.
// The archive is written through a temporary file, so a failure leaves an earlier archive as it was.
// Throws ZipError when a file cannot be read or the archive cannot be written.
QString DoZipFile(const QStringList& files, const QString& archive);

}  // namespace foundation::app

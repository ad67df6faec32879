// Streams and device configuration files of the images.

#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_names.h"
#include "foundation/util/whole_file.h"
#include "logger/images/ixon200.h"
#include "logger/images/vocabulary.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace logger::images {

namespace {

// Folder kind of the device configuration files.
constexpr int kDeviceConfigurationFolderKind = 11;

QString rightTrimmed(QString s) {
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).unicode() <= ' ')
        --end;
    s.truncate(end);
    return s;
}

}  // namespace

bool TIxon200::SaveToFile(QIODevice& stream) const {
    if (bytes_.size() != layout_.size)
        return false;
    const auto size = static_cast<qint64>(bytes_.size());
    return stream.write(reinterpret_cast<const char*>(bytes_.data()), size) == size;
}

bool TIxon200::LoadFromFile(QIODevice& stream) {
    const QByteArray data = stream.read(layout_.size);
    if (data.size() != layout_.size)
        return false;  // a half-read image is no image
    bytes_.assign(data.begin(), data.end());
    return true;
}

bool TIxon200::BatchSave(std::int32_t& canId, QString& fileName) const {
    canId = -1;
    fileName.clear();

    QString folder = foundation::settings::welcherPfad(kDeviceConfigurationFolderKind, true);
    if (folder.isEmpty())
        folder = foundation::settings::programmPfad();
    if (!folder.endsWith('/'))
        folder += '/';

    QString name = QString::number(getkennung()) + '_' + images::getIxonKennung(GetIxonTyp());
    QString description = rightTrimmed(foundation::util::fromAnsi(getGeraetebeschreibung()));
    if (!description.isEmpty()) {
        // Device descriptions come from the device or from a document: every character that a file
        // name must not hold, or that would lead out of the folder, becomes "_".
        std::replace_if(description.begin(), description.end(), foundation::util::unsafeInFileName,
                        QChar('_'));
        name += '_' + description;
    }
    // Appended, not set as an extension: a dot in the description ("Hall 3.North") is part of the
    // name, and cutting there would give two devices one file.
    name += QStringLiteral(".ixc");

    const QString path = QDir(folder).absoluteFilePath(name);
    if (QFileInfo(path).absoluteDir() != QDir(folder))
        return false;

    foundation::util::WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !SaveToFile(file) || !file.commit())
        return false;
    canId = getkennung();
    fileName = path;
    return true;
}

}  // namespace logger::images

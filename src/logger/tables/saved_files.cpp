#include "logger/tables/saved_files.h"

#include <QFileInfo>

namespace logger::tables {

std::optional<QString> SavedFilesList::value(const QString& name) const {
    if (name == QLatin1String("SICHERUNGSPFAD")) {
        // The folder of the first file; a device whose file was not written has none to give.
        for (const auto& [file, canId] : saved_)
            if (!file.isEmpty())
                return QFileInfo(file).path();
        return QString();
    }
    if (Eof())
        return std::nullopt;
    const auto& [file, canId] = saved_[static_cast<std::size_t>(index_)];
    if (name == QLatin1String("CANID"))
        return QString::number(canId);
    if (name == QLatin1String("FILENAME"))
        return file.isEmpty() ? QString() : QFileInfo(file).fileName();
    return std::nullopt;
}

}  // namespace logger::tables

/*
 * Tries the name as given first and lists the folder only when that fails, so a direct hit needs
 * no listing.
 */
#include "foundation/util/file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace foundation::util {

QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    // Hidden and system files are asked for because entryList otherwise leaves them out.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return exact;
}

}  // namespace foundation::util

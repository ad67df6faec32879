/*
 * Tests a data path first as text and then against the file system, stopping at the first failure;
 * its reason goes to why, which may be null and stays untouched on success.
 */
#include "diagrams/morvenau_path.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace diagrams {

bool acceptableMorvenauPath(const QString& path, QString* why) {
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no path"));
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return refuse(QStringLiteral("not an absolute path"));
    if (info.suffix().compare(QLatin1String("RLM"), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("not a .RLM file"));
    if (!QFileInfo(info.absolutePath()).isDir())
        return refuse(QStringLiteral("the folder does not exist"));
    std::error_code ec;
    // Links are followed, so a link to a device is judged by its target; a file that does not
    // exist yet passes.
    const std::filesystem::file_status status = std::filesystem::status(path.toStdString(), ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return refuse(QStringLiteral("not a plain file"));
    const QString canonicalFolder = QFileInfo(info.absolutePath()).canonicalFilePath();
    for (const char* special : {"/dev", "/proc", "/sys"}) {
        const QString s = QString::fromLatin1(special);
        // The added slash limits the match to whole folder names: "/dev/shm" is refused, "/device"
        // is not.
        if (canonicalFolder == s || canonicalFolder.startsWith(s + QLatin1Char('/')))
            return refuse(QStringLiteral("a system folder"));
    }
    return true;
}

}  // namespace diagrams

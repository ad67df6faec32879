#include "foundation/util/temp_name.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>
#include <cstdlib>

namespace foundation::util {

QString erstellename() {
    // An unusable temporary folder reads as an empty path; the name must not fall back to the
    // current folder then.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        return QString();
    }
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral("VRGXXXXXX")));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return QString();
    }
    ::close(fd);
    return QFile::decodeName(pattern);
}

namespace {

// Removes the files of folder whose names own matches and that were last written before minimumAge.
int removeOldMatching(const QDir& folder, const QRegularExpression& own, std::chrono::seconds minimumAge) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    int removed = 0;
    const QFileInfoList candidates = folder.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& candidate : candidates) {
        if (!own.match(candidate.fileName()).hasMatch() || candidate.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(candidate.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}  // namespace

int removeLeftSaveTemporaries(const QString& target, std::chrono::seconds minimumAge) {
    const QFileInfo info(target);
    const QString name = info.fileName();
    if (name.isEmpty())
        return 0;
    // QSaveFile's temporary names: the target's name, a dot and six random letters.
    const QRegularExpression own(QStringLiteral("^%1\\.[A-Za-z]{6}$").arg(QRegularExpression::escape(name)));
    return removeOldMatching(info.absoluteDir(), own, minimumAge);
}

int removeLeftSaveTemporariesIn(const QString& folder, std::chrono::seconds minimumAge) {
    if (folder.isEmpty())
        return 0;
    static const QRegularExpression own(QStringLiteral("^[^.][^/]*\\.[^./]+\\.[A-Za-z]{6}$"));
    return removeOldMatching(QDir(folder), own, minimumAge);
}

}  // namespace foundation::util

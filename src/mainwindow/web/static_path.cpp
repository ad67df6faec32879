#include "mainwindow/web/static_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace mainwindow::web {

namespace {

bool inside(const QString& path, const QString& root) {
    return path.startsWith(root + QLatin1Char('/'), Qt::CaseSensitive);
}

// An entry exists for path, a symbolic link counting even when it points nowhere.
bool entryExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

CheckedPath checkDocumentPath(const QString& webRoot, const QByteArray& document) {
    if (document.contains('\0') || document.contains('\\'))
        return {};
    const QString root = QFileInfo(webRoot).canonicalFilePath();
    if (root.isEmpty())
        return {PathCheck::Missing, QString()};
    const QString lexical = QDir::cleanPath(root + QLatin1Char('/') + QString::fromUtf8(document));
    if (!inside(lexical, root))
        return {};
    // The longest part of the path that exists, resolved; what follows it does not exist and so
    // holds no link.
    QString existing = lexical;
    QStringList tail;
    while (!entryExists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        tail.prepend(existing.mid(slash + 1));
        existing = existing.left(slash);
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        return {};  // a link that points nowhere
    if (tail.isEmpty()) {
        if (!inside(resolved, root))
            return {};
        if (QFileInfo(resolved).isFile())
            return {PathCheck::File, resolved};
        return {PathCheck::Missing, resolved};
    }
    if (resolved != root && !inside(resolved, root))
        return {};
    return {PathCheck::Missing, resolved + QLatin1Char('/') + tail.join(QLatin1Char('/'))};
}

}  // namespace mainwindow::web

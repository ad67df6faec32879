/*
 * Shortens a path step by step, asking the caller's test before each step and stopping at the bare
 * file name, which is returned even if it does not fit.
 */
#include "reports/print/path_shortening.h"

namespace reports::print {

QString shortenPrintPath(const QString& path, const std::function<bool(const QString&)>& fits) {
    const QString ellipsis = QStringLiteral(".../");
    QString drive;
    QString rest = path;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) {
        drive = path.left(2);
        rest = path.mid(2);
    }
    const int slash = rest.lastIndexOf(QLatin1Char('/'));
    QString folder = slash >= 0 ? rest.left(slash + 1) : QString();
    const QString name = slash >= 0 ? rest.mid(slash + 1) : rest;
    // "C:/a/b/x.txt" becomes "C:/.../b/x.txt", "C:/.../x.txt", ".../x.txt" and at last "x.txt".
    while ((!drive.isEmpty() || !folder.isEmpty()) && !fits(drive + folder + name)) {
        if (folder == QLatin1String("/.../")) {
            folder = ellipsis;
            drive.clear();
        } else if (!folder.isEmpty()) {
            QString lead;
            QString body = folder;
            if (body.startsWith(QLatin1Char('/'))) {
                lead = QStringLiteral("/");
                body = body.mid(1);
            }
            // An ellipsis from the step before is taken off first, so the next real folder is
            // dropped and the marks do not pile up.
            if (body.startsWith(ellipsis))
                body = body.mid(ellipsis.size());
            const int next = body.indexOf(QLatin1Char('/'));
            folder = next < 0 ? QString() : lead + ellipsis + body.mid(next + 1);
        } else {
            drive.clear();
        }
    }
    return drive + folder + name;
}

QString MinimizeName(const QString& path, int maxChars) {
    return shortenPrintPath(path, [maxChars](const QString& candidate) { return candidate.size() <= maxChars; });
}

}  // namespace reports::print

/*
 * Judges whether a file's bytes can be settings text and renames the file if not. Two findings are
 * needed together, a byte foreign to text and no section head; either one alone leaves the file in
 * place.
 */
#include "foundation/settings/damaged_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace foundation::settings {

namespace {

bool isTextByte(unsigned char c) {
    // Tab, line breaks, form feed and the old end-of-file mark stand in text; other control bytes do not.
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1a;
}

}  // namespace

bool holdsNoSettingsText(const QByteArray& bytes) {
    bool foreign = false;
    for (const char c : bytes) {
        if (!isTextByte(static_cast<unsigned char>(c))) {
            foreign = true;
            break;
        }
    }
    if (!foreign)
        return false;
    // A single line such as "[PATHS]" keeps the file despite foreign bytes elsewhere; "[]" is too
    // short to count.
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray head = line.trimmed();
        if (head.size() > 2 && head.startsWith('[') && head.endsWith(']'))
            return false;
    }
    return true;
}

QString setAsideDamagedSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const bool damaged = holdsNoSettingsText(file.readAll());
    // Closed before the rename below, since Windows can refuse to rename an open file.
    file.close();
    if (!damaged)
        return {};
    QString aside = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged%1").arg(n);
    return QFile::rename(path, aside) ? aside : QString();
}

}  // namespace foundation::settings

#include "foundation/text/language_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace foundation::text {
namespace {

const QString kSection = QStringLiteral("Language");

// Interim reader and writer of one section's keys until the program's settings helpers are in
// place; both keep every other line of the file as it is.
QStringList readLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) {
        return false;
    }
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isKey(const QString& line, const QString& key) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace {
// The running executable, also before the application object exists.
QString executable() {
    return QCoreApplication::instance() != nullptr
               ? QCoreApplication::applicationFilePath()
               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
}  // namespace

QString programFolder() {
    QString dir = qEnvironmentVariable("VRG_PROGRAM_DIR");
    if (dir.isEmpty()) {
        dir = QFileInfo(executable()).absolutePath();
    }
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

QString programIniFile() {
    QString base = QFileInfo(executable()).fileName();
    base = base.section(QLatin1Char('.'), 0, 0);
    return programFolder() + base + QStringLiteral(".INI");
}

QString readLanguageSetting(const QString& iniFile, const QString& key, const QString& defaultValue) {
    QString section;
    bool inSection = false;
    for (const QString& line : readLines(iniFile)) {
        if (isSection(line, &section)) {
            inSection = section.compare(kSection, Qt::CaseInsensitive) == 0;
        } else if (inSection && isKey(line, key)) {
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        }
    }
    return defaultValue;
}

void writeLanguageSetting(const QString& iniFile, const QString& key, const QString& value) {
    QStringList lines = readLines(iniFile);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    const QString entry = key + QLatin1Char('=') + value;
    QString section;
    qsizetype sectionEnd = -1;
    bool inSection = false;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (isSection(lines[i], &section)) {
            if (inSection) {
                break;
            }
            inSection = section.compare(kSection, Qt::CaseInsensitive) == 0;
            sectionEnd = inSection ? i + 1 : sectionEnd;
        } else if (inSection) {
            if (isKey(lines[i], key)) {
                lines[i] = entry;
                done = true;
            } else if (!lines[i].trimmed().isEmpty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionEnd < 0) {
            lines << QStringLiteral("[") + kSection + QStringLiteral("]");
            sectionEnd = lines.size();
        }
        lines.insert(sectionEnd, entry);
    }
    QSaveFile out(iniFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        out.commit();
    }
}

}  // namespace foundation::text

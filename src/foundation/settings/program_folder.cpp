/*
 * Finds the folder the program works in and derives file names from it and from the executable's
 * name. The settings file path is built from programmPfad and exeBaseName, which both rest on
 * executableFile unless the environment names the folder. The remaining functions only cut and
 * join path text and do not touch the disk.
 */
#include "foundation/settings/program_folder.h"

#include "foundation/util/file_lookup.h"
#include "foundation/util/short_strings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace foundation::settings {
namespace {

// Accepts both separators. Without one both searches give -1, so the result is 0 and the whole
// text is the file name.
qsizetype fileNameStart(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash + 1;
}

}  // namespace

// The executable does not move while the program runs, so its path is found once.
const QString& executableFile() {
    // The first result is kept even when empty, so the Qt fallback helps only if the application
    // object exists by the first call.
    static const QString path = [] {
        QString p = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        if (p.isEmpty() && QCoreApplication::instance()) {
            p = QCoreApplication::applicationFilePath();
        }
        return p;
    }();
    return path;
}

// A variable set to an empty text counts as not set.
QString programmPfad() {
    const QString fromEnv = qEnvironmentVariable("VRG_PROGRAM_DIR");
    if (!fromEnv.isEmpty()) {
        return util::AddBackslash(fromEnv);
    }
    return util::AddBackslash(QFileInfo(executableFile()).path());
}

QString exeBaseNameOf(const QString& exePath) {
    const QString name = exePath.mid(fileNameStart(exePath));
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString exeBaseName() {
    static const QString base = exeBaseNameOf(executableFile());
    return base;
}

QString returnIniFile() {
    return foundation::util::findFileNoCase(programmPfad(), exeBaseName() + QStringLiteral(".INI"));
}

QString returnUSRFile() {
    return foundation::util::findFileNoCase(programmPfad(), exeBaseName() + QStringLiteral(".USR"));
}

QString myEXEFile() {
    return exeBaseName() + QStringLiteral(".EXE");
}

QString StandardEndung(const QString& name, const QString& ext) {
    const QString suffix = ext.isEmpty() || ext.front() == u'.' ? ext : QLatin1Char('.') + ext;
    const qsizetype start = fileNameStart(name);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot before the file name belongs to a folder: "a.b/c" with ".INI" becomes "a.b/c.INI". An
    // empty ext just strips the extension.
    return (dot >= start ? name.left(dot) : name) + suffix;
}

QString returnpath(const QString& file) {
    const qsizetype start = fileNameStart(file);
    if (start == 0) {
        return {};
    }
    // For "/x" the separator is the folder itself; cutting it off would give the same empty text
    // as a bare name.
    if (start == 1) {
        return file.left(1);
    }
    return file.left(start - 1);
}

QString VRGfile(const QString& file) {
    QString folder = returnpath(file);
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) {
        folder += u'/';
    }
    return folder + QStringLiteral("EmailAttachment.vrg");
}

}  // namespace foundation::settings

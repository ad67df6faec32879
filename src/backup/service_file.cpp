/*
 * Builds the D-Bus service file and puts it into, or removes it from, the user's services folder.
 * Writing and removing both get the path from serviceFileName, so they act on the same file.
 * Failures come back as false with a text in *error, which is left untouched on success.
 */
#include "backup/service_file.h"

#include "foundation/backup_client/backup_names.h"
#include "foundation/util/whole_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace backup {
namespace bc = foundation::backup_client;

namespace {

// The bus splits the Exec line as a shell would: a path with blanks or quotes goes in single quotes.
QString quotedForExec(const QString& path) {
    // An empty path does not match either, because of the +, and comes out as a pair of quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch()) {
        return path;
    }
    QString quoted = path;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: /opt/it's becomes '/opt/it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString userServicesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/dbus-1/services");
}

QString serviceFileName(const QString& folder) {
    return folder + QLatin1Char('/') + bc::kServiceName + QStringLiteral(".service");
}

QString serviceFileText(const QString& executable) {
    // One arg() call fills all three places in a single pass, so a %3 within the path is not
    // replaced.
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3\n")
        .arg(bc::kServiceName, quotedForExec(executable), bc::kActivatedSwitch);
}

bool registerService(const QString& executable, QString* error) {
    const QString folder = userServicesFolder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    foundation::util::WholeFile file(serviceFileName(folder));
    const QByteArray text = serviceFileText(executable).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool unregisterService(QString* error) {
    QFile file(serviceFileName(userServicesFolder()));
    // With no file there is nothing to do, so unregistering twice succeeds.
    if (file.exists() && !file.remove()) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace backup

/*
 * Sets up a private session bus with the backup module registered on it and makes it the session
 * bus of this process. The constructor goes from the module's folder and settings to the bus, its
 * monitor and the registration, and publishes the bus address only when all of that worked; a
 * failure leaves its text in error_ instead. Later questions take two ways: moduleOnBus() asks the
 * bus over a connection of its own, while showsAnswered() reads the monitor's log.
 */
#include "backup_bus.h"

#include "foundation/backup_client/backup_names.h"
#include "support/child_process.h"
#include "support/session_bus.h"
#include "support/test_paths_qt.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

namespace acceptance {

namespace {

BackupBus* theBus = nullptr;

// A name of its own keeps this connection apart from the session connection the program uses.
// Connecting again under the same name gives back the open connection.
const QString kBusConnection = QStringLiteral("acceptance-observer");

}  // namespace

// Destroyed from the bottom up: the monitor first, then the bus it listens to, then the folder
// that holds the files of both.
struct BackupBus::Parts {
    QTemporaryDir folder;  // the bus's own files, and the module's program folder below it
    std::unique_ptr<rig::SessionBus> bus;
    std::unique_ptr<rig::ChildProcess> monitor;  // every message on the bus, into monitor.log
    QString module() const { return folder.filePath(QStringLiteral("rlmback")); }
};

BackupBus::BackupBus() : parts_(std::make_unique<Parts>()) {
    const QString module = parts_->module();
    if (!QDir().mkpath(module + "/backup") || !QDir().mkpath(module + "/run") ||
        !QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), module + "/LSWITCH.DBF")) {
        error_ = "no program folder for the backup module";
        return;
    }
    QFile settings(module + "/rlmback.INI");
    if (!settings.open(QIODevice::WriteOnly)) {
        error_ = "cannot write the backup module's settings";
        return;
    }
    settings.write(QStringLiteral("[SYSTEM]\r\nStopped=0\r\nPATH=%1\r\n").arg(backupFolder()).toUtf8());
    // Closing writes out the buffered text before another process can read the settings.
    settings.close();
    // A bus that cannot start is reported by an exception; it is turned into error_ here, so
    // callers need only ready().
    try {
        parts_->bus = std::make_unique<rig::SessionBus>(
            parts_->folder.path().toStdString(),
            std::vector<std::string>{"VRG_PROGRAM_DIR=" + module.toStdString(),
                                     "XDG_RUNTIME_DIR=" + (module + "/run").toStdString(),
                                     "QT_QPA_PLATFORM=offscreen"});
    } catch (const std::runtime_error& e) {
        error_ = QString::fromStdString(e.what());
        return;
    }
    // Started before the address is published, since showsAnswered() can count only what the
    // monitor has logged.
    parts_->monitor = std::make_unique<rig::ChildProcess>(
        "dbus-monitor", std::vector<std::string>{"--address", parts_->bus->address()},
        parts_->folder.filePath(QStringLiteral("monitor.log")).toStdString());
    QProcess registration;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VRG_PROGRAM_DIR"), module);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Lets the registration use the data folder of this bus instead of the user's.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(parts_->bus->dataHome()));
    registration.setProcessEnvironment(environment);
    registration.start(testpaths::qBinary("/bin/rlmback"), {QStringLiteral("--register")});
    // False from the wait covers both a program that did not start and one still running after 60
    // seconds; the exit code counts only after a finished run.
    if (!registration.waitForFinished(60000) || registration.exitCode() != 0) {
        error_ = "rlmback --register failed";
        return;
    }
    // The program's session bus from now on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(parts_->bus->address()));
    // A bus daemon sets this for services it starts; left in place it could describe a bus other
    // than the one just chosen.
    qunsetenv("DBUS_STARTER_BUS_TYPE");
    theBus = this;
}

// Without the disconnect, a later BackupBus would get the old connection under the same name,
// whatever its address.
BackupBus::~BackupBus() {
    if (theBus == this)
        theBus = nullptr;
    QDBusConnection::disconnectFromBus(kBusConnection);
}

QString BackupBus::backupFolder() const {
    return parts_->module() + "/backup";
}

bool BackupBus::moduleOnBus() const {
    // There is no bus if the constructor failed before making it.
    if (!parts_->bus)
        return false;
    const QDBusConnection observer =
        QDBusConnection::connectToBus(QString::fromStdString(parts_->bus->address()), kBusConnection);
    return observer.interface() && observer.interface()
                                       ->isServiceRegistered(QString(foundation::backup_client::kServiceName))
                                       .value();
}

int BackupBus::showsAnswered() const {
    QFile log(parts_->folder.filePath(QStringLiteral("monitor.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // "method call ... sender=:1.5 -> destination=Ruzoruruz.vnbackup serial=12 path=/vnbackup;
    // interface=Ruzoruruz.Ivnbackup; member=Show", answered by "method return ... -> destination=:1.5
    // serial=8 reply_serial=12".
    static const QRegularExpression call(
        QStringLiteral("^method call .* sender=(\\S+) -> destination=%1 serial=(\\d+) .*member=Show$")
            .arg(QRegularExpression::escape(QString(foundation::backup_client::kServiceName))));
    // An error reply starts with "error", so it matches neither pattern and its call stays
    // uncounted.
    static const QRegularExpression answer(
        QStringLiteral("^method return .* -> destination=(\\S+) serial=\\d+ reply_serial=(\\d+)$"));
    // Calls still waiting for an answer, as "sender/serial". Serials are counted per connection,
    // so the sender is part of the key: the call above is ":1.5/12", and its answer yields the
    // same text from destination and reply_serial. Removing the entry lets a call count once.
    QStringList calls;
    int answered = 0;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = call.match(line); m.hasMatch())
            calls << m.captured(1) + QLatin1Char('/') + m.captured(2);
        else if (const QRegularExpressionMatch r = answer.match(line);
                 r.hasMatch() && calls.removeOne(r.captured(1) + QLatin1Char('/') + r.captured(2)))
            ++answered;
    }
    return answered;
}

BackupBus* backupBus() {
    return theBus;
}

}  // namespace acceptance

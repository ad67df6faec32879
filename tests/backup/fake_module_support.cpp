/*
 * Answers the backup client's bus calls in the module's place and keeps each call as a line of
 * text that a test can compare. serve() puts a fake on the bus under the module's name; from then
 * on handleMessage() runs on the set's own thread, notes the call and sends a fixed reply. The
 * test thread reads the notes through calls(), so a lock guards the list. Introspection is noted
 * too, but its answer is built from introspect().
 */
#include "backup/fake_module_support.h"

#include "foundation/backup_client/backup_names.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>

#include <chrono>
#include <stdexcept>

namespace backup_test {
using namespace foundation::backup_client;

QString FakeModule::introspect(const QString&) const {
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(kInterfaceName);
    for (const QString& member : members_) {
        // These three names are described as integer properties, any other member as a method
        // without arguments.
        const bool property = member == kBackupVersion || member == kGuiLanguage || member == kBackupPath;
        xml += property
                   ? QStringLiteral("<property name=\"%1\" type=\"i\" access=\"readwrite\"/>").arg(member)
                   : QStringLiteral("<method name=\"%1\"/>").arg(member);
    }
    return xml + QStringLiteral("</interface>");
}

bool FakeModule::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    QString call = message.member();
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
        std::lock_guard guard(lock_);
        calls_.append(call);
        return false;  // the bus library answers with introspect()
    }
    const QList<QVariant> args = message.arguments();
    if (call == QLatin1String("Get") || call == QLatin1String("Set")) {
        // The arguments of Get and Set start with the interface and then the property, so index 1
        // turns "Get" into "Get BackupVersion".
        call += QLatin1Char(' ') + args.value(1).toString();
    }
    if (call == QLatin1String("Set GuiLanguage")) {
        call += QLatin1Char('=') + QString::number(args.value(2).value<QDBusVariant>().variant().toInt());
    }
    if (call == kAddFileToBackup) {
        call += QLatin1Char(' ') + args.value(0).toString();
    }
    {
        // Noted before the reply goes out: once the client has its answer, calls() already shows
        // the call.
        std::lock_guard guard(lock_);
        calls_.append(call);
    }
    // The file name has been appended to call by now, so only its start can be compared.
    if (call.startsWith(kAddFileToBackup) && failAdd) {
        connection.send(message.createErrorReply(QString(kErrorName), QStringLiteral("disk full")));
    } else if (call == QLatin1String("Get BackupVersion")) {
        connection.send(version_.isValid()
                            ? message.createReply(QVariant::fromValue(QDBusVariant(version_)))
                            : message.createErrorReply(QString(kErrorName), QStringLiteral("no version")));
    } else {
        connection.send(message.createReply());
    }
    return true;
}

QStringList FakeModule::calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

FakeModules::FakeModules(PrivateBus& bus) : bus_(bus) {
    thread_.start();
}

FakeModules::~FakeModules() {
    // The thread must have ended before the members go, or a fake could be freed while it handles
    // a call.
    thread_.quit();
    thread_.wait();
}

FakeModule& FakeModules::serve(const QStringList& members, const QVariant& version) {
    writeBytes(QString::fromStdString(bus_.bus().servicesFolder()) + QStringLiteral("/fake.service"),
               QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(kServiceName).toUtf8());
    fakes_.push_back(std::make_unique<FakeModule>(members, version));
    FakeModule& fake = *fakes_.back();
    // Moved before it is registered, so that no call is handled on the test thread, which may be
    // blocked waiting for the answer.
    fake.moveToThread(&thread_);
    QDBusConnection module = bus_.connect(QStringLiteral("fake"));
    module.registerVirtualObject(kObjectPath, &fake);
    // A fake served just before this one may still own the name until the bus has seen its
    // connection close: ask again until the name is ours.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!module.registerService(kServiceName)) {
        if (std::chrono::steady_clock::now() > end)
            throw std::runtime_error("the fake module did not get its bus name");
        QThread::msleep(10);
    }
    return fake;
}

}  // namespace backup_test

// rlmback, the backup module: a window program that serves the automation object "Ruzoruruz.vnbackup"
// on the session bus for the main program and copies the files handed to it into its backup folder.
//
//   rlmback --register      write the bus's service file for this executable, end
//   rlmback --unregister    remove it, end
//   rlmback --dbus-activated (or started by the bus)   serve the callers until the last has left
//   rlmback --help          say how the module is started, end
//   rlmback                 started by hand: no window, the queue stays as it is, end at once (saying
//                           why on the error output)

#include "backup/caller_watch.h"
#include "backup/pending_file.h"
#include "backup/save_scheduler.h"
#include "backup/service_file.h"
#include "backup/start_mode.h"
#include "backup/ui/save_scheduler_window.h"
#include "backup/vnbackup.h"
#include "foundation/backup_client/backup_names.h"
#include "foundation/settings/program_folder.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QtDebug>

#include <cstdio>

namespace {

namespace bc = foundation::backup_client;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

int registration(int argc, char** argv, backup::StartMode mode) {
    QCoreApplication app(argc, argv);
    QString error;
    const bool done = mode == backup::StartMode::Register
                          ? backup::registerService(foundation::settings::executableFile(), &error)
                          : backup::unregisterService(&error);
    if (!done) {
        std::fprintf(stderr, "rlmback: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

// Nobody to serve: the queue file is only read (a damaged end is reported) and left as it is. A user
// who expected a window learns why there is none and how the module is started.
int startedByHand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::fprintf(stderr,
                 "rlmback: started by hand, the backup module has nobody to serve: its queue stays as it\n"
                 "is and it ends. VRG7 has the session bus start it; register it with the bus once with\n"
                 "\"rlmback --register\" (rlmback --help tells more).\n");
    const backup::PendingContents contents = backup::readPendingFile(backup::pendingFileName());
    if (contents.ignoredBytes > 0) {
        qWarning().noquote() << "backup: the last" << contents.ignoredBytes << "bytes of"
                             << backup::pendingFileName() << "are no whole job record";
    }
    return 0;
}

int serve(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    // The bus that started the module, else the session bus.
    QDBusConnection bus =
        qEnvironmentVariableIsSet("DBUS_STARTER_ADDRESS")
            ? QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("rlmback"))
            : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "rlmback: no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }

    backup::SaveScheduler scheduler;
    backup::ui::TfrmSaveScheduler window(scheduler, false);
    backup::Tvnbackup object(scheduler);
    object.setWindowHooks({[&window] { window.ShowWindow(); }, [&window] { window.hide(); }});

    backup::CallerWatch callers(bus);
    QObject::connect(&object, &backup::Tvnbackup::called, &callers, &backup::CallerWatch::add);
    // exit, not quit: quit asks the windows first, and the window a caller brought up refuses to close,
    // which would keep the module running with nobody left to serve.
    QObject::connect(
        &callers, &backup::CallerWatch::lastCallerLeft, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    // The object first, then the name: a call that started the module is delivered once the name is
    // taken, and must find the object.
    if (!bus.registerVirtualObject(bc::kObjectPath, &object) || !bus.registerService(bc::kServiceName)) {
        std::fprintf(stderr, "rlmback: cannot serve %s: %s\n", bc::kServiceName.data(),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    const int code = QApplication::exec();
    bus.unregisterService(bc::kServiceName);
    bus.unregisterObject(bc::kObjectPath);
    scheduler.shutdown();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments = argumentsOf(argc, argv);
    const backup::StartMode mode = backup::startMode(arguments, qEnvironmentVariable("DBUS_STARTER_BUS_TYPE"));
    if (mode == backup::StartMode::Help) {
        std::fputs(qPrintable(backup::usageText()), stdout);
        return 0;
    }
    if (const QStringList unknown = backup::unknownSwitches(arguments); !unknown.isEmpty()) {
        std::fprintf(stderr, "rlmback: unknown switch %s\n\n%s", qPrintable(unknown.first()),
                     qPrintable(backup::usageText()));
        return 2;
    }
    switch (mode) {
        case backup::StartMode::Help:
            return 0;
        case backup::StartMode::Register:
        case backup::StartMode::Unregister:
            return registration(argc, argv, mode);
        case backup::StartMode::ByHand:
            return startedByHand(argc, argv);
        case backup::StartMode::Activated:
            break;
    }
    return serve(argc, argv);
}

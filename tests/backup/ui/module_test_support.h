#pragma once
// The built rlmback on a private session bus: its program folder, its service file (written by
// "rlmback --register"), and what the tests ask of the running module.

#include "backup/backup_test_support.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

namespace backup_test {

// Whether the process has ended (also when it is a child not yet reaped).
bool processEnded(pid_t pid);

class ModuleTest : public ::testing::Test {
protected:
    ModuleTest();

    // Runs rlmback with arguments to its end in the module's environment; answers its exit code.
    // output: when given, what the module wrote (standard and error output), else they are forwarded.
    int runModule(const QStringList& arguments, const QProcessEnvironment& extra = {},
                  QByteArray* output = nullptr);
    // Writes the service file into the bus's services folder as an installation does.
    void registerModule();
    QDBusConnection client(const QString& name = QStringLiteral("client")) { return bus.connect(name); }
    // The module's process id, or 0 when it is not on the bus.
    pid_t modulePid();
    bool moduleOnBus();
    // Waits until the module has left the bus and its process has ended.
    bool waitForModuleEnd();
    // The module's settings: copying stopped or running, the backup folder.
    void moduleSettings(bool stopped) const;

    QString backupFolder() const { return folder.file(QStringLiteral("backup")); }
    QString dataFile(const QString& name) const { return folder.file(QStringLiteral("data/") + name); }
    QString pending() const { return folder.file(QStringLiteral("Pending.Dat")); }

    ProgramFolder folder;
    PrivateBus bus;
};

}  // namespace backup_test

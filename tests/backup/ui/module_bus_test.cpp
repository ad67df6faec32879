// The built rlmback on a private session bus: started by the bus for its callers, serving them, and
// ending with its queue saved when the last one has left; started by hand, it does nothing.
#include "module_test_support.h"

#include "backup/pending_file.h"
#include "backup/service_file.h"
#include "foundation/backup_client/backup_names.h"
#include "support/test_paths_qt.h"

#include <QDBusVariant>
#include <QFile>
#include <QProcess>

#include <optional>

namespace backup_test {
namespace {

namespace bc = foundation::backup_client;

using Module = ModuleTest;

QVariant value(const QDBusMessage& reply) {
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

TEST_F(Module, AClientOnTheBusStartsItByItsFirstCallAndIsServed) {
    registerModule();
    writeBytes(folder.moduleIniFile(),
               QStringLiteral("[SYSTEM]\nPriority=0\nPATH=%1\n").arg(backupFolder()).toUtf8());
    const QByteArray bytes = patternBytes(300'000);
    writeBytes(dataFile(QStringLiteral("a.vrg")), bytes);
    EXPECT_FALSE(moduleOnBus());
    // The caller's connection: only once no object refers to it does it leave the bus.
    auto caller = std::make_optional(client());

    const QDBusMessage added = callModule(*caller, bc::kAddFileToBackup, {dataFile(QStringLiteral("a.vrg"))});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    EXPECT_TRUE(moduleOnBus());
    const QString copy = backupFolder() + QStringLiteral("/a.vrg");
    ASSERT_TRUE(pumpUntil([&] { return readBytes(copy) == bytes; }));
    ASSERT_TRUE(pumpUntil([&] { return !QFile::exists(pending()); }));  // the job is done

    EXPECT_EQ(value(getProperty(*caller, bc::kBackupVersion)).toInt(), 11);
    EXPECT_EQ(setProperty(*caller, bc::kBackupVersion, 12).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(*caller, bc::kBackupVersion)).toInt(), 11);
    EXPECT_EQ(setProperty(*caller, bc::kPriority, 7).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(*caller, bc::kPriority)).toInt(), 0);  // the settings file's value

    const QDBusMessage refused =
        callModule(*caller, bc::kAddFileToBackup, {QStringLiteral("/data/Ωμέγα.vrg")});
    EXPECT_EQ(refused.errorName(), QString(bc::kErrorName));
    EXPECT_FALSE(refused.errorMessage().isEmpty());

    caller.reset();
    bus.disconnect(QStringLiteral("client"));
    EXPECT_TRUE(waitForModuleEnd());
    EXPECT_FALSE(QFile::exists(pending()));
}

// One call by dbus-send, which leaves the bus when it has the answer; its exit code.
int sendAlone(const rig::SessionBus& bus, QLatin1StringView member, const QStringList& arguments = {}) {
    QProcess send;
    send.setProcessChannelMode(QProcess::ForwardedChannels);
    send.start(QStringLiteral("dbus-send"),
               QStringList{QStringLiteral("--bus=") + QString::fromStdString(bus.address()),
                           QStringLiteral("--print-reply"), QStringLiteral("--dest=") + bc::kServiceName,
                           bc::kObjectPath, bc::kInterfaceName + QLatin1Char('.') + member} +
                   arguments);
    return send.waitForFinished(30000) ? send.exitCode() : -1;
}

TEST_F(Module, AJobSentByDbusSendAloneIsInTheQueueFileOnceTheModuleEnded) {
    registerModule();
    moduleSettings(true);  // copying stopped: the job stays queued
    const QString file = dataFile(QStringLiteral("b.vrg"));
    EXPECT_EQ(sendAlone(bus.bus(), bc::kAddFileToBackup, {QStringLiteral("string:") + file}), 0);

    // dbus-send has left the bus, and with it the module's last caller.
    EXPECT_TRUE(waitForModuleEnd());
    const std::vector<backup::TBackupJob> jobs = backup::readPendingFile(pending()).jobs;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0], (backup::TBackupJob{file, backup::kToDo, QString()}));
}

// The window the caller brought up refuses to be closed by the user; it does not keep the module
// running once its last caller has left.
TEST_F(Module, ItsShownWindowEndsWithItOnceTheLastCallerLeft) {
    registerModule();
    moduleSettings(true);
    EXPECT_EQ(sendAlone(bus.bus(), bc::kShow), 0);
    EXPECT_TRUE(waitForModuleEnd()) << "the module stays with its window after its last caller left";
}

TEST_F(Module, StartedByHandItShowsNothingAndLeavesTheQueueFileAsItIs) {
    backup::writePendingFile(pending(), {{dataFile(QStringLiteral("a.vrg")), backup::kBeingCopied, QString()},
                                         {dataFile(QStringLiteral("b.vrg")), 7, QStringLiteral("gone")}});
    writeBytes(pending(), readBytes(pending()) + "partial");
    const QByteArray before = readBytes(pending());
    QByteArray said;
    EXPECT_EQ(runModule({}, {}, &said), 0);
    EXPECT_TRUE(said.contains("rlmback --register")) << "a start by hand ends without saying why:\n"
                                                     << said.toStdString();
    EXPECT_EQ(readBytes(pending()), before);
    EXPECT_FALSE(moduleOnBus());
    EXPECT_FALSE(QFile::exists(folder.moduleIniFile()));  // no window was made, nothing was stored
}

TEST_F(Module, HelpSaysHowTheModuleIsStartedAndAStartThatCannotWorkSaysWhy) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* said;  // a piece of what the module writes
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "Einstellungen > Backupmodul"},
        {{QStringLiteral("-H")}, 0, "--register"},
        {{QStringLiteral("--show")}, 2, "rlmback: unknown switch --show"},
        {{QStringLiteral("--register"), QStringLiteral("--quiet")}, 2, "rlmback: unknown switch --quiet"},
        // Serving with no session bus to serve on.
        {{QStringLiteral("--dbus-activated")}, 1, "rlmback: no session bus"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment noBus;
        if (c.exitCode == 1)
            noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        QByteArray said;
        EXPECT_EQ(runModule(c.arguments, noBus, &said), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(said.contains(c.said)) << c.arguments.join(' ').toStdString() << ":\n" << said.toStdString();
    }
    EXPECT_FALSE(moduleOnBus());
}

TEST_F(Module, RegisteringWritesTheServiceFileAndUnregisteringRemovesIt) {
    const QString file = backup::serviceFileName(QString::fromStdString(bus.bus().servicesFolder()));
    EXPECT_EQ(runModule({QStringLiteral("--register")}), 0);
    EXPECT_EQ(QString::fromUtf8(readBytes(file)), backup::serviceFileText(testpaths::qBinary("/bin/rlmback")));
    EXPECT_TRUE(readBytes(file).contains(" --dbus-activated\n"));
    EXPECT_EQ(runModule({QStringLiteral("--UNREGISTER")}), 0);  // switches are whole words in any case
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace backup_test

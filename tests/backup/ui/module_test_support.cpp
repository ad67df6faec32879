/*
 * Starts the built module as a separate process in a temporary program folder with a private bus,
 * and asks that bus about it. The constructor fills the folder, runModule covers direct starts
 * that end by themselves, and modulePid, moduleOnBus and waitForModuleEnd follow an instance by
 * its bus name. Both the bus and runModule hand the module the same program folder and the
 * offscreen platform, so settings written by moduleSettings reach it either way.
 */
#include "module_test_support.h"

#include "foundation/backup_client/backup_names.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <signal.h>

namespace backup_test {
namespace bc = foundation::backup_client;

namespace {

// The module's environment on the bus: its program folder, and windows without a screen.
std::vector<std::string> moduleEnvironment(const QString& programFolder) {
    // This runs while the bus member is being initialised, so the application object exists before
    // the fixture's constructor body begins.
    dialogs_test::ensureApplication();
    return {"VRG_PROGRAM_DIR=" + programFolder.toStdString(), "QT_QPA_PLATFORM=offscreen"};
}

}  // namespace

bool processEnded(pid_t pid) {
    const QByteArray stat = readBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state follows the command name in parentheses; an ended child waits as a zombie ("Z").
    const qsizetype close = stat.lastIndexOf(')');
    // In "123 (name) Z 1" the state stands two characters after the closing parenthesis. The last
    // parenthesis is taken because a command name may contain one itself. Without a stat entry
    // close is -1 and the process counts as ended.
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

// The folder is declared before the bus in the class, so its path is ready when the bus is built
// from it.
ModuleTest::ModuleTest() : bus(folder.path(), moduleEnvironment(folder.path())) {
    QDir(folder.path()).mkdir(QStringLiteral("backup"));
    QDir(folder.path()).mkdir(QStringLiteral("data"));
    QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), folder.file(QStringLiteral("LSWITCH.DBF")));
}

int ModuleTest::runModule(const QStringList& arguments, const QProcessEnvironment& extra, QByteArray* output) {
    QProcess module;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VRG_PROGRAM_DIR"), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(bus.bus().dataHome()));
    environment.remove(QStringLiteral("DBUS_STARTER_BUS_TYPE"));
    // Inserted last, so a test's own values replace the defaults above.
    environment.insert(extra);
    module.setProcessEnvironment(environment);
    module.setProcessChannelMode(output ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    module.start(testpaths::qBinary("/bin/rlmback"), arguments);
    // A timeout and a crash both answer -1, so neither can pass for exit code 0. The wait after
    // kill() reaps the child.
    if (!module.waitForFinished(30000)) {
        module.kill();
        module.waitForFinished();
        return -1;
    }
    if (output)
        *output = module.readAll();
    return module.exitStatus() == QProcess::NormalExit ? module.exitCode() : -1;
}

void ModuleTest::registerModule() {
    ASSERT_EQ(runModule({QStringLiteral("--register")}), 0);
}

pid_t ModuleTest::modulePid() {
    const QDBusMessage reply =
        callBus(client(QStringLiteral("observer")), QStringLiteral("GetConnectionUnixProcessID"),
                {QString(bc::kServiceName)});
    return reply.type() == QDBusMessage::ReplyMessage
               ? static_cast<pid_t>(reply.arguments().value(0).toUInt())
               : 0;
}

bool ModuleTest::moduleOnBus() {
    const QDBusMessage reply = callBus(client(QStringLiteral("observer")), QStringLiteral("NameHasOwner"),
                                       {QString(bc::kServiceName)});
    return reply.arguments().value(0).toBool();
}

bool ModuleTest::waitForModuleEnd() {
    // The id must be fetched first: once the name has left the bus, nobody can be asked for it.
    // With 0 only the name counts.
    const pid_t pid = modulePid();
    return pumpUntil([&] { return !moduleOnBus() && (pid == 0 || processEnded(pid)); });
}

void ModuleTest::moduleSettings(bool stopped) const {
    writeBytes(
        folder.moduleIniFile(),
        QStringLiteral("[SYSTEM]\nStopped=%1\nPATH=%2\n").arg(stopped ? 1 : 0).arg(backupFolder()).toUtf8());
}

}  // namespace backup_test

// The main program's backup client against the built rlmback on a private session bus.
#include "module_test_support.h"

#include "backup/pending_file.h"
#include "foundation/backup_client/backup_class.h"
#include "foundation/backup_client/backup_names.h"
#include "foundation/settings/ini.h"

#include <QDBusVariant>
#include <QFile>

namespace backup_test {
namespace {

namespace bc = foundation::backup_client;
using ClientAndModule = ModuleTest;

// Drives TBackupClass, the main program's side, against the real module on a private bus, once
// with a service file and once without. The first test registers the module and follows a language
// change and a saved file through to the module's own files; the second shows that the same calls
// stay quiet when nothing is registered.
TEST_F(ClientAndModule, TheClientReachesTheModuleAndItsLanguageFollows) {
    registerModule();
    moduleSettings(true);
    bc::TBackupClass backups(client());
    EXPECT_TRUE(backups.CouldShowModul());
    EXPECT_EQ(backups.BackupVersion(), 11);
    EXPECT_EQ(backups.memberNames().size(), 13);

    // Read back over a second connection, so the value comes from the module. The loop ends on 0,
    // which the settings file below holds as LGerman.
    for (int language : {1, 0}) {
        backups.SetLanguage(language);
        const QDBusMessage reply = getProperty(client(QStringLiteral("observer")), bc::kGuiLanguage);
        EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant().toInt(), language);
    }
    EXPECT_EQ(foundation::settings::fReadIniString(folder.moduleIniFile(), QStringLiteral("Language"),
                                                   QStringLiteral("Language"), QString()),
              QStringLiteral("LGerman"));

    // [SYSTEM] Backup of the main program decides whether saved files reach the module.
    folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=0\n"));
    backups.AddFileToBackup(dataFile(QStringLiteral("a.vrg")));
    EXPECT_FALSE(QFile::exists(pending()));
    // The client goes by the changed setting without being rebuilt. Copying is stopped, so the job
    // stays in Pending.Dat to be read.
    folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=1\n"));
    backups.AddFileToBackup(dataFile(QStringLiteral("a.vrg")));
    ASSERT_EQ(backup::readPendingFile(pending()).jobs.size(), 1u);
    EXPECT_EQ(backup::readPendingFile(pending()).jobs[0].fileName, dataFile(QStringLiteral("a.vrg")));
}

TEST_F(ClientAndModule, WithoutAServiceFileThereAreNoBackupsAndNoErrors) {
    // Backups are switched on, so only the lacking service file can keep the calls from reaching a
    // module.
    folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=1\n"));
    bc::TBackupClass backups(client());
    QStringList shown;
    backups.setErrorBox([&shown](const QString& text) { shown.append(text); });
    EXPECT_FALSE(backups.CouldShowModul());  // the backup command stays disabled
    EXPECT_EQ(backups.BackupVersion(), 0);
    backups.AddFileToBackup(dataFile(QStringLiteral("a.vrg")));  // saving goes on
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(moduleOnBus());
    EXPECT_FALSE(QFile::exists(pending()));
}

}  // namespace
}  // namespace backup_test

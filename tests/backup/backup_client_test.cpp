// The main program's backup client against a module of the test's own on a private bus: which
// members it calls, when, and what it makes of missing members, errors and a missing module.
#include "foundation/backup_client/backup_class.h"

#include "backup_test_support.h"
#include "fake_module_support.h"
#include "foundation/backup_client/backup_names.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace foundation::backup_client {
namespace {

using backup_test::FakeModule;

// The first test compares the size of this list with the number of names the client reports, so a
// member added to it must also be one the client can find on the fake module.
const QStringList kAllMembers{"Show",        "Hide",          "AddFileToBackup", "BackupPath", "Priority",
                              "GuiLanguage", "BackupVersion", "StartBackup",     "Stopbackup", "EndUpdate"};

class Client : public ::testing::Test {
protected:
    Client() { testsupport::coreApp(); }

    FakeModule& serve(const QStringList& members, const QVariant& version = 11) {
        return fakes.serve(members, version);
    }
    QDBusConnection clientBus() { return bus.connect(QStringLiteral("client")); }
    // Writes the whole ini file anew, so each call replaces the earlier setting, also while a
    // client is already running.
    void backupSetting(bool on) const {
        folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=%1\n").arg(on ? 1 : 0));
    }

    // The order of these three matters: the bus is built from the folder's path and the fakes from
    // the bus, and they are torn down in reverse.
    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus{folder.path()};
    backup_test::FakeModules fakes{bus};
};

TEST_F(Client, AModuleIsCalledAsTheSettingsAndItsMembersAllow) {
    FakeModule& module = serve(kAllMembers);
    backupSetting(false);
    TBackupClass client(clientBus());
    EXPECT_TRUE(client.CouldShowModul());
    EXPECT_EQ(client.BackupVersion(), 11);
    EXPECT_EQ(client.memberNames().size(), kAllMembers.size());
    // Two calls in all up to here: the three getters above add none beyond the one introspection
    // and the one read of the version.
    EXPECT_EQ(module.calls(), (QStringList{"Introspect", "Get BackupVersion"}));

    client.AddFileToBackup(QStringLiteral("/data/a.vrg"));  // [SYSTEM] Backup is off: nothing is sent
    backupSetting(true);
    client.AddFileToBackup(QStringLiteral("/data/b.vrg"));
    client.SetLanguage(1);
    client.Show();
    // Skips the two start-up calls. The list must match exactly, so the missing a.vrg shows that
    // the switch held it back, and b.vrg that the client sees a setting changed after it was
    // built.
    EXPECT_EQ(module.calls().mid(2),
              (QStringList{"AddFileToBackup /data/b.vrg", "Set GuiLanguage=1", "Show"}));

    client.ReleaseBackupModule();
    client.Show();
    // Two start-up calls and three later ones make 5, so the Show after the release was not sent.
    EXPECT_EQ(module.calls().size(), 5);
    EXPECT_FALSE(client.CouldShowModul());
}

TEST_F(Client, MissingMembersAreNotCalled) {
    struct Case {
        QStringList members;
        QVariant version;
        int expectedVersion;
        bool languageSent;
    };
    const QStringList withoutVersion{"Show", "AddFileToBackup", "GuiLanguage"};
    const QStringList withoutLanguage{"Show", "AddFileToBackup", "BackupVersion"};
    // The first row's module holds 11 but does not list BackupVersion, and the client must then
    // report 1. In the third row the member is listed but has no valid value, which gives 0.
    const Case cases[] = {
        {withoutVersion, 11, 1, true},
        {withoutLanguage, 11, 11, false},
        {withoutLanguage, QVariant(), 0, false},  // the version cannot be read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members.join(QLatin1Char(' ')).toStdString());
        FakeModule& module = serve(c.members, c.version);
        {
            TBackupClass client(clientBus());
            EXPECT_EQ(client.BackupVersion(), c.expectedVersion);
            client.SetLanguage(2);
            EXPECT_EQ(module.calls().contains(QStringLiteral("Set GuiLanguage=2")), c.languageSent);
        }
        // Both names are used again in the next round, and Qt hands back an existing connection
        // for a name it still knows. The client has ended by then, with the block above.
        bus.disconnect(QStringLiteral("client"));
        bus.disconnect(QStringLiteral("fake"));
    }
}

TEST_F(Client, AnErrorOfAddFileToBackupGoesToTheErrorBox) {
    FakeModule& module = serve(kAllMembers);
    module.failAdd = true;
    backupSetting(true);
    TBackupClass client(clientBus());
    QStringList shown;
    client.setErrorBox([&shown](const QString& text) { shown.append(text); });
    client.AddFileToBackup(QStringLiteral("/data/a.vrg"));
    // One entry, made of the D-Bus error name, a newline and the error's message.
    EXPECT_EQ(shown, QStringList{QString(kErrorName) + QStringLiteral("\ndisk full")});
}

TEST_F(Client, WithoutAModuleNothingIsMadeAndNothingFails) {
    backupSetting(true);
    TBackupClass client(clientBus());  // no module on the bus and no service file to start one
    QStringList shown;
    client.setErrorBox([&shown](const QString& text) { shown.append(text); });
    EXPECT_FALSE(client.CouldShowModul());
    EXPECT_EQ(client.BackupVersion(), 0);
    EXPECT_TRUE(client.memberNames().isEmpty());
    client.AddFileToBackup(QStringLiteral("/data/a.vrg"));
    client.Show();
    client.SetLanguage(1);
    // Backup is switched on here, so the silence comes from the absent module and not from the
    // setting.
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
}  // namespace foundation::backup_client

// The main program's backup client against a module of the test's own on a private bus: which
// members it calls, when, and what it makes of missing members, errors and a missing module.
#include "foundation/backup_client/backup_class.h"

#include "backup_test_support.h"
#include "foundation/backup_client/backup_names.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>

#include <mutex>

namespace foundation::backup_client {
namespace {

// A stand-in for the module on a thread of its own, so that the client's waiting calls from the
// test thread are answered. It offers the members it is given and records the calls it gets.
class FakeModule : public QDBusVirtualObject {
public:
    FakeModule(QStringList members, QVariant version) : members_(std::move(members)), version_(std::move(version)) {}

    QString introspect(const QString&) const override {
        QString xml = QStringLiteral("<interface name=\"%1\">").arg(kInterfaceName);
        for (const QString& member : members_) {
            const bool property = member == kBackupVersion || member == kGuiLanguage || member == kBackupPath;
            xml += property ? QStringLiteral("<property name=\"%1\" type=\"i\" access=\"readwrite\"/>").arg(member)
                            : QStringLiteral("<method name=\"%1\"/>").arg(member);
        }
        return xml + QStringLiteral("</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QString call = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) {
            std::lock_guard guard(lock_);
            calls_.append(call);
            return false;  // the bus library answers with introspect()
        }
        const QList<QVariant> args = message.arguments();
        if (call == QLatin1String("Get") || call == QLatin1String("Set")) {
            call += QLatin1Char(' ') + args.value(1).toString();
        }
        if (call == QLatin1String("Set GuiLanguage")) {
            call += QLatin1Char('=') + QString::number(args.value(2).value<QDBusVariant>().variant().toInt());
        }
        if (call == kAddFileToBackup) {
            call += QLatin1Char(' ') + args.value(0).toString();
        }
        {
            std::lock_guard guard(lock_);
            calls_.append(call);
        }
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

    QStringList calls() const {
        std::lock_guard guard(lock_);
        return calls_;
    }

    std::atomic<bool> failAdd{false};

private:
    QStringList members_;
    QVariant version_;
    mutable std::mutex lock_;
    QStringList calls_;
};

const QStringList kAllMembers{"Show",     "Hide",        "AddFileToBackup", "BackupPath",   "Priority",
                              "GuiLanguage", "BackupVersion", "StartBackup",  "Stopbackup", "EndUpdate"};

class Client : public ::testing::Test {
protected:
    Client() {
        testsupport::coreApp();
        thread.start();
    }
    ~Client() override {
        thread.quit();
        thread.wait();
    }

    // Puts a module with these members on the bus, with a service file as an installed module has
    // (the bus starts a service by name only when it has one, even when the name is taken).
    FakeModule& serve(const QStringList& members, const QVariant& version = 11) {
        backup_test::writeBytes(QString::fromStdString(bus.bus().servicesFolder()) + QStringLiteral("/fake.service"),
                                QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(kServiceName).toUtf8());
        fakes.push_back(std::make_unique<FakeModule>(members, version));
        FakeModule& fake = *fakes.back();
        fake.moveToThread(&thread);
        QDBusConnection module = bus.connect(QStringLiteral("fake"));
        EXPECT_TRUE(module.registerVirtualObject(kObjectPath, &fake));
        EXPECT_TRUE(module.registerService(kServiceName));
        return fake;
    }
    QDBusConnection clientBus() { return bus.connect(QStringLiteral("client")); }
    void backupSetting(bool on) const { folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=%1\n").arg(on ? 1 : 0)); }

    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus{folder.path()};
    QThread thread;
    std::vector<std::unique_ptr<FakeModule>> fakes;  // freed once their thread has ended
};

TEST_F(Client, AModuleIsCalledAsTheSettingsAndItsMembersAllow) {
    FakeModule& module = serve(kAllMembers);
    backupSetting(false);
    TBackupClass client(clientBus());
    EXPECT_TRUE(client.CouldShowModul());
    EXPECT_EQ(client.BackupVersion(), 11);
    EXPECT_EQ(client.memberNames().size(), kAllMembers.size());
    EXPECT_EQ(module.calls(), (QStringList{"Introspect", "Get BackupVersion"}));

    client.AddFileToBackup(QStringLiteral("/data/a.vrg"));  // [SYSTEM] Backup is off: nothing is sent
    backupSetting(true);
    client.AddFileToBackup(QStringLiteral("/data/b.vrg"));
    client.SetLanguage(1);
    client.Show();
    EXPECT_EQ(module.calls().mid(2), (QStringList{"AddFileToBackup /data/b.vrg", "Set GuiLanguage=1", "Show"}));

    client.ReleaseBackupModule();
    client.Show();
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
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
}  // namespace foundation::backup_client

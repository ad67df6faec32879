// The automation object on a private session bus, served by this test's event loop: what each member
// does to the queue, the property rules, and the error answers.
#include "backup/vnbackup.h"

#include "backup/save_scheduler.h"
#include "backup_test_support.h"
#include "foundation/backup_client/backup_class.h"
#include "foundation/backup_client/backup_names.h"
#include "foundation/settings/ini.h"
#include "foundation/text/catalogue_user.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>

namespace backup {
namespace {

namespace bc = foundation::backup_client;
using backup_test::callModule;
using backup_test::getProperty;
using backup_test::setProperty;

// A property's value travels wrapped in a D-Bus variant, which is unpacked here. An error reply
// holds no such variant and yields an invalid QVariant, which toInt() turns into 0 and toString()
// into an empty text.
QVariant value(const QDBusMessage& reply) {
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

class Automation : public ::testing::Test {
protected:
    // Copying starts out stopped, so added jobs stay in the queue where the tests can look at
    // them. The settings are written before the scheduler is built, and the object gets its hooks
    // and its signal connection before it is registered and can be called.
    Automation() {
        testsupport::coreApp();
        folder.writeIni(QStringLiteral("[SYSTEM]\nStopped=1\nPATH=%1\n").arg(folder.path()));
        scheduler = std::make_unique<SaveScheduler>();
        object = std::make_unique<Tvnbackup>(*scheduler);
        // Counters stand in for a window, so a test can tell one call from two or none.
        object->setWindowHooks({[this] { ++shown; }, [this] { ++hidden; }});
        QObject::connect(object.get(), &Tvnbackup::called,
                         [this](const QString& caller) { callers.insert(caller); });
        module = bus.connect(QStringLiteral("module"));
        EXPECT_TRUE(module.registerVirtualObject(bc::kObjectPath, object.get()));
        EXPECT_TRUE(module.registerService(bc::kServiceName));
        client = bus.connect(QStringLiteral("client"));
    }

    // Lists the names in queue order, so comparisons check the order of adding as well.
    QStringList queued() const {
        QStringList names;
        for (std::size_t i = 0; i < scheduler->queue().size(); ++i) {
            names.append(scheduler->queue().at(i).fileName);
        }
        return names;
    }

    // The connections are destroyed before the object they serve, and the object before the
    // scheduler it refers to.
    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus{folder.path()};
    std::unique_ptr<SaveScheduler> scheduler;
    std::unique_ptr<Tvnbackup> object;
    // QDBusConnection has no default constructor, so a placeholder is held until the constructor
    // assigns the real connection.
    QDBusConnection module{QString()};
    QDBusConnection client{QString()};
    int shown = 0;
    int hidden = 0;
    // A set, so repeated calls by one client count once.
    QSet<QString> callers;
};

TEST_F(Automation, PropertiesKeepTheirRules) {
    EXPECT_EQ(value(getProperty(client, bc::kBackupVersion)).toInt(), 11);
    // Setting the version is answered as a success and changes nothing; callers get no error from
    // it.
    EXPECT_EQ(setProperty(client, bc::kBackupVersion, 5).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(client, bc::kBackupVersion)).toInt(), 11);

    EXPECT_EQ(value(getProperty(client, bc::kPriority)).toInt(), 1);  // the default
    // The file is changed behind the object's back after Priority was read once. The answer 2
    // below therefore comes from the file, neither from the earlier 1 nor from the 7 that was set.
    foundation::settings::WriteIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("Priority"), 2);
    EXPECT_EQ(setProperty(client, bc::kPriority, 7).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(client, bc::kPriority)).toInt(), 2);  // the settings file's value

    EXPECT_EQ(value(getProperty(client, bc::kBackupPath)).toString(), folder.path());
    // A new path holds for the scheduler at once, while the settings file still names the old
    // folder.
    EXPECT_EQ(setProperty(client, bc::kBackupPath, QStringLiteral("/srv/backup")).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(client, bc::kBackupPath)).toString(), QStringLiteral("/srv/backup"));
    EXPECT_EQ(scheduler->backupFolder(), QStringLiteral("/srv/backup"));
    EXPECT_EQ(
        foundation::settings::ReadIniString(QStringLiteral("SYSTEM"), QStringLiteral("PATH"), QString()),
        folder.path());  // written at the end only

    // GetAll belongs to the standard properties interface and takes the name of the object's own
    // interface as its argument.
    const QDBusMessage all = callModule(client, QStringLiteral("GetAll"), {QString(bc::kInterfaceName)},
                                        QStringLiteral("org.freedesktop.DBus.Properties"));
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage);
    const QVariantMap map = qdbus_cast<QVariantMap>(all.arguments().value(0));
    // A QVariantMap keeps its keys sorted, so this order is alphabetical and says nothing about
    // the order in the reply.
    EXPECT_EQ(map.keys(), (QStringList{"BackupPath", "BackupVersion", "GuiLanguage", "Priority"}));

    // A value of the wrong type, or a property the object does not have, is refused.
    EXPECT_EQ(setProperty(client, bc::kPriority, QStringLiteral("7")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(getProperty(client, QStringLiteral("Colour")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
}

TEST_F(Automation, TheLanguageIsTheCataloguesLanguage) {
    // This user of the catalogue stands for an open window. Its switcher must see a language set
    // over the bus, which shows that the property acts on the shared language and not on a copy in
    // the object.
    foundation::text::CatalogueUser window(QStringLiteral("window"),
                                           [](foundation::text::TLanguageSwitcher&) {});
    EXPECT_EQ(value(getProperty(client, bc::kGuiLanguage)).toInt(), 0);
    EXPECT_EQ(setProperty(client, bc::kGuiLanguage, 1).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(getProperty(client, bc::kGuiLanguage)).toInt(), 1);
    EXPECT_EQ(window.switcher().CurrentLanguage(), foundation::text::lEnglish);
    // A number without a language is answered as a success and ignored, so the 1 set before
    // remains.
    EXPECT_EQ(setProperty(client, bc::kGuiLanguage, 9).type(),
              QDBusMessage::ReplyMessage);  // no such language
    EXPECT_EQ(value(getProperty(client, bc::kGuiLanguage)).toInt(), 1);
}

TEST_F(Automation, MethodsActOnTheQueueAndTheWindow) {
    EXPECT_EQ(callModule(client, bc::kAddFileToBackup, {QStringLiteral("/data/a.vrg")}).type(),
              QDBusMessage::ReplyMessage);
    // The name has 6 + 300 = 306 characters. It is cut to 255, which leaves the folder and 249 of
    // the x characters, and the call reports no error.
    const QString longName = QStringLiteral("/data/") + QString(300, QLatin1Char('x'));
    callModule(client, bc::kAddFileToBackup, {longName});
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("/data/a.vrg"), longName.left(255)}));

    callModule(client, bc::kStartBackup);
    EXPECT_FALSE(scheduler->stopped());
    callModule(client, bc::kStopbackup);
    EXPECT_TRUE(scheduler->stopped());

    // The pair is checked through the scheduler's flag: the first call suspends updates, and the
    // second must release them again.
    callModule(client, bc::kBeginUpdate);
    EXPECT_TRUE(scheduler->updatesSuspended());
    callModule(client, bc::kEndUpdate);
    EXPECT_FALSE(scheduler->updatesSuspended());

    callModule(client, bc::kShow);
    callModule(client, bc::kHide);
    // Exactly one call each: neither hook may be run by the other member or by the queue calls
    // before.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);

    callModule(client, bc::kDeleteAllEntries);
    EXPECT_TRUE(queued().isEmpty());
    // Deleting the entries also removes the queue file that adding them had written.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Pending.Dat"))));
}

TEST_F(Automation, FailuresAnswerWithAnErrorAndNothingLeavesTheCall) {
    // A name the queue file cannot keep would come back as another name: it is refused.
    const QDBusMessage refused = callModule(client, bc::kAddFileToBackup, {QStringLiteral("/data/测试.vrg")});
    EXPECT_EQ(refused.errorName(), QString(bc::kErrorName));
    // The message repeats the refused name, so the caller can tell which file is meant.
    EXPECT_TRUE(refused.errorMessage().contains(QStringLiteral("测试")))
        << refused.errorMessage().toStdString();
    EXPECT_TRUE(queued().isEmpty());

    // The queue file cannot be written: the caller learns it (the job is queued all the same).
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pending.Dat")));
    const QDBusMessage unsaved = callModule(client, bc::kAddFileToBackup, {QStringLiteral("/data/b.vrg")});
    EXPECT_EQ(unsaved.errorName(), QString(bc::kErrorName));
    // This error names the queue file and not the job, since the job itself was accepted.
    EXPECT_TRUE(unsaved.errorMessage().contains(QStringLiteral("Pending.Dat")));

    // An unknown member and wrong arguments get different standard errors. The number 42 stands
    // where a string belongs, and Show takes no argument, so one too many is refused as well.
    EXPECT_EQ(callModule(client, QStringLiteral("Format")).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_EQ(callModule(client, bc::kAddFileToBackup, {42}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(callModule(client, bc::kShow, {QStringLiteral("extra")}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
}

TEST_F(Automation, EveryCallerIsRecordedByItsUniqueName) {
    QDBusConnection second = bus.connect(QStringLiteral("second"));
    callModule(client, bc::kShow);
    // Reading a property counts as a call just as a method does. The second connection has its own
    // unique name on the bus, though both live in this process.
    getProperty(second, bc::kBackupVersion);
    EXPECT_EQ(callers, (QSet<QString>{client.baseService(), second.baseService()}));
}

TEST_F(Automation, IntrospectionNamesEveryMember) {
    const QDBusMessage reply = callModule(client, QStringLiteral("Introspect"), {},
                                          QStringLiteral("org.freedesktop.DBus.Introspectable"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // The expected list is alphabetical and mixes nine methods with four properties, so a member
    // added to the interface has to be entered here too.
    EXPECT_EQ(bc::interfaceMembers(reply.arguments().value(0).toString()),
              (QStringList{"AddFileToBackup", "BackupPath", "BackupVersion", "BeginUpdate",
                           "DeleteAllEntries", "EndUpdate", "GuiLanguage", "Hide", "Priority",
                           "RevokeBackupOnErrorFiles", "Show", "StartBackup", "Stopbackup"}));
}

}  // namespace
}  // namespace backup

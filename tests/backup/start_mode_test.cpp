// How rlmback was started, and the service file that lets the bus start it.
#include "backup/start_mode.h"
#include "backup/service_file.h"

#include "backup_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <utility>

namespace backup {
namespace {

// Checks how the arguments and the starting bus's type are turned into a StartMode, which switches
// count as unknown, and how the service file is worded, written and removed. The first tests are
// plain tables of input and expected result, without a bus or files. The last one points
// XDG_DATA_HOME at a temporary folder before it registers, so the user's own services folder stays
// untouched.
TEST(StartModes, SwitchesAreWholeArgumentsInAnyCase) {
    struct Case {
        QStringList arguments;
        QString starterBusType;
        StartMode mode;
    };
    // The rows also fix the precedence: help wins over --register and over a start by the bus, and
    // --unregister wins over the bus type "session". A longer word such as --registered or a path
    // that ends in a switch matches nothing.
    const Case cases[] = {
        {{}, {}, StartMode::ByHand},
        {{"/home/user/--dbus-activated-notes.txt"}, {}, StartMode::ByHand},
        {{"--dbus-activated"}, {}, StartMode::Activated},
        {{"--DBUS-Activated"}, {}, StartMode::Activated},
        {{}, "session", StartMode::Activated},  // started by the bus without the switch
        {{"--register"}, {}, StartMode::Register},
        {{"--Unregister"}, "session", StartMode::Unregister},
        {{"--registered"}, {}, StartMode::ByHand},
        {{"--help"}, "session", StartMode::Help},
        {{"--register", "-H"}, {}, StartMode::Help},
        {{"/home/user/--help"}, {}, StartMode::ByHand},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startMode(c.arguments, c.starterBusType), c.mode) << c.arguments.join(' ').toStdString();
    }
}

TEST(StartModes, SwitchesTheModuleDoesNotKnowAreNamed) {
    // Only arguments with a leading dash are reported, in their given order, so /tmp/a.vrg is
    // passed over.
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {}},
        {{"--register", "--DBUS-ACTIVATED", "--help", "-h", "--unregister"}, {}},
        {{"--show", "/tmp/a.vrg", "-x"}, {"--show", "-x"}},
        {{"--registered"}, {"--registered"}},
    };
    for (const auto& [arguments, unknown] : cases) {
        EXPECT_EQ(unknownSwitches(arguments), unknown) << arguments.join(' ').toStdString();
    }
}

TEST(ServiceFile, ExecNamesTheExecutableAsTheBusSplitsIt) {
    EXPECT_EQ(serviceFileText(QStringLiteral("/opt/vrg7/rlmback")),
              QStringLiteral(
                  "[D-BUS Service]\nName=Ruzoruruz.vnbackup\nExec=/opt/vrg7/rlmback --dbus-activated\n"));
    // The space calls for single quotes around the path. The apostrophe in it's closes the quotes,
    // follows as \' and opens them again.
    EXPECT_EQ(serviceFileText(QStringLiteral("/opt/VRG 7/it's/rlmback")),
              QStringLiteral("[D-BUS Service]\nName=Ruzoruruz.vnbackup\n"
                             "Exec='/opt/VRG 7/it'\\''s/rlmback' --dbus-activated\n"));
}

TEST(ServiceFile, RegisteringWritesIntoTheUsersServicesFolder) {
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(userServicesFolder(), home.path() + QStringLiteral("/dbus-1/services"));
    QString error;
    ASSERT_TRUE(registerService(QStringLiteral("/opt/vrg7/rlmback"), &error)) << error.toStdString();
    const QString file = home.path() + QStringLiteral("/dbus-1/services/Ruzoruruz.vnbackup.service");
    EXPECT_EQ(QString::fromUtf8(backup_test::readBytes(file)),
              serviceFileText(QStringLiteral("/opt/vrg7/rlmback")));
    EXPECT_TRUE(unregisterService(&error));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(unregisterService(&error));  // nothing to remove is no error
    qputenv("XDG_DATA_HOME", previous);
}

}  // namespace
}  // namespace backup

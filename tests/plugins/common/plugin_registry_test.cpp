/*
 * Writes and reads plug-in settings: typed values under backslash-separated keys, kept in an ini
 * file below the user's configuration folder. Each test works on a file in its own temporary
 * folder, or redirects the environment when the default location matters. Reads take a default,
 * which comes back for a missing, damaged or differently typed value.
 */
#include "plugins/common/plugin_registry.h"

#include "plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace plugins::common {
namespace {

const QString kSms = QStringLiteral("Software\\Varnel\\FM\\ZIV-Plugins\\SMS");

TEST(PluginRegistry, LivesBelowTheUsersConfigurationFolder) {
    QTemporaryDir home;
    testing::ScopedEnv h("HOME", home.path());
    {
        // The block ends this override before the next one sets the same variable.
        testing::ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(PluginRegistry::defaultFile(), home.filePath(".config/Varnel/ZIV-Plugins.ini"));
    }
    testing::ScopedEnv x("XDG_CONFIG_HOME", home.filePath("cfg"));
    EXPECT_EQ(PluginRegistry::defaultFile(), home.filePath("cfg/Varnel/ZIV-Plugins.ini"));
}

TEST(PluginRegistry, TypedValuesRoundTripAndKeepTheirTypes) {
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the first write has to create it.
    PluginRegistry reg(dir.filePath("sub/reg.ini"));
    ASSERT_TRUE(reg.writeDword(kSms, "Enabled", 1));
    ASSERT_TRUE(reg.writeDword(kSms, "Big", 0xFFFFFFFFu));
    // Outer blanks, a line break, a backslash and quotes would be lost or misread in an ini line
    // if they were not escaped.
    ASSERT_TRUE(reg.writeString(kSms, "Msg", "  two\r\nlines \\ \"quoted\"  "));
    // The leading zero byte would end the value at once if it were handled as a C string.
    const QByteArray table = QByteArray::fromHex("00ff41");
    ASSERT_TRUE(reg.writeBinary(kSms, "XlateTable", table));
    EXPECT_EQ(reg.readDword(kSms, "Enabled", 7), 1u);
    EXPECT_EQ(reg.readDword(kSms, "Big", 7), 0xFFFFFFFFu);
    EXPECT_EQ(reg.readString(kSms, "Msg", "x"), "  two\r\nlines \\ \"quoted\"  ");
    EXPECT_EQ(reg.readBinary(kSms, "XlateTable", {}), table);
    // Another type, or nothing, reads as the default.
    EXPECT_EQ(reg.readDword(kSms, "Msg", 7), 7u);
    EXPECT_EQ(reg.readString(kSms, "Enabled", "def"), "def");
    EXPECT_EQ(reg.readBinary(kSms, "Enabled", "def"), QByteArray("def"));
    EXPECT_EQ(reg.readDword(kSms, "Missing", 9), 9u);
    EXPECT_EQ(reg.readDword("Software\\Other", "Enabled", 9), 9u);
}

TEST(PluginRegistry, DamagedValuesAndAnUnreadableFileGiveDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reg.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A has no hex digits, B has one bad digit, C has an odd number of digits, and D needs 33
    // bits, one more than a dword holds.
    f.write("[Software\\Varnel\\FM\\ZIV-Plugins\\SMS]\nA=dword:zz\nB=hex:0g\nC=hex:abc\nD=dword:123456789\n");
    f.close();
    PluginRegistry reg(path);
    EXPECT_EQ(reg.readDword(kSms, "A", 5), 5u);
    EXPECT_EQ(reg.readBinary(kSms, "B", "d"), QByteArray("d"));
    EXPECT_EQ(reg.readBinary(kSms, "C", "d"), QByteArray("d"));
    EXPECT_EQ(reg.readDword(kSms, "D", 5), 5u);
    EXPECT_EQ(PluginRegistry(dir.filePath("none/reg.ini")).readString(kSms, "A", "d"), "d");
}

TEST(PluginRegistry, ListsAndSubKeys) {
    QTemporaryDir dir;
    PluginRegistry reg(dir.filePath("reg.ini"));
    const QString voice = QStringLiteral("Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn");
    ASSERT_TRUE(reg.writeList(voice, "Call", {"0301234", "", "0401234"}));
    EXPECT_EQ(reg.readList(voice, "Call"), QStringList({"0301234", "", "0401234"}));
    // A list is a subkey of its own, with the entry count in "Items"; the empty entry counts too.
    EXPECT_EQ(reg.readDword(voice + "\\Call", "Items", 0), 3u);
    ASSERT_TRUE(reg.writeList(voice, "Call", {"1"}));
    EXPECT_EQ(reg.readList(voice, "Call"), QStringList({"1"}));
    ASSERT_TRUE(reg.writeString(kSms + "\\Provider\\D1", "Phone", "0171"));
    ASSERT_TRUE(reg.writeString(kSms + "\\Provider\\D2", "Phone", "0172"));
    ASSERT_TRUE(reg.writeString(kSms + "\\Prefix", "0171", "D1"));
    // The order is that of the first write, not the alphabet, which would put Prefix first.
    // Provider is listed although values were written only to the keys below it.
    EXPECT_EQ(reg.subKeys(kSms), QStringList({"Provider", "Prefix"}));
    EXPECT_EQ(reg.subKeys(kSms + "\\Provider"), QStringList({"D1", "D2"}));
    EXPECT_TRUE(reg.keyExists(kSms));
    // Deleting a key takes D1 and D2 below it along.
    ASSERT_TRUE(reg.deleteKey(kSms + "\\Provider"));
    EXPECT_EQ(reg.subKeys(kSms), QStringList({"Prefix"}));
    // A count larger than the entries does not invent entries.
    ASSERT_TRUE(reg.writeDword(voice + "\\Call", "Items", 100000));
    EXPECT_EQ(reg.readList(voice, "Call").size(), 2);
}

}  // namespace
}  // namespace plugins::common

// The connection settings as the serial settings dialog reads and writes them, the ports it lists,
// the read-out time-out and start time, and the device information lines.

#include "devconfig/connection_settings.h"
#include "devconfig/device_info.h"
#include "devconfig_fixture_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "logger/protocol/readout_stream.h"
#include "support/pty_rig.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

namespace fs = foundation::settings;

class ConnectionSettingsTest : public ProgramDirTest {
protected:
    // The fallback tells a missing key from one that was written empty, a difference the test of
    // lists without a selection depends on.
    static QString comKey(const char* key) { return fs::ReadIniString("COMSETTINGS", key, "<none>"); }
    static QByteArray iniBytes() { return readFile(fs::returnIniFile()); }
};

// The captions are stored as the dialog shows them, including the ampersand of the keyboard
// shortcut, so the same text must be used for reading and writing.
TEST_F(ConnectionSettingsTest, AnEmptyFileReadsTheCaptionsAndOkWritesTheKeysInOrder) {
    const ConnectionSettings read = readConnectionSettings();
    EXPECT_EQ(read.com, "Com2");
    EXPECT_EQ(read.baudrate, "9600");
    EXPECT_EQ(read.dataBits, "&8 Bits");
    EXPECT_EQ(read.stopBits, "&1 Bit");
    EXPECT_EQ(read.parity, "&None");
    EXPECT_FALSE(read.modem);
    EXPECT_FALSE(read.tcpip);
    EXPECT_TRUE(read.port.isEmpty());

    writeConnectionSettings(
        {"Com3", "19200", read.dataBits, read.stopBits, read.parity, true, true, "server", "4001"});
    // Compares the whole file, so the order of the keys, the 1 for a set switch and the absence of
    // further keys are checked as well.
    EXPECT_EQ(iniBytes().toStdString(),
              "[COMSETTINGS]\nCom=Com3\nBaudrate=19200\nDatabits=&8 Bits\nStopbits=&1 Bit\nParity=&None\n"
              "Modem=1\nTCPIP=1\nHOST=server\nPORT=4001\n");
    EXPECT_TRUE(fs::ShouldUseTCPIP());
}

TEST_F(ConnectionSettingsTest, ListsWithoutASelectionKeepTheirKeysAndNoHostMeansNoTcp) {
    fs::WriteIniString("COMSETTINGS", "Com", "/dev/ttyUSB7");
    fs::WriteIniString("COMSETTINGS", "Baudrate", "115200");
    ConnectionChoice choice;  // no port listed, no rate selected, no radio item checked
    choice.tcpip = true;
    choice.port = "4001";
    writeConnectionSettings(choice);
    EXPECT_EQ(comKey("Com"), "/dev/ttyUSB7");
    EXPECT_EQ(comKey("Baudrate"), "115200");
    // An empty choice writes no key at all: existing values stay, and a key that was missing
    // remains missing.
    EXPECT_EQ(comKey("Databits"), "<none>");
    // The fallback is true, so false can come only from the file. Without a host the TCP switch is
    // stored as off although it was chosen, while the port is kept.
    EXPECT_FALSE(fs::ReadIniBoolean("COMSETTINGS", "TCPIP", true));
    EXPECT_EQ(comKey("HOST"), "");
    EXPECT_EQ(comKey("PORT"), "4001");
}

TEST_F(ConnectionSettingsTest, APortIsListedWhenItsDeviceExists) {
    rig::ScratchDir scratch;
    rig::PtyPair pair(scratch);
    // The end of the pair may appear a moment after the start, so the test waits for its path
    // before asking whether the port exists.
    ASSERT_TRUE(rig::waitForPath(pair.a()));
    fs::WriteIniString("COMSETTINGS", "Com3Device", QString::fromStdString(pair.a()));
    fs::WriteIniString("COMSETTINGS", "Com4Device", QString::fromStdString(scratch.path() + "/missing"));
    // The path exists but is no device, so a check for mere existence would wrongly list Com5.
    fs::WriteIniString("COMSETTINGS", "Com5Device", QString::fromStdString(scratch.path()));  // a folder
    EXPECT_TRUE(comPortExists(3));
    EXPECT_FALSE(comPortExists(4));
    EXPECT_FALSE(comPortExists(5));
    // The function passed in also says yes to 51, yet the list ends at Com50: higher numbers are
    // not offered.
    EXPECT_EQ(existingComPorts([](int n) { return n == 3 || n == 50 || n == 51; }),
              (QStringList{"Com3", "Com50"}));
    EXPECT_EQ(serialBaudRates(), (QStringList{"2400", "4800", "9600", "14400", "19200", "28800", "57600"}));
}

TEST_F(ConnectionSettingsTest, TheTimeOutIsStoredAndTakenOverByTheEngine) {
    storeReadoutTimeout(5);
    EXPECT_EQ(fs::ReadIniInteger("DOPADELAY", "SPLESENDELAY", 0), 5);
    EXPECT_EQ(logger::protocol::SpLeseDelay(), 5);
    // The delay is held program-wide, so it is set again here and the 5 does not reach later
    // tests.
    logger::protocol::setSpLeseDelay(10);
}

TEST_F(ConnectionSettingsTest, TheStartTimeSettingsAndTheEventSwitch) {
    // With nothing stored, the time passed in comes back. Further down 0 is passed and 777
    // returned, since a stored time takes precedence.
    const ReadTimeSettings fresh = readReadTimeSettings(12345);
    EXPECT_TRUE(fresh.useStartTime);
    EXPECT_TRUE(fresh.events);
    EXPECT_EQ(fresh.readTime, 12345);
    writeReadTimeSettings({false, false, 777});
    EXPECT_FALSE(fs::cachedSettings().spEvents.load());  // re-read program-wide
    const ReadTimeSettings back = readReadTimeSettings(0);
    EXPECT_FALSE(back.useStartTime);
    EXPECT_FALSE(back.events);
    EXPECT_EQ(back.readTime, 777);
    // Turns the event switch on again, because the cached settings outlive this test.
    writeReadTimeSettings({true, true, 0});
}

// The number is padded to four digits and split after the second, not divided by 100: 305 becomes
// 0305 and then 03/05, while 12345 gives 12/345 and not 123/45.
TEST(DeviceInfo, ProductionIsMonthSlashYear) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {305, "03/05"}, {12345, "12/345"}, {0, "00/00"}, {1299, "12/99"}, {65535, "65/535"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(productionText(value), text) << value;
}

TEST(DeviceInfo, OneLinePerIdentityField) {
    auto image = fixture::deviceImage(10, 61, 305);
    image->SetMonatJahr(1207);
    image->SetLfdNr(4711);
    const QStringList lines = moreInfoLines(*image);
    // Stops here if the count is wrong, because the lines below are reached by index.
    ASSERT_EQ(lines.size(), 11);
    // Compares just the end of the line, so the wording of the label in front of the value does
    // not matter.
    EXPECT_TRUE(lines[1].endsWith(" 305")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].endsWith(" 4711"));
    EXPECT_TRUE(lines[4].endsWith(" 12/07"));
    EXPECT_TRUE(lines[9].endsWith(" 61"));
}

}  // namespace
}  // namespace devconfig

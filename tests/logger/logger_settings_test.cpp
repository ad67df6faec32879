// The logger's settings keys: each reader's default, a stored value and a value of the wrong type; the
// writers; and when a key is read: kept from start-up (or from the making of its keeper) or asked at
// every use.
#include "logger/logger_settings.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "logger/connect/serial_settings.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/cycle_settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace logger {
namespace {

// Several of the values read here are kept for the whole process and not in the fixture, so each
// test has to put them back itself.
class LoggerSettingsTest : public ProgramDirTest {
protected:
    void TearDown() override {
        // The kept values go back to their defaults for the tests that follow in this process.
        QFile::remove(foundation::settings::returnIniFile());
        // The file has just been removed, so this reading finds no stored values and takes the
        // defaults. Loading before the removal would keep the values of the test.
        protocol::LoadDectSettings();
        foundation::settings::detail::resetForTesting();
        protocol::TLastTimeSet::LastTimeSet().resetForTesting();
        ProgramDirTest::TearDown();
    }
    // Callers pass the complete contents of the file, section headers included.
    void ini(const QByteArray& text) { writeFile(foundation::settings::returnIniFile(), text); }
};

// Numbers and switches become text so that one table can hold them beside the text settings; true
// reads as "1" and false as "0".
QString number(int v) {
    return QString::number(v);
}

// Each row goes through up to three states of the file: missing, with the stored value, and with a
// value that cannot be read as the type of the key. The first and the last must give the same
// default.
TEST_F(LoggerSettingsTest, EveryReaderHasItsDefaultTakesTheStoredValueAndSkipsAWrongOne) {
    struct Case {
        const char* section;
        const char* key;
        // Called again after each change of the file, so it must ask the settings anew every time
        // and not hold on to a result.
        std::function<QString()> read;
        const char* def;
        const char* stored;
        const char* readsAs;
        const char* wrong;  // nullptr for texts: every text is one
    };
    // The rows capture these two helpers by reference and call them in the loop below, so they
    // have to live as long as the table is used.
    const auto texts = [] { return readSerialPortTexts(); };
    const auto dect = [] { return readDectSettings(); };
    const Case cases[] = {
        {"COMSETTINGS", "Com", [&] { return texts().com; }, "Com2", "/dev/ttyUSB1", "/dev/ttyUSB1", nullptr},
        {"COMSETTINGS", "Baudrate", [&] { return texts().baudrate; }, "9600", "19200", "19200", nullptr},
        {"COMSETTINGS", "Databits", [&] { return texts().dataBits; }, "&8 Bits", "&7 Bits", "&7 Bits",
         nullptr},
        {"COMSETTINGS", "Stopbits", [&] { return texts().stopBits; }, "&1 Bit", "&2 Bits", "&2 Bits",
         nullptr},
        {"COMSETTINGS", "Parity", [&] { return texts().parity; }, "&None", "&Even", "&Even", nullptr},
        {"COMSETTINGS", "Com3Device", [] { return readComPortDevice(3); }, "/dev/ttyS2", "/dev/ttyUSB0",
         "/dev/ttyUSB0", nullptr},
        {"COMSETTINGS", "HOST", readTcpHost, "", "10.0.0.7", "10.0.0.7", nullptr},
        {"COMSETTINGS", "PORT", readTcpPort, "", "4001", "4001", nullptr},
        {"DECT", "USEDECTLINE", [&] { return number(dect().useDectLine); }, "0", "1", "1", "yes"},
        {"DECT", "TimeOutFactor", [&] { return number(dect().timeOutFactor); }, "5", "8", "8", "x"},
        {"DECT", "UseCharDelay", [&] { return number(dect().useCharDelay); }, "1", "0", "0", "off"},
        {"DECT", "CharDelayTicks", [&] { return number(dect().charDelayTicks); }, "3", "12", "12", "3ms"},
        {"DECT", "Adresswechseldelay", [&] { return number(dect().adressWechselDelay); }, "300", "70000",
         "4464", "abc"},  // a 16-bit key keeps the low 16 bits
        {"DECT", "PauseNachAbfrage", [&] { return number(dect().pauseNachAbfrage); }, "275", "-100", "-100",
         "1,5"},
        {"ZYKLUS", "FastScan", [] { return number(readFastScan()); }, "1", "0", "0", "nein"},
        {"ZYKLUS", "ContScan", [] { return number(readContinuousScan()); }, "1", "0", "0", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        // Without this the file of the previous row would still be there when the default is
        // checked.
        QFile::remove(foundation::settings::returnIniFile());
        EXPECT_EQ(c.read(), c.def) << "no INI file";
        // The line is left open after the equals sign, so the same beginning serves the stored and
        // the wrong value.
        const QByteArray section = QByteArray("[") + c.section + "]\n" + c.key + "=";
        ini(section + c.stored + "\n");
        EXPECT_EQ(c.read(), c.readsAs);
        if (c.wrong) {
            ini(section + c.wrong + "\n");
            EXPECT_EQ(c.read(), c.def) << "a value of the wrong type";
        }
    }
}

TEST_F(LoggerSettingsTest, RadioModemWritersStoreSixteenBitIntegersAndOneOrZero) {
    writeUseDectLine(true);
    writeTimeOutFactor(7);
    writeUseCharDelay(false);
    writeCharDelayTicks(12);
    writeAdressWechselDelay(200);
    // This is more than 16 bits hold: 70000 - 65536 = 4464 is what remains.
    writePauseNachAbfrage(70000);
    const DectSettings s = readDectSettings();
    EXPECT_TRUE(s.useDectLine);
    EXPECT_EQ(s.timeOutFactor, 7);
    EXPECT_FALSE(s.useCharDelay);
    EXPECT_EQ(s.charDelayTicks, 12);
    EXPECT_EQ(s.adressWechselDelay, 200);
    EXPECT_EQ(s.pauseNachAbfrage, 4464);
    // The file itself is checked too, because a reader may also cut a value to 16 bits. Only the
    // stored text shows that the writer had already done so, and that switches are written as 1
    // and 0.
    const QByteArray file = readFile(foundation::settings::returnIniFile());
    for (const char* line : {"USEDECTLINE=1", "TimeOutFactor=7", "UseCharDelay=0", "PauseNachAbfrage=4464"})
        EXPECT_TRUE(file.contains(line)) << line << "\n" << file.toStdString();
}

// Kept keys change for their users only when read again (start-up, the options dialog's re-read, a
// new keeper); the others follow the file at once.
TEST_F(LoggerSettingsTest, KeptKeysWaitForTheirReReadWhileTheOthersFollowTheFile) {
    using namespace foundation::settings;
    // Every key here gets a different value in the second file below, so each check can tell which
    // of the two files its answer came from.
    ini("[DECT]\nUSEDECTLINE=1\nTimeOutFactor=2\n[ZEIT]\nTIMESYNC=0\n[SYSTEM]\nTimeOutTicksOnline=900\n"
        "[GWL]\nLOGTIMEOUTS=1\n[ZYKLUS]\nFastScan=0\n"
        "[COMSETTINGS]\nCom=/dev/ttyUSB1\nBaudrate=19200\nHOST=10.0.0.7\nTCPIP=1\n");
    // From here to the making of the cycle settings the kept values are taken from the first file;
    // what is written later must not reach them by itself.
    protocol::LoadDectSettings();
    RequeryZeit();
    ReadTimeOutTicksOnline();
    const setup::TZyklus cycle;
    protocol::TTransfer engine;
    protocol::TLastTimeSet& throttle = protocol::TLastTimeSet::LastTimeSet();
    // The throttle is shared by the whole process, so what earlier tests left in it is cleared
    // first.
    throttle.resetForTesting();
    // The same time is asked about before and after the re-reading, so the different answers come
    // from TIMESYNC and not from the time.
    const std::int32_t t = 900'000'000;

    ini("[DECT]\nUSEDECTLINE=1\nTimeOutFactor=9\n[ZEIT]\nTIMESYNC=6\n[SYSTEM]\nTimeOutTicksOnline=100\n"
        "[GWL]\nLOGTIMEOUTS=0\n[ZYKLUS]\nFastScan=1\n"
        "[COMSETTINGS]\nCom=/dev/ttyUSB2\nBaudrate=38400\nHOST=10.0.0.8\nTCPIP=0\n");
    // The factor 2 of the first file still applies, 10 * 2 = 20, although the file now says 9.
    EXPECT_EQ(engine.timeoutTicks(10), 20);
    EXPECT_FALSE(throttle.CouldSetNext(t)) << "TIMESYNC 0 is kept";
    EXPECT_EQ(GetTimeOutTicksOnline(), 900);
    EXPECT_TRUE(cachedSettings().logTimeouts);
    EXPECT_FALSE(cycle.fastScan());
    // The connection settings are read from the file at each call and therefore already show the
    // second file, without any re-reading.
    const connect::SerialSettings serial = connect::readSerialSettings();
    EXPECT_EQ(serial.device, "/dev/ttyUSB2");
    EXPECT_EQ(serial.baudRate, 38400);
    EXPECT_EQ(readTcpHost(), "10.0.0.8");
    EXPECT_FALSE(ShouldUseTCPIP());

    // The same three calls as at the start now take over the second file, and the time-out becomes
    // 10 * 9 = 90.
    protocol::LoadDectSettings();
    RequeryZeit();
    ReadTimeOutTicksOnline();
    EXPECT_EQ(engine.timeoutTicks(10), 90);
    EXPECT_TRUE(throttle.CouldSetNext(t));
    EXPECT_EQ(GetTimeOutTicksOnline(), 100);
    EXPECT_FALSE(cachedSettings().logTimeouts);
    EXPECT_FALSE(cycle.fastScan()) << "the cycle settings keep what they read when made";
    // A newly made object reads FastScan=1, while the one made earlier still answers with 0.
    EXPECT_TRUE(setup::TZyklus().fastScan());
}

}  // namespace
}  // namespace logger

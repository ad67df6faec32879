#include "foundation/settings/accessors.h"
#include "foundation/settings/accessors_helpers.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/program_start.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "platform/message_target.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"

#include <QDir>

#include <cmath>
#include <cstring>

#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace foundation::settings {
namespace {

class Accessors : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        detail::resetForTesting();
    }
    void TearDown() override {
        detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    void ini(const QByteArray& text) { writeFile(returnIniFile(), text); }
};

// User accounts that record what the settings module tells them.
class RecordingAccounts : public UserAccounts {
public:
    QString activeUser() const override { return {}; }
    bool systemOpen() const override { return true; }
    int userRole() const override { return 3; }
    void setSaveStart(bool locked) override { saveStarts.push_back(locked); }
    void LoadUserFile() override { ++loads; }
    void SetNewSystemoffenZeit() override { ++timerRestarts; }
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}

    std::vector<bool> saveStarts;
    int loads = 0;
    int timerRestarts = 0;
};

struct WithAccounts {
    RecordingAccounts* accounts = new RecordingAccounts;
    WithAccounts() {
        setUserAccountsFactory([this] { return std::unique_ptr<UserAccounts>(accounts); });
    }
    ~WithAccounts() {
        UserExit();
        setUserAccountsFactory({});
    }
};

TEST_F(Accessors, WithoutIniEveryCachedSettingHasItsDefault) {
    ini("[ZEIT]\nTIMESYNC=12\nCYCLEDELAYWAIT=4\nSystem=5\nOverflow=7\n"
        "[GWL]\nLOGTIMEOUTS=1\nSOUND=0\nBROKEN=0\nQUITAUTOPRINT=0\nDeviceNameLength=70000\nChannelNameLength="
        "3\n"
        "PWSaveStart=0\nUseEV=0\n[LSP]\nSPEvents=0\n"
        "[DP]\nScreen=0\nPrinter=0\nScreenDelta=0,5\nPrinterDelta=2.5\n"
        "[SYSTEM]\nIndRelais=1\nUseRelais=0\nADRALarm=1\nTimeOutTicksOnline=900\n");
    RequeryZeit();
    ReadRelaisVars();
    ReadTimeOutTicksOnline();
    const CachedSettings& c = cachedSettings();
    EXPECT_EQ(c.timeSyncHours, 12);
    EXPECT_EQ(c.cycleDelayWait, 4);
    EXPECT_EQ(c.systemLockSeconds, 300);
    EXPECT_EQ(c.overflowSeconds, 420);
    EXPECT_EQ(c.deviceNameLength, 4464) << "a 16-bit setting keeps the low 16 bits";
    EXPECT_EQ(c.channelNameLength, 3);
    EXPECT_DOUBLE_EQ(c.screenDelta, 0.5);
    EXPECT_DOUBLE_EQ(c.printerDelta, 2.5);
    EXPECT_TRUE(c.logTimeouts);
    EXPECT_FALSE(c.useEV);
    EXPECT_TRUE(c.indRelais);
    EXPECT_EQ(GetTimeOutTicksOnline(), 900);

    QFile::remove(returnIniFile());
    RequeryZeit();
    ReadRelaisVars();
    ReadTimeOutTicksOnline();
    EXPECT_EQ(c.timeSyncHours, 6);
    EXPECT_EQ(c.cycleDelayWait, 0);
    EXPECT_EQ(c.systemLockSeconds, 60);
    EXPECT_EQ(c.overflowSeconds, 60);
    EXPECT_EQ(c.deviceNameLength, 8);
    EXPECT_EQ(c.channelNameLength, 8);
    EXPECT_EQ(c.diagramPauseSeconds, 60);
    EXPECT_DOUBLE_EQ(c.screenDelta, 1.0);
    EXPECT_DOUBLE_EQ(c.printerDelta, 1.0);
    for (bool on :
         {c.spEvents.load(), c.sound.load(), c.broken.load(), c.quitAutoPrint.load(), c.pwSaveStart.load(),
          c.useEV.load(), c.screenReduction.load(), c.printerReduction.load(), c.useRelais.load()}) {
        EXPECT_TRUE(on);
    }
    for (bool off : {c.logTimeouts.load(), c.indRelais.load(), c.adrAlarm.load()})
        EXPECT_FALSE(off);
    EXPECT_EQ(GetTimeOutTicksOnline(), 500);
}

TEST_F(Accessors, StartUpReadsWithoutMakingFoldersAndTellsTheUserAccounts) {
    testsupport::coreApp();
    WithAccounts with;
    ini("[GWL]\nPWSaveStart=0\n[Zeit]\nSystem=2\n");
    app::InitProgramSettings();
    ASSERT_NE(app::GlobalNotify(), nullptr);
    EXPECT_TRUE(folderCreationAllowed());
    EXPECT_FALSE(QDir(welcherPfad(9, false)).exists())
        << "the backup folder was made during the start-up reads";
    EXPECT_EQ(with.accounts->loads, 1);
    EXPECT_EQ(with.accounts->saveStarts, std::vector<bool>{false});
    EXPECT_EQ(with.accounts->timerRestarts, 1) << "System 2 differs from the kept 1 minute";

    // Later re-reads: the locked-start flag is no longer handed over; the timer restarts only when
    // the value changed.
    RequeryZeit();
    EXPECT_EQ(with.accounts->saveStarts.size(), 1u);
    EXPECT_EQ(with.accounts->timerRestarts, 1);
    ini("[Zeit]\nSystem=3\n");
    RequeryZeit();
    EXPECT_EQ(with.accounts->timerRestarts, 2);

    DaylyGetSave();
    EXPECT_TRUE(QDir(welcherPfad(9, false)).exists()) << "outside the start-up the default folder is made";
    app::ExitProgramSettings();
    EXPECT_EQ(app::GlobalNotify(), nullptr);
}

TEST_F(Accessors, PeriodicFileSettings) {
    EXPECT_EQ(DaylyGetSave().period, 0);
    struct Case {
        const char* type;
        int period;
    } cases[] = {{"week", 1}, {"YEAR", 1}, {"Month", 2}, {"", 2}, {"DAY", 0}};
    for (const Case& c : cases) {
        ini(QByteArray("[ZYKLUS]\nTYPE=") + c.type + "\n");
        EXPECT_EQ(DaylyGetSave().period, c.period) << c.type;
    }

    DaylySetSave(1, true, "/srv/backup", true);
    PeriodicSettings read = DaylyGetSave();
    EXPECT_EQ(read.period, 1);
    EXPECT_TRUE(read.useAscii);
    EXPECT_EQ(read.backupPath, "/srv/backup");
    EXPECT_TRUE(read.useBackup);
    DaylySetSave(7, false, "/srv/backup", true);  // an unknown period writes no TYPE
    EXPECT_EQ(ReadIniString("ZYKLUS", "TYPE", ""), "WEEK");

    SetOnlineAscii(true);
    EXPECT_TRUE(keptPeriodicSettings().useAscii);
    EXPECT_TRUE(GetOnlineAscii());
    EXPECT_EQ(ReadIniString("ZYKLUS", "BACKUPPATH", ""), "/srv/backup") << "the other keys are written back";
}

TEST_F(Accessors, PartSaveSettings) {
    SaveSettings s = INIgetSave();
    EXPECT_EQ(s.saveAfter, 5);
    EXPECT_TRUE(s.saveAfterInit);
    EXPECT_FALSE(s.saveAsPart);
    INIsetSave({12, false, true});
    s = INIgetSave();
    EXPECT_EQ(s.saveAfter, 12);
    EXPECT_FALSE(s.saveAfterInit);
    EXPECT_TRUE(s.saveAsPart);
    EXPECT_EQ(keptSaveSettings().saveAfter, 12);
}

TEST_F(Accessors, PerCallSwitchesHaveTheirDefaultsAndFollowTheFile) {
    struct Case {
        bool (*read)();
        const char* section;
        const char* key;
        bool def;
    } cases[] = {
        {CreateRunErrors, "RUNERROR", "CREATE", true},
        {ZipRunErrors, "RUNERROR", "ZIPIT", true},
        {GetIntelligentCheck, "CONFIGCHECK", "DOCHECK", true},
        {CheckZentralAktor208, "CONFIGCHECK", "ZA208", true},
        {WennAlarmgruppeNichtDaDannZaAlaram, "Aktoren", "ZaWennKeineGruppe", false},
        {GetOfflineVorAlarm, "SYSTEM", "SPPREALARM", false},
        {RunPensAtPreAlarm, "SYSTEM", "RUNPLUGINONPREALARM", false},
        {AlwaysAlertPre, "SYSTEM", "AlwaysAlertPre", false},
        {UseAlertDelayOnPrealarm, "SYSTEM", "UseAlertDelayOnPrealarm", false},
        {DoShallValidateVorAlaramMitAlarm, "SYSTEM", "ValidatePreAlarmWithAlarm", false},
        {CheckAlthoughInactive, "SYSTEM", "CheckAlthoughInactive", true},
        {DoNotAlarmConfigure208ifInActive, "SYSTEM", "DoNotAlarmConfigure208ifInActive", true},
        {DoExportOnlineXML, "ZEIT", "XML", false},
        {querySysAvailable, "COMSETTINGS", "QuerySysAvailable", true},
        {GetForceRecalculate, "SYSTEM", "ForceRecalculate", true},
        {BakDateienanlegen, "SYSTEM", "bakfile", false},
        {ShouldUseTCPIP, "COMSETTINGS", "TCPIP", false},
        {useSlowCom, "COMSETTINGS", "USESLOW", false},
        {TraceMessData, "COMSETTINGS", "PTRACE", false},
        {TraceComConnection, "COMSETTINGS", "TRACE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        EXPECT_EQ(c.read(), c.def);
        WriteIniBoolean(c.section, c.key, !c.def);
        EXPECT_EQ(c.read(), !c.def) << "read at every call";
    }
    SetCreateRunErrors(true);
    SetZipRunErrors(true);
    SetIntelligentCheck(true);
    SetForceRecalculate(true);
    EXPECT_TRUE(CreateRunErrors() && ZipRunErrors() && GetIntelligentCheck() && GetForceRecalculate());
}

TEST_F(Accessors, ModemIsUsedOnlyWhenChosenAndNotOverTcp) {
    struct Case {
        const char* text;
        bool modem;
    } cases[] = {
        {"[COMSETTINGS]\nModem=1\n[CURRENTMODEM]\nMODEM=Hayes\n", true},
        {"[COMSETTINGS]\nModem=1\nTCPIP=1\n[CURRENTMODEM]\nMODEM=Hayes\n", false},
        {"[COMSETTINGS]\nModem=1\n[CURRENTMODEM]\nMODEM=\n", false},
        {"[COMSETTINGS]\nModem=0\n[CURRENTMODEM]\nMODEM=Hayes\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        ini(c.text);
        EXPECT_EQ(ShouldUseModem(), c.modem) << c.text;
    }
}

TEST_F(Accessors, XmlProgramIdHasAtLeastFiveDigits) {
    EXPECT_EQ(GetXMLProgID(), "00001");
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"42", "00042"}, {"123456", "123456"}, {"-7", "-00007"}, {"x", "00001"}};
    for (const Case& c : cases) {
        ini(QByteArray("[Zeit]\nXMLProgID=") + c.stored + "\n");
        EXPECT_EQ(GetXMLProgID(), c.shown) << c.stored;
    }
}

TEST_F(Accessors, ModemSelectionWritesOnlyWhatWasChosen) {
    ini("[CURRENTMODEM]\nMODEM=Hayes\n");
    QString offered;
    SetModem([&](const QString& current) -> std::optional<QString> {
        offered = current;
        return std::nullopt;
    });
    EXPECT_EQ(offered, "Hayes");
    EXPECT_EQ(ReadIniString("CURRENTMODEM", "MODEM", ""), "Hayes");
    SetModem([](const QString&) -> std::optional<QString> { return QString("ELSA 56k"); });
    EXPECT_EQ(ReadIniString("CURRENTMODEM", "MODEM", ""), "ELSA 56k");
}

TEST(AccessorHelpers, AxisBoundsAreRoundedOutwardsToTheStep) {
    struct Case {
        double step, min, max, wantMin, wantMax;
    } cases[] = {
        {10, -3, 3, -10, 10},
        {10, 0, 0, -10, 10},
        {10, -13, -3, -20, 0},  // a negative maximum rounds up, not one step beyond
        {10, 20, 30, 20, 30},
        {0.5, 0.2, 1.3, 0, 1.5},
        {10, time::kNoValue, 3, time::kNoValue, 10},
        {0, -3, 3, -3, 3},  // no usable step: unchanged
    };
    for (const Case& c : cases) {
        double min = c.min, max = c.max;
        PasseMinMaxAn(min, max, c.step);
        EXPECT_DOUBLE_EQ(min, c.wantMin) << c.step << " " << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(max, c.wantMax) << c.step << " " << c.min << " " << c.max;
    }
    EXPECT_FALSE(std::signbit(PasseMaxAn(10, -3))) << "no negative zero";
}

TEST(AccessorHelpers, DurationsWithoutCarry) {
    struct Case {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"25:30:00", 91800},   {"1:60:00", 0},  {"0:00:59", 59},    {"1:05:00", 3900},
        {"100:00:00", 360000}, {"12:3x:00", 0}, {"12:30", 0},       {"", 0},
        {"1:00:60", 0},        {"-1:00:00", 0}, {"01:02:03", 3723},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLongTimeNoCarry(c.text), c.seconds) << c.text;
}

TEST(AccessorHelpers, PickingValuesSkipsTheMarkers) {
    using time::kInvalidTime;
    using time::kNoValue;
    EXPECT_EQ(returnLong(kInvalidTime, 5, true), 5);
    EXPECT_EQ(returnLong(5, kInvalidTime, false), 5);
    EXPECT_EQ(returnLong(kInvalidTime, kInvalidTime, true), kInvalidTime);
    EXPECT_EQ(returnLong(3, 5, true), 3);
    EXPECT_EQ(returnLong(3, 5, false), 5);
    EXPECT_EQ(returnDouble(true, kNoValue, -2.5), -2.5);
    EXPECT_EQ(returnDouble(false, 1.0, kNoValue), 1.0);
    EXPECT_EQ(returnDouble(false, 1.0, 2.0), 2.0);
    EXPECT_EQ(returnInt(3, 5, true), 3);

    std::int32_t a = 7, b = 3;
    SwapLong(a, b, false);
    EXPECT_EQ(std::pair(a, b), std::pair(3, 7));
    a = b = 5;
    SwapLong(a, b, true);
    EXPECT_EQ(std::pair(a, b), std::pair(4, 5));
    std::int16_t x = 2, y = 2;
    SwapInt(x, y, false);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    double d1 = 2.5, d2 = -1;
    SwapDouble(d1, d2);
    EXPECT_EQ(std::pair(d1, d2), std::pair(-1.0, 2.5));
}

TEST(AccessorHelpers, TimeAxisSettingsCompareOnTheFieldsThatMatter) {
    std::array<std::uint8_t, 62> a{};
    a[0] = 0x10;  // start
    a[4] = 0x58;  // end
    a[8] = 7;     // main interval
    a[10] = 6;    // auxiliary interval
    a[12] = 8;    // label format "hh:nn:ss"
    std::memcpy(&a[13], "hh:nn:ss", 8);
    a[44] = 1;  // grid at auxiliary interval
    a[50] = 1;  // automatic

    auto changed = [&](std::size_t offset, std::uint8_t value) {
        auto b = a;
        b[offset] = value;
        return AxisCompare(a, b);
    };
    EXPECT_EQ(AxisCompare(a, a), 0);
    for (std::size_t same : {45u, 46u, 47u, 51u, 61u, 30u})
        EXPECT_EQ(changed(same, 9), 0) << same;
    for (std::size_t differs : {0u, 3u, 4u, 8u, 11u, 12u, 13u, 20u, 43u, 44u, 48u, 49u, 50u}) {
        EXPECT_EQ(changed(differs, 9), -1) << differs;
    }
    EXPECT_EQ(AxisCompare(a, std::span(a).first(50)), -1);
}

TEST(AccessorHelpers, PaletteColours) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(MapToClrArray(MapClColor(i)), i);
    EXPECT_EQ(MapClColor(9), 0x0000FFu) << "red as COLORREF";
    EXPECT_EQ(MapClColor(4), 0x800000u) << "navy";
    EXPECT_EQ(MapClColor(16), 0xFFFFFFu);
    EXPECT_EQ(MapClColor(-1), 0xFFFFFFu);
    EXPECT_EQ(MapToClrArray(0x123456), 0);

    SystemColour top, bottom;
    AdjustColors(0, top, bottom);
    EXPECT_EQ(top, SystemColour::ButtonHighlight);
    AdjustColors(1, top, bottom);
    EXPECT_EQ(top, SystemColour::ButtonShadow);
    EXPECT_EQ(bottom, SystemColour::ButtonHighlight);
}

TEST(AccessorHelpers, NumbersFromTexts) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" -2,25 ", -2.25}, {"abc", 0},
                 {"1,5,6", 0}, {"", 0},      {"inf", 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextToFloat(c.text), c.value) << c.text;
        EXPECT_DOUBLE_EQ(PCharToFloat(c.text), c.value) << c.text;
    }
    EXPECT_EQ(PCharToInt("42"), 42);
    EXPECT_EQ(PCharToInt("-7"), -7);
    EXPECT_EQ(PCharToInt("4x"), 0);
    EXPECT_EQ(PCharToInt(nullptr), 0);
    EXPECT_EQ(FloatPower(1), 10);
    EXPECT_EQ(FloatPower(2), 100);
    EXPECT_EQ(FloatPower(3), 1);
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(100), 212);
    EXPECT_NEAR(FahrenheitToCelsius(212), 100, 1e-12);
    EXPECT_EQ(CalcBrannorCycle(500), 1);
    EXPECT_EQ(CalcBrannorCycle(2500), 2);
    EXPECT_EQ(CalcBrannorCycle(60000), 60);
}

TEST(AccessorHelpers, TextEdits) {
    QString head, tail;
    seperateToStrings(',', "192.168.0.7,4001", head, tail);
    EXPECT_EQ(head, "192.168.0.7");
    EXPECT_EQ(tail, "4001");
    seperateToStrings(',', "server", head, tail);
    EXPECT_EQ(head, "server");
    EXPECT_TRUE(tail.isEmpty());

    EXPECT_EQ(Upper("Straße"), "STRAßE");
    EXPECT_EQ(DelChar("a;", ';'), "a");
    EXPECT_EQ(DelChar("a", ';'), "a");
    EXPECT_EQ(AddChar("a", ';'), "a;");
    EXPECT_EQ(AddChar("a;", ';'), "a;");
    EXPECT_EQ(AddBackslash("/data"), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    EXPECT_EQ(DelBackslash("/data/"), "/data");
    EXPECT_EQ(DelBackslash("C:\\Daten\\"), "C:\\Daten");
    EXPECT_EQ(Leadzero("7"), "07");
    EXPECT_EQ(Leadzero("12"), "12");
    EXPECT_EQ(FLeadZero("7", 4), "0007");
    EXPECT_EQ(DelFirstBlanks("  a b "), "a b ");
    EXPECT_EQ(DelLastBlanks("  a b "), "  a b");
    EXPECT_EQ(DelFirstAndLastBlanks("  a b "), "a b");
    EXPECT_EQ(DelFirstAndLastBlanks("   "), "");
}

// DelayTicks on a hand-moved clock. Every move of the clock is a call queued to the main thread while
// it waits, so the moves show both that the main thread's events kept flowing and after how many ticks
// the wait ended. After each move a second queued call makes sure the wait has looked at the clock
// before the next move is queued.
TEST(AccessorHelpers, DelayTicksKeepsEventsFlowingAndEndsAfterItsTicks) {
    testsupport::coreApp();
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    platform::MessageTarget mainTarget;

    for (std::int64_t ticks : {0, 1, 3, 18}) {
        SCOPED_TRACE(ticks);
        std::atomic<bool> returned{false};
        std::atomic<int> moves{0};
        std::atomic<int> handled{0};
        auto queue = [&](std::function<void()> call) {
            const int before = handled;
            mainTarget.postCall([&, call] {
                call();
                ++handled;
            });
            while (handled == before && !returned)
                std::this_thread::yield();
        };
        std::thread mover([&] {
            while (!returned) {
                queue([&] {
                    if (returned)
                        return;
                    clock.advance(1);
                    ++moves;
                });
                queue([] {});
            }
        });
        const std::int64_t start = clock.now();
        DelayTicks(ticks);
        returned = true;
        mover.join();
        QCoreApplication::processEvents();  // calls still queued find the wait over
        // A wait of n ticks ends once the clock has gone beyond its start tick plus n: it lasts at
        // least n whole ticks of 55 ms, whatever part of the first tick had passed.
        EXPECT_EQ(moves, ticks + 1);
        EXPECT_EQ(clock.now(), start + ticks + 1);
    }
    platform::setTickClock(nullptr);
}

}  // namespace
}  // namespace foundation::settings

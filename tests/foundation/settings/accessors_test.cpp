/*
 * Checks the settings accessors by writing an ini text into the test's program folder, calling a
 * reader and comparing what it returns or keeps. Cached settings change when a reader such as
 * RequeryZeit runs again, while the per-call switches follow the file at once. The caches are
 * shared by the whole process, so the fixture resets them before and after a test. The start-up
 * test also runs InitProgramSettings with recording user accounts and follows what they are told.
 */
#include "foundation/settings/accessors.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/program_start.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "platform/qt_test_app.h"

#include <QDir>

#include <functional>
#include <vector>

namespace foundation::settings {
namespace {

class Accessors : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // The kept settings live outside the test object, so without this a test could begin with
        // values another one read.
        detail::resetForTesting();
    }
    void TearDown() override {
        detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    // Replaces the whole ini file, so keys from an earlier text are gone. A cached setting still
    // needs its reader to run before the change shows.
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
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}

    std::vector<bool> saveStarts;
    int loads = 0;
    int timerRestarts = 0;
};

struct WithAccounts {
    // The unique_ptr built by the factory takes ownership, so the factory may run once, and this
    // pointer is for looking on while the accounts are installed.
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
    // These values differ from the defaults checked further down, so the second half cannot pass
    // on what this first read left behind.
    ini("[ZEIT]\nTIMESYNC=12\nCYCLEDELAYWAIT=4\nSystem=5\nOverflow=7\n"
        "[GWL]\nLOGTIMEOUTS=1\nSOUND=0\nBROKEN=0\nQUITAUTOPRINT=0\nDeviceNameLength=70000\nChannelNameLength="
        "3\n"
        "PWSaveStart=0\nUseEV=0\n[LSP]\nSPEvents=0\n"
        "[DP]\nScreen=0\nPrinter=0\nScreenDelta=0,5\nPrinterDelta=2.5\n"
        "[SYSTEM]\nIndRelais=1\nUseRelais=0\nADRALarm=1\nTimeOutTicksOnline=900\n");
    RequeryZeit();
    ReadRelaisVars();
    ReadTimeOutTicksOnline();
    // A reference to the live cache: the same c shows the new values after the second round of
    // reads.
    const CachedSettings& c = cachedSettings();
    EXPECT_EQ(c.timeSyncHours, 12);
    EXPECT_EQ(c.cycleDelayWait, 4);
    // The file holds minutes and the cache seconds: 5 * 60 = 300, and 7 * 60 = 420 for the
    // overflow.
    EXPECT_EQ(c.systemLockSeconds, 300);
    EXPECT_EQ(c.overflowSeconds, 420);
    EXPECT_EQ(c.deviceNameLength, 4464) << "a 16-bit setting keeps the low 16 bits";
    EXPECT_EQ(c.channelNameLength, 3);
    // A decimal comma is read like a point: "0,5" gives 0.5, as "2.5" gives 2.5.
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
    // These nine were 0 in the file above, so true shows that the missing keys brought the
    // defaults back.
    for (bool on :
         {c.spEvents.load(), c.sound.load(), c.broken.load(), c.quitAutoPrint.load(), c.pwSaveStart.load(),
          c.useEV.load(), c.screenReduction.load(), c.printerReduction.load(), c.useRelais.load()}) {
        EXPECT_TRUE(on);
    }
    // The other way round: these three were 1 in the file.
    for (bool off : {c.logTimeouts.load(), c.indRelais.load(), c.adrAlarm.load()})
        EXPECT_FALSE(off);
    EXPECT_EQ(GetTimeOutTicksOnline(), 500);
}

TEST_F(Accessors, StartUpReadsWithoutMakingFoldersAndTellsTheUserAccounts) {
    testsupport::coreApp();
    // The factory must be in place before InitProgramSettings, which starts the accounts and has
    // them load the user file.
    WithAccounts with;
    ini("[GWL]\nPWSaveStart=0\n[Zeit]\nSystem=2\n");
    app::InitProgramSettings();
    ASSERT_NE(app::GlobalNotify(), nullptr);
    EXPECT_TRUE(folderCreationAllowed());
    // The lookup with false does not make the folder itself, or this check would fail.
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
    // Without a TYPE key the period is 0, yet an empty TYPE gives 2 in the cases below. Upper and
    // lower case count the same, and YEAR shares period 1 with week.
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
    // WEEK is left from the call with period 1 above.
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
    // All three values differ from the defaults above (5, true, false), so none of them can be a
    // default read back.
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
        {readUseModem, "COMSETTINGS", "Modem", false},
        {readSpEvents, "LSP", "SPEvents", true},
        {readAlarmPlugIns, "GWL", "EMAIL", false},
        {readSystemBackup, "SYSTEM", "Backup", false},
        {readFilterWithUnquited, "EVENTS", "FilterWithUnQuited", true},
    };
    // A case writes its own key and leaves it there. No other case uses that key, so the first
    // read still gives the default.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        EXPECT_EQ(c.read(), c.def);
        // The opposite of the default is written and no reader is run in between, so a cached
        // value would show up as a failure.
        WriteIniBoolean(c.section, c.key, !c.def);
        EXPECT_EQ(c.read(), !c.def) << "read at every call";
    }
    // The loop left these four at false, since their default is true, so the setters have to turn
    // them back.
    SetCreateRunErrors(true);
    SetZipRunErrors(true);
    SetIntelligentCheck(true);
    SetForceRecalculate(true);
    EXPECT_TRUE(CreateRunErrors() && ZipRunErrors() && GetIntelligentCheck() && GetForceRecalculate());
}

TEST_F(Accessors, ModemIsUsedOnlyWhenChosenAndNotOverTcp) {
    // A modem is used when Modem is 1, a name is stored and TCPIP is not set. The three middle
    // cases each break one of these conditions; the last has no keys at all.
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
    // The callback gets the stored name and answers with a choice; nullopt means no choice and
    // must leave the key alone.
    SetModem([&](const QString& current) -> std::optional<QString> {
        offered = current;
        return std::nullopt;
    });
    EXPECT_EQ(offered, "Hayes");
    EXPECT_EQ(ReadIniString("CURRENTMODEM", "MODEM", ""), "Hayes");
    SetModem([](const QString&) -> std::optional<QString> { return QString("ELSA 56k"); });
    EXPECT_EQ(ReadIniString("CURRENTMODEM", "MODEM", ""), "ELSA 56k");
}

}  // namespace
}  // namespace foundation::settings

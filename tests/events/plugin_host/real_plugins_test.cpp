// The host with the program's own alarm plug-ins, as they lie in the "Plugin" folder beside the
// program.

#include "events/plugin_host/plugin_host_fixture.h"

#include "events/plugin_host/plugin_library.h"
#include "support/child_process.h"
#include "support/test_paths_qt.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

namespace events::plugin_host::test {
namespace {

#ifdef VRG_PLUGIN_LIBRARIES_BUILT

// Checks the plug-ins while nothing is configured for them: they load and give their version, but
// stay idle until they have settings.
TEST_F(PlugInHostTest, TheProgramsOwnPlugInsAreListedWithVersion20AndWaitForTheirJobs) {
    // The program's folder itself, with its probe beside it (an empty probe means that one).
    HostSetup setup;
    // The trailing slash matters, because the program path is made by simply appending the name.
    setup.programFolder = testpaths::qBinary("/bin/");
    setup.programPath = setup.programFolder + QStringLiteral("VRG7");
    setup.report = [this](const QString& line) { reported << line; };
    ASSERT_TRUE(PCinitialize(setup));

    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
    // The list is compared in order, so the voice plug-in has to come before the SMS one.
    ASSERT_EQ(menuNames(), (QStringList{"Voice Over ISDN", "SMS"}));
    for (const PlugInEntry& entry : plugInList()) {
        std::int32_t version = 0;
        ASSERT_TRUE(EventGetVersionInfo(entry.library, version)) << entry.fileName.toStdString();
        EXPECT_EQ(version, 20) << entry.fileName.toStdString();
        // Preset to the opposite of the expected answer, so a call that succeeds without writing
        // the value still fails the check.
        bool ready = true;
        ASSERT_TRUE(EventNotifyIsInit(entry.library, ready));
        EXPECT_FALSE(ready) << entry.fileName.toStdString();
    }
    // Neither has its job yet: no worker, and an alarm starts no run.
    EXPECT_EQ(PenRunClass()->threadCount(), 0);
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    EXPECT_EQ(alarms::pendingPlugInRuns().load(), 0);
    EXPECT_EQ(eventFile()->getPensCount(), 0);
    EXPECT_TRUE(PenRunClass()->getAllDone());

    // TearDown calls unload again, so a second call with nothing loaded has to work.
    unload();
    EXPECT_TRUE(plugInList().empty());
}

// Both plug-ins set up for the simulated controller (capisimd) through their settings file, their
// time running twice as fast: their time-outs stay long enough for a loaded machine (the SMS
// dialogue's 50 s of silence are 25 s, the voice call's 15 s for an answer 7.5 s).
class RealPlugInsOnTheSimulator : public PlugInHostTest {
protected:
    // Everything the plug-ins read must be in place before a test calls PCinitialize: the moved
    // home folder, the running simulator with its socket, the sound file and the settings file.
    // The base SetUp runs first because it makes the program folder and the store.
    void SetUp() override {
        PlugInHostTest::SetUp();
        qputenv("HOME", QFile::encodeName(home.path()));
        // XDG_CONFIG_HOME takes precedence over HOME for settings, so leaving it set would lead
        // the plug-ins to the user's own configuration.
        qunsetenv("XDG_CONFIG_HOME");
        const QString socket = home.filePath("capi.sock");
        QFile script(home.filePath("script.json"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The two numbers return in the settings below: the first is the one the voice plug-in
        // calls, the second the provider number that the SMS plug-in dials.
        script.write(R"({"peers": [{"number": "600", "action": "answer", "afterMs": 10},
                                   {"number": "0301111", "centre": "tap"}]})");
        script.close();
        daemon = std::make_unique<rig::ChildProcess>(
            testpaths::tools("/capisim/capisimd"),
            std::vector<std::string>{"--socket", socket.toStdString(), "--script",
                                     script.fileName().toStdString(), "--log",
                                     home.filePath("log.jsonl").toStdString()});
        // The simulator creates its socket some time after its process starts, so this waits for
        // the file, at most 500 times 10 ms, which is 5 s.
        for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(10);
        qputenv("CAPISIM_SOCKET", QFile::encodeName(socket));

        // The length of 44 is given because the header holds zero bytes, at which a constructor
        // without a length would stop.
        QByteArray wave(
            "RIFF\x24\x1f\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00"
            "\x02\x00\x10\x00"
            "data\x00\x1f\x00\x00",
            44);
        QFile w(home.filePath("message.wav"));
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        // The sizes in the header count these 7936 bytes, so the two have to be changed together.
        w.write(wave + QByteArray(7936, '\x10'));
        w.close();
        // Maps each printable ASCII character, 0x20 to 0x7E, to itself and leaves the other
        // entries zero. In the settings it becomes 512 hex digits.
        QByteArray table(256, '\0');
        for (int c = 0x20; c < 0x7F; ++c)
            table[c] = static_cast<char>(c);
        // The dword values are hexadecimal: a time-out of 0000000f is 15 and a message limit of
        // 000000a0 is 160. The SMS route goes by prefix: the receiver starts with 0171, which
        // names the provider D1, whose section gives the phone number and protocol. The three
        // texts are put in by one arg call, so a percent sign inside a path is not taken for a
        // placeholder.
        const QString ini =
            QStringLiteral(
                "[Software\\Varnel\\FM\\ZIV-Plugins]\nCapiLibrary=\"%1\"\nTimeScale=dword:00000002\n"
                "[Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn]\nEnabled=dword:00000001\nWaveFile=\"%"
                "2\"\n"
                "TimeOut=dword:0000000f\n"
                "[Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn\\Call]\nItems=dword:00000001\n1=\"600\"\n"
                "[Software\\Varnel\\FM\\ZIV-Plugins\\SMS]\nSet=dword:00000001\nEnabled=dword:00000001\n"
                "Receiver=\"01711234567\"\nMsg=\"Grenzwert\"\n"
                "[Software\\Varnel\\FM\\ZIV-Plugins\\SMS\\Prefix]\n0171=\"D1\"\n"
                "[Software\\Varnel\\FM\\ZIV-Plugins\\SMS\\Provider\\D1]\nPhone=\"0301111\"\nProtocol="
                "\"TAP\"\n"
                "MaxMsg=dword:000000a0\nXlateTable=hex:%3\n")
                .arg(testpaths::qTools("/capisim/libcapisim.so"), w.fileName(),
                     QString::fromLatin1(table.toHex()));
        QDir().mkpath(home.filePath(".config/Varnel"));
        QFile settings(home.filePath(".config/Varnel/ZIV-Plugins.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(ini.toUtf8());
    }
    void TearDown() override {
        // The plug-ins are unloaded while the simulator still runs, and only then is its process
        // ended.
        unload();
        daemon.reset();
        qunsetenv("CAPISIM_SOCKET");
        // An unset HOME and an empty one both read as empty here, and both are restored as unset.
        if (oldHome.isEmpty())
            qunsetenv("HOME");
        else
            qputenv("HOME", oldHome);
        PlugInHostTest::TearDown();
    }
    // The log holds one JSON object per line. An empty or incomplete line parses to an empty
    // object, whose event name is empty, so it does not match.
    QList<QJsonObject> simEvents(const QString& name) const {
        QList<QJsonObject> out;
        QFile f(home.filePath("log.jsonl"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value("event").toString() == name)
                out << o;
        }
        return out;
    }

    // Read when the fixture is constructed, before SetUp points HOME to the temporary folder.
    QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir home;
    std::unique_ptr<rig::ChildProcess> daemon;
};

TEST_F(RealPlugInsOnTheSimulator, BothAreReadyAndAnAlarmRunsBothWithoutSharingTheLine) {
    HostSetup setup;
    setup.programFolder = testpaths::qBinary("/bin/");
    setup.programPath = setup.programFolder + QStringLiteral("VRG7");
    setup.report = [this](const QString& line) { reported << line; };
    ASSERT_TRUE(PCinitialize(setup));
    ASSERT_EQ(menuNames(), (QStringList{"Voice Over ISDN", "SMS"}));
    for (const PlugInEntry& entry : plugInList()) {
        // Preset to false, the opposite of what is expected here, so an answer that was never
        // written is noticed.
        bool ready = false;
        ASSERT_TRUE(EventNotifyIsInit(entry.library, ready));
        EXPECT_TRUE(ready) << entry.fileName.toStdString();
    }
    EXPECT_EQ(PenRunClass()->threadCount(), 2);

    // A single signal starts both plug-ins, each on its own worker, so both want the simulated
    // line at the same time.
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    // Longer than the halved time-outs of 25 s and 7.5 s, so a run that times out still ends and
    // shows its text in the events.
    ASSERT_TRUE(testsupport::pumpUntil([] { return PenRunClass()->getAllDone(); }, 60000));
    EXPECT_EQ(plugInEvents(),
              (QStringList{"SMS (01711234567 Normal call clearing)|1", "Voice Over ISDN (600)|1"}))
        << plugInEvents().join(QStringLiteral(" / ")).toStdString();
    // One call for each plug-in, and no time at which the simulator logged two overlapping.
    EXPECT_EQ(simEvents("dial").size(), 2);
    EXPECT_TRUE(simEvents("overlap").isEmpty());
}

#endif

}  // namespace
}  // namespace events::plugin_host::test

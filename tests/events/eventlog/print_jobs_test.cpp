#include "events/eventlog/event_print_jobs.h"
#include "events/eventlog/event_times.h"
#include "foundation/app/transmit_data.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "platform/qt_test_app.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace events::eventlog {
namespace {

using testsupport::pumpUntil;

using test::secs;

// The current file comes first if there is one, then the day, week and month parts the range
// touches. 28 February and 1 March 2026 fall in the same week 9, so two days and two months share
// one week part. An end at exactly midnight does not touch the new day: 4 March has no entry in
// the second case.
TEST(EventPrintJobFiles, FilesCoveringTheRange) {
    const struct {
        const char* name;
        std::int32_t from;
        std::int32_t to;
        const char* current;
        QStringList expected;
    } cases[] = {
        {"23:00 to 01:00 across a month end",
         secs(2026, 2, 28, 23),
         secs(2026, 3, 1, 1),
         "/doc/akt.vrg",
         {"/doc/akt.vrg", "/data/26_02_28.VRG", "/data/26_03_01.VRG", "/data/26_09_W.VRG",
          "/data/26_02_M.VRG", "/data/26_03_M.VRG"}},
        {"a whole day from midnight",
         secs(2026, 3, 3),
         secs(2026, 3, 4),
         "",
         {"/data/26_03_03.VRG", "/data/26_10_W.VRG", "/data/26_03_M.VRG"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jobFileList(c.from, c.to, QString::fromLatin1(c.current), "/data"), c.expected) << c.name;
}

// The handlers of the channel and of the jobs run only while events are processed, so tests wait
// with pumpUntil before they look at the counters.
class EventPrintJobTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        log = folder() + "evpr.log";
        // The started program inherits the environment, so the log path must be set before the
        // first Pump. The linger time is cleared so that a value from outside cannot slow the
        // other tests.
        qputenv("EVPR_FAKE_LOG", QFile::encodeName(log));
        qunsetenv("EVPR_FAKE_LINGER_MS");
        // Opened before the jobs are made, because they need its name to tell the program where to
        // report.
        channel = foundation::app::openInstanceChannel();
        ASSERT_TRUE(channel);
        starter = std::make_unique<tProcessStarter>();
        jobs = std::make_unique<TDlineEventPrint>(*starter, testpaths::qTools("/evpr_copy/evpr_copy"),
                                                  channel->name());
        // The kill delay is measured on clockMs, which moves only when a test moves it, so no test
        // waits real seconds.
        jobs->setClock([this] { return clockMs; });
        channel->setHandler([this](const platform::ChannelMessage& m) {
            if (m.kind == 20) {
                ++reports;
                jobs->EvprReported();
            }
        });
        jobs->SetEVPRProcessTerminated([this] { ++terminations; });
    }
    void TearDown() override {
        // The jobs were built on the starter and go before it.
        jobs.reset();
        starter.reset();
        channel.reset();
        qunsetenv("EVPR_FAKE_LOG");
        qunsetenv("EVPR_FAKE_LINGER_MS");
        ProgramDirTest::TearDown();
    }
    QStringList logLines() const { return QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts); }

    QString log;
    std::unique_ptr<platform::InstanceChannel> channel;
    std::unique_ptr<tProcessStarter> starter;
    std::unique_ptr<TDlineEventPrint> jobs;
    std::int64_t clockMs = 0;
    int reports = 0;
    int terminations = 0;
};

TEST_F(EventPrintJobTest, ExchangeFileOfALaterJobHasNoStaleFilesAndOrderedTimes) {
    const QString file = folder() + "PrintEvents.Ini";
    // This first job leaves five file entries behind. The second write, with one file, must remove
    // keys 1 to 4 as well as lower the count.
    writeExchangeFile(file, {100, 200, 7, 8}, "VRG7-x-1", {"a", "b", "c", "d", "e"});
    writeExchangeFile(file, {5000, 4000, 9, 10}, channel->name(), {"z"});
    using namespace foundation::settings;
    EXPECT_EQ(fReadIniLongInt(file, "Settings", "Von", 0), 4000);
    EXPECT_EQ(fReadIniLongInt(file, "Settings", "Bis", 0), 5000);
    EXPECT_EQ(fReadIniString(file, "Settings", "WNDHandle", ""), channel->name());
    EXPECT_EQ(fReadIniLongInt(file, "Files", "Count", 0), 1);
    EXPECT_EQ(fReadIniString(file, "Files", "0", ""), "z");
    // Getting the default back proves that the key is absent, not just outside the count.
    EXPECT_EQ(fReadIniString(file, "Files", "1", "gone"), "gone");
    EXPECT_EQ(fReadIniLongInt(file, "Line", "Handle", 0), 9);
    EXPECT_EQ(fReadIniLongInt(file, "Event", "Handle", 0), 10);
}

TEST_F(EventPrintJobTest, TwoJobsRunOneAfterTheOther) {
    jobs->Add(secs(2026, 3, 3, 12), secs(2026, 3, 3, 8), 3, 41);  // from after to: written swapped
    jobs->Add(secs(2026, 3, 4, 8), secs(2026, 3, 4, 9), 4, 42);
    jobs->Pump("/doc/akt.vrg");
    EXPECT_TRUE(jobs->running());
    jobs->Pump("/doc/akt.vrg");  // busy: the second waits
    EXPECT_EQ(jobs->queued(), 1u);
    // The end of the first process does not by itself start the second job here; a later Pump
    // does. That is why the condition pumps on each round.
    ASSERT_TRUE(pumpUntil([&] {
        jobs->Pump("/doc/akt.vrg");
        return terminations == 2;
    }));
    const QStringList lines = logLines();
    // The order start, end, start, end shows that the two processes never overlapped.
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("start %1 %2 3 41 ").arg(secs(2026, 3, 3, 8)).arg(secs(2026, 3, 3, 12))))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" 1 /doc/akt.vrg"))
        << lines[0].toStdString();  // no part of the range exists
    EXPECT_EQ(lines[1], "end");
    EXPECT_TRUE(lines[2].startsWith("start ") && lines[2].contains(" 4 42 "));
    EXPECT_EQ(lines[3], "end");
    EXPECT_EQ(reports, 2);
}

// The job file names the job's stretch and the parts there are to load, each once: the running day
// part is the current file and not named again, and the week and month parts, which this program
// does not save, are not named.
TEST_F(EventPrintJobTest, AJobNamesItsStretchAndEachPartThereIsOnce) {
    QString data = foundation::settings::welcherPfad(1, false);
    if (!data.endsWith('/'))
        data += '/';
    ASSERT_TRUE(QDir().mkpath(data));
    const QString today = data + "26_12_18.VRG";
    QFile part(today);
    // An empty file is enough, since the part only has to exist. It is now both the current file
    // and the day part of the range, the case in which it could be named twice.
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    jobs->Add(secs(2026, 12, 18, 23), secs(2026, 12, 18, 23, 59), 5, 43);
    jobs->Pump(today);
    ASSERT_TRUE(pumpUntil([&] { return terminations == 1; }));
    const PrintJobExchange written = readExchangeFile(jobs->exchangeFile());
    EXPECT_EQ(written.job.from, secs(2026, 12, 18, 23));
    EXPECT_EQ(written.job.to, secs(2026, 12, 18, 23, 59));
    EXPECT_EQ(written.files.join(' ').toStdString(), today.toStdString());
}

TEST_F(EventPrintJobTest, ACopyAliveThreeSecondsAfterItsReportIsKilled) {
    // The program reports and then stays alive for a minute, far longer than the three seconds it
    // is granted.
    qputenv("EVPR_FAKE_LINGER_MS", "60000");
    jobs->Add(100000000, 100003600, 1, 2);
    jobs->Pump({});
    ASSERT_TRUE(pumpUntil([&] { return reports == 1; }));
    // The clock stood still when the report came in, so this is 2999 ms after it, and one more
    // millisecond reaches the limit.
    clockMs += 2999;
    jobs->KillTick();
    EXPECT_TRUE(starter->running());
    clockMs += 1;
    jobs->KillTick();
    ASSERT_TRUE(pumpUntil([&] { return terminations == 1; }));
    EXPECT_FALSE(jobs->running());
    EXPECT_FALSE(logLines().contains("end"));  // it did not end by itself
}

}  // namespace
}  // namespace events::eventlog

// Job instances: the job files, the files an e-mail attachment covers, the starters of the first
// instance (real child processes) and the jobs' sides with recorded document operations.

#include "mainwindow/main_core_support.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "foundation/time/periods.h"
#include "mainwindow/jobs/job_files.h"
#include "mainwindow/jobs/job_instance.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "platform/qt_test_app.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace mainwindow_test {
namespace {

using namespace mainwindow;
namespace kind = foundation::transmit_kind;

// Pumps events until done() or a generous limit (a hang fails the test instead of blocking it).
template <typename F>
bool pumpUntilJobs(F done) {
    const QDeadlineTimer limit(20000);
    // The condition is tested before the limit, so a result that is already there returns true
    // without pumping, and one that arrives in the last round still counts.
    while (!done()) {
        if (limit.hasExpired())
            return false;
        // Process ends and channel messages arrive through the event loop, so a plain sleep here
        // would never let the condition come true. Each round handles pending events for at most
        // 20 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Creates an empty file together with its parent folders; a file that already exists is truncated.
// The ASSERT inside leaves just this helper, so a caller goes on after a failure, with the test
// marked as failed.
void touchJobFile(const QString& file) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

using JobFiles = ProgramTest;

TEST_F(JobFiles, EachJobFileReadsWhatWasWrittenAndItsDefaultsWhenMissing) {
    const QString mkt = folder() + kMktJobFile;
    // Read before anything is written: a missing file gives an empty channel, not an error.
    EXPECT_TRUE(readMktReportJob(mkt).answerChannel.isEmpty());
    writeMktReportJob(mkt, {"Lager", "/data/a.VRG", "Anna", "VRG7-1-2", false});
    // The struct was written with false, and the flag is then set directly in the file. The true
    // read back below therefore comes from the key.
    foundation::settings::fWriteIniBoolean(mkt, "MKT-ReportAusgabe", "Validationfiles", true);
    const MktReportJob m = readMktReportJob(mkt);
    EXPECT_EQ(m.reportName, "Lager");
    EXPECT_EQ(m.current, "/data/a.VRG");
    EXPECT_EQ(m.user, "Anna");
    EXPECT_EQ(m.answerChannel, "VRG7-1-2");
    EXPECT_TRUE(m.validationFiles);
    // Without a first instance the file carries "-1", which reads as unknown.
    writeMktReportJob(mkt, {"Lager", {}, {}, {}, false});
    EXPECT_EQ(foundation::settings::fReadIniString(mkt, "MKT-ReportAusgabe", "Magic", {}), "-1");
    EXPECT_TRUE(readMktReportJob(mkt).answerChannel.isEmpty());

    const QString interval = folder() + kIntervalPrintJobFile;
    const IntervalPrintJob none = readIntervalPrintJob(interval);
    EXPECT_EQ(none.start, 0);
    EXPECT_EQ(none.end, 0);
    EXPECT_TRUE(none.fileName.isEmpty());
    // The end is the last second that belongs to the interval: 86400 + 86400 - 1 = 172799, so the
    // pair covers exactly one day.
    writeIntervalPrintJob(interval, {86400, 172799, "/data/Tag.VRG"});
    const IntervalPrintJob i = readIntervalPrintJob(interval);
    EXPECT_EQ(i.start, 86400);
    EXPECT_EQ(i.end, 172799);
    EXPECT_EQ(i.fileName, "/data/Tag.VRG");
}

TEST_F(JobFiles, TheEmailJobFileGivesDeviceChannelAndAnOrderedRange) {
    struct Case {
        QString sensor;
        std::int32_t tb;
        std::int32_t device, channel, from, to;
    };
    // The range ends at the error time 10000 and reaches TB seconds back: 600 gives 9400 to 10000.
    // With -50 the start would be 10050, behind the end, hence the swap. A part of the sensor text
    // that is not a number reads as 0: "x" as the device, a missing channel in "77", and "6=7" as
    // the channel of "5=6=7".
    const Case cases[] = {
        {"1200=3", 600, 1200, 3, 9400, 10000},
        {"x=4", 0, 0, 4, 10000, 10000},
        {"77", -50, 77, 0, 10000, 10050},  // a negative span is swapped
        {"5=6=7", 1, 5, 0, 9999, 10000},   // split at the first "="
    };
    const QString file = folder() + kEmailJobFile;
    for (const Case& c : cases) {
        // Starting from no file keeps keys of the previous case out of this one.
        QFile::remove(file);
        foundation::settings::fWriteIniLongInt(file, "Settings", "Fehlerstart", 10000);
        foundation::settings::fWriteIniLongInt(file, "Settings", "TB", c.tb);
        foundation::settings::fWriteIniString(file, "Settings", "Sensor", c.sensor);
        const EmailAttachmentJob job = readEmailAttachmentJob(file);
        EXPECT_EQ(job.device, c.device) << c.sensor.toStdString();
        EXPECT_EQ(job.channel, c.channel) << c.sensor.toStdString();
        EXPECT_EQ(job.from(), c.from) << c.sensor.toStdString();
        EXPECT_EQ(job.to(), c.to) << c.sensor.toStdString();
        // The OnlyErrorChannel key is not written in these cases, so this checks its default.
        EXPECT_FALSE(job.onlyErrorChannel);
    }
}

TEST(EmailAttachmentFiles, CurrentFileFirstThenDayWeekAndMonthFilesEachOnce) {
    using foundation::time::ErmittleDateiname;
    std::int32_t s = 0;
    std::int32_t e = 0;
    // A range from a day's noon to the next day's noon, inside one week and month.
    ErmittleDateiname(foundation::time::kPeriodDay, 1718452800, s, e);  // mid June 2024
    // The call above is made for its outputs: it sets s and e to the bounds of the day that
    // contains the given time. The returned name is not needed there.
    const std::int32_t from = s + 12 * 3600;
    const std::int32_t to = from + 86400;
    // Each call of this lambda overwrites s and e with the bounds of the period it names. That is
    // why from and to are worked out before it is first used.
    const auto name = [&](int kind, std::int32_t t) {
        return QStringLiteral("/data/") + ErmittleDateiname(kind, t, s, e) + QStringLiteral(".VRG");
    };
    EmailAttachmentJob job;
    job.errorTime = to;
    // The job holds the end of the range and its length, so the start is derived as errorTime -
    // secondsBefore, which gives from again.
    job.secondsBefore = to - from;
    // The current file is the first day file in other letters: listed once, as the current file.
    job.currentFile = name(foundation::time::kPeriodDay, from).toLower();
    const QStringList files = emailAttachmentFiles(job, QStringLiteral("/data"));
    // Both ends lie in different days but in the same week and month, so two day files (one of
    // them as the current file) and a single week and month file are expected. No file has to
    // exist on disk for this list.
    const QStringList expected{job.currentFile, name(foundation::time::kPeriodDay, to),
                               name(foundation::time::kPeriodWeek, from),
                               name(foundation::time::kPeriodMonth, from)};
    EXPECT_EQ(files, expected);
}

// Records the starters' reports.
class StarterLog : public JobStarterObserver {
public:
    void jobProcessStarted(tProcessStarter&) override { events << "started"; }
    void jobProcessEnded(tProcessStarter&) override { events << "ended"; }
    // The MKT pair comes in addition to the general pair and after it, so one run of a
    // TMKTProcessStarter adds four entries, while a plain tProcessStarter adds two.
    void mktProcessStarted() override { events << "mkt started"; }
    void mktProcessEnded() override { events << "mkt ended"; }
    QStringList events;
};

using JobStarter = ProgramDirTest;

TEST_F(JobStarter, ARequestWhileTheJobRunsWaitsAndWritesItsJobFileOnlyWhenItStarts) {
    testsupport::coreApp();
    const QString release = folder() + "release";
    const QString jobFile = folder() + "job.ini";
    TMKTProcessStarter starter(QStringLiteral("/bin/sh"));
    StarterLog log;
    starter.AddObServer(&log);
    starter.AddObServer(&log);  // once only
    // The first job polls for the release file and ends when the test creates it. This keeps it
    // running for certain while the second request is made, without relying on timing.
    const QString waitForRelease = QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(release);
    ASSERT_TRUE(starter.Run({"-c", waitForRelease}));
    EXPECT_TRUE(starter.running());
    // The start is already reported when Run returns, with no events pumped. The second
    // AddObServer call would show here as doubled entries.
    EXPECT_EQ(log.events, (QStringList{"started", "mkt started"}));

    int prepared = 0;
    // Run returns true for a request that is merely queued. The preparation is kept with the
    // request and called right before its own start, so a waiting job cannot overwrite a job file
    // that the running one may still need.
    ASSERT_TRUE(starter.Run({"-c", "exit 3"}, [&] {
        ++prepared;
        touchJobFile(jobFile);
    }));
    EXPECT_EQ(starter.waiting(), 1u);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(QFileInfo::exists(jobFile));

    touchJobFile(release);
    // Two runs with four entries each make 8. Once the first process ends, the starter launches
    // the waiting request by itself, driven by the pumped events.
    ASSERT_TRUE(pumpUntilJobs([&] { return log.events.size() == 8; })) << log.events.join(',').toStdString();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(log.events, (QStringList{"started", "mkt started", "ended", "mkt ended", "started",
                                       "mkt started", "ended", "mkt ended"}));
    // The code 3 comes from the second script, so the value belongs to the job that ended last.
    EXPECT_EQ(starter.lastExitCode(), 3);
    EXPECT_EQ(starter.waiting(), 0u);

    // A job whose preparation fails does not start.
    EXPECT_FALSE(starter.Run({"-c", "exit 0"}, [] { throw std::runtime_error("read-only folder"); }));
    EXPECT_FALSE(starter.running());
}

TEST_F(JobStarter, AJobStillRunningAtTheEndIsAskedToCloseAndCloses) {
    testsupport::coreApp();
    const QString marker = folder() + "closed";
    const QString ready = folder() + "ready";
    // Held by pointer so that the test can destroy the starter at a chosen moment; the destructor
    // is what is under test.
    auto starter = std::make_unique<tProcessStarter>(QStringLiteral("/bin/sh"));
    // The shell sets its trap first and then creates the ready file, so that file proves the trap
    // is in place. The loop uses short sleeps because a shell runs a trap after the current
    // foreground command has ended; one long sleep would delay the answer to TERM.
    const QString script = QStringLiteral(
                               "trap 'echo closed > \"%1\"; exit 0' TERM; : > \"%2\"; "
                               "while true; do sleep 0.05; done")
                               .arg(marker, ready);
    ASSERT_TRUE(starter->Run({"-c", script}));
    // The request must come after the shell has set its trap.
    ASSERT_TRUE(pumpUntilJobs([&] { return QFileInfo::exists(ready); }));
    // The marker is read directly afterwards without pumping, so the destructor has to wait until
    // the child has handled the request and not merely send it.
    starter.reset();
    QFile closed(marker);
    ASSERT_TRUE(closed.open(QIODevice::ReadOnly));
    EXPECT_EQ(closed.readAll().trimmed(), "closed");
}

// An MKT computation whose steps the test chooses.
class FakeMktExecutor : public MktExecutor {
public:
    // Where the job sends its messages. Left empty, there is no first instance and nothing is
    // sent.
    QString channel;
    QStringList files;
    // Returned by prepareReports: false ends the job after the preparation, still as a success,
    // and neither execute nor show is called.
    bool somethingToReport = false;
    bool failPreparing = false;
    QStringList steps;
    QString firstInstance() override { return channel; }
    QStringList requiredFiles() override { return files; }
    // The merge test sees these two lines as "keep 2": the job hands them on to
    // keepChannelsOfLines.
    std::vector<std::int32_t> usedLines() override { return {4, 9}; }
    // An exception thrown here must be caught by runMktJob, which reports its type and text and
    // returns the failure code.
    bool prepareReports() override {
        if (failPreparing)
            throw std::runtime_error("no periods");
        return somethingToReport;
    }
    void executeReports() override { steps << "execute"; }
    void showReport() override { steps << "show"; }
};

struct JobMessage {
    std::int32_t code;
    QString text;
    // The defaulted comparison lets whole message lists be checked with one EXPECT_EQ, so a
    // missing, extra or misplaced message fails the test.
    bool operator==(const JobMessage&) const = default;
};

using MktJob = ProgramTest;

TEST_F(MktJob, TheFirstInstanceHearsTheJobsStepsAndTheExitCodeTellsSuccess) {
    using foundation::text::GetText;
    auto receiver = foundation::app::openInstanceChannel();
    ASSERT_NE(receiver, nullptr);
    std::vector<JobMessage> heard;
    // The handler fills heard by reference. Nothing pumps events between a job's end and the
    // comparison, so messages must have been handled by the time runMktJob returns.
    receiver->setHandler([&](const platform::ChannelMessage& m) {
        heard.push_back({m.kind, foundation::app::transmittedText(m)});
    });
    // One data file of the period lies in the data folder.
    touchJobFile(folder() + "Tag 1.vrg");
    // The executor asks for "Tag 1.VRG" but the file on disk is "Tag 1.vrg". The message carries
    // the name as found on disk.
    const QString load = GetText(1927, "StResMKTLoad") + " Tag 1.vrg";
    const QString sort = GetText(1928, "StResMKTSort");
    const QString generate = GetText(1924, "StResMKTGenerate");
    struct Case {
        const char* what;
        bool report;
        bool fail;
        int exitCode;
        std::vector<JobMessage> messages;
        QStringList steps;
    };
    // The cases share the messages up to kHideCancel and part after it: nothing follows when there
    // is no report, the show and close messages follow for a report, and the error text follows
    // when the preparation throws.
    const Case cases[] = {
        {"nothing to report",
         false,
         false,
         kMktJobSucceeded,
         {{kind::kProgressText, load},
          {kind::kProgressText, sort}, {kind::kProgressText, generate}, {kind::kHideCancel, ""}},
         {}},
        {"a report",
         true,
         false,
         kMktJobSucceeded,
         {{kind::kProgressText, load},
          {kind::kProgressText, sort},
          {kind::kProgressText, generate},
          {kind::kHideCancel, ""},
          {kind::kProgressText, GetText(1925, "StResMKTShow")},
          {kind::kBringToTop, ""},
          {kind::kStartMktCloseTimer, ""},
          {kind::kProgressText, GetText(1926, "StResMKTClose")}},
         {"execute", "show"}},
        {"an error",
         false,
         true,
         kMktJobFailed,
         {{kind::kProgressText, load},
          {kind::kProgressText, sort},
          {kind::kProgressText, generate},
          {kind::kHideCancel, ""},
          {kind::kErrorText, "std::runtime_error. \"no periods\""}},
         {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        FakeMktExecutor executor;
        executor.channel = receiver->name();
        executor.files = {"Tag 1.VRG"};
        executor.somethingToReport = c.report;
        executor.failPreparing = c.fail;
        std::vector<std::chrono::seconds> pauses;
        // The pause function records the requested time instead of waiting, which keeps the test
        // fast and lets it count the pauses.
        const JobAnswer answer{QStringLiteral("VRG7-job"),
                               [&](std::chrono::seconds p) { pauses.push_back(p); }};
        // The document operations are left unset here, and the job still has to go through its
        // steps and messages.
        EXPECT_EQ(runMktJob(executor, JobDocumentOps{}, folder(), answer), c.exitCode) << c.what;
        EXPECT_EQ(heard, c.messages) << c.what;
        EXPECT_EQ(executor.steps, c.steps) << c.what;
        // The job pauses once after an error and not at all after a success.
        EXPECT_EQ(pauses.size(), c.fail ? 1u : 0u) << c.what;
    }
}

TEST_F(MktJob, TheFirstExistingFileIsOpenedAndKeepsTheReportsChannelsTheOthersAreMerged) {
    touchJobFile(folder() + "Data/Tag 1.vrg");
    touchJobFile(folder() + "Data/Tag 3.vrg");
    touchJobFile(folder() + "Data/Tag 4.VRG");  // as the program writes its documents
    FakeMktExecutor executor;  // no first instance: nothing is sent
    // Folders and extensions in the request do not count: the base name is looked up in the job's
    // data folder, with the extension in either case. "D:\Tag 3.txt" therefore finds "Tag 3.vrg",
    // and "Tag 2", which has no file there, is skipped without an error.
    executor.files = {"C:\\Messung\\Tag 1.VRG", "Tag 2.VRG", "D:\\Tag 3.txt", "Tag 4.vrg"};
    QStringList ops;
    JobDocumentOps docs;
    docs.prepareMerge = [&] { ops << "prepare"; };
    docs.open = [&](const QString& f) {
        ops << "open " + QFileInfo(f).fileName();
        return true;
    };
    docs.merge = [&](const QString& f) { ops << "merge " + QFileInfo(f).fileName(); };
    docs.keepChannelsOfLines = [&](const std::vector<std::int32_t>& lines) {
        ops << QStringLiteral("keep %1").arg(lines.size());
    };
    docs.setMergeReplaces = [&](bool on) { ops << (on ? "replace on" : "replace off"); };
    docs.finishMerge = [&] { ops << "finish"; };
    EXPECT_EQ(runMktJob(executor, docs, folder() + "Data", JobAnswer{}), kMktJobSucceeded);
    // The order matters: the channels are reduced after the first file is open and before anything
    // is merged, and replacing is off during the merges and back on before the merge is finished.
    EXPECT_EQ(ops, (QStringList{"prepare", "open Tag 1.vrg", "keep 2", "replace off", "merge Tag 3.vrg",
                                "merge Tag 4.VRG", "replace on", "finish"}));
}

// A second measurement of a day keeps the earlier part as "<day>.1.VRG" (the first free number): the
// day's report reads every part of it after the day file, each once (also when the current document
// named first is itself a kept part), and a part left after a deleted one.
TEST_F(MktJob, ThePartsKeptOfADayAreLoadedWithItOnce) {
    for (const char* name : {"Data/26_12_16.VRG", "Data/26_12_16.1.VRG", "Data/26_12_16.2.vrg",
                             "Data/26_12_16.4.VRG", "Data/26_12_17.VRG"})
        touchJobFile(folder() + name);
    // The kept part ".1" is requested first, yet the day file leads and the part follows once. The
    // search goes past the gap at ".3" and finds ".4", and the day without a file, 26_12_18, adds
    // nothing.
    const QStringList files =
        mktDataFiles({"26_12_16.1", "26_12_16", "26_12_17", "26_12_18"}, folder() + "Data");
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, (QStringList{"26_12_16.VRG", "26_12_16.1.VRG", "26_12_16.2.vrg", "26_12_16.4.VRG",
                                  "26_12_17.VRG"}));
}

// Document operations that record what a job does.
struct RecordedJobDocuments {
    QStringList ops;
    // What keepOnlyChannel answers, which lets a test choose whether the wanted channel exists in
    // the opened file.
    bool channelFound = false;
    // The returned functions capture this object by pointer. It must outlive them and must not be
    // moved, and copies of the operations all write to the same list.
    JobDocumentOps make() {
        JobDocumentOps d;
        d.prepareMerge = [this] { ops << "prepare"; };
        d.open = [this](const QString& f) {
            ops << "open " + QFileInfo(f).fileName();
            return true;
        };
        d.merge = [this](const QString& f) { ops << "merge " + QFileInfo(f).fileName(); };
        d.finishMerge = [this] { ops << "finish"; };
        d.setMergeReplaces = [this](bool on) { ops << (on ? "replace on" : "replace off"); };
        d.keepOnlyChannel = [this](std::int32_t device, std::int32_t channel) {
            ops << QStringLiteral("only %1=%2").arg(device).arg(channel);
            return channelFound;
        };
        d.restrictLines = [this](std::int32_t from, std::int32_t to) {
            ops << QStringLiteral("range %1..%2").arg(from).arg(to);
        };
        d.saveAs = [this](const QString& f) {
            ops << "save " + QFileInfo(f).fileName();
            return true;
        };
        d.reset = [this] { ops << "reset"; };
        d.loadEventsOfData = [this] { ops << "events"; };
        d.printEvent = [this](const EventPrintJob&) { ops << "print"; };
        return d;
    }
};

using EmailJob = ProgramTest;

TEST_F(EmailJob, TheCurrentFileLoadsOnceTheOthersMergeAndTheDocumentCoversTheRange) {
    using foundation::time::ErmittleDateiname;
    const QString data = folder() + "Data/";
    std::int32_t s = 0;
    std::int32_t e = 0;
    ErmittleDateiname(foundation::time::kPeriodDay, 1718452800, s, e);
    // Three hours before 01:00 is 22:00 on the first day, so the range touches both day files. It
    // is computed before the calls below because they write to s and e.
    const std::int32_t error = s + 86400 + 3600;  // 01:00 on the next day, three hours back
    const QString day1 = ErmittleDateiname(foundation::time::kPeriodDay, s, s, e) + ".VRG";
    const QString day2 = ErmittleDateiname(foundation::time::kPeriodDay, error, s, e) + ".VRG";
    touchJobFile(data + day1);
    touchJobFile(data + day2);
    const QString jobFile = folder() + kEmailJobFile;
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "Fehlerstart", error);
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "TB", 3 * 3600);
    // The current file is the later day, so it is opened first and the earlier day is merged into
    // it, not the other way round.
    foundation::settings::fWriteIniString(jobFile, "Settings", "Aktfile", data + day2);
    foundation::settings::fWriteIniString(jobFile, "Settings", "Sensor", "1200=3");

    struct Case {
        bool onlyErrorChannel;
        bool channelFound;
        QStringList ops;
    };
    const QString range = QStringLiteral("range %1..%2").arg(error - 3 * 3600).arg(error);
    // The channel filter is applied just when the flag asks for it. If the channel is found,
    // replacing is switched off for the merges and stays off until the document is saved; if not,
    // the setting is left alone. The week and month files do not exist here, so they do not
    // appear.
    const Case cases[] = {
        {false,
         false,
         {"open " + day2, "merge " + day1, "finish", range, "save EmailAttachment.vrg", "reset"}},
        {true,
         false,
         {"open " + day2, "only 1200=3", "merge " + day1, "finish", range, "save EmailAttachment.vrg",
          "reset"}},
        {true,
         true,
         {"open " + day2, "only 1200=3", "replace off", "merge " + day1, "finish", range,
          "save EmailAttachment.vrg", "replace on", "reset"}},
    };
    for (const Case& c : cases) {
        // Just this key changes between the cases; the other settings stay in the file from above.
        foundation::settings::fWriteIniBoolean(jobFile, "Settings", "OnlyErrorChannel", c.onlyErrorChannel);
        RecordedJobDocuments docs;
        docs.channelFound = c.channelFound;
        runEmailJob(docs.make(), jobFile, data, folder() + kEmailAttachmentDocument);
        EXPECT_EQ(docs.ops, c.ops) << c.onlyErrorChannel << c.channelFound;
    }
}

using EventPrintJobRun = ProgramTest;

TEST_F(EventPrintJobRun, TheQueuingInstanceIsAnsweredWheneverTheJobFileExists) {
    auto receiver = foundation::app::openInstanceChannel();
    ASSERT_NE(receiver, nullptr);
    std::vector<JobMessage> heard;
    receiver->setHandler([&](const platform::ChannelMessage& m) {
        heard.push_back({m.kind, foundation::app::transmittedText(m)});
    });
    const QString jobFile = folder() + kEventPrintJobFile;
    RecordedJobDocuments docs;
    // Without a job file nobody is known to wait for an answer: the run returns false and touches
    // no document.
    EXPECT_FALSE(runEventPrintJob(docs.make(), jobFile, JobAnswer{"VRG7-job", {}}));
    EXPECT_TRUE(docs.ops.isEmpty());

    touchJobFile(folder() + "a.VRG");
    foundation::settings::fWriteIniString(jobFile, "Settings", "WNDHandle", receiver->name());
    // Of the three announced files, 0 does not exist on disk, 1 does, and 2 has no key at all.
    // Just a.VRG is opened, and the other two do not stop the job.
    foundation::settings::fWriteIniLongInt(jobFile, "Files", "Count", 3);
    foundation::settings::fWriteIniString(jobFile, "Files", "0", folder() + "missing.VRG");
    foundation::settings::fWriteIniString(jobFile, "Files", "1", folder() + "a.VRG");
    JobDocumentOps failing = docs.make();
    // Just open is replaced; the other operations of this copy still record into docs.
    failing.open = [](const QString&) -> bool { throw std::runtime_error("broken document"); };
    for (const JobDocumentOps& ops : {docs.make(), failing}) {
        heard.clear();
        // The run returns true and sends its answer even when opening throws; otherwise the
        // queuing instance would go on waiting for the printout.
        EXPECT_TRUE(runEventPrintJob(ops, jobFile, JobAnswer{"VRG7-job", {}}));
        EXPECT_EQ(heard, (std::vector<JobMessage>{{kind::kEventPrintoutDone, " "}}));
    }
    // The list covers both runs: the first gives six entries from "prepare" to "print", and the
    // failing one adds just its "prepare" before open throws.
    EXPECT_EQ(docs.ops,
              (QStringList{"prepare", "open a.VRG", "replace on", "finish", "events", "print", "prepare"}));
}

using JobInstanceWindow = ProgramTest;

TEST_F(JobInstanceWindow, AJobInstanceRunsItsJobWhenShownAndClosesWithItsResult) {
    struct Case {
        QStringList parameters;
        QString exitCode;
    };
    // Without the MKT computation in the program the MKT job fails.
    const Case cases[] = {{{"/DBF"}, "0"}, {{"/MKT", "/NS"}, "100"}, {{"/RPDFCP"}, "0"}};
    for (const Case& c : cases) {
        start(c.parameters);
        core->FormShow();
        pump();
        const auto closes = host.only("closeForJob");
        // Exactly one close request per job: a second one would fail here, as would a job that
        // never ends.
        ASSERT_EQ(closes.size(), 1u) << c.parameters.join(' ').toStdString();
        EXPECT_EQ(closes[0].text, c.exitCode) << c.parameters.join(' ').toStdString();
        stop();
        host.calls.clear();
        // The job flag is set for the whole program and not per core object, so it is cleared by
        // hand before the next case starts.
        setJobInstance(false);
    }
}

TEST_F(JobStarter, AFileChangePrintoutPrintsTheFileOrThePeriodBeforeInTheIntervalVariant) {
    testsupport::coreApp();
    // A stand-in for the program that notes its command line.
    const QString program = folder() + "job.sh";
    // The script writes its arguments, joined by spaces, to a file named args in the test folder.
    // Each run overwrites it, so a check sees the latest command line.
    writeFile(program, QStringLiteral("#!/bin/sh\necho \"$*\" > '%1args'\n").arg(folder()).toUtf8());
    // The file needs the execute permission, as the starter runs it directly as a program.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tProcessStarter starter(program);
    StarterLog log;
    starter.AddObServer(&log);
    using foundation::time::ErmittleDateiname;
    std::int32_t dayStart = 0;
    std::int32_t dayEnd = 0;
    ErmittleDateiname(foundation::time::kPeriodDay, 1718452800, dayStart, dayEnd);

    ASSERT_TRUE(runFileChangePrint(
        starter, {"/data/Tag 15.VRG", dayStart + 600, foundation::time::kPeriodDay, false}));
    // Waiting for "ended" and not just "started" makes sure the script has finished writing its
    // arguments.
    ASSERT_TRUE(pumpUntilJobs([&] { return log.events.size() == 2; }));
    EXPECT_EQ(readFile(folder() + "args").trimmed(), "/FCP /NS /data/Tag 15.VRG");
    // The plain variant passes the file on the command line and writes no interval job file.
    EXPECT_FALSE(QFileInfo::exists(folder() + kIntervalPrintJobFile));

    ASSERT_TRUE(runFileChangePrint(starter,
                                   {"/data/Tag 15.VRG", dayStart + 600, foundation::time::kPeriodDay, true}));
    // The log is not cleared in between, so the second run is over at four entries.
    ASSERT_TRUE(pumpUntilJobs([&] { return log.events.size() == 4; }));
    EXPECT_EQ(readFile(folder() + "args").trimmed(), "/RPDFCP /NS");
    const IntervalPrintJob job = readIntervalPrintJob(folder() + kIntervalPrintJobFile);
    // The given time is 00:10 of the new day, and the printout covers the day before it: from
    // dayStart - 86400 to dayStart - 1, the last second before the new day. The file name is
    // passed on unchanged.
    EXPECT_EQ(job.start, dayStart - 86400);
    EXPECT_EQ(job.end, dayStart - 1);
    EXPECT_EQ(job.fileName, "/data/Tag 15.VRG");
}

TEST_F(JobInstanceWindow, AJobInstanceClosesWhenAskedToEnd) {
    start({"/EMAIL"});
    // The signal goes to the test process itself. Starting the program must have installed a
    // handler by now, as the default action of SIGTERM would end the whole test run.
    ASSERT_EQ(::raise(SIGTERM), 0);
    // FormShow is not called here, so the close request comes from the signal and not from a
    // finished job. It is awaited by pumping events.
    EXPECT_TRUE(testsupport::pumpUntil([this] { return host.count("closeForJob") == 1; }));
    EXPECT_EQ(host.only("closeForJob").at(0).text, "0");
}

}  // namespace
}  // namespace mainwindow_test

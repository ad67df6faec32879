// An end on request (SIGTERM) whose last save fails, and the watch-dog stamp on a full disk (the
// process's file size limit stands in for it): the end says so and leaves what a kill leaves, so that
// the restart reports the interruption; a stamp that cannot be written is logged once each way.

#include "measurement_fixture.h"

#include "foundation/app/watchdog_stamp.h"
#include "foundation/text/lang.h"
#include "mainwindow/program/program_flags.h"
#include "support/full_disk.h"

#include <QDir>
#include <QScopeGuard>
#include <QtGlobal>

#include <cerrno>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;
using foundation::text::GetText;

class EndOnRequest : public Measurement {
protected:
    void SetUp() override {
        Measurement::SetUp();
        measurement->peers().log = [this](const QString& line) { log << line; };
    }
    void TearDown() override {
        endingOnRequest = false;
        endNotSaved = false;
        Measurement::TearDown();
    }
    QStringList linesNaming(const QString& what) const { return log.filter(what); }

    QStringList log;
};

TEST_F(EndOnRequest, ALastSaveThatFailsIsSaidAndLeavesWhatARestartReports) {
    const struct {
        const char* what;
        bool fullFromTheStart;
    } cases[] = {{"the disk fills while measuring", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Each case measures from its own grid point on: the clock never goes back.
        const int n = 1 + 5 * int(&c - cases);
        clock.now_ = grid(n) - 5;
        const QString document = folder() + QString::fromLatin1(c.fullFromTheStart ? "full.VRG" : "fills.VRG");
        documents->setName(document);
        host.answer = RecordingMeasurementHost::Answer::Yes;  // the second case appends to the first
        std::optional<testsupport::FullDisk> full;
        if (c.fullFromTheStart)
            full.emplace();
        start();
        cycleAt(grid(n), cycles + 1);
        if (!full)
            full.emplace();
        ASSERT_TRUE(full->ok());
        cycleAt(grid(n + 1), cycles + 1);

        endingOnRequest = true;
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        full.reset();
        EXPECT_TRUE(endNotSaved) << "the program would end with 0";
        const QStringList said = linesNaming(QFileInfo(document).fileName());
        ASSERT_EQ(said.size(), 1) << log.join('\n').toStdString();
        EXPECT_EQ(said[0], GetText(0, "StResEndNotSaved").arg(QDir::toNativeSeparators(document)));
        ASSERT_TRUE(QFileInfo::exists(foundation::app::watchDogFile())) << "nothing would tell the restart";
        const std::int32_t lastStamp = foundation::app::GetWatchDogStamp();
        if (c.fullFromTheStart) {
            EXPECT_EQ(lastStamp, ft::kInvalidTime) << "no time was ever written";
        } else {
            EXPECT_GE(lastStamp, grid(n) - 5);
            EXPECT_EQ(restartDocument(), document);
        }

        // The restart after the interruption reports it: from the last stamp, or from one cycle before
        // now where not even the first stamp fitted on the disk.
        std::vector<foundation::app::AlertRecord> alarms;
        foundation::app::GlobalNotify()->SetOnAlert(
            [&](std::unique_ptr<foundation::app::AlertRecord> r) { alarms.push_back(*r); });
        const auto noAlarms = qScopeGuard([] { foundation::app::GlobalNotify()->SetOnAlert({}); });
        clock.now_ = grid(n + 2);
        endingOnRequest = false;
        endNotSaved = false;
        measurement->wmRestartMessung();
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].kind, 4);
        EXPECT_EQ(alarms[0].begin, c.fullFromTheStart ? grid(n + 2) - kCycle : lastStamp);
        EXPECT_TRUE(measurement->measuring());
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        EXPECT_FALSE(QFileInfo::exists(foundation::app::watchDogFile())) << "a regular end leaves no stamp";
    }
}

TEST_F(EndOnRequest, AnEndOnRequestThatSavesRemovesTheStampAndTheRecord) {
    start();
    cycleAt(grid(1), 1);
    endingOnRequest = true;
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_FALSE(endNotSaved);
    EXPECT_FALSE(QFileInfo::exists(foundation::app::watchDogFile()));
    EXPECT_EQ(restartDocument(), QString());
    EXPECT_TRUE(QFileInfo::exists(documents->name()));
}

// The user's end saves the document while the stamp still tells of the running measurement, and
// removes the stamp only once the document is written; a save that fails leaves it for the restart.
TEST_F(EndOnRequest, TheUsersEndRemovesTheStampOnlyOnceTheDocumentIsSaved) {
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "the disk is full at the end" : "the save works");
        const int n = 1 + 3 * int(diskFull);
        clock.now_ = grid(n) - 5;
        host.answer = RecordingMeasurementHost::Answer::Yes;  // the second case appends to the first
        bool stampedWhileSaving = false;
        documents->peers().documentWritten = [&](const QString&) {
            stampedWhileSaving = QFileInfo::exists(foundation::app::watchDogFile());
        };
        start();
        cycleAt(grid(n), cycles + 1);
        std::optional<testsupport::FullDisk> full;
        if (diskFull) {
            full.emplace();
            ASSERT_TRUE(full->ok());
        }
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        full.reset();
        if (diskFull) {
            EXPECT_TRUE(QFileInfo::exists(foundation::app::watchDogFile()))
                << "nothing would tell the restart";
        } else {
            EXPECT_TRUE(stampedWhileSaving) << "a cut during the save would go unrecorded";
            EXPECT_FALSE(QFileInfo::exists(foundation::app::watchDogFile()));
        }
    }
}

// The online export on a full disk: the text log hears, in the program's words, once that the export
// fails and, once it writes again, which rows it had to give up.
TEST_F(EndOnRequest, AnExportThatCannotBeWrittenIsLoggedInTheProgramsWords) {
    const QString exportFile = OnlineTextExport::targetOf(saveIntoDayParts(true));
    onlineExport.setLog([this](const QString& line) { log << line; });
    onlineExport.setWaitingLimit(1);  // only the newest row waits
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    clock.now_ = at(1) - 5;
    start();
    cycleAt(at(1), 1);
    {
        testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        cycleAt(at(2), 2);
        cycleAt(at(3), 3);
    }
    cycleAt(at(4), 4);
    const QString target = QDir::toNativeSeparators(exportFile);
    const QString given = ft::rlm().ReturnDateTimeString(at(2));
    EXPECT_EQ(linesNaming(target),
              (QStringList{GetText(0, "StResOnlineExportFails").arg(target, GetText(0, "StResWriteTooLarge")),
                           GetText(0, "StResOnlineExportRowsMissing").arg(target, given, given)}))
        << log.join('\n').toStdString();
}

// A full disk while measuring fails every stamp; the log, often on the same disk, hears of it once,
// in the program's language, and once when the stamp is written again.
TEST_F(EndOnRequest, AStampThatCannotBeWrittenIsLoggedOnceEachWay) {
    start();
    const QByteArray first = readFile(foundation::app::watchDogFile());
    {
        testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        for (int stamp = 0; stamp < 4; ++stamp) {
            clock.now_ += 10;
            target.send(msg::kWatchdogStamp);
        }
    }
    EXPECT_EQ(readFile(foundation::app::watchDogFile()), first) << "the last stamp stays whole";
    const QStringList failing = linesNaming("WatchDog.txt");
    ASSERT_EQ(failing.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(failing[0].contains(GetText(0, "StResWriteTooLarge"))) << failing[0].toStdString();
    EXPECT_FALSE(failing[0].contains(qt_error_string(EFBIG))) << "the system's words, not the program's";

    clock.now_ += 10;
    target.send(msg::kWatchdogStamp);
    target.send(msg::kWatchdogStamp);
    const QStringList lines = linesNaming("WatchDog.txt");
    ASSERT_EQ(lines.size(), 2) << log.join('\n').toStdString();
    EXPECT_EQ(lines[1], GetText(0, "StResStampWorksAgain").arg(QDir::toNativeSeparators(foundation::app::watchDogFile())));
    EXPECT_EQ(foundation::app::GetWatchDogStamp(), clock.now_.load());
}

}  // namespace
}  // namespace mainwindow

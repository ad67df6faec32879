// The restart after an interruption records the "system failure" in the event file on the disk before
// the stamp that told of it goes: a second cut soon after the restart keeps the first failure, and a
// cut before the restarted measurement wrote its first stamp is still recorded (the restart record
// names the document).

#include "measurement_fixture.h"

#include "events/alarms/alarm_event.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/app/stamp_owner.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/text/lang.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/measurement/restart_failure.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/relay/relais.h"
#include "support/full_disk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;
using Failure = std::pair<std::int32_t, std::int32_t>;  // failure time, restart time

class Restart : public Measurement {
protected:
    void SetUp() override {
        Measurement::SetUp();
        // The alarm window records the event of an alarm it opens.
        foundation::app::GlobalNotify()->SetOnAlert([](std::unique_ptr<foundation::app::AlertRecord> r) {
            events::eventFile()->Add(events::alarms::alarmEvent(*r));
        });
        documents->setName(document);
    }
    void TearDown() override {
        foundation::app::GlobalNotify()->SetOnAlert({});
        Measurement::TearDown();
    }

    // The system failures in the event file on the disk.
    std::vector<Failure> failuresOnDisk() const {
        std::vector<Failure> failures;
        events::EventFileContent content = events::readEventFile(eventFile, 1000);
        for (const auto& stored : content.records) {
            if (stored->kind() != 4)
                continue;
            const events::EventRecord* r = stored->record();
            failures.emplace_back(r->get(events::field::FailureTime), r->get(events::field::RestartTime));
        }
        return failures;
    }

    // The power goes: nothing is saved, the stamp and the restart record stay as they are. The next
    // start of the program opens the document, and with it the events saved on the disk.
    // files: what the cut left, where the test gives it.
    void cutAndStartAgain(const Files& files = {}) {
        cutPower();
        restoreFiles(files);
        events::tEventFile* store = events::eventFile();
        store->Clear();
        store->SetFileName(eventFile);
        ASSERT_TRUE(store->LoadFromFile().ok);
    }

    // The files a restart writes and reads.
    QStringList restartFiles() const {
        return {foundation::app::watchDogFile(), TMeasurement::restartRecordFile(), document, eventFile};
    }
    // Gives the file the time of the program's time scale as its last change.
    static void setChangeTime(const QString& file, std::int32_t time) {
        std::uint16_t month = 0, second = 0, minute = 0, hour = 0, year = 0, day = 0;
        ft::rlm().ConvertSecsToDateTime(time, month, second, minute, hour, year, day);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second)),
                                  QFileDevice::FileModificationTime));
    }

    const QString document = folder() + "r.VRG";
    const QString eventFile = folder() + "r.EVT";
};

class RestartFailure : public Restart, public testing::WithParamInterface<bool> {};

// Without a parameter the second cut comes after the restarted measurement wrote its first stamp; with
// it, just before.
TEST_P(RestartFailure, EachOfTwoQuickFailuresIsOnTheDiskBeforeItsStampGoes) {
    const bool cutBeforeTheFirstStamp = GetParam();
    const std::int32_t firstFailure = clock.now_ - 3600;
    foundation::app::WriteWatchDogStamp(ft::rlm().ReturnDateTimeString(firstFailure));
    TMeasurement::writeRestartRecord(document);
    const std::int32_t firstRestart = clock.now_;

    measurement->wmRestartMessung();
    ASSERT_TRUE(measurement->measuring());
    EXPECT_EQ(failuresOnDisk(), (std::vector<Failure>{{firstFailure, firstRestart}}))
        << "a cut now would erase the first failure";

    if (cutBeforeTheFirstStamp) {
        QFile::remove(foundation::app::watchDogFile());
        ASSERT_NO_FATAL_FAILURE(setChangeTime(TMeasurement::restartRecordFile(), firstRestart));
    }
    ASSERT_EQ(restartDocument(), document);
    clock.now_ = firstRestart + 3;
    ASSERT_NO_FATAL_FAILURE(cutAndStartAgain());
    const std::int32_t secondRestart = clock.now_;
    measurement->wmRestartMessung();
    ASSERT_TRUE(measurement->measuring());

    // Without a stamp the restart record's time: written by the restart, before the cut.
    const std::int32_t secondFailure = firstRestart;
    EXPECT_EQ(failuresOnDisk(),
              (std::vector<Failure>{{firstFailure, firstRestart}, {secondFailure, secondRestart}}));
}

INSTANTIATE_TEST_SUITE_P(SecondCut, RestartFailure, testing::Bool());

using RestartBesideAnotherInstance = Restart;

// A measuring instance holds the stamp of its folder, and lets it go at its end.
TEST_F(RestartBesideAnotherInstance, AMeasurementHoldsItsStampUntilItEnds) {
    const foundation::app::StampOwnership nobody;
    EXPECT_FALSE(foundation::app::stampOwnedElsewhere(nobody));
    start();
    EXPECT_TRUE(foundation::app::stampOwnedElsewhere(nobody)) << "a second instance would take the live stamp for an interruption";
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_FALSE(foundation::app::stampOwnedElsewhere(nobody));
}

// Another instance measures in the folder: it holds the stamp's lock on a file of its own opening, as
// another process does. A restart there records no failure, leaves the live stamp and the restart
// record as they are, does not measure, and says why. Once that instance is gone, the stamp it left is
// an interruption again.
TEST_F(RestartBesideAnotherInstance, ARestartWhileAnotherInstanceMeasuresTouchesNeitherStampNorEvents) {
    const std::int32_t alive = clock.now_ - 4;
    foundation::app::WriteWatchDogStamp(ft::rlm().ReturnDateTimeString(alive));
    TMeasurement::writeRestartRecord(document);
    const QByteArray stamp = readFile(foundation::app::watchDogFile());
    QStringList logged;
    measurement->peers().log = [&logged](const QString& line) { logged << line; };

    auto other = std::make_unique<foundation::app::StampOwnership>();
    ASSERT_TRUE(other->take());
    measurement->wmRestartMessung();
    EXPECT_FALSE(measurement->measuring());
    EXPECT_TRUE(failuresOnDisk().empty());
    EXPECT_FALSE(QFile::exists(eventFile)) << "the event file is the other instance's";
    EXPECT_EQ(readFile(foundation::app::watchDogFile()), stamp);
    EXPECT_EQ(restartDocument(), document);
    const QString said = foundation::text::GetText(0, "StResRestartFolderMeasured").arg(QDir::toNativeSeparators(folder()));
    EXPECT_EQ(logged, QStringList{said});
    EXPECT_EQ(host.notices, QStringList{said});

    other.reset();  // that instance ends, here by a kill
    measurement->wmRestartMessung();
    EXPECT_TRUE(measurement->measuring());
    EXPECT_EQ(failuresOnDisk(), (std::vector<Failure>{{alive, clock.now_}}));
}

// A start after a regular end finds neither a stamp nor a document in the restart record, and records
// nothing.
TEST_F(Measurement, ARestartAfterARegularEndRecordsNoFailure) {
    std::vector<foundation::app::AlertRecord> alarms;
    foundation::app::GlobalNotify()->SetOnAlert(
        [&](std::unique_ptr<foundation::app::AlertRecord> r) { alarms.push_back(*r); });
    TMeasurement::writeRestartRecord(QString());
    measurement->wmRestartMessung();
    foundation::app::GlobalNotify()->SetOnAlert({});
    EXPECT_TRUE(measurement->measuring());
    EXPECT_TRUE(alarms.empty());
}

// A restart whose port is missing (a USB adapter that comes after the system started) measures once the
// port is there; the grid points of the cycle that came meanwhile are named in one line with their span
// and count, as any cycles the measurement could not measure; nothing when no cycle came. Each grid
// point from the interruption on is measured or named: also where the first cycle takes a later grid
// point than the one the start set out for (its first tick came late). Ended before its first cycle, it
// names those up to the grid point it was to measure first.
TEST_F(Measurement, ARestartWhosePortComesLateNamesTheCyclesItMissed) {
    const struct {
        const char* name;
        std::int32_t portThere;  // the clock when the port comes
        std::optional<std::int32_t> firstTick;  // the clock when the first cycle runs; none: ended before
        int missed;              // grid points from grid(1) on; the first cycle takes the next one
    } cases[] = {
        {"before the first cycle", grid(1) - 1, grid(1), 0},
        {"on the first cycle", grid(1), grid(1), 0},
        {"just after the first cycle", grid(1) + 1, grid(2), 1},
        {"after three cycles", grid(3) + 2, grid(4), 3},
        {"a first tick past the next grid point", grid(1) + 1, grid(3) + 2, 2},
        {"ended before its first cycle", grid(1) + 1, std::nullopt, 1},
    };
    const QString port = foundation::settings::ReadIniString("COMSETTINGS", "Com", QString());
    const auto skipLine = [](const char* key) {
        return foundation::text::GetText(0, QString::fromLatin1(key)).section(QStringLiteral("%1"), 0, 0);
    };
    const QString oneSkipped = skipLine("StResCycleSkipped");
    const QString someSkipped = skipLine("StResCyclesSkipped");
    QStringList logged;
    measurement->peers().log = [&logged](const QString& text) { logged << text; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        measuring::list::MultiLine().deleteAllDaten();
        TMeasurement::writeRestartRecord(QString());
        foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "noSuchPort");
        clock.now_ = grid(1) - 5;
        const int cyclesBefore = cycles;
        measurement->wmRestartMessung();
        ASSERT_FALSE(measurement->measuring());
        clock.now_ = c.portThere;
        foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
        ASSERT_TRUE(until([this] { return measurement->measuring(); }))
            << "no measurement once the port came";
        if (c.firstTick) {
            ASSERT_NO_FATAL_FAILURE(cycleAt(*c.firstTick, cyclesBefore + 1));
            const std::map<std::int32_t, double> samples = samplesOf(1);
            ASSERT_FALSE(samples.empty());
            EXPECT_EQ(samples.begin()->first, grid(c.missed + 1)) << "the first cycle's grid point";
        }
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        EXPECT_EQ(cycles, cyclesBefore + (c.firstTick ? 1 : 0));
        QStringList named;
        for (const QString& line : logged)
            if (line.startsWith(oneSkipped) || line.startsWith(someSkipped))
                named << line;
        QStringList expected;
        if (c.missed > 0)
            expected << skippedCyclesLine(grid(1), grid(c.missed), c.missed, [](std::int32_t time) {
                return ft::rlm().ReturnDateTimeString(time);
            });
        EXPECT_EQ(named.join('|').toStdString(), expected.join('|').toStdString());
    }
}

// The notice of a restart that waits for its port says that it keeps trying, and it goes once the
// waiting is over: the port came and the measurement runs, or a start by hand that finds no port
// either ended the waiting.
TEST_F(Measurement, TheNoticeOfARestartWaitingForItsPortSaysItKeepsTryingAndGoesWhenTheWaitEnds) {
    const QString port = foundation::settings::ReadIniString("COMSETTINGS", "Com", QString());
    const QStringList waiting =
        foundation::text::GetText(0, QStringLiteral("StResStartLineWaiting")).split(QStringLiteral("%1"));
    ASSERT_EQ(waiting.size(), 2);
    const struct {
        const char* name;
        bool portComes;
    } cases[] = {{"the port comes", true}, {"a start by hand finds no port", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.notices.clear();
        TMeasurement::writeRestartRecord(QString());
        foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "noSuchPort");
        clock.now_ = grid(1) - 5;
        measurement->wmRestartMessung();
        ASSERT_FALSE(measurement->measuring());
        ASSERT_EQ(host.notices.size(), 1);
        EXPECT_TRUE(host.lineWaitShown.startsWith(waiting[0])) << host.lineWaitShown.toStdString();
        EXPECT_TRUE(host.lineWaitShown.endsWith(waiting[1])) << host.lineWaitShown.toStdString();

        if (c.portComes) {
            foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
            ASSERT_TRUE(until([this] { return measurement->measuring(); }));
            EXPECT_TRUE(host.lineWaitShown.isEmpty()) << host.lineWaitShown.toStdString();
            measurement->MessungstoppenClick();
            ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        } else {
            measurement->MessungstartenClick();
            EXPECT_FALSE(measurement->measuring());
            EXPECT_TRUE(host.lineWaitShown.isEmpty()) << host.lineWaitShown.toStdString();
            foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
        }
        EXPECT_EQ(host.notices.size(), 1);
    }
}

// An event file that cannot be written is said once while it cannot, in the program's language; once
// a save works again, the next failure is said again.
TEST_F(Measurement, AnEventFileThatCannotBeWrittenIsToldOnceWhileItLasts) {
    using foundation::text::GetText;
    const QString document = folder() + "r.VRG";
    events::tEventFile& store = *events::eventFile();
    store.SetFileName(eventFileBeside(document));
    const QString told = GetText(0, QStringLiteral("StResEventFileNotWritten"))
                             .arg(QDir::toNativeSeparators(eventFileBeside(document)),
                                  GetText(0, QStringLiteral("StResWriteTooLarge")));
    const auto failureOnAFullDisk = [&](std::int32_t at) {
        store.Add(events::test::action(at));  // something to save
        const testsupport::FullDisk full;
        EXPECT_TRUE(full.ok());
        return recordSystemFailure(at, at + 1, document);
    };
    EXPECT_EQ(failureOnAFullDisk(100).toStdString(), told.toStdString());
    EXPECT_EQ(failureOnAFullDisk(200), QString());
    store.Add(events::test::action(300));
    EXPECT_EQ(recordSystemFailure(300, 301, document), QString());  // it works again
    EXPECT_EQ(failureOnAFullDisk(400).toStdString(), told.toStdString());
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

using namespace measurement_test;

using RestartCut = Restart;

// The earlier run was cut after it measured: its stamp and its document in the restart record. A cut
// at any write of the restart that follows - also of one asked to end (SIGTERM) before it came round
// or while it starts - leaves that failure recorded once: the next restart records it where it is not
// on the disk yet, and not again where it is.
TEST_F(RestartCut, ACutAtAnyWriteOfARestartLeavesTheFailureRecordedOnce) {
    enum class Request { None, BeforeTheRestart, WhileItStarts };
    const struct {
        const char* name;
        Request request;
    } cases[] = {{"the restart measures", Request::None},
                 {"asked to end before the restart came round", Request::BeforeTheRestart},
                 {"asked to end while the restart starts", Request::WhileItStarts}};
    const std::int32_t failure = clock.now_ - 3600;
    foundation::app::WriteWatchDogStamp(ft::rlm().ReturnDateTimeString(failure));
    TMeasurement::writeRestartRecord(document);
    const Files cutAfterMeasuring = filesNow(restartFiles());
    const auto endingCleared = qScopeGuard([] { endingOnRequest = false; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(cutAndStartAgain(cutAfterMeasuring));
        const std::vector<Files> cuts = cutsDuring(restartFiles(), [&] {
            endingOnRequest = c.request == Request::BeforeTheRestart;
            if (c.request == Request::WhileItStarts)
                measurement->peers().diagramsAgreeToStart = [] {
                    endingOnRequest = true;
                    return true;
                };
            measurement->wmRestartMessung();
            if (c.request != Request::None) {
                ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
            }
        });
        endingOnRequest = false;
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "cut " << k + 1 << " of " << cuts.size());
            ASSERT_NO_FATAL_FAILURE(cutAndStartAgain(cuts[k]));
            measurement->wmRestartMessung();
            ASSERT_TRUE(measurement->measuring());
            const std::vector<Failure> failures = failuresOnDisk();
            EXPECT_EQ(std::count_if(failures.begin(), failures.end(),
                                    [&](const Failure& f) { return f.first == failure; }),
                      1);
        }
    }
}

// A restart named with the document that measures into day parts goes on in today's part, which the
// interrupted run measured in. At a cut at any write of the restart and of its first part switch, once the
// stamp of the failure is gone or the restart record names another file, the failure is in the event
// file of the file the restart record names and in that of today's part (where that file is there; the
// part switch keeps the interrupted run's part with its event file under a numbered name first).
TEST_F(RestartCut, ACutAtAnyWriteOfARestartIntoDayPartsLeavesTheFailureInThePart) {
    const QString part = saveIntoDayParts(false);
    const QString partEvents = eventFileBeside(part);
    const std::int32_t failure = clock.now_ - 3600;
    foundation::app::WriteWatchDogStamp(ft::rlm().ReturnDateTimeString(failure));
    TMeasurement::writeRestartRecord(part);
    writeFile(part, "the interrupted run's part");
    events::EventFileWriter earlier(partEvents);
    earlier.write(events::test::action(failure - 10));
    ASSERT_TRUE(earlier.commit().ok);
    QStringList files = restartFiles();
    files << part << partEvents;
    const Files interrupted = filesNow(files);
    ASSERT_NO_FATAL_FAILURE(cutAndStartAgain(interrupted));

    const std::vector<Files> cuts = cutsDuring(files, [&] {
        measurement->wmRestartMessung();
        ASSERT_TRUE(measurement->measuring());
        cycleAt(grid(1), 1);
    });
    ASSERT_EQ(measurement->lastPartName(), part) << "the restart measures in today's part";
    const auto holdsTheFailure = [&](const QString& eventFile) {
        const events::EventFileContent content = events::readEventFile(eventFile, 1000);
        EXPECT_TRUE(content.result.ok) << eventFile.toStdString();
        return std::any_of(content.records.begin(), content.records.end(), [&](const auto& stored) {
            return stored->kind() == 4 && stored->record()->get(events::field::FailureTime) == failure;
        });
    };
    const QString stamp = foundation::app::watchDogFile();
    const QString record = TMeasurement::restartRecordFile();
    int checked = 0;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "cut " << k + 1 << " of " << cuts.size());
        const Files& cut = cuts[k];
        if (cut.at(stamp) == interrupted.at(stamp) && cut.at(record) == interrupted.at(record))
            continue;  // the stamp tells of the failure: the next restart records it
        ++checked;
        restoreFiles(cut);
        const QString named = TMeasurement::restartRecordDocument();
        EXPECT_TRUE(holdsTheFailure(eventFileBeside(named))) << named.toStdString();
        if (cut.at(partEvents)) {
            EXPECT_TRUE(holdsTheFailure(partEvents));
        }
    }
    EXPECT_GT(checked, 0);
}

// Without a stamp of known time the failure is dated by the files the interrupted measurement wrote
// last: the document it saved or its restart record, whichever is later - never after the cut.
TEST_F(RestartCut, AnInterruptionWithoutAStampIsDatedByTheLastFileWrittenBeforeTheCut) {
    const std::int32_t cut = clock.now_ - 3600;
    const struct {
        const char* name;
        bool emptyStamp;  // the mark of a run whose stamp did not fit on the disk
        std::int32_t documentTime;
        std::int32_t recordTime;
        std::int32_t failure;
    } cases[] = {{"the document saved last", false, cut - 2, cut - 40, cut - 2},
                 {"the restart record written last", false, cut - 300, cut - 5, cut - 5},
                 {"an empty stamp", true, cut - 7, cut - 900, cut - 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(eventFile);
        QFile::remove(foundation::app::watchDogFile());
        if (c.emptyStamp) {
            ASSERT_TRUE(foundation::app::MarkWatchDogFile());
        }
        TMeasurement::writeRestartRecord(document);
        writeFile(document, "saved");
        ASSERT_NO_FATAL_FAILURE(setChangeTime(document, c.documentTime));
        ASSERT_NO_FATAL_FAILURE(setChangeTime(TMeasurement::restartRecordFile(), c.recordTime));
        ASSERT_NO_FATAL_FAILURE(cutAndStartAgain());
        measurement->wmRestartMessung();
        ASSERT_TRUE(measurement->measuring());
        EXPECT_EQ(failuresOnDisk(), (std::vector<Failure>{{c.failure, clock.now_}}));
    }
}

}  // namespace
}  // namespace mainwindow

// The restart after an interruption records the "system failure" in the event file on the disk before
// the stamp that told of it goes: a second cut soon after the restart keeps the first failure, and a
// cut before the restarted measurement wrote its first stamp is still recorded (the restart record
// names the document).

#include "measurement_fixture.h"

#include "events/alarms/alarm_event.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/text/lang.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/measurement/restart_failure.h"
#include "support/full_disk.h"
#include "foundation/app/watchdog_stamp.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "measuring/relay/relais.h"

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;
using Failure = std::pair<std::int32_t, std::int32_t>;  // failure time, restart time

class RestartFailure : public Measurement, public testing::WithParamInterface<bool> {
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
    void cutAndStartAgain() {
        measurement.reset();
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        foundation::app::GlobalNotify()->setMeasurementStarted(false);
        measuring::relay::RelaisContainer().BeendeMessung();
        if (measuring::list::MultiLine().Messung())
            measuring::list::MultiLine().BeendeMessung();
        logger::protocol::timeQueue().Beende();
        logger::protocol::Trans().SetOpen(false);

        measurement = std::make_unique<TMeasurement>(host, *documents, onlineExport, target);
        measurement->setClock(&clock);
        measurement->peers().cycleEnded = [this] { ++cycles; };
        events::tEventFile* store = events::eventFile();
        store->Clear();
        store->SetFileName(eventFile);
        ASSERT_TRUE(store->LoadFromFile().ok);
    }

    const QString document = folder() + "r.VRG";
    const QString eventFile = folder() + "r.EVT";
};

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

    if (cutBeforeTheFirstStamp)
        QFile::remove(foundation::app::watchDogFile());
    ASSERT_EQ(restartDocument(), document);
    clock.now_ = firstRestart + 3;
    ASSERT_NO_FATAL_FAILURE(cutAndStartAgain());
    const std::int32_t secondRestart = clock.now_;
    measurement->wmRestartMessung();
    ASSERT_TRUE(measurement->measuring());

    const std::int32_t secondFailure = cutBeforeTheFirstStamp ? secondRestart - kCycle : firstRestart;
    EXPECT_EQ(failuresOnDisk(),
              (std::vector<Failure>{{firstFailure, firstRestart}, {secondFailure, secondRestart}}));
}

INSTANTIATE_TEST_SUITE_P(SecondCut, RestartFailure, testing::Bool());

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

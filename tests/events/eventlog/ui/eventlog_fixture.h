/*
 * Prepares the program folder, the application and the event store in that order, so that a test
 * can put records into the store and then look at them in a real window. The store is
 * program-wide: store() hands out the one that SetUp made. TearDown goes the opposite way, with
 * the window deleted before the store is given up.
 */
#pragma once
// A program folder with the program-wide file store holding events of every kind (the limit list
// with the rows the cell checks need), and the event log window on it.

#include "events/eventlog/event_times.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file_facade.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"

#include <QPointer>
#include <QProcess>

namespace events::eventlog::test {

// Builds a limit violation nobody has acknowledged: the value 13.25 lies above the upper limit
// 12.5, and there is no lower limit. Passing kNoTime as the end leaves the violation without an
// end time.
inline EventRecord limitEvent(std::int32_t time, std::int32_t end, const QString& channel,
                              bool preAlarm = false) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::Time, time);
    r.set(field::EndTime, end);
    r.set(field::Validity, kValidityTag);
    r.set(field::PreAlarm, std::uint8_t(preAlarm ? 1 : 0));
    r.setText(field::Channel, channel);
    r.set(field::Value, 13.25);
    r.set(field::LowerLimit, kNoLimit);
    r.set(field::UpperLimit, 12.5);
    r.set(field::Decimals, std::uint8_t{2});
    r.set(field::AlarmAckTime, kNoTime);
    return r;
}

class EventLogTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}));
    }
    void TearDown() override {
        // The QPointer turns null when the window was already deleted elsewhere, so it is not
        // deleted twice.
        if (window)
            delete window.data();
        eventFileExit();
        ProgramDirTest::TearDown();
    }

    static tEventFile& store() { return *eventFile(); }

    // One event of every kind but the plug-in kind, and limit rows for the cell table.
    void fillAllKinds() {
        const std::int32_t t = secs(2026, 3, 1, 10);
        // The four spans differ on purpose of the duration: 90061 s is 1 day, 1 hour, 1 minute and
        // 1 second; the next is 59 s, just under a minute; the third ends 50 s before it starts;
        // the fourth has no end.
        store().Add(limitEvent(t, t + 90061, "Ixon 5: Kühlraum"));
        store().Add(limitEvent(t + 100, t + 159, "Ixon 5: Vorlauf"));
        store().Add(limitEvent(t + 200, t + 150, "Ixon 5: Rücklauf", true));
        store().Add(limitEvent(t + 300, kNoTime, "Ixon 6: Halle"));
        // Starting from a limit event gives the sensor break the value and limit fields as well;
        // just the kind is replaced.
        EventRecord sensor = limitEvent(t, t + 10, "Ixon 7: Fühler");
        sensor.set(field::Kind, std::uint8_t{kSensorBreak});
        store().Add(sensor);
        EventRecord action;
        action.set(field::Kind, std::uint8_t{kUserAction});
        action.set(field::Time, t);
        action.setText(field::Channel, "n.A.");
        action.set(field::Action, std::uint8_t{12});
        store().Add(action);
        EventRecord failure;
        failure.set(field::Kind, std::uint8_t{kSystemFailure});
        failure.set(field::FailureTime, t);
        failure.set(field::RestartTime, t + 3600);
        failure.set(field::FailureAckTime, kNoTime);
        store().Add(failure);
        EventRecord user;
        user.set(field::Kind, std::uint8_t{kUserEvent});
        user.setText(field::UserName, "Wache");
        user.set(field::UserTime, t);
        user.set(field::UserLevel, std::uint8_t{5});
        user.set(field::UserAction, std::uint8_t{3});
        store().Add(user);
        EventRecord change;
        change.set(field::Kind, std::uint8_t{kConfigChange});
        change.set(field::Time, t);
        change.setText(field::ChangeUser, "Wache");
        change.setText(field::UserText, "Ixon 5");
        change.setText(field::ChangeText, "Grenzwert geändert");
        store().Add(change);
    }

    TfrmEventliste* open() {
        window = new TfrmEventliste;
        window->show();
        return window;
    }

    // Returns standard output alone: a program that cannot start gives an empty text, its exit
    // code is not looked at, and the wait ends after 30 s.
    static QString runTool(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QPointer<TfrmEventliste> window;
};

}  // namespace events::eventlog::test

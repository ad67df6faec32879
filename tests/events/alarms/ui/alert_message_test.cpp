// The alarm window offscreen: the event it writes when it opens, acknowledging with and without a
// text, acknowledge-all, acknowledgment from elsewhere, the refresh and the relay.

#include "events/alarms/ui/alert_message.h"

#include "events/alarms/alarm_event.h"
#include "events/alarms/ui/alarm_ui_fixture.h"
#include "foundation/app/global_notify.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "measuring/services.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstring>

using namespace events;
using namespace events::alarms;
using namespace events::alarms::test;

namespace {

class AlertWindow : public AlarmWorld {
protected:
    // Raises the record through the client and answers its window.
    TfrmAlertMessage* raise(std::unique_ptr<foundation::app::AlertRecord> record) {
        client->AlertIt(std::move(record));
        return newest();
    }
};

template <typename T>
T at(const EventRecord& e, std::size_t offset) {
    T value;
    std::memcpy(&value, e.bytes().data() + offset, sizeof(T));
    return value;
}

QByteArray text(const EventRecord& e, std::size_t offset) {
    return QByteArray(reinterpret_cast<const char*>(e.bytes().data() + offset + 1), e.bytes()[offset]);
}

int count(const std::vector<std::int32_t>& codes, std::int32_t code) {
    return int(std::count(codes.begin(), codes.end(), code));
}

}  // namespace

TEST_F(AlertWindow, OpeningWritesTheEventOfTheAlarmKind) {
    FakeLine& line = newLine();
    line.network = network;
    auto limit = line.alarm(1, 12);
    limit->upper = foundation::time::kNoValue;
    limit->markerKind = 0;
    TfrmAlertMessage* w = raise(std::move(limit));
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->page(), TfrmAlertMessage::kLimitPage);
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    const EventRecord e = event(w->eventHandle());
    EXPECT_EQ(e.bytes()[607], kLimitViolation);
    EXPECT_EQ(at<std::int32_t>(e, 4), 1000000) << "the alarm's begin";
    EXPECT_EQ(text(e, 8), "IX12 M01");
    EXPECT_EQ(text(e, 29), "T1");
    EXPECT_EQ(text(e, 40), QString("Kühlraum").toLatin1());
    EXPECT_EQ(e.bytes()[91], 0) << "no user text yet";
    EXPECT_EQ(at<std::int32_t>(e, 347), kNoTime);
    EXPECT_EQ(e.bytes()[351], 0);
    EXPECT_EQ(at<std::uint32_t>(e, 357), 0x876D3831u);
    EXPECT_EQ(e.bytes()[361], 0);
    EXPECT_EQ(at<double>(e, 608), 31.25);
    EXPECT_EQ(at<double>(e, 616), 10.0);
    EXPECT_EQ(at<double>(e, 624), foundation::time::kNoValue);
    EXPECT_EQ(e.bytes()[632], 1);
    EXPECT_EQ(at<std::int32_t>(e, 633), kNoTime);
    EXPECT_EQ(e.bytes()[637], 0);
    const auto& unitName = measuring::services().unitName;
    const QString unit = unitName ? unitName(0).left(6) : QString();
    EXPECT_EQ(w->valuesLabel()->text(), "Messwert: " + alarmValueText(31.25, 1) + unit +
                                            "  untere Grenze: 10.0 " + unit + "  obere Grenze: -")
        << "a limit that is not set has no unit";
    EXPECT_EQ(w->windowTitle(), "Alarm");
    EXPECT_EQ(w->durationLabel()->text(), "00:00:00");
    // The window registered its automatic acknowledgment and its destroy observer with the line.
    EXPECT_EQ(count(line.codes, 3), 1);
    EXPECT_EQ(line.destroyObservers.count(w->windowHandle()), 1u);
    dialogs_test::saveScreenshot(w, "alarm_window_limit");

    FakeLine& sensor = newLine();
    auto broken = sensor.alarm(2, 13, true);
    broken->kind = kSensorBreak;
    broken->markerKind = 7;
    w = raise(std::move(broken));
    w->show();
    EXPECT_EQ(w->page(), TfrmAlertMessage::kBreakPage);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(251, 138, 0)) << "pre-alarm colour";
    EXPECT_EQ(w->windowTitle(), "Voralarm") << "the window says what the colour means";
    EXPECT_TRUE(w->BinIchVoralarm());
    EXPECT_EQ(count(sensor.codes, 12), 1) << "pre-alarm registration code";
    const EventRecord b = event(w->eventHandle());
    EXPECT_EQ(b.bytes()[607], kSensorBreak);
    EXPECT_EQ(b.bytes()[356], 7);
    EXPECT_EQ(b.bytes()[361], 1);
    EXPECT_EQ(at<std::int32_t>(b, 633), kNoTime);
    EXPECT_EQ(at<double>(b, 608), 0.0) << "a sensor break carries no values";
    dialogs_test::saveScreenshot(w, "alarm_window_prealarm_sensor_break");

    w = raise(systemFailure(3));
    w->show();
    EXPECT_EQ(w->page(), TfrmAlertMessage::kFailurePage);
    const EventRecord f = event(w->eventHandle());
    EXPECT_EQ(f.bytes()[607], kSystemFailure);
    EXPECT_EQ(at<std::int32_t>(f, 4), 2000000);
    EXPECT_EQ(at<std::int32_t>(f, 608), 1990000);
    EXPECT_EQ(at<std::int32_t>(f, 612), 2000000);
    EXPECT_EQ(at<std::int32_t>(f, 616), kNoTime);
    EXPECT_EQ(f.bytes()[620], 0);
    dialogs_test::saveScreenshot(w, "alarm_window_system_failure");

    // A line that shows no alarm windows still gets its window and event, unseen.
    FakeLine& quiet = newLine();
    quiet.alarmWindow = 0;
    w = raise(quiet.alarm(4, 14));
    EXPECT_FALSE(w->isVisible());
    EXPECT_GE(w->eventHandle(), 0);
    EXPECT_EQ(AlertMsgList().count(), 4);
}

TEST_F(AlertWindow, AnEmptyTextIsRefusedWithThePrompt) {
    FakeLine& line = newLine();
    line.lastFired = 1000240;
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    w->show();
    QTest::mouseClick(w->quitButton(), Qt::LeftButton);
    EXPECT_TRUE(w->promptPanel()->isVisibleTo(w));
    EXPECT_FALSE(w->acknowledged());
    EXPECT_EQ(client->getAlertCount(), 1);
    dialogs_test::saveScreenshot(w, "alarm_window_prompt");

    w->userTextEdit()->insert("Tür war offen");
    EXPECT_FALSE(w->promptPanel()->isVisibleTo(w));
    const std::int32_t handle = w->eventHandle();
    QTest::mouseClick(w->quitButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return w.isNull(); })) << "closed and freed";
    EXPECT_EQ(client->getAlertCount(), 0);
    EXPECT_EQ(count(line.codes, 1), 1);
    EXPECT_EQ(count(line.codes, 8), 1);
    const EventRecord e = event(handle);
    EXPECT_EQ(e.text(field::UserText), "Tür war offen");
    EXPECT_EQ(e.text(field::AlarmAckUser), "Wache");
    EXPECT_NE(e.get(field::AlarmAckTime), kNoTime);
    EXPECT_EQ(e.get(field::EndTime), 1000240);
}

TEST_F(AlertWindow, AcknowledgeAllAcknowledgesEveryWindowOnce) {
    FakeLine* lines[3] = {&newLine(), &newLine(), &newLine()};
    std::vector<QPointer<TfrmAlertMessage>> windows;
    std::vector<std::int32_t> handles;
    for (int i = 0; i < 3; ++i) {
        windows.emplace_back(raise(lines[i]->alarm(10 + i, std::int16_t(12 + i))));
        handles.push_back(windows.back()->eventHandle());
    }
    windows[1]->ackAllBox()->setChecked(true);
    windows[1]->userTextEdit()->setText("Sammelquittung");
    windows[1]->BitBtn1Click();
    EXPECT_TRUE(settle(
        [&] { return std::all_of(windows.begin(), windows.end(), [](auto& w) { return w.isNull(); }); }));
    EXPECT_EQ(client->getAlertCount(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(count(lines[i]->codes, 1), 1);
        const EventRecord e = event(handles[std::size_t(i)]);
        EXPECT_EQ(e.text(field::UserText), "Sammelquittung");
        EXPECT_EQ(e.text(field::AlarmAckUser), "Wache");
    }
}

TEST_F(AlertWindow, AcknowledgedElsewhereClosesWithoutWritingItAgainButSetsTheEnd) {
    FakeLine& line = newLine();
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    const std::int32_t handle = w->eventHandle();
    // The unacknowledged-alarms dialog acknowledged the event, then the main window passes it on.
    ASSERT_TRUE(store()->QuittiereEvent(handle, "im Dialog"));
    line.lastFired = 1000500;
    EXPECT_EQ(w->Handlequit(handle + 1000), handle) << "another event: nothing";
    EXPECT_FALSE(w->acknowledgedElsewhere());
    client->Handlequit(handle);
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    EXPECT_EQ(client->getAlertCount(), 0);
    const EventRecord e = event(handle);
    EXPECT_EQ(e.text(field::UserText), "im Dialog");
    EXPECT_EQ(e.get(field::AlarmAckTime), kNow);
    EXPECT_EQ(e.get(field::EndTime), 1000500);

    // The line acknowledges automatically when its value is back inside the limits.
    FakeLine& automatic = newLine();
    w = raise(automatic.alarm(2));
    const std::int32_t second = w->eventHandle();
    ASSERT_TRUE(automatic.autoQuit);
    automatic.autoQuit();
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    EXPECT_EQ(event(second).get(field::AlarmAckTime), kNoTime);
}

// Datei > Neu (or opening another document) leaves an open alarm's window standing, but the next
// document numbers its events afresh: its event of the same number is another alarm's, and neither
// window may answer for the other's event.
TEST_F(AlertWindow, AWindowAnswersOnlyForItsOwnEventNotForTheNextDocumentsOfTheSameNumber) {
    FakeLine& oldLine = newLine();
    QPointer<TfrmAlertMessage> old = raise(oldLine.alarm(1));
    old->show();
    const std::int32_t number = old->eventHandle();
    // A new document whose first alarm gets the number the open alarm's event had.
    const auto nextDocument = [&](std::int32_t alertHandle, const QString& channel, std::int32_t begin) {
        store()->Clear();
        TEventfileBasisAdapter::SetToLargesthandle(number - 1);
        auto record = newLine().alarm(alertHandle, 13);
        record->channelText = channel;
        record->begin = begin;
        QPointer<TfrmAlertMessage> w = raise(std::move(record));
        EXPECT_EQ(w->eventHandle(), number);
        return w;
    };
    QPointer<TfrmAlertMessage> second = nextDocument(2, "IX13 M02", 1000300);

    oldLine.lastFired = 1000900;
    timers->advance(500);
    EXPECT_EQ(old->durationLabel()->text(), "00:15:00");
    EXPECT_EQ(event(number).get(field::EndTime), kNoTime) << "the old alarm's end is not the new event's";

    // The new event acknowledged in the unacknowledged-alarms dialog, passed on by the main window.
    ASSERT_TRUE(store()->QuittiereEvent(number, "im Dialog"));
    client->Handlequit(number);
    EXPECT_TRUE(settle([&] { return second.isNull(); })) << "the new event's own window closes";
    ASSERT_FALSE(old.isNull());
    EXPECT_FALSE(old->acknowledgedElsewhere()) << "the old alarm was not acknowledged";
    EXPECT_TRUE(old->quitButton()->isEnabled());
    EXPECT_EQ(client->getAlertCount(), 1);

    // Another document again; acknowledging the old alarm in its window leaves that one's event open.
    QPointer<TfrmAlertMessage> third = nextDocument(3, "IX14 M01", 1000600);
    old->userTextEdit()->setText("alter Alarm");
    old->BitBtn1Click();
    EXPECT_TRUE(settle([&] { return old.isNull(); }));
    const EventRecord e = event(number);
    EXPECT_EQ(e.channel(), "IX14 M01");
    EXPECT_EQ(e.text(field::UserText), "");
    EXPECT_EQ(e.get(field::AlarmAckTime), kNoTime);
    EXPECT_EQ(e.get(field::EndTime), kNoTime);
    EXPECT_FALSE(third.isNull()) << "open until its own event is acknowledged";
    EXPECT_EQ(count(oldLine.codes, 1), 1) << "the old alarm's line left its alarm state";
}

// An open alarm carried into the next part of a measurement keeps its number: the window still
// writes its end and acknowledgment into it.
TEST_F(AlertWindow, AnEventCarriedIntoTheNextPartStaysTheWindowsOwn) {
    FakeLine& line = newLine();
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    const std::int32_t handle = w->eventHandle();
    store()->BackupPendingEvents();
    store()->Clear();
    store()->RestorePendingEvents();
    line.lastFired = 1000120;
    timers->advance(500);
    EXPECT_EQ(event(handle).get(field::EndTime), 1000120);
    w->userTextEdit()->setText("weiter");
    w->BitBtn1Click();
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    EXPECT_EQ(event(handle).text(field::UserText), "weiter");
}

TEST_F(AlertWindow, WithoutAcknowledgmentTextsThereIsNoEditAndNoAcknowledgmentData) {
    services().options.isTalvenor50Anpassung = false;
    FakeLine& line = newLine();
    line.lastFired = 1000100;
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    w->show();
    EXPECT_FALSE(w->userTextEdit()->isVisibleTo(w));
    dialogs_test::saveScreenshot(w, "alarm_window_without_texts");
    const std::int32_t handle = w->eventHandle();
    QTest::mouseClick(w->quitButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    const EventRecord e = event(handle);
    EXPECT_EQ(e.get(field::AlarmAckTime), kNoTime);
    EXPECT_EQ(e.get(field::EndTime), kNoTime) << "the event is left as it is";
    EXPECT_EQ(client->getAlertCount(), 0);
}

TEST_F(AlertWindow, TheRefreshFollowsTheLineAndTheOpenState) {
    FakeLine& line = newLine();
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    w->show();
    timers->advance(500);
    EXPECT_EQ(w->durationLabel()->text(), "-");
    line.lastFired = 1000000 + 3725;
    timers->advance(500);
    EXPECT_EQ(w->durationLabel()->text(), "01:02:05");
    EXPECT_EQ(event(w->eventHandle()).get(field::EndTime), 1000000 + 3725);
    EXPECT_TRUE(w->userTextEdit()->isEnabled());
    EXPECT_TRUE(w->quitButton()->isEnabled());
    EXPECT_FALSE(w->passwordButton()->isVisibleTo(w));

    // The system closes: no text can be entered, "Quittieren" is greyed beside "Passworteingabe ...",
    // and a text typed before does not acknowledge.
    w->userTextEdit()->setText("zu spät");
    accounts()->CloseSystem();
    timers->advance(500);
    EXPECT_FALSE(w->userTextEdit()->isEnabled());
    EXPECT_FALSE(w->quitButton()->isEnabled());
    EXPECT_TRUE(w->passwordButton()->isVisibleTo(w));
    dialogs_test::saveScreenshot(w, "alarm_window_system_closed");
    w->BitBtn1Click();
    EXPECT_FALSE(w->acknowledged());
    EXPECT_EQ(client->getAlertCount(), 1);

    // A window that opens while the system is locked is greyed at once.
    QPointer<TfrmAlertMessage> locked = raise(newLine().alarm(2));
    EXPECT_FALSE(locked->quitButton()->isEnabled());
    EXPECT_TRUE(locked->passwordButton()->isVisibleTo(locked));

    // Logged on again, both can be acknowledged.
    ASSERT_EQ(accounts()->ValidateUser("Wache", "wache-1"), users::result::kDone);
    timers->advance(500);
    EXPECT_TRUE(w->quitButton()->isEnabled());
    EXPECT_TRUE(locked->quitButton()->isEnabled());
}

// The alarm of a measurement lasts until that measurement ends: the line's fires in a later measurement
// neither lengthen its duration nor move its end.
TEST_F(AlertWindow, TheDurationOfAnAlarmStopsAtTheEndOfItsMeasurement) {
    foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    ASSERT_NE(hub, nullptr);
    hub->setMessungLaeuft(true);
    FakeLine& line = newLine();
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    w->show();
    line.lastFired = 1000000 + 60;
    timers->advance(500);
    EXPECT_EQ(w->durationLabel()->text(), "00:01:00");

    line.lastFired = 1000000 + 120;  // the measurement's last cycle
    hub->setMessungLaeuft(false);
    timers->advance(500);
    EXPECT_EQ(w->durationLabel()->text(), "00:02:00");

    hub->setMessungLaeuft(true);  // a later measurement, the line still beyond its limit
    line.lastFired = 1000000 + 3600;
    timers->advance(500);
    timers->advance(500);
    hub->setMessungLaeuft(false);
    EXPECT_EQ(w->durationLabel()->text(), "00:02:00");
    EXPECT_EQ(event(w->eventHandle()).get(field::EndTime), 1000000 + 120);
}

TEST_F(AlertWindow, WithoutAcknowledgmentTextsALockedSystemStillAcknowledges) {
    services().options.isTalvenor50Anpassung = false;
    accounts()->CloseSystem();
    QPointer<TfrmAlertMessage> w = raise(newLine().alarm(1));
    w->show();
    timers->advance(500);
    ASSERT_TRUE(w->quitButton()->isEnabled());
    QTest::mouseClick(w->quitButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    EXPECT_EQ(client->getAlertCount(), 0);
}

TEST_F(AlertWindow, MutingSilencesTheActuatorThatServesTheAlarm) {
    FakeLine& grouped = newLine();
    FakeLine& central = newLine();
    grouped.group = 5;
    grouped.network = network;
    TfrmAlertMessage* w = raise(grouped.alarm(1, 12));
    world.networks.commands.clear();
    QTest::mouseClick(w->muteButton(), Qt::LeftButton);
    EXPECT_EQ(world.networks.commands, (std::vector<Command>{{"A/5", kRelaisMute, false}}));
    EXPECT_TRUE(w->muteButton()->isEnabled());

    w = raise(central.alarm(2, 13));
    world.networks.commands.clear();
    w->StummClick();
    EXPECT_EQ(world.networks.commands, (std::vector<Command>{{"A/central", kRelaisMute, false}}));
}

TEST_F(AlertWindow, ALineThatGoesIsNoLongerCalled) {
    FakeLine& line = newLine();
    QPointer<TfrmAlertMessage> w = raise(line.alarm(1));
    ASSERT_EQ(line.destroyObservers.size(), 1u);
    line.destroyObservers.begin()->second();
    const std::size_t told = line.codes.size();
    w->userTextEdit()->setText("Leitung entfernt");
    w->BitBtn1Click();
    EXPECT_TRUE(settle([&] { return w.isNull(); }));
    EXPECT_EQ(line.codes.size(), told);
    EXPECT_EQ(client->getAlertCount(), 0);
}

// Alarm windows open inside the area the main window leaves them (below its menu and tool bar),
// each further one set off from the last, starting over at the corner before leaving the area.
TEST_F(AlertWindow, WindowsOpenCascadedInsideTheAreaTheyMayCover) {
    const QRect wide(100, 80, 1200, 900);
    setAlarmWindowArea([wide] { return wide; });
    std::vector<QPoint> placed;
    for (int i = 0; i < 3; ++i) {
        TfrmAlertMessage* w = raise(newLine().alarm(10 + i, std::int16_t(12 + i)));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        EXPECT_TRUE(wide.contains(w->frameGeometry())) << i;
        placed.push_back(w->frameGeometry().topLeft());
    }
    setAlarmWindowArea({});
    EXPECT_EQ(placed[0], wide.topLeft());
    EXPECT_EQ(placed[1], wide.topLeft() + QPoint(30, 30));
    EXPECT_EQ(placed[2], wide.topLeft() + QPoint(60, 60));

    const QRect area(100, 80, 500, 400);
    struct Case {
        QSize window;
        int open;
        QPoint place;
    };
    const Case cases[] = {
        {{440, 300}, 0, {100, 80}},  // room for three places: 0, 30 and 60 px in
        {{440, 300}, 2, {160, 140}},
        {{440, 300}, 3, {100, 80}},   // the fourth starts over
        {{600, 500}, 5, {100, 80}},   // larger than the area: always the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(alarmWindowPlace(area, c.window, c.open), c.place) << c.window.width() << " " << c.open;
}

// Closing the program refused over unacknowledged alarms brings their windows in front of the main
// window: a minimised one restored, the newest active.
TEST_F(AlertWindow, BringingForwardRestoresTheShownWindowsAndActivatesTheNewest) {
    TfrmAlertMessage* first = raise(newLine().alarm(10, 12));
    TfrmAlertMessage* second = raise(newLine().alarm(11, 13));
    ASSERT_TRUE(first->isVisible() && second->isVisible());
    first->showMinimized();
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(settle([&] { return main.isActiveWindow(); }));

    EXPECT_EQ(AlertMsgList().BringForward(), 2);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(settle([&] { return second->isActiveWindow(); }));
}

// A window open while the language changes fills its values line and its caption in the new language,
// like its designed labels: no "Value: ..." under German labels after switching back.
TEST_F(AlertWindow, TheFilledLabelsFollowTheLanguage) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    FakeLine& line = newLine();
    auto pre = line.alarm(1, 12, true);
    pre->kind = kLimitViolation;
    TfrmAlertMessage* w = raise(std::move(pre));
    ASSERT_NE(w, nullptr);
    const struct {
        foundation::text::ALanguage language;
        const char* values;
        const char* title;
    } steps[] = {{foundation::text::lEnglish, "Value: ", "Pre-alarm"}, {foundation::text::lGerman, "Messwert: ", "Voralarm"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.values);
        foundation::text::LangClass().Switcher()->SetCurrentLanguage(step.language);
        EXPECT_TRUE(w->valuesLabel()->text().startsWith(QString::fromLatin1(step.values))) << w->valuesLabel()->text().toStdString();
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(step.title));
    }
}

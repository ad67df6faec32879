// The unacknowledged-alarm dialogs offscreen: acknowledging the selected lines with one text, the
// messages to the main window, the delayed reload that keeps the selection and closes an empty
// dialog, the read-out variant and the open state.

#include "events/alarms/ui/events_unquit.h"

#include "events/alarms/open_alarms.h"
#include "events/alarms/ui/alarm_ui_fixture.h"
#include "events/store/event_fixtures.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace events;
using namespace events::alarms;
using namespace events::alarms::test;

namespace {

class Unquit : public AlarmWorld {
protected:
    void SetUp() override {
        AlarmWorld::SetUp();
        mainWindow.setHandler(foundation::main_messages::kAcknowledge,
                              [this](platform::WParam, platform::LParam l) {
                                  handledQuits.push_back(std::int32_t(l));
                                  return platform::LResult{0};
                              });
        platform::setMainMessageTarget(mainWindow.handle());
    }
    void TearDown() override {
        platform::setMainMessageTarget(0);
        AlarmWorld::TearDown();
    }

    std::int32_t addAlarm(const QString& channel, bool readout = false) {
        EventRecord r = events::test::alarm(kLimitViolation, kNow - 600, channel);
        if (readout)
            r.set(field::ReadoutMark, kReadoutMarkTag);
        return store()->Add(r);
    }
    static QStringList handlesShown(const TfrmEventsUnquit& d) {
        QStringList out;
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            out << d.list()->topLevelItem(i)->text(0);
        return out;
    }
    static void select(TfrmEventsUnquit& d, std::int32_t handle) {
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i) {
            if (d.list()->topLevelItem(i)->text(0) == QString::number(handle))
                d.list()->topLevelItem(i)->setSelected(true);
        }
    }
    // The store told of changes: one second later the dialog reloads.
    void reloadDue() {
        timers->advance(1000);
        QCoreApplication::processEvents();
    }

    platform::MessageTarget mainWindow;
    std::vector<std::int32_t> handledQuits;
};

}  // namespace

TEST_F(Unquit, ThreeSelectedLinesAreAcknowledgedWithOneTextAndTheDialogCloses) {
    const std::int32_t a = addAlarm("IX12 M01"), b = addAlarm("IX12 M02"), c = addAlarm("IX13 M01");
    EventRecord done = events::test::alarm(kLimitViolation, kNow - 900, "IX14 M01");
    done.set(field::AlarmAckTime, kNow - 800);
    store()->Add(done);
    QPointer<TfrmEventsUnquit> d = new TfrmEventsUnquit;
    bool ended = false;
    d->SetOnUnQuitEnde([&](TfrmEventsUnquit* sender) { ended = sender == d; });
    d->show();
    const auto listed = [&] {
        QStringList captions;
        foundation::app::ui::AllWindowList().FillVisualList(captions);
        return captions.contains("Nicht quittierte Alarme");
    };
    EXPECT_TRUE(listed()) << "in the window list while open";
    EXPECT_EQ(handlesShown(*d), QStringList({QString::number(a), QString::number(b), QString::number(c)}));
    EXPECT_FALSE(d->acknowledgeButton()->isEnabled());
    for (std::int32_t h : {a, b, c})
        select(*d, h);
    QTest::keyClicks(d->textEdit(), "Kontrolliert");
    EXPECT_TRUE(d->acknowledgeButton()->isEnabled());
    dialogs_test::saveScreenshot(d, "unacknowledged_alarms");

    QTest::mouseClick(d->acknowledgeButton(), Qt::LeftButton);
    EXPECT_EQ(handledQuits, (std::vector<std::int32_t>{a, b, c}));
    for (std::int32_t h : {a, b, c}) {
        const EventRecord e = event(h);
        EXPECT_EQ(e.text(field::UserText), "Kontrolliert");
        EXPECT_EQ(e.text(field::AlarmAckUser), "Wache");
        EXPECT_EQ(e.get(field::AlarmAckTime), kNow);
    }
    EXPECT_TRUE(d->textEdit()->text().isEmpty());
    EXPECT_FALSE(d->acknowledgeButton()->isEnabled());
    EXPECT_TRUE(d->closeButton()->isEnabled());
    EXPECT_EQ(timers->count(), 1) << "the store told once after its changes were locked";

    reloadDue();
    EXPECT_TRUE(settle([&] { return d.isNull(); })) << "closes itself once nothing is left";
    EXPECT_TRUE(ended);
    EXPECT_FALSE(listed());
}

TEST_F(Unquit, ANewAlarmMeanwhileKeepsTheSelection) {
    const std::int32_t a = addAlarm("IX12 M01"), b = addAlarm("IX12 M02");
    QPointer<TfrmEventsUnquit> d = new TfrmEventsUnquit;
    select(*d, b);
    const std::int32_t c = addAlarm("IX13 M01");
    addAlarm("IX13 M02");
    EXPECT_EQ(timers->count(), 1) << "a burst of changes, one reload";
    EXPECT_EQ(d->list()->topLevelItemCount(), 2) << "not yet";
    reloadDue();
    EXPECT_EQ(d->list()->topLevelItemCount(), 4);
    EXPECT_EQ(d->selectedHandles(), std::vector<std::int32_t>{b});
    EXPECT_EQ(timers->count(), 0);

    // Nothing selected at the next reload: the handles remembered before are selected again.
    d->list()->clearSelection();
    store()->QuittiereEvent(c, "anderswo");
    reloadDue();
    EXPECT_EQ(d->list()->topLevelItemCount(), 3);
    EXPECT_EQ(d->selectedHandles(), std::vector<std::int32_t>{b});
    (void)a;
    delete d;
}

TEST_F(Unquit, TheReadOutDialogListsOnlyMarkedAlarms) {
    addAlarm("IX12 M01");
    const std::int32_t marked = addAlarm("IX12 M02", true);
    addAlarm("IX13 M01");
    const std::int32_t second = addAlarm("IX13 M02", true);
    QPointer<TfrmEventsUnquit> d = new TfrmSPEventsUnquit;
    d->show();
    EXPECT_TRUE(d->onlyReadout());
    EXPECT_EQ(handlesShown(*d), QStringList({QString::number(marked), QString::number(second)}));
    dialogs_test::saveScreenshot(d, "unacknowledged_readout_alarms");
    select(*d, marked);
    d->textEdit()->setText("ausgelesen");
    d->SpeedButton2Click();
    EXPECT_EQ(event(marked).get(field::ReadoutMark), 0) << "the mark goes with the acknowledgment";
    reloadDue();
    EXPECT_EQ(handlesShown(*d), QStringList({QString::number(second)}));
    EXPECT_FALSE(d.isNull()) << "one is left";
    delete d;
}

TEST_F(Unquit, AClosedSystemAcknowledgesNothing) {
    const std::int32_t a = addAlarm("IX12 M01");
    QPointer<TfrmEventsUnquit> d = new TfrmEventsUnquit;
    select(*d, a);
    d->textEdit()->setText("vorher getippt");
    EXPECT_TRUE(d->acknowledgeButton()->isEnabled());
    accounts()->CloseSystem();
    EXPECT_FALSE(d->textEdit()->isEnabled()) << "told by the accounts";
    EXPECT_FALSE(d->acknowledgeButton()->isEnabled());
    QTest::keyClick(d, Qt::Key_Return);
    d->SpeedButton2Click();
    EXPECT_TRUE(handledQuits.empty());
    EXPECT_EQ(event(a).get(field::AlarmAckTime), foundation::time::kInvalidTime);
    dialogs_test::saveScreenshot(d, "unacknowledged_alarms_system_closed");

    // Logged on again, Return acknowledges.
    ASSERT_EQ(accounts()->ValidateUser("Wache", "wache-1"), users::result::kDone);
    select(*d, a);
    d->textEdit()->setText("jetzt");
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(handledQuits, std::vector<std::int32_t>{a});
    delete d;
}

// Closing the program waits for every alarm of the active-alarm client. The alarm of a line that shows
// no alarm windows has no window to answer, and once its document is closed the store does not list it
// either: the list shows it still, under the number it had (once, not beside the store's line while that
// is there), and acknowledging it there lets the program close without touching the new document's
// event that now has that number.
TEST_F(Unquit, EveryAlarmClosingWaitsForIsListedAlsoAfterItsDocumentClosed) {
    FakeLine& line = newLine();
    line.network = network;
    line.alarmWindow = 0;
    client->AlertIt(line.alarm(7, 12));
    ASSERT_FALSE(client->CanQuit());
    ASSERT_EQ(AlertMsgList().shownCount(), 0) << "no window shows it";
    const QString number = QString::number(newest()->eventHandle());
    {
        TfrmEventsUnquit withDocument;
        ASSERT_EQ(handlesShown(withDocument), QStringList{number}) << "the store's line only";
    }

    store()->Clear();  // what Datei > Neu does to the store
    QPointer<TfrmEventsUnquit> d = new TfrmEventsUnquit;
    d->show();
    ASSERT_EQ(d->list()->topLevelItemCount(), 1) << "the alarm closing waits for";
    QTreeWidgetItem* row = d->list()->topLevelItem(0);
    EXPECT_EQ(row->text(0), number) << "the alarm keeps its number without its document";
    EXPECT_EQ(row->text(1), "GW");
    EXPECT_EQ(row->text(3), "IX12 M01");
    dialogs_test::saveScreenshot(d, "unacknowledged_alarms_document_closed");

    // A closed system acknowledges it no more than the store's alarms.
    row->setSelected(true);
    d->textEdit()->setText("vorher getippt");
    accounts()->CloseSystem();
    d->SpeedButton2Click();
    EXPECT_FALSE(client->CanQuit());
    ASSERT_EQ(accounts()->ValidateUser("Wache", "wache-1"), users::result::kDone);

    // The new document's first event takes the number the alarm had.
    TEventfileBasisAdapter::SetToLargesthandle(number.toInt() - 1);
    const std::int32_t sameNumber = store()->Add(events::test::alarm(kLimitViolation, kNow - 60, "IX13 M02"));
    ASSERT_EQ(QString::number(sameNumber), number);
    reloadDue();
    ASSERT_EQ(handlesShown(*d), QStringList({number, number}));
    QTreeWidgetItem* alarmRow = d->list()->findItems("IX12 M01", Qt::MatchExactly, 3).value(0);
    ASSERT_NE(alarmRow, nullptr);
    alarmRow->setSelected(true);
    QTest::keyClicks(d->textEdit(), "Kontrolliert");
    QTest::mouseClick(d->acknowledgeButton(), Qt::LeftButton);
    EXPECT_TRUE(client->CanQuit()) << "the program may close";
    EXPECT_EQ(std::count(line.codes.begin(), line.codes.end(), 1), 1) << "the line left its alarm state";
    EXPECT_EQ(event(sameNumber).text(field::UserText), "") << "the new document's event stays open";
    EXPECT_TRUE(handledQuits.empty()) << "no event to tell the main window of";

    ASSERT_EQ(handlesShown(*d), QStringList{number});
    d->list()->topLevelItem(0)->setSelected(true);
    QTest::keyClicks(d->textEdit(), "Auch");
    QTest::mouseClick(d->acknowledgeButton(), Qt::LeftButton);
    reloadDue();
    EXPECT_TRUE(settle([&] { return d.isNull() && AlertMsgList().count() == 0; }))
        << "the list closes once empty, and the alarm's window is gone";
}

// The store may hold an alarm's event under another number than its window knows (read back from
// the event file): the store's line shows the alarm, once, and acknowledging it ends the alarm too.
TEST_F(Unquit, AStoreLineOfAnAlarmUnderAnotherNumberAcknowledgesTheAlarm) {
    FakeLine& line = newLine();
    line.alarmWindow = 0;
    client->AlertIt(line.alarm(7, 12));
    const std::int32_t written = newest()->eventHandle();
    const EventRecord kept = event(written);
    store()->Clear();
    const std::int32_t readBack = store()->Add(kept);
    ASSERT_NE(readBack, written);
    QPointer<TfrmEventsUnquit> d = new TfrmEventsUnquit;
    ASSERT_EQ(handlesShown(*d), QStringList{QString::number(readBack)});
    select(*d, readBack);
    d->textEdit()->setText("Kontrolliert");
    d->SpeedButton2Click();
    EXPECT_EQ(event(readBack).text(field::UserText), "Kontrolliert");
    EXPECT_TRUE(client->CanQuit()) << "the alarm went with its event";
    EXPECT_TRUE(settle([&] { return d.isNull(); }));
}

// The close question names each alarm it waits for: its time, channel, description and kind.
TEST_F(Unquit, TheOpenAlarmsAreNamedWithTimeChannelAndKind) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    FakeLine& line = newLine();
    line.alarmWindow = 0;
    client->AlertIt(line.alarm(1, 12));
    client->AlertIt(line.alarm(2, 12, true));
    auto broken = line.alarm(3, 12);
    broken->kind = kSensorBreak;
    broken->description.clear();
    client->AlertIt(std::move(broken));
    client->AlertIt(systemFailure(4));
    // The windows made the program's language switcher read the catalogue.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
    const QString begin = foundation::time::rlm().ReturnDateTimeString(1000000);
    const QString failure = foundation::time::rlm().ReturnDateTimeString(2000000);
    // Every column starts at the same place in each line, also where an alarm has no channel or
    // description.
    EXPECT_EQ(openAlarmNames(*client), QStringList({begin + "  IX12 M01  Kühlraum  Grenzwertverletzung",
                                                    begin + "  IX12 M01  Kühlraum  Voralarm",
                                                    begin + "  IX12 M01            Fühlerbruch",
                                                    failure + "                      Systemausfall"}));
    // Measured in a window's font: a wide letter counts three, a space one.
    const auto pixels = [](const QString& text) { return int(text.size() + 2 * text.count(u'M')); };
    const QStringList drawn = openAlarmNames(*client, 10, pixels);
    for (const QString& name : drawn)
        EXPECT_EQ(pixels(name.left(name.lastIndexOf(u' ') + 1)), pixels(begin + "  IX12 M01  Kühlraum  "))
            << name.toStdString();
    EXPECT_EQ(openAlarmNames(*client, 2).mid(2), QStringList({"... und 2 weitere"}));
}

TEST(UnquitLines, TheHandleIsTheTextBeforeTheFirstTab) {
    EXPECT_EQ(handleOfLine("17\tGW\t01.01.2060"), 17);
    EXPECT_EQ(handleOfLine("17"), -1);
    EXPECT_EQ(handleOfLine("x\tGW"), -1);
    EXPECT_EQ(handleOfLine("\tGW"), -1);
}

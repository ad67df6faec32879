// The function-panel display: pause with its automatic restart after 60 seconds on a hand-moved
// clock, restart of a stopped line, the event records of each change, rights, the buttons outside a
// measurement, the alarm lamp, the limit spinner, the trend window and the stored trend settings.
#include "diagrams/ui/items/panel_led.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/trend_window.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/time/rlm.h"
#include "foundation/colors/hls.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/spin_button.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QBuffer>
#include <QThread>

#include <span>
#include <thread>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;
namespace er = foundation::event_record;

// A start time of 510 whole days in seconds, 44064000. Samples are placed at offsets from it, such
// as 60 for the next minute.
constexpr std::int32_t kPanelT0 = 510 * 86400;

// Keeps the event records in memory in the order they arrive, so a test can compare the list of
// action codes with what was done.
class RecordingEvents final : public foundation::EventStore {
public:
    // Returns the number of records so far, so the first record gets 1.
    std::int32_t Add(const foundation::EventRecordBytes& record) override {
        records.push_back(record);
        return static_cast<std::int32_t>(records.size());
    }
    void StartMassenInsert() override {}
    void BeendeMassenInsert() override {}
    std::vector<int> actions() const {
        std::vector<int> a;
        for (const auto& r : records) a.push_back(r[er::kAction]);
        return a;
    }
    std::vector<foundation::EventRecordBytes> records;
};

class PanelLedTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // Installed before a panel is created, so that its pause is timed by the clock the test
        // moves.
        platform::setTickClock(&clock);
        savedEvents_ = foundation::services().eventStore;
        foundation::services().eventStore = &events;
        line = lines.line(0);
        line->kanalRecord()->setUpperLimit(30);
        line->kanalRecord()->setLowerLimit(10);
        addSample(*line, kPanelT0, 20);
    }
    void TearDown() override {
        // The global pointers refer to members of this fixture and must be put back before those
        // are destroyed.
        foundation::services().eventStore = savedEvents_;
        platform::setTickClock(nullptr);
        DiagramUiTest::TearDown();
    }
    // A panel display of the first line during a measurement.
    std::unique_ptr<THRLED> measuringPanel() {
        // Having a line alone leaves a panel in the state without a measurement; StartMessung is
        // what makes it measure and its buttons usable.
        auto panel = std::make_unique<THRLED>();
        panel->AddALine(line);
        panel->StartMessung();
        return panel;
    }
    // The second round handles events that were posted while the first one ran.
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    platform::ManualTickClock clock;
    ScopedAccounts accounts;
    RecordingEvents events;
    FixtureLines lines{2};
    TDLine* line = nullptr;

private:
    foundation::EventStore* savedEvents_ = nullptr;
};

TEST_F(PanelLedTest, APauseEndsByItselfSixtySecondsLaterAtTheNextBlinkTick) {
    auto panel = measuringPanel();
    EXPECT_EQ(panel->runState(), THRLED::kMeasuring);
    // The lamp codes in these tests: 15 measuring, 16 stopped, 17 paused, 18 alarm, and 14 for the
    // dark half of a blink.
    EXPECT_EQ(panel->lampCode(), 15);
    // TagCom carries out a button's command directly, without a mouse click.
    panel->TagCom(THRLED::kPause);
    EXPECT_EQ(panel->runState(), THRLED::kPaused);
    EXPECT_EQ(line->display().RunState, THRLED::kPaused) << "the line follows";
    EXPECT_TRUE(panel->pauseButton()->isChecked());
    EXPECT_FALSE(panel->restartButton()->isChecked());
    // The action codes are 2 for a pause, 3 for a restart by hand, 4 for the automatic restart and
    // 0 for restarting a stopped line.
    ASSERT_EQ(events.actions(), (std::vector<int>{2}));

    // The paused lamp blinks with the panel's ticks.
    panel->DoPaintPause(1);
    EXPECT_EQ(panel->lampCode(), 17);
    panel->DoPaintPause(0);
    EXPECT_EQ(panel->lampCode(), 14);
    // Exactly 60 seconds is not enough, since the limit has to be exceeded. One tick more, and the
    // next DoPaintPause call restarts the line; moving the clock by itself changes nothing.
    clock.advance(platform::secondsToTicks(60));
    panel->DoPaintPause(1);
    EXPECT_EQ(panel->runState(), THRLED::kPaused) << "not before the 60 seconds are over";
    clock.advance(1);
    panel->DoPaintPause(0);
    EXPECT_EQ(panel->runState(), THRLED::kMeasuring);
    EXPECT_EQ(line->display().RunState, THRLED::kMeasuring);
    EXPECT_EQ(panel->lampCode(), 15);
    ASSERT_EQ(events.actions(), (std::vector<int>{2, 4}));

    // One 893-byte user-action record with channel, short text and user at their places.
    const foundation::EventRecordBytes& r = events.records.back();
    const std::span<const std::uint8_t> bytes(r);
    EXPECT_EQ(r.size(), 893u);
    EXPECT_EQ(r[er::kKind], 3);
    EXPECT_EQ(foundation::util::getLE<std::uint32_t>(bytes, er::kValidity), er::kValidityTag);
    // A short string is a length byte followed by its characters, so 21 bytes hold 20 characters
    // and the expected text is cut to 20. In the same way 11 bytes hold 10, and 256 hold 255.
    EXPECT_EQ(foundation::util::readShortString(bytes.subspan(er::kChannel, 21)),
              TDLineView(*line).getErstelletext(3).left(20));
    EXPECT_EQ(foundation::util::readShortString(bytes.subspan(er::kShortText, 11)),
              TDLineView(*line).getErstelletext(128).left(10));
    EXPECT_EQ(foundation::util::readShortString(bytes.subspan(er::kActionUser, 256)), QStringLiteral("anna"));
    // The time is read again here, a little after the record was made, hence the tolerance.
    EXPECT_NEAR(foundation::util::getLE<std::int32_t>(bytes, er::kTime), foundation::time::rlm().GMD(), 5);

    // By hand: pause 2, restart 3.
    panel->TagCom(THRLED::kPause);
    panel->TagCom(THRLED::kRestart);
    EXPECT_EQ(events.actions(), (std::vector<int>{2, 4, 2, 3}));
    panel->TagCom(THRLED::kRestart);
    EXPECT_EQ(events.actions().size(), 4u) << "restart while measuring does nothing";
}

TEST_F(PanelLedTest, RestartingAStoppedLineAddsOneGapSample) {
    auto panel = measuringPanel();
    int runNotices = 0;
    panel->OnRunState = [&](TDiaBasis&) { ++runNotices; };
    // Set on the line and not on the panel, which has to follow and report the change exactly
    // once.
    line->SetRunState(THRLED::kStopped);  // as another display of the line would
    EXPECT_EQ(panel->runState(), THRLED::kStopped);
    EXPECT_EQ(panel->lampCode(), 16);
    EXPECT_EQ(runNotices, 1);
    EXPECT_FALSE(panel->restartButton()->isChecked());
    const std::int32_t before = line->getAnzahl();
    panel->TagCom(THRLED::kRestart);
    EXPECT_EQ(line->getAnzahl(), before + 1);
    // Values are counted from 1, so the index before + 1 is the newest sample. It holds kNoValue,
    // which marks the gap left by the stop.
    EXPECT_EQ(TDLineView(*line).getDatenWert(before + 1), foundation::time::kNoValue);
    EXPECT_EQ(line->getLocalCycle(), 1);
    EXPECT_EQ(panel->runState(), THRLED::kMeasuring);
    // Restarting from a stop is logged as 0, unlike the 3 for ending a pause by hand.
    EXPECT_EQ(events.actions(), (std::vector<int>{0}));
}

TEST_F(PanelLedTest, APlainUsersPressSpringsBackAndLogsNothing) {
    auto panel = measuringPanel();
    accounts.accounts->role = 2;
    // A click has already switched the checkable button by the time its command runs. The refused
    // command must therefore switch it back, or the button would show a pause that does not exist.
    panel->pauseButton()->setChecked(true);  // the press itself
    panel->TagCom(THRLED::kPause);
    EXPECT_EQ(panel->runState(), THRLED::kMeasuring);
    EXPECT_FALSE(panel->pauseButton()->isChecked());
    EXPECT_FALSE(panel->pauseButton()->isEnabled());
    EXPECT_TRUE(events.records.empty());
    EXPECT_EQ(line->display().RunState, 0);
}

TEST_F(PanelLedTest, OutsideAMeasurementOnlyTheTrendButtonWorksAndOnlyWithData) {
    THRLED empty;
    empty.AddALine(lines.line(1));
    // Works out anew which buttons are enabled; here the line has no samples, so there is no trend
    // to show.
    empty.SetTastenStatus();
    EXPECT_FALSE(empty.trendButton()->isEnabled()) << "no data";

    THRLED panel;
    panel.AddALine(line);
    panel.SetTastenStatus();
    EXPECT_FALSE(panel.restartButton()->isEnabled());
    EXPECT_FALSE(panel.pauseButton()->isEnabled());
    EXPECT_TRUE(panel.trendButton()->isEnabled());
    // The command is called although its button is disabled, so the panel itself has to refuse it
    // outside a measurement.
    panel.TagCom(THRLED::kPause);
    EXPECT_EQ(panel.runState(), THRLED::kNoMeasurement);
    EXPECT_TRUE(events.records.empty());

    // The trend window opens for the line and remembers its axes when it goes.
    registerYtDiagram();
    // The trend window is opened through the diagram manager in the global services. A local one
    // takes that place here, and the former pointer is put back at the end because this one dies
    // with the test.
    TMultiDia multi(nullptr);
    foundation::DiagramManager* saved = foundation::services().diagrams;
    foundation::services().diagrams = &multi;
    panel.TagCom(THRLED::kTrend);
    ASSERT_NE(panel.trendWindow(), nullptr);
    EXPECT_TRUE(panel.trendButton()->isChecked());
    EXPECT_EQ(panel.trendWindow()->GettDLineList(), (std::vector<TDLine*>{line}));
    // Called while the trend window is still open, as the axes are taken from it.
    panel.SaveTrendSettings();
    EXPECT_TRUE(panel.trendSettings().valueAxisValid);
    EXPECT_TRUE(panel.trendSettings().timeAxisValid);
    // Deleting the window through the manager must also clear the panel's pointer to it and
    // release the trend button. A pointer left behind would refer to a deleted window.
    DeleteTheDia(multi, panel.trendWindow());
    EXPECT_EQ(panel.trendWindow(), nullptr);
    EXPECT_FALSE(panel.trendButton()->isChecked());
    foundation::services().diagrams = saved;
}

TEST_F(PanelLedTest, APendingAlarmFlashesTheLampRedInsteadOfTheRunState) {
    auto panel = measuringPanel();
    bool raised = false;
    panel->OnAlarm = [&](THRLED&, bool r) { raised = r; };
    // The value 0 opens an alarm on the line, and 1, used further down, answers it.
    line->setFaat(0);
    EXPECT_TRUE(panel->alarmOpen());
    EXPECT_TRUE(raised);
    // The argument is the blink phase: 1 shows the red lamp, 0 the dark one.
    panel->ToggleAlarm(1);
    EXPECT_EQ(panel->lampCode(), 18);
    EXPECT_EQ(panel->GetHint(panel->lampRect().center()), foundation::text::GetText(1250, QStringLiteral("StResAlarm")));
    panel->ToggleAlarm(0);
    EXPECT_EQ(panel->lampCode(), 14);
    // Without the alarm this would set the lamp to 15. While the alarm is open only ToggleAlarm
    // changes it, so that the two blinks do not overwrite each other.
    panel->SetTastenStatus();
    EXPECT_EQ(panel->lampCode(), 14) << "no run-state lamp while the alarm is open";
    // The pause itself takes effect during the alarm and only its lamp is held back, which is why
    // code 17 appears once the alarm is answered.
    panel->TagCom(THRLED::kPause);
    panel->DoPaintPause(1);
    EXPECT_EQ(panel->lampCode(), 14) << "nor the paused lamp";
    panel->ToggleAlarm(1);
    panel->show();
    dialogs_test::saveScreenshot(panel.get(), QStringLiteral("panel_display_alarm"));
    line->setFaat(1);
    EXPECT_FALSE(panel->alarmOpen());
    EXPECT_FALSE(raised);
    EXPECT_EQ(panel->lampCode(), 17) << "the answered alarm leaves the lamp to the run state";
    EXPECT_EQ(panel->GetHint(panel->lampRect().center()), foundation::text::GetText(1249, QStringLiteral("StResPaused")));
}

// A pixel of the display background beside the first digit.
QColor ledBackground(THRLED& panel) {
    // The panel is rendered into a picture, and the pixel is taken five in from the corner of the
    // digit area, where no segment is lit.
    const QRect r = panel.getLedTop();
    return panel.renderImage().pixelColor(r.left() + 5, r.top() + 5);
}

TEST_F(PanelLedTest, TheSpinnerShowsALimitOnlyWhileHeld) {
    auto panel = measuringPanel();
    panel->show();
    auto* up = panel->limitSpinner()->upButton();
    EXPECT_EQ(panel->limitSpinner()->geometry(), QRect(106, 42, 16, 19));
    // Holding the upper button switches to mode 2: the digits show the upper limit of 30 on red.
    // The lower button shows 10 on blue, and letting go returns to mode 0 on black.
    press(up, QPoint(3, 3));
    EXPECT_EQ(panel->displayMode(), 2);
    EXPECT_DOUBLE_EQ(panel->GetZahl(), 30);
    EXPECT_EQ(ledBackground(*panel), QColor(255, 0, 0)) << "white on red";
    dialogs_test::saveScreenshot(panel.get(), QStringLiteral("panel_display_upper_limit"));
    // This sample arrives while the limit is shown. The digits stay at 30, but the value is not
    // lost: after the release they show 22 and not the earlier 20.
    addSample(*line, kPanelT0 + 60, 22);
    deliver();
    EXPECT_DOUBLE_EQ(panel->GetZahl(), 30) << "new values do not overwrite the limit";
    release(up, QPoint(3, 3));
    EXPECT_EQ(panel->displayMode(), 0);
    EXPECT_NEAR(panel->GetZahl(), 22, 0.01);
    EXPECT_EQ(ledBackground(*panel), QColor(0, 0, 0));

    // Leaving the spinner with the button held ends the limit display too.
    press(panel->limitSpinner()->downButton(), QPoint(3, 3));
    EXPECT_DOUBLE_EQ(panel->GetZahl(), 10);
    EXPECT_EQ(ledBackground(*panel), QColor(0, 0, 255));
    // The spinner is 16 pixels wide, so x = 40 lies outside it while the button is still down.
    moveTo(panel->limitSpinner()->downButton(), QPoint(40, 3), Qt::LeftButton);
    EXPECT_EQ(panel->displayMode(), 0);
    release(panel->limitSpinner()->downButton(), QPoint(40, 3));

    // With kNoValue as the limit there is nothing to show: the last three places become minus
    // signs, and the background stays black instead of turning red.
    line->kanalRecord()->setUpperLimit(foundation::time::kNoValue);
    panel->OvcSClick(2);
    const auto& row = panel->led().control().row();
    for (int i = row.count() - 3; i < row.count(); ++i) EXPECT_EQ(row.symbolAt(i), items::symbol::kMinus);
    EXPECT_EQ(panel->limitState(), 0);
    EXPECT_EQ(ledBackground(*panel), QColor(0, 0, 0));
}

// Writes the display into memory and returns the bytes, so that the layout can be checked without
// a file.
QByteArray storedPanel(TLED& led) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    led.SaveToFile(buffer);
    return buffer.data();
}

TEST_F(PanelLedTest, TheRecordKeepsTheTrendSettingsAndAPlainRecordChangesNone) {
    items::TrendSettings s;
    s.valueAxis.lower = 5;
    s.valueAxis.upper = 45;
    s.valueAxisValid = true;
    s.mainIndex = 8;
    s.auxIndex = 7;
    s.relative = true;
    s.timeAxisValid = true;
    s.format = QStringLiteral("hh:nn");
    items::LedRecord withSettings = items::ledRecord(6, 2);
    items::putTrendSettings(withSettings, s);
    THRLED panel;
    panel.setExtraInfos(withSettings);
    const QByteArray bytes = storedPanel(panel);
    // The display's record is the last 270 bytes of what is stored. The offsets below are counted
    // from its start.
    const QByteArray record = bytes.right(270);
    EXPECT_EQ(record.mid(14, 4), QByteArray("\x99\x1D\xA3\xF5", 4));
    EXPECT_EQ(record[69], 1);
    // The main index 8 is at offset 70 and the auxiliary index 7 at 72.
    EXPECT_EQ(record[70], 8);
    EXPECT_EQ(record[72], 7);
    EXPECT_EQ(record[74], 1);
    EXPECT_EQ(record[75], 1);
    // The format is a short string: the length 5 and then its characters, six bytes in all. The
    // escape ends before the h, which is not a hex digit.
    EXPECT_EQ(record.mid(76, 6), QByteArray("\x05hh:nn", 6));
    // The 163 bytes from 107 to the end have to be zero and hold no leftovers from memory.
    EXPECT_EQ(record.mid(107), QByteArray(270 - 107, '\0'));

    // QBuffer needs an array it may change, so it gets a copy of the constant one.
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    THRLED loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    EXPECT_EQ(loaded.trendSettings(), s);

    // Loaded into the panel that already has settings: a record without them must leave those in
    // place and not reset them.
    TLED plain;
    QByteArray plainBytes = storedPanel(plain);
    QBuffer plainIn(&plainBytes);
    plainIn.open(QIODevice::ReadOnly);
    ASSERT_TRUE(loaded.LoadFromFile(plainIn));
    EXPECT_EQ(loaded.trendSettings(), s) << "a plain display's record carries no settings";
}

// Counts the updates and notes whether one ran outside the main thread, then passes each on so
// that the digits still change.
class CountingPanel : public THRLED {
public:
    void UpdateForAdded(TDLine& l, std::int32_t first, std::int32_t last) override {
        ++updates;
        // Once set, the flag stays set, so a single call from another thread is enough to fail the
        // test.
        offMain = offMain || QThread::currentThread() != qApp->thread();
        THRLED::UpdateForAdded(l, first, last);
    }
    int updates = 0;
    bool offMain = false;
};

TEST_F(PanelLedTest, TheCycleThreadsSamplesReachThePanelOnTheMainThreadOncePerCycle) {
    CountingPanel panel;
    panel.AddALine(line);
    panel.StartMessung();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // The sample comes from another thread, as in a running measurement. That thread is joined
        // before the events are processed, and the panel must then have been updated once more, on
        // the main thread.
        std::thread worker([&] { addSample(*line, kPanelT0 + 60 * cycle, 20 + cycle); });
        worker.join();
        deliver();
        EXPECT_EQ(panel.updates, cycle);
        EXPECT_NEAR(panel.GetZahl(), 20 + cycle, 0.01);
    }
    EXPECT_FALSE(panel.offMain);
    panel.TagCom(THRLED::kPause);
    // The value 29 arrives during the pause, so the digits keep the 23 of the third cycle.
    addSample(*line, kPanelT0 + 600, 29);
    deliver();
    EXPECT_NEAR(panel.GetZahl(), 23, 0.01) << "a paused line's values do not change the digits";
}

TEST_F(PanelLedTest, SizeButtonsAndScreenshotsOfTheRunStates) {
    THRLED panel;
    // Frame and header are switched off so that the size is that of the content alone: 127 x 71.
    panel.Framed = false;
    panel.SetShowHeader(false);
    panel.CalcWidthAndHeight();
    EXPECT_EQ(panel.size(), QSize(92 + 33 + 2, 9 + 4 + 56 + 2));
    // The button's top is at 71 - 26 = 45. Being 21 high, it ends 5 pixels above the lower edge,
    // the same distance as on the left.
    EXPECT_EQ(panel.restartButton()->geometry(), QRect(5, panel.height() - 26, 21, 21));
    EXPECT_EQ(panel.trendButton()->pos(), QPoint(45, panel.height() - 26));
    EXPECT_FALSE(panel.valueButton()->isVisible());

    // State 0 is a panel without a measurement and 1 a measuring one. States 2 and 3 are reported
    // to the panel directly after the start, and each state gets a new panel, so none carries over
    // to the next picture.
    for (const std::uint8_t state : {0, 1, 2, 3}) {
        auto p = std::make_unique<THRLED>();
        p->AddALine(line);
        if (state != 0)
            p->StartMessung();
        if (state >= 2)
            p->NotifyRunState(*line, state);
        p->show();
        dialogs_test::saveScreenshot(p.get(), QStringLiteral("panel_display_state%1").arg(state));
    }
}

}  // namespace

// The cycle thread stores samples in lines shown by a bar, a wind rose, a status-square row and a
// text panel: each item hears of them on the main thread, once per cycle, and shows the newest. A
// display added while measuring shows its first value in that value's limit colour.
#include "../line_fixture_list.h"
#include "diagrams/ui/items/bar_display.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/items/wind_rose.h"
#include "dia_ui_support.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QThread>

#include <thread>

namespace {

using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kLiveT0 = 1000 * 86400;

// Counts an item's updates and whether one ran off the main thread.
template <class Item>
class Counting : public Item {
public:
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override {
        ++updates;
        offMain = offMain || QThread::currentThread() != qApp->thread();
        Item::UpdateForAdded(line, first, last);
    }
    int updates = 0;
    bool offMain = false;
};

class ItemsLiveTest : public DiagramUiTest {};

TEST_F(ItemsLiveTest, TheCycleThreadsSamplesReachEveryItemOnTheMainThreadOncePerCycle) {
    FixtureLines lines{2};
    TDLine* line = lines.line(0);
    TDLine* other = lines.line(1);
    Counting<TBar> bar;
    Counting<TWindrose> rose;
    Counting<tSquareView> row;
    Counting<TSimpleDigiPanel> panel;
    bar.AddALine(line);
    rose.AddALine(line);
    row.InitAddALine();
    row.AddALine(other);
    row.AddALine(line);
    row.DoneAddALine();
    panel.AddALine(line);
    for (TDiaBasis* item : std::initializer_list<TDiaBasis*>{&bar, &rose, &row, &panel})
        item->StartMessung();

    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        std::thread worker([&] { addSample(*line, kLiveT0 + 60 * cycle, 10.0 * cycle); });
        worker.join();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(bar.updates, cycle);
        EXPECT_EQ(rose.updates, cycle);
        EXPECT_EQ(row.updates, cycle);
        EXPECT_EQ(panel.updates, cycle);
        EXPECT_NEAR(bar.GetZahl(), 10.0 * cycle, 0.01);
        EXPECT_NEAR(rose.Grad(), 10.0 * cycle, 0.01);
        EXPECT_EQ(panel.valueText(), QString::number(10 * cycle));
    }
    EXPECT_FALSE(bar.offMain || rose.offMain || row.offMain || panel.offMain);
}

// The line reports a changed limit state only cycles later (its alarm delay): the displays take the
// state of the value they show from the value itself, as the bar does.
TEST_F(ItemsLiveTest, ANewDisplayShowsItsFirstValueInItsLimitColour) {
    FixtureLines lines{1};
    TDLine* line = lines.line(0);
    line->kanalRecord()->setLowerLimit(10);
    line->kanalRecord()->setUpperLimit(15);
    TBar bar;
    TLED led;
    TSimpleDigiPanel panel;
    bar.AddALine(line);
    led.AddALine(line);
    panel.AddALine(line);
    for (TDiaBasis* item : std::initializer_list<TDiaBasis*>{&bar, &led, &panel})
        item->StartMessung();
    struct Case {
        double value;
        int state;
    };
    int cycle = 0;
    for (const Case c : {Case{16.12, 1}, Case{16.18, 1}, Case{12.0, 0}}) {
        SCOPED_TRACE(c.value);
        addSample(*line, kLiveT0 + 60 * ++cycle, c.value);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(bar.limitState(), c.state);
        EXPECT_EQ(led.limitState(), c.state);
        EXPECT_EQ(panel.limitState(), c.state);
    }
}

}  // namespace

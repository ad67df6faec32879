// The cycle thread stores samples in lines shown by a bar, a wind rose, a status-square row and a
// text panel: each item hears of them on the main thread, once per cycle, and shows the newest.
#include "../line_fixture_list.h"
#include "diagrams/ui/items/bar_display.h"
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

}  // namespace

// The window of a "/Y" copy: it reads the exchange file, merges the data files that exist, keeps the
// samples of the range and shows the lines the first copy named.

#include "mainwindow/ui/valuelist/filtered_data_files.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/valuelist/filtered_list_window.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/valuelist/filter_exchange.h"
#include "measuring/list/multi_line.h"

#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace filtered_list_testing;
using mainwindow::ui::TfrmMainList;
namespace vl = mainwindow::valuelist;

// Each test writes data files and an exchange file into the program folder, then loads them into a
// window through LoadAllFilesAndFilter. The tables, set-up and lines involved are program-wide, so
// SetUp and TearDown have to leave them as the next test expects them.
class FilteredListWindow : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        mainwindow::mainServices() = mainwindow::MainServices{};
        objects = std::make_unique<mainwindow::ProgramObjects>(QStringList{});
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a window that was never made.
        ASSERT_TRUE(objects->eventStoreConnected());
    }
    void TearDown() override {
        // The window goes first, while the program objects and the lines its table refers to still
        // exist. A null pointer is fine here, as deleting it does nothing.
        delete window.data();
        mainwindow::ui::unwireMeasuring();
        objects.reset();
        mainwindow::mainServices() = mainwindow::MainServices{};
        // The data files' networks and lines go with the test: a later test's start would check them.
        measuring::list::MultiLine().FreeListe();
        logger::tables::SystemTables().Neu();
        logger::setup::MeasurementSetup().Neu();
        ProgramDirTest::TearDown();
    }
    // The sample times of the rows the window shows.
    std::vector<std::int32_t> shownTimes() const {
        // Rows stand per time, not per line: two lines with a sample at 08:00 give one entry. The
        // order is kept as shown, so a comparison also checks the sorting.
        std::vector<std::int32_t> out;
        for (int i = 0; i < window->table().rowEntryCount(); ++i)
            out.push_back(window->table().rowEntry(i).time);
        return out;
    }

    std::unique_ptr<mainwindow::ProgramObjects> objects;
    // The tests create the window with a plain new and TearDown deletes it; the QPointer turns
    // null by itself if the window is destroyed earlier.
    QPointer<TfrmMainList> window;
};

TEST_F(FilteredListWindow, MergesTheFilesThatExistAndShowsTheNamedLinesOverTheRange) {
    const QString current = folder() + "Halle.VRG";
    const QString dayFile = folder() + "Tag.VRG";
    // With the range below, 4 March 23:00 lies one hour before its start, and 6 March 00:00 in the
    // second file one second after its end.
    writeDataFile(current, {march(4, 23), march(5, 8), march(5, 9)});
    writeDataFile(dayFile, {march(5, 15), march(5, 23, 59), march(6, 0)});
    const std::vector<std::int32_t> handles = dataFileLineHandles(current);
    // Fatal, because both handles are indexed below.
    ASSERT_EQ(handles.size(), 2u);

    vl::ValueListExchange exchange;
    exchange.from = march(5, 0);
    // 86399 seconds after midnight is 23:59:59, the last second of 5 March.
    exchange.to = march(5, 0) + 86399;
    exchange.files = {current, folder() + "missing.VRG", dayFile};
    // The two real handles stand in reverse order, so the checks on lines() below show that the
    // window follows the order of this list and not that of the file.
    exchange.lineHandles = {handles[1], -1, 999, handles[0]};
    // The first copy's name with its own spelling; the copy's argument spells it otherwise.
    vl::writeValueListExchange(folder() + "mwListen.Ini", exchange);

    mainwindow::ui::wireDocuments(std::make_unique<mainwindow::DocumentHost>());
    window = new TfrmMainList;
    const auto shown = mainwindow::ui::LoadAllFilesAndFilter(*window, folder() + "MWLISTEN.ini");
    ASSERT_TRUE(shown.has_value());
    // The loaded folder comes without a closing slash, while folder() ends with one.
    EXPECT_EQ(shown->load.dataFolder + '/', folder());
    EXPECT_EQ(window->dataPath, shown->load.dataFolder);
    EXPECT_TRUE(window->filtered);

    // Both files' samples inside 5 March, in time order; 4 and 6 March are outside.
    EXPECT_EQ(shownTimes(),
              (std::vector<std::int32_t>{march(5, 8), march(5, 9), march(5, 15), march(5, 23, 59)}));
    ASSERT_EQ(window->table().lines().size(), 2u);  // the handle 999 and the empty slot are skipped
    EXPECT_EQ(window->table().lines()[0]->identity().LineHandle, handles[1]);
    EXPECT_EQ(window->table().lines()[1]->identity().LineHandle, handles[0]);
    EXPECT_TRUE(window->table().timeRangeActive());
    EXPECT_EQ(window->table().timeRangeFrom(), exchange.from);
    EXPECT_EQ(window->table().timeRangeTo(), exchange.to);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gefilterte Messwertliste"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A child widget counts as visible only once its window is shown; before this call the two
    // checks for hidden buttons would pass for any button.
    window->show();
    EXPECT_FALSE(window->button("btnFilter")->isVisible());
    EXPECT_FALSE(window->button("btnHilfe")->isVisible());
    EXPECT_TRUE(window->button("btnDrucken")->isEnabled());
    EXPECT_TRUE(window->button("btnKopf")->isEnabled());
    EXPECT_TRUE(window->button("btnExport")->isEnabled());
    dialogs_test::saveScreenshot(window, QStringLiteral("valuelist_filtered_copy"));
}

TEST_F(FilteredListWindow, ALimitListWithoutFilesShowsItsCaptionAndNoExchangeFileClosesTheWindow) {
    vl::ValueListExchange exchange;
    exchange.limits = true;
    // The only data file named does not exist, so handle 1 finds no line. The load must still
    // succeed, with an empty table.
    exchange.files = {folder() + "missing.VRG"};
    exchange.lineHandles = {1};
    vl::writeValueListExchange(folder() + vl::kValueListExchangeFile, exchange);
    mainwindow::ui::wireDocuments(std::make_unique<mainwindow::DocumentHost>());
    window = new TfrmMainList;
    const auto shown = mainwindow::ui::LoadAllFilesAndFilter(*window, vl::kValueListExchangeFile);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(window->table().onlyLimits());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gefilterte Grenzwertliste"));
    EXPECT_TRUE(window->table().lines().empty());
    EXPECT_EQ(window->table().rowEntryCount(), 0);

    QFile::remove(folder() + vl::kValueListExchangeFile);
    // This window is not handed to the fixture: the failed load is expected to dispose of it, and
    // the QPointer shows whether it did.
    auto* other = new TfrmMainList;
    QPointer<TfrmMainList> gone(other);
    EXPECT_FALSE(mainwindow::ui::LoadAllFilesAndFilter(*other, vl::kValueListExchangeFile).has_value());
    // No event loop runs in the test, so a deletion requested with deleteLater would stay pending;
    // this call carries it out before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()) << "without its exchange file the window closes";
}

}  // namespace

/*
 * Drives the filter dialog and the channel chooser of the event log window against a database
 * store that records the views asked of it instead of querying. A test opens the window, leaves a
 * handler for the next modal dialog and then clicks the filter button; the handler fills in the
 * dialog and ends it. The results are read from the recorded views, the program's settings and the
 * channel file. The services that switch variants of the dialog on are shared, so they are put
 * back after each test.
 */
#include "events/eventlog/ui/eventlog_fixture.h"

#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/filter_view.h"
#include "events/eventlog/ui/db_filter.h"
#include "events/eventlog/ui/recording_store.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace events::eventlog::test {
namespace {

class DbFilterTest : public EventLogTest {
protected:
    // Passes over EventLogTest::SetUp and calls the base fixture directly, because the event
    // handler has to be created here with a setup that has an event database.
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        EventStoreSetup setup;
        setup.hasEventDatabase = true;
        setup.createDatabaseStore = [this] {
            auto adapter = std::make_unique<RecordingDbStore>();
            // Taken before the move below empties the unique_ptr. The pointer owns nothing and may
            // be used only while the created store lives.
            recording = adapter.get();
            return std::unique_ptr<TEventfileBasisAdapter>(std::move(adapter));
        };
        ASSERT_TRUE(CreateEventHandler(setup));
    }
    void TearDown() override {
        eventLogServices() = EventLogServices{};
        EventLogTest::TearDown();
    }
    RecordingDbStore* recording = nullptr;
};

TEST_F(DbFilterTest, CancelStoresTheSettingsAndTheChoiceButFiltersNothing) {
    eventLogServices().isQuellis = true;
    open();
    // Must be in place before btnFilterClick, which does not come back until the dialog has ended.
    // A failing ASSERT in here leaves only the lambda, not the test.
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmDbFilter*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->groupBox3()->isVisible());
        EXPECT_TRUE(dialog->groupBox4()->isVisible());
        dialog->typeButton(1)->click();
        // The first date, 5 March, is deliberately later than the last, 1 March, so that the
        // stored order shows whether the two were exchanged.
        dialog->SetFirstDate(
            foundation::dialogs::dateTimeValueOf(QDateTime(QDate(2026, 3, 5), QTime(15, 30))));
        dialog->SetLastDate(foundation::dialogs::dateTimeValueOf(QDateTime(QDate(2026, 3, 1), QTime(8, 0))));
        dialogs_test::saveScreenshot(dialog, "eventlog_filter_dialog");
        dialog->reject();
    });
    writeSelectedChannels(foundation::settings::programmPfad() + "selchannels.txt", {"Ixon 1: A"});
    window->btnFilterClick();
    EXPECT_TRUE(recording->views.isEmpty());
    using namespace foundation::settings;
    // The default -1 tells a missing entry from a stored type: cancelling still has to write type
    // 1.
    EXPECT_EQ(ReadIniInteger("uDBFilter", "FilterType", -1), 1);
    // The later picker is stored first.
    EXPECT_LT(ReadIniFloat("uDBFilter", "First", 0), ReadIniFloat("uDBFilter", "Last", 0));
    EXPECT_EQ(readSelectedChannels(programmPfad() + "selchannels.txt"), QStringList{"Ixon 1: A"});
}

TEST_F(DbFilterTest, OkFiltersAndRemovingTheFilterRestoresTheView) {
    eventLogServices().isDunmore = true;
    open();
    dialogs_test::saveScreenshot(window, "eventlog_database_store");
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmDbFilter*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->typeButton(2)->click();
        dialog->edit1()->setText("ixon 5");
        dialog->accept();
    });
    window->btnFilterClick();
    ASSERT_EQ(recording->views.size(), 1);
    // A text filter carries no period: both time fields hold the no-time values, the text is
    // passed on as typed, and the final 1 is the flag in its true state.
    EXPECT_EQ(recording->views[0], QStringLiteral("%1|%2|ixon 5|1").arg(kNoTime).arg(kNoTime + 1));
    window->restoreFilterButton()->click();
    EXPECT_EQ(recording->views.last(), "reset");
}

TEST_F(DbFilterTest, TheChooserTicksTheChosenAndCtrlATicksAll) {
    QStringList all{"A", "B", "C"};
    // "gone" is not among the offered channels, so it gets no row and cannot come back in the
    // result.
    QStringList chosen{"B", "gone"};
    TKanalSelectForm chooser;
    chooser.SetAllChannels(&all);
    chooser.SetSelectedChannels(&chosen);
    EXPECT_EQ(chooser.list()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(chooser.list()->item(0)->checkState(), Qt::Unchecked);
    chooser.show();
    chooser.list()->setFocus();
    QTest::keyClick(chooser.list(), Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chooser.list()->item(i)->checkState(), Qt::Checked);
    dialogs_test::saveScreenshot(&chooser, "eventlog_channel_chooser");
    // With A, B and C ticked, inverting clears all three; ticking C again leaves only C. OkClick
    // then writes that into the caller's list, replacing B and "gone".
    chooser.InvertSelection();
    chooser.list()->item(2)->setCheckState(Qt::Checked);
    chooser.OkClick();
    EXPECT_EQ(chosen, QStringList{"C"});
}

}  // namespace
}  // namespace events::eventlog::test

// The event log window on the real database store: a filter from the dialog narrows the view the window
// shows, and "Filter entfernen" brings the view back.

#include "events/database/db_fixture.h"
#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/ui/db_filter.h"
#include "events/eventlog/ui/event_table_model.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file_facade.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace events;
using namespace events::database;
using namespace events::database::test;

// Joins two fixtures' worth of setup: the database from DbTest and a temporary program folder of
// its own. The window is a plain pointer that TearDown deletes; it stays null if SetUp fails
// early, and deleting null does nothing.
class EventLogOnDatabase : public DbTest {
protected:
    void SetUp() override {
        dialogs_test::ensureApplication();  // before the database fixture makes a plain application
        DbTest::SetUp();
        ASSERT_TRUE(programDir.isValid());
        // Set before the event handler is created, so that whatever reads the program folder from
        // here on finds the temporary one.
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir.path()));
        EventStoreSetup setup;
        setup.hasEventDatabase = true;
        setup.createDatabaseStore = [this] {
            return std::unique_ptr<TEventfileBasisAdapter>(new TdbBasedEventFileAdapter(storeOptions()));
        };
        ASSERT_TRUE(CreateEventHandler(setup));
    }
    void TearDown() override {
        // The window goes first, while the store it shows still exists; eventFileExit ends the
        // store only afterwards, and the database fixture is taken down last.
        delete window;
        eventlog::eventLogServices() = eventlog::EventLogServices{};
        eventFileExit();
        qunsetenv("VRG_PROGRAM_DIR");
        DbTest::TearDown();
    }
    QTemporaryDir programDir;
    eventlog::TfrmEventliste* window = nullptr;
};

TEST_F(EventLogOnDatabase, FilterThenRemovingTheFilterRestoresTheView) {
    tEventFile& store = *eventFile();
    store.Add(alarm(kLimitViolation, 100, QStringLiteral("Alpha 1")));
    store.Add(alarm(kLimitViolation, 200, QStringLiteral("Beta 1")));
    store.Add(alarm(kLimitViolation, 300, QStringLiteral("Alpha 2")));
    // The load finishes later than the call, so the window is opened only after waiting for it;
    // otherwise the count of 3 could be checked too early.
    store.LoadUnquited();
    ASSERT_TRUE(waitForLoad(store.adapter()));
    eventlog::eventLogServices().isDunmore = true;
    window = new eventlog::TfrmEventliste;
    window->show();
    ASSERT_TRUE(window->filterButton()->isVisibleTo(window));
    EXPECT_EQ(window->model(kLimitViolation)->eventCount(), 3);

    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<eventlog::TfrmDbFilter*>(w);
        ASSERT_NE(dialog, nullptr);
        // Type 2 filters by the text in edit1. The lower-case "alpha" has to find "Alpha 1" and
        // "Alpha 2" but not "Beta 1", which leaves two of the three events.
        dialog->typeButton(2)->click();
        dialog->edit1()->setText(QStringLiteral("alpha"));
        dialog->checkBox1()->setChecked(false);  // the alarms are unacknowledged: not all of them
        dialog->accept();
    });
    window->btnFilterClick();
    // Filtering loads anew, so both counts are checked only after this second wait: first the
    // store's, then that of the window's model, which has to follow it.
    ASSERT_TRUE(waitForLoad(store.adapter()));
    EXPECT_EQ(store.getOverflowCount(), 2);
    EXPECT_EQ(window->model(kLimitViolation)->eventCount(), 2);

    // Removing the filter starts another load; the third event has to return in the window that is
    // already open.
    window->restoreFilterButton()->click();
    ASSERT_TRUE(waitForLoad(store.adapter()));
    EXPECT_EQ(window->model(kLimitViolation)->eventCount(), 3);
}

}  // namespace

/*
 * Checks the event log window on the file store: cell texts, row styles, counts, column headings
 * and the way rows follow the store. Most tests fill the store, open the window and read the table
 * models directly; a few go through the view with mouse clicks, scrolling or screenshots. The
 * store tells the window about added events through a handler, so the order in which windows are
 * created and deleted matters. One test loads a large event file, another switches the language
 * while the window is open.
 */
#include "events/eventlog/ui/eventlog_fixture.h"

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/ui/event_table_model.h"
#include "events/store/event_file.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"

#include <QBrush>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace events::eventlog::test {
namespace {

// Reads what the user would see. A cell without a value turns into an empty string, so blank cells
// can be compared like any other.
QString cell(EventTableModel* m, int row, int column) {
    return m->data(m->index(row, column), Qt::DisplayRole).toString();
}

TEST_F(EventLogTest, CellsOfEveryKindAndTheEmptyKind) {
    fillAllKinds();
    open();
    EventTableModel* limits = window->model(kLimitViolation);
    ASSERT_EQ(limits->rowCount(), 4);
    // The store lists limit violations by time.
    const struct {
        // Row and column count from 0. The text "1 01:01:01" is a duration of more than a day: one
        // day, one hour, one minute and one second, 90061 seconds in all.
        int row;
        int column;
        const char* text;
    } cells[] = {
        {0, 1, "1 01:01:01"}, {1, 1, "00:00:59"}, {2, 1, "00:00:00"}, {3, 1, ""},
        {0, 5, ""},           {0, 6, "12.50 "},   {0, 4, "13.25 "},   {0, 0, "01.03.2026 10:00:00"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cell(limits, c.row, c.column), QString::fromLatin1(c.text)) << c.row << "/" << c.column;
    EXPECT_EQ(cell(window->model(kUserAction), 0, 3), "n.A.");
    EXPECT_EQ(cell(window->model(kUserEvent), 0, 1), "");  // level 5
    EXPECT_EQ(cell(window->model(kSystemFailure), 0, 2), "01:00:00");

    // The plug-in kind has no events: one blank row, count 0.
    window->pages()->setCurrentIndex(pageOfKind(kPlugInNotification));
    // The blank row exists only in the model: rowCount is 1 while the panel, which counts events,
    // says 0. Code that needs the number of events must not use rowCount.
    EXPECT_EQ(window->model(kPlugInNotification)->rowCount(), 1);
    EXPECT_EQ(cell(window->model(kPlugInNotification), 0, 0), "");
    EXPECT_EQ(window->countPanel()->text(), "0");
    window->pages()->setCurrentIndex(0);
    // The panel belongs to the current page, so changing back to the first page has to bring its 4
    // again.
    EXPECT_EQ(window->countPanel()->text(), "4");
}

TEST_F(EventLogTest, PreAlarmRowsBoldOrangeAndNoCellEditable) {
    fillAllKinds();
    open();
    EventTableModel* limits = window->model(kLimitViolation);
    const QModelIndex pre = limits->index(2, 0);
    EXPECT_TRUE(limits->data(pre, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(limits->data(pre, Qt::ForegroundRole).value<QBrush>().color(), QColor(251, 138, 0));
    EXPECT_FALSE(limits->data(limits->index(0, 0), Qt::FontRole).isValid());
    // Goes through every page, including the plug-in page whose only row is the blank one.
    for (int page = 0; page < kPageCount; ++page) {
        EventTableModel* m = window->model(kindOfPage(page));
        EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    }
    QTableView* view = window->table(kLimitViolation);
    // The flags alone do not prove that nothing opens, so a real double click goes to the middle
    // of a cell. Mouse events of a table belong to its viewport, and visualRect gives positions in
    // it.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(limits->index(0, 2)).center());
    EXPECT_EQ(view->indexWidget(limits->index(0, 2)), nullptr);
    EXPECT_EQ(view->findChildren<QLineEdit*>().size(), 0);  // no editor was opened
}

TEST_F(EventLogTest, AnAddedEventAddsARowAndTheFileStoreHidesTheFilter) {
    fillAllKinds();
    open();
    EXPECT_FALSE(window->filterButton()->isVisibleTo(window));
    EXPECT_FALSE(window->restoreFilterButton()->isVisibleTo(window));
    window->prepareContextMenu(kLimitViolation);
    int inserted = 0;
    // Adds up the inserted rows instead of comparing row counts: a model that reset itself would
    // also end with five rows but would report no insertion.
    QObject::connect(window->model(kLimitViolation), &QAbstractItemModel::rowsInserted, window,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    store().Add(limitEvent(secs(2026, 3, 2), kNoTime, "Ixon 9: Neu"));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(window->countPanel()->text(), "5");
    // The first plug-in event replaces the blank row.
    EventRecord pen;
    pen.set(field::Kind, std::uint8_t{kPlugInNotification});
    pen.set(field::PlugInStatus, std::uint8_t{kPlugInRunning});
    store().Add(pen);
    // The count stays at 1 because the event takes the blank row's place; only the filled status
    // cell shows that the row is now a real one.
    EXPECT_EQ(window->model(kPlugInNotification)->rowCount(), 1);
    EXPECT_FALSE(cell(window->model(kPlugInNotification), 0, 2).isEmpty());
}

// Both windows hook into the store's single handler. Deleting the older one first is the hard
// case, because the newer window's hook may still lead to it. The newer one has to go on counting,
// and after both are gone the handler has to be empty.
TEST_F(EventLogTest, TwoWindowsClosedOutOfOrderLeaveNoHandlerBehind) {
    auto* first = new TfrmEventliste;
    auto* second = new TfrmEventliste;
    delete first;
    store().Add(limitEvent(secs(2026, 3, 2), kNoTime, "Ixon 9: Neu"));  // must not reach the freed window
    EXPECT_EQ(second->countPanel()->text(), "1");
    delete second;
    EXPECT_FALSE(store().OnRecordAdded());
}

TEST_F(EventLogTest, ScreenshotsOfEveryPage) {
    fillAllKinds();
    open();
    for (int page = 0; page < kPageCount; ++page) {
        window->pages()->setCurrentIndex(page);
        // Lets the newly chosen page lay itself out and paint before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_FALSE(
            dialogs_test::saveScreenshot(window, QStringLiteral("eventlog_page%1").arg(page)).isEmpty());
    }
}

// The events of a loaded file stay in the file until a row is shown: the window reads the rows it
// shows from there, down to the file's last event.
TEST_F(EventLogTest, ALoadedEventFileOpensAndScrollsToItsLastEvent) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("loaded.EVT"));
    constexpr int kEvents = 20000;
    const std::int32_t t = secs(2026, 3, 1, 10);
    EventFileWriter writer(file);
    for (int i = 0; i < kEvents; ++i) {
        EventRecord r = limitEvent(t + i * 60, t + i * 60 + 30, QStringLiteral("Ixon %1: Kanal %2").arg(i % 40).arg(i));
        // The writer gets the records directly and not through the store's Add, so each gets its
        // own handle here.
        r.set(field::Handle, i);
        writer.write(r);
    }
    // The file has to be complete before the store reads it; a failed commit ends the test here
    // instead of in a confusing load error.
    ASSERT_TRUE(writer.commit().ok);
    store().SetFileName(file);
    ASSERT_TRUE(store().LoadFromFile().ok);
    ASSERT_EQ(store().getOverflowCount(), kEvents);

    open();
    QTableView* view = window->table(kLimitViolation);
    // Looks for the page that contains the table instead of relying on a page number. The page has
    // to be the current one for the view to get its real size and to scroll.
    for (int page = 0; page < window->pages()->count(); ++page) {
        if (window->pages()->widget(page)->isAncestorOf(view))
            window->pages()->setCurrentIndex(page);
    }
    view->scrollToBottom();
    QCoreApplication::processEvents();
    auto* model = static_cast<EventTableModel*>(view->model());
    ASSERT_EQ(model->rowCount(), kEvents);
    // The row height, given before the rows came (the style may raise it to its least), holds for
    // every row.
    const int height = view->rowHeight(0);
    EXPECT_GE(height, 17);
    EXPECT_EQ(view->rowHeight(kEvents - 1), height);
    // The header's length is the sum of all row heights, so this covers the 19998 rows between the
    // two checked above without asking for each.
    EXPECT_EQ(view->verticalHeader()->length(), height * kEvents);
    // A point just above the lower edge of the viewport has to hit the last row; an empty area
    // below it or a row cut off by the scroll range would give another result.
    EXPECT_EQ(view->rowAt(view->viewport()->height() - 2), kEvents - 1);
    // Collecting the whole row keeps the check free of column numbers. The last index is 19999,
    // and 19999 % 40 is 39, hence "Ixon 39: Kanal 19999".
    QStringList lastRow;
    for (int column = 0; column < model->columnCount(); ++column)
        lastRow << cell(model, kEvents - 1, column);
    EXPECT_TRUE(lastRow.contains(QStringLiteral("Ixon 39: Kanal 19999"))) << lastRow.join('|').toStdString();
    EXPECT_FALSE(dialogs_test::saveScreenshot(window, QStringLiteral("eventlog_loaded_file_end")).isEmpty());
}

// The column headings are the catalogue's texts: in English the log speaks English throughout (the
// hidden comment column has no catalogue text).
TEST_F(EventLogTest, TheColumnHeadingsFollowTheLanguage) {
    // The catalogue has to lie in the program folder before the window is opened, since the
    // headings come from it.
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    fillAllKinds();
    open();
    // Asks the model anew on each call, so the same open window gives German headings first and
    // English ones after the switch.
    const auto headings = [this](std::uint8_t kind) {
        QStringList out;
        const EventTableModel* model = window->model(kind);
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    };
    EXPECT_EQ(headings(kUserEvent), (QStringList{"Benutzer", "Level", "Zeit", "Aktion", "Beschreibung"}));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    const struct {
        std::uint8_t kind;
        QStringList english;
    } cases[] = {
        {kLimitViolation,
         {"Time", "Duration", "Channel", "Kommentar", "Value", "Lim.Min", "Lim.Max", "Acknowledged at",
          "Acknowledged by", "User description"}},
        {kUserAction, {"Time", "Channel", "Kommentar", "Action", "Done by", "User description"}},
        {kUserEvent, {"User", "Level", "Time", "Action", "Description"}},
        {kConfigChange, {"Time", "User", "Device", "Description"}},
    };
    // EXPECT and not ASSERT: a wrong heading must not end the test before the language is set back
    // below.
    for (const auto& c : cases)
        EXPECT_EQ(headings(c.kind), c.english) << int(c.kind);
    // The language is shared by the whole program; left in English, it would break later tests
    // that compare German texts.
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lGerman);
}

}  // namespace
}  // namespace events::eventlog::test

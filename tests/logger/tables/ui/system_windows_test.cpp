// The windows of the system tables: the editor of one table against the simulated logger network,
// the list of tables, and the alarm classes of the data lines.
#include "../../connect/ui/modem_ui_support.h"
#include "../../form_language_support.h"
#include "../../protocol/rovora_support.h"
#include "../../protocol/sim_line_support.h"
#include "foundation/text/ui/cut_texts.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/alarm_class_lines.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/ui/alarm_classes.h"
#include "logger/tables/ui/system_editor.h"
#include "logger/tables/ui/system_list.h"
#include "platform/idle_tick_clock.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace logger::tables::ui {
namespace {

using protocol::testing::InstrumentSetupTest;

// Answers the next message box with the button of that name ("YES", "NO", "OK", "CANCEL") and
// remembers that one came.
void answerBox(const char* button, int* count) {
    // The box runs modally inside the click that opens it, so this has to be armed before that
    // click. The handler writes through count later, so the counter must outlive the box. It goes
    // up even when no button of that name is found, and then nothing is clicked here.
    modemui::whenModal([button, count](QWidget* box) {
        ++*count;
        if (auto* b = box->findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
    });
}

// Supplies what the window tests share: a Qt application, a replaced tick clock, an engine, and
// the tables and settings that come from the base fixture.
class SystemWindows : public InstrumentSetupTest {
protected:
    // The application has to exist before any widget is built, and the clock is swapped only after
    // the base set-up has run.
    void SetUp() override {
        modemui::ensureApplication();
        InstrumentSetupTest::SetUp();
        platform::setTickClock(&shortTicks);
    }
    void TearDown() override {
        // The clock is a member of this fixture, so the global pointer to it is dropped before the
        // fixture goes away.
        platform::setTickClock(nullptr);
        InstrumentSetupTest::TearDown();
    }
    // Add answers something GetHandle turns into a handle. The windows and the tables' calls below
    // take that handle.
    std::int32_t newTable(const QString& name) { return tables.GetHandle(tables.Add(name)); }

    // Constructed with 5 ms and put in as the program's tick clock for the length of one test.
    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
    protocol::TTransfer engine;
};

// No table exists at the start and the editor is given no handle, so the table can only come from
// typing a name.
TEST_F(SystemWindows, NamingCreatesOnceAndTheOpenListFollows) {
    // Opened before the table exists, so its row can only appear if the open list follows changes
    // in the tables.
    TfrmAllSystem list(tables, *set);
    list.show();
    TfrmSystem editor(tables, engine, {});
    editor.show();
    EXPECT_FALSE(editor.lbIxonList()->isEnabled()) << "no name: no device part";
    QTest::keyClicks(editor.edSysName(), "A");
    QTest::keyClicks(editor.edSysName(), "B");
    // Two key strokes are two edits of the name. They must end in one table called AB, not in one
    // table per stroke.
    EXPECT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.getHandleName(editor.tableHandle()), "AB");
    ASSERT_EQ(list.SystabList()->count(), 1);
    EXPECT_EQ(list.SystabList()->item(0)->text(), "AB");
    EXPECT_TRUE(editor.lbIxonList()->isEnabled());
    // Emptying the name disables the device part; the table keeps its name.
    editor.edSysName()->clear();
    // The device part depends on the field's present text, not on whether a table already exists
    // behind the editor.
    EXPECT_FALSE(editor.lbIxonList()->isEnabled());
    EXPECT_EQ(tables.getHandleName(editor.tableHandle()), "AB");
    // Buttons of dialogs that are not plugged in stay disabled.
    EXPECT_FALSE(editor.button("btnCom")->isEnabled());
    modemui::saveScreenshot(&list, "system_table_list");

    // Deleting the selected table leaves nothing selected.
    list.SystabList()->setCurrentRow(0);
    // The only row goes with its table, so the count drops from 1 to 0 and btnEdit has no
    // selection left to work on.
    list.button("btnDelete")->click();
    EXPECT_EQ(list.SystabList()->count(), 0);
    EXPECT_FALSE(list.button("btnEdit")->isEnabled());
}

TEST_F(SystemWindows, ScanAddsWhatAnswersAndDropsWhatCannotBeRead) {
    // Two simulated devices: 17 of type 6 and 5 of type 1. Both are on the line, and only the
    // fault below tells them apart.
    protocol::testing::SimLine bus(engine,
                                   R"({"devices": [{"canId": 17, "type": 6}, {"canId": 5, "type": 1}]})");
    // Device 5 leaves the command ?E unanswered, so it is present on the line but cannot be read.
    // That is the case in which the scan has to drop it again.
    bus.setFaults(R"({"faults": [{"command": "?E", "canId": 5, "action": "silent"}]})");
    SystemEditorHooks hooks;
    int opened = 0;
    // Answering true lets the scan go on. The counter shows that one scan opens the connection
    // once, not once per device.
    hooks.openCom = [&](tIxonArray&) {
        ++opened;
        return true;
    };
    // Nothing to close: the simulated line is tied to the engine, not to a port.
    hooks.closeCom = [](tIxonArray&) {};
    TfrmSystem editor(tables, engine, hooks);
    editor.setTableHandle(newTable("Netz"));
    editor.show();
    editor.button("btnScan")->click();
    EXPECT_EQ(opened, 1);
    // Of the two devices only 17 remains. The ASSERT also guards item(0) in the next check.
    ASSERT_EQ(editor.lbIxonList()->count(), 1);
    EXPECT_TRUE(editor.lbIxonList()->item(0)->text().contains("Zentralaktor (ID: 17)"))
        << editor.lbIxonList()->item(0)->text().toStdString();
    // The dropped device must be gone from the tables as well, not merely hidden from the list.
    EXPECT_FALSE(tables.GetCanIDExists(5));
    // Device 17 stays listed although the tables hold no EEPROM data for it, so a null result here
    // does not mean that the device failed.
    EXPECT_EQ(tables.getEEPromData(17), nullptr);
    // The running flag can be asked without the editor, so it must be down once the click returns.
    EXPECT_FALSE(scanRunning());
    modemui::saveScreenshot(&editor, "system_table_editor");
}

// Table A holds 17 and 18, table B holds 18 only. That gives one device of its own and one shared
// device, the two cases that removing and closing treat differently.
TEST_F(SystemWindows, MarkersRemovingAndClosing) {
    const std::int32_t a = newTable("A");
    const std::int32_t b = newTable("B");
    tables.addCanID(a, 17, 6);
    tables.addCanID(a, 18, 6);
    tables.addCanID(b, 18, 6);
    std::vector<std::int32_t> linesDeleted;
    SystemEditorHooks hooks;
    // Records the ids whose data lines are to go, so the test can tell removing a device from one
    // table from deleting it altogether.
    hooks.deleteDataLines = [&](std::int32_t canId) { linesDeleted.push_back(canId); };
    TfrmSystem editor(tables, engine, hooks);
    editor.setTableHandle(a);
    editor.show();
    ASSERT_EQ(editor.lbIxonList()->count(), 2);
    // Marker 0 stands for a device only this table holds, marker 1 for one that another table
    // holds too.
    EXPECT_EQ(editor.marker(0), 0);
    EXPECT_EQ(editor.marker(1), 1) << "18 is held by table B too";

    // Closing with a device another table holds asks first; Cancel keeps the dialog open.
    int boxes = 0;
    // Armed before the click, because btnClose does not return until the box has been answered.
    answerBox("CANCEL", &boxes);
    editor.button("btnClose")->click();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(editor.isVisible());

    // No: 18 leaves this table only.
    editor.lbIxonList()->setCurrentRow(1);
    // Row 1 is device 18. The answer decides how far the removal reaches: NO takes it out of this
    // table, YES out of all of them.
    answerBox("NO", &boxes);
    editor.btnDeleteClick();
    EXPECT_EQ(editor.lbIxonList()->count(), 1);
    // Table B still holds 18, so the id stays known to the tables as a whole.
    EXPECT_TRUE(tables.GetCanIDExists(18));
    EXPECT_TRUE(tables.IsThisAlsoAssignedToOtherArrays(18, a));
    // The data lines belong to a device that is still in use, so the hook must not have been
    // called.
    EXPECT_TRUE(linesDeleted.empty());

    // Yes: 17 goes with its data lines, from every table and the master.
    editor.lbIxonList()->setCurrentRow(0);
    // With 18 gone, 17 is the only row left, at index 0.
    answerBox("YES", &boxes);
    editor.btnDeleteClick();
    EXPECT_EQ(editor.lbIxonList()->count(), 0);
    EXPECT_FALSE(tables.GetCanIDExists(17));
    // Comparing the whole vector also shows that the hook came once and that 18 was not passed to
    // it at any point.
    EXPECT_EQ(linesDeleted, std::vector<std::int32_t>{17});
}

// "Bearbeiten" opens the device dialog on a connection of the network: its own, made for the dialog
// and released when the dialog ends, or, while a measurement holds one, the measurement's, which
// stays. When none can be made the user reads that, and no dialog opens.
TEST_F(SystemWindows, EditingWorksOnAConnectionAndReleasesItsOwn) {
    // The first two flags set the scene. The four numbers are the expected counts of prepare
    // calls, release calls, device dialogs and message boxes.
    struct Case {
        const char* what;
        bool measuring;
        bool prepareFails;
        int prepared;
        int released;
        int dialogs;
        int boxes;
    };
    // In the last row release is still called once although prepare answered -1, so a release hook
    // must cope with a connection that was not made. In the measuring row neither hook is called,
    // because the connection is not the dialog's to make or release.
    const Case cases[] = {
        {"no measurement", false, false, 1, 1, 1, 0},
        {"a measurement holds the connection", true, false, 0, 0, 1, 0},
        {"no connection can be made", false, true, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables pile up over the three cases, so each takes its name from the case to keep
        // the names distinct.
        const std::int32_t table = newTable(QString::fromLatin1(c.what));
        tables.addCanID(table, 5, 1);
        tIxonArray& network = *tables.getIxonArray(table);
        // The handle the network must hold again at the end: the measurement's own, or -1 when
        // there is none.
        const std::int32_t measurement = c.measuring ? network.GenerateNecessaryConnection(false) : -1;
        int prepared = 0;
        int released = 0;
        std::vector<std::int32_t> dialogHandles;
        SystemEditorHooks hooks;
        hooks.prepareConnection = [&](tIxonArray& n) {
            ++prepared;
            // A result of -1 means that no connection was made. The network is left untouched
            // then, so its handle stays -1 as well.
            return c.prepareFails ? -1 : n.GenerateNecessaryConnection(true);
        };
        hooks.releaseConnection = [&](tIxonArray& n) {
            ++released;
            n.RemoveNecessaryConnection();
        };
        // Stands in for the device dialog. The handle is checked inside the call, since afterwards
        // the dialog's own connection has been released.
        hooks.editDevice = [&](std::int32_t canId, tIxonArray& n, std::int32_t, std::int32_t handle) {
            EXPECT_EQ(canId, 5);
            EXPECT_EQ(&n, &network);
            dialogHandles.push_back(handle);
            // While the dialog is open, the network holds the connection it works on.
            EXPECT_EQ(n.connectionHandle(), handle);
        };
        TfrmSystem editor(tables, engine, hooks);
        editor.setTableHandle(table);
        editor.show();
        ASSERT_EQ(editor.lbIxonList()->count(), 1);
        editor.lbIxonList()->setCurrentRow(0);
        int boxes = 0;
        // Armed only where a box is expected, so that no waiting handler is left over for the next
        // case.
        if (c.prepareFails)
            answerBox("OK", &boxes);
        editor.button("btnEdit")->click();
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(boxes, c.boxes);
        ASSERT_EQ(int(dialogHandles.size()), c.dialogs);
        if (c.dialogs > 0) {
            EXPECT_NE(dialogHandles[0], -1);
            // With a measurement the dialog must be given the very same connection, not just some
            // valid one.
            if (c.measuring) {
                EXPECT_EQ(dialogHandles[0], measurement);
            }
        }
        // The measurement keeps its connection; a connection of the dialog's own is gone.
        EXPECT_EQ(network.connectionHandle(), measurement);
        // The test made this connection itself, and the editor left it alone, so the test has to
        // remove it.
        if (c.measuring) {
            network.RemoveNecessaryConnection();
        }
    }
}

// Before the configuration dialog of a CAN display opens, every channel of the system is bound again
// and the data lines are made, so that the display's slots can offer every logger channel; a logger's
// dialog opens without that.
TEST_F(SystemWindows, EditingACanDisplayBindsEveryChannelAndMakesTheLinesFirst) {
    // Writes down the calls instead of making series. The dialog hook adds to the same list, so
    // one string shows the order across both.
    class Registrar : public setup::ChannelRegistrar {
    public:
        bool AddIxonToKanalListe(std::int32_t canId, int channel, bool, bool, bool, std::uint8_t,
                                 std::shared_ptr<const images::tIxon200Kanal>, const QString&) override {
            steps << QStringLiteral("bind %1/%2").arg(canId).arg(channel);
            return false;  // no derived series
        }
        void SetNTS(bool) override {}
        void createLines() override { steps << QStringLiteral("lines"); }
        QStringList steps;
    };
    Registrar registrar;
    // Kept because the registrar put in below is a local of this test. The old one goes back in
    // before the steps are compared.
    setup::ChannelRegistrar* const before = tables.channelRegistrar();
    const std::int32_t table = newTable(QStringLiteral("Anzeige"));
    tables.addCanID(table, 5, 1);
    tables.addCanID(table, 40, 30);
    // Device 5 gets the image of a logger with two channels, device 40 that of the CAN display.
    // Binding works from these images.
    tables.SetEEPromData(5, *images::createImageForTypeCode(1));
    tables.SetEEPromData(40, *images::createImageForTypeCode(30));
    // Put in only after the devices and their images, so that the steps hold what the clicks cause
    // and nothing from the preparation.
    tables.setChannelRegistrar(&registrar);

    SystemEditorHooks hooks;
    hooks.prepareConnection = [](tIxonArray& n) { return n.GenerateNecessaryConnection(true); };
    hooks.releaseConnection = [](tIxonArray& n) { n.RemoveNecessaryConnection(); };
    hooks.editDevice = [&](std::int32_t canId, tIxonArray&, std::int32_t, std::int32_t) {
        registrar.steps << QStringLiteral("dialog %1").arg(canId);
    };
    TfrmSystem editor(tables, engine, hooks);
    editor.setTableHandle(table);
    editor.show();
    ASSERT_EQ(editor.lbIxonList()->count(), 2);
    // Row 0 is 5, the logger, and row 1 is 40, the display. The logger comes first so that its
    // dialog is seen to open without any binding before it.
    for (const int row : {0, 1}) {  // the rows go by CAN id
        editor.lbIxonList()->setCurrentRow(row);
        editor.button("btnEdit")->click();
    }
    tables.setChannelRegistrar(before);
    // The first click gives "dialog 5" alone. The second binds channels 1 and 2 of device 5, makes
    // the lines and only then gives "dialog 40". The display adds no bind step of its own.
    EXPECT_EQ(registrar.steps.join(QStringLiteral(", ")),
              QStringLiteral("dialog 5, bind 5/1, bind 5/2, lines, dialog 40"));
}

// Checks the drawn pixels, since the marker, its transparent parts and the gap before the text
// come from painting and cannot be read from the items.
TEST_F(SystemWindows, EachDeviceRowShowsItsMarkerThenItsText) {
    const std::int32_t a = newTable("A");
    tables.addCanID(a, 17, 6);
    tables.addCanID(a, 18, 6);
    tables.addCanID(newTable("B"), 18, 6);
    TfrmSystem editor(tables, engine, {});
    editor.setTableHandle(a);
    editor.show();
    QListWidget* list = editor.lbIxonList();
    ASSERT_EQ(list->count(), 2);
    // Selecting row 1 gives it the highlight background, so transparency is tested against two
    // different colours.
    list->setCurrentRow(1);
    // Taken from the viewport because visualItemRect answers in viewport coordinates, so both use
    // the same origin.
    const QImage image = list->viewport()->grab().toImage();
    const QColor own(0, 128, 0);
    const QColor shared(200, 120, 0);
    // Row 0: a device of this table only; row 1, selected: one that table B holds too.
    const struct {
        int row;
        QColor marker;
        QColor background;
    } rows[] = {{0, own, list->palette().color(QPalette::Base)},
                {1, shared, list->palette().color(QPalette::Highlight)}};
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        const QRect r = list->visualItemRect(list->item(c.row));
        // The 16-pixel bitmap is centred in the row: a row 20 pixels high leaves (20 - 16) / 2 = 2
        // pixels above it.
        const int bitmapTop = r.top() + (r.height() - 16) / 2;
        // The bitmap begins 2 pixels in, so column 1 must still be plain background.
        EXPECT_EQ(image.pixelColor(r.left() + 1, r.center().y()), c.background) << "left of the bitmap";
        EXPECT_EQ(image.pixelColor(r.left() + 2, bitmapTop), c.background) << "white is transparent";
        // Offset 7 in both directions is about the middle of the 16 by 16 bitmap, well inside the
        // coloured mark.
        EXPECT_EQ(image.pixelColor(r.left() + 2 + 7, bitmapTop + 7), c.marker);
        // The text starts 6 pixels after the 16-pixel bitmap.
        int textPixels = 0;
        // The bitmap covers columns 2 to 17, so the search starts at 18. Columns 18 to 21 must be
        // empty, and the first text pixel may come at 22.
        for (int x = r.left() + 18; x < r.left() + 80; ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                if (image.pixelColor(x, y) == c.background)
                    continue;
                EXPECT_GE(x, r.left() + 22) << "y " << y;
                ++textPixels;
            }
        }
        // Without this a row that drew no text at all would pass, because the loop above only
        // objects to pixels in the wrong place.
        EXPECT_GT(textPixels, 20);
    }
}

// A data line with plain flags: the dialog writes them through the setters and the test reads them
// directly.
class FakeLine : public AlarmClassLine {
public:
    FakeLine(QString name, bool active) : name_(std::move(name)), active_(active) {}
    bool IstKanalAktiviert(bool) const override { return active_; }
    QString getErstelletext(std::uint32_t parts) const override {
        // Parts 0b11 give the name. Any other mask comes back as its number, so a cell reading
        // p2048 shows which mask the dialog asked for.
        return parts == 0b11 ? name_ : QStringLiteral("p%1").arg(parts);
    }
    bool eventLogging() const override { return events; }
    bool alarmWindow() const override { return window; }
    bool centralActuatorAlarm() const override { return actuator; }
    void SetEventProtokoll(bool on) override { events = on; }
    void SetAlarmFenster(bool on) override { window = on; }
    void SetZentralAktorAlarm(bool on) override { actuator = on; }
    bool events = true;
    bool window = true;
    bool actuator = false;

private:
    QString name_;
    bool active_;
};

class FakeLines : public AlarmClassLines {
public:
    int GetLineCount() const override { return int(lines.size()); }
    // Hands out a pointer into the vector, so the vector must not be resized or replaced while a
    // dialog works on the lines.
    AlarmClassLine* FindALineByNumber(int index) override { return &lines[std::size_t(index)]; }
    std::vector<FakeLine> lines{{"Gerät 1 K1", true}, {"Gerät 1 K2", false}, {"Gerät 2 K1", true}};
};

TEST_F(SystemWindows, AlarmClassesOfActiveLines) {
    FakeLines lines;
    TfrmAlarmKlassifizierung dialog(&lines);
    dialog.show();
    ASSERT_EQ(dialog.cklist()->topLevelItemCount(), 2) << "the inactive line is not listed";
    EXPECT_EQ(dialog.cklist()->topLevelItem(1)->text(0), "Gerät 2 K1");
    // The last column asks for the text of mask 2048. It does so for the third line, which shows
    // that text and name stay together after the inactive line is skipped.
    EXPECT_EQ(dialog.cklist()->topLevelItem(1)->text(3), "p2048");
    dialog.cklist()->setCurrentItem(dialog.cklist()->topLevelItem(0));
    // Selecting an entry loads its flags into the boxes: box 1 is the alarm window, box 2 the
    // central actuator and box 3 event logging.
    EXPECT_TRUE(dialog.box(1)->isChecked());
    EXPECT_TRUE(dialog.box(1)->isEnabled());
    // Clearing event logging disables the other two boxes and leaves their flags as they are.
    dialog.box(3)->click();
    EXPECT_FALSE(lines.lines[0].events);
    EXPECT_FALSE(dialog.box(1)->isEnabled());
    EXPECT_FALSE(dialog.box(2)->isEnabled());
    EXPECT_TRUE(lines.lines[0].window);
    EXPECT_FALSE(lines.lines[0].actuator);
    // Logging has to come back on first: a click on a disabled check box does nothing, so box 2
    // could not set the actuator flag.
    dialog.box(3)->click();
    dialog.box(2)->click();
    EXPECT_TRUE(lines.lines[0].actuator);
    modemui::saveScreenshot(&dialog, "alarm_classes");
}

// The channel names of a real document ("m_IX01/Kühlraum" and longer) are shown whole.
TEST_F(SystemWindows, AlarmClassesShowLongChannelNamesWhole) {
    FakeLines lines;
    // Replaced before the dialog is built, since it takes its entries from these lines.
    lines.lines = {{"m_IX01/Kühlraum", true}, {"M_IX291/Lager Halle Nord, Regal 12", true}};
    TfrmAlarmKlassifizierung dialog(&lines);
    dialog.show();
    ASSERT_EQ(dialog.cklist()->topLevelItemCount(), 2);
    for (const foundation::text::ui::CutText& cut : foundation::text::ui::cutTexts(dialog))
        ADD_FAILURE() << cut.where.toStdString() << " cuts \"" << cut.text.toStdString() << "\"";
}

TEST_F(SystemWindows, TheWindowsFollowALanguageSwitch) {
    ASSERT_TRUE(form_language::installBuiltDatabase(folder()));
    FakeLines lines;
    // Captured by reference, so the same hook can report success in one pass and failure in the
    // next.
    bool connects = true;
    SystemEditorHooks hooks;
    hooks.testHost = [&connects](const QString&) { return connects; };
    TfrmSystem editor(tables, engine, hooks);
    TfrmAllSystem list(tables, *set);
    TfrmAlarmKlassifizierung classes(&lines);
    // Every named text changes but the symbols on the two small buttons.
    const struct {
        QWidget* window;
        QStringList same;
    } windows[] = {
        {&editor, {"MultiDiaSpeedButton1 caption", "btnTest caption"}}, {&list, {}}, {&classes, {}}};
    // The German texts, in the order of windows, so that index i means the same window in both
    // lists below.
    std::vector<std::map<QString, QString>> german;
    for (const auto& w : windows)
        german.push_back(form_language::namedTexts(w.window));
    EXPECT_EQ(editor.windowTitle(), "System-/Gerätetabelle");
    editor.hostField()->setText(QStringLiteral("localhost,8000"));
    {
        // The three windows stay open across the switch. When this scope ends they must be German
        // again, which the last two checks confirm.
        form_language::LanguageScope english(foundation::text::lEnglish);
        for (std::size_t i = 0; i < std::size(windows); ++i) {
            // The lists must match exactly: a text left in German fails, and so does a listed
            // symbol that changed.
            EXPECT_EQ(form_language::unchangedTexts(german[i], form_language::namedTexts(windows[i].window)),
                      windows[i].same)
                << windows[i].window->objectName().toStdString();
        }
        EXPECT_EQ(editor.windowTitle(), "System/device table");
        EXPECT_EQ(editor.button("btnScan")->text(), "S&can");
        EXPECT_EQ(list.button("btnNew")->text(), "&New");
        EXPECT_EQ(classes.box(3)->text(), "&Event logging");
        // The connection test tells both outcomes.
        for (const auto& [connected, shown] : {std::pair{true, "The connection was made."},
                                               std::pair{false, "The connection could not be made."}}) {
            connects = connected;
            QStringList texts;
            // Armed anew in each pass, as it serves one box. The texts are read before OK is
            // clicked, because the click ends the box.
            modemui::whenModal([&texts](QWidget* box) {
                texts = modemui::labelTexts(box);
                if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK")))
                    ok->click();
            });
            editor.btnTestClick();
            EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << texts.join(u'|').toStdString();
        }
        modemui::saveScreenshot(&editor, "system_table_editor_english");
    }
    EXPECT_EQ(editor.windowTitle(), "System-/Gerätetabelle");
    EXPECT_EQ(classes.box(3)->text(), "&Ereignisprotokollierung");
}

}  // namespace
}  // namespace logger::tables::ui

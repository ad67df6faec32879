// The windows of the system tables: the editor of one table against the simulated logger network,
// the list of tables, and the alarm classes of the data lines.
#include "../../connect/ui/modem_ui_support.h"
#include "../../protocol/rovora_support.h"
#include "../../protocol/sim_line_support.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/alarm_class_lines.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/ui/alarm_classes.h"
#include "logger/tables/ui/system_editor.h"
#include "logger/tables/ui/system_list.h"

#include <QCheckBox>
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
    modemui::whenModal([button, count](QWidget* box) {
        ++*count;
        if (auto* b = box->findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
    });
}

class SystemWindows : public InstrumentSetupTest {
protected:
    void SetUp() override {
        modemui::ensureApplication();
        InstrumentSetupTest::SetUp();
        platform::setTickClock(&shortTicks);
    }
    void TearDown() override {
        platform::setTickClock(nullptr);
        InstrumentSetupTest::TearDown();
    }
    std::int32_t newTable(const QString& name) { return tables.GetHandle(tables.Add(name)); }

    platform::SteadyTickClock shortTicks{std::chrono::milliseconds(5)};
    protocol::TTransfer engine;
};

TEST_F(SystemWindows, NamingCreatesOnceAndTheOpenListFollows) {
    TfrmAllSystem list(tables, *set);
    list.show();
    TfrmSystem editor(tables, engine, {});
    editor.show();
    EXPECT_FALSE(editor.lbIxonList()->isEnabled()) << "no name: no device part";
    QTest::keyClicks(editor.edSysName(), "A");
    QTest::keyClicks(editor.edSysName(), "B");
    EXPECT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.getHandleName(editor.tableHandle()), "AB");
    ASSERT_EQ(list.SystabList()->count(), 1);
    EXPECT_EQ(list.SystabList()->item(0)->text(), "AB");
    EXPECT_TRUE(editor.lbIxonList()->isEnabled());
    // Emptying the name disables the device part; the table keeps its name.
    editor.edSysName()->clear();
    EXPECT_FALSE(editor.lbIxonList()->isEnabled());
    EXPECT_EQ(tables.getHandleName(editor.tableHandle()), "AB");
    // Buttons of dialogs that are not plugged in stay disabled.
    EXPECT_FALSE(editor.button("btnCom")->isEnabled());
    modemui::saveScreenshot(&list, "system_table_list");

    // Deleting the selected table leaves nothing selected.
    list.SystabList()->setCurrentRow(0);
    list.button("btnDelete")->click();
    EXPECT_EQ(list.SystabList()->count(), 0);
    EXPECT_FALSE(list.button("btnEdit")->isEnabled());
}

TEST_F(SystemWindows, ScanAddsWhatAnswersAndDropsWhatCannotBeRead) {
    protocol::testing::SimLine bus(engine,
                                   R"({"devices": [{"canId": 17, "type": 6}, {"canId": 5, "type": 1}]})");
    bus.setFaults(R"({"faults": [{"command": "?E", "canId": 5, "action": "silent"}]})");
    SystemEditorHooks hooks;
    int opened = 0;
    hooks.openCom = [&](tIxonArray&) {
        ++opened;
        return true;
    };
    hooks.closeCom = [](tIxonArray&) {};
    TfrmSystem editor(tables, engine, hooks);
    editor.setTableHandle(newTable("Netz"));
    editor.show();
    editor.button("btnScan")->click();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(editor.lbIxonList()->count(), 1);
    EXPECT_TRUE(editor.lbIxonList()->item(0)->text().contains("Zentralaktor (ID: 17)"))
        << editor.lbIxonList()->item(0)->text().toStdString();
    EXPECT_FALSE(tables.GetCanIDExists(5));
    EXPECT_EQ(tables.getEEPromData(17), nullptr);
    EXPECT_FALSE(scanRunning());
    modemui::saveScreenshot(&editor, "system_table_editor");
}

TEST_F(SystemWindows, MarkersRemovingAndClosing) {
    const std::int32_t a = newTable("A");
    const std::int32_t b = newTable("B");
    tables.addCanID(a, 17, 6);
    tables.addCanID(a, 18, 6);
    tables.addCanID(b, 18, 6);
    std::vector<std::int32_t> linesDeleted;
    SystemEditorHooks hooks;
    hooks.deleteDataLines = [&](std::int32_t canId) { linesDeleted.push_back(canId); };
    TfrmSystem editor(tables, engine, hooks);
    editor.setTableHandle(a);
    editor.show();
    ASSERT_EQ(editor.lbIxonList()->count(), 2);
    EXPECT_EQ(editor.marker(0), 0);
    EXPECT_EQ(editor.marker(1), 1) << "18 is held by table B too";

    // Closing with a device another table holds asks first; Cancel keeps the dialog open.
    int boxes = 0;
    answerBox("CANCEL", &boxes);
    editor.button("btnClose")->click();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(editor.isVisible());

    // No: 18 leaves this table only.
    editor.lbIxonList()->setCurrentRow(1);
    answerBox("NO", &boxes);
    editor.btnDeleteClick();
    EXPECT_EQ(editor.lbIxonList()->count(), 1);
    EXPECT_TRUE(tables.GetCanIDExists(18));
    EXPECT_TRUE(tables.IsThisAlsoAssignedToOtherArrays(18, a));
    EXPECT_TRUE(linesDeleted.empty());

    // Yes: 17 goes with its data lines, from every table and the master.
    editor.lbIxonList()->setCurrentRow(0);
    answerBox("YES", &boxes);
    editor.btnDeleteClick();
    EXPECT_EQ(editor.lbIxonList()->count(), 0);
    EXPECT_FALSE(tables.GetCanIDExists(17));
    EXPECT_EQ(linesDeleted, std::vector<std::int32_t>{17});
}

class FakeLine : public AlarmClassLine {
public:
    FakeLine(QString name, bool active) : name_(std::move(name)), active_(active) {}
    bool IstKanalAktiviert(bool) const override { return active_; }
    QString getErstelletext(std::uint32_t parts) const override {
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
    AlarmClassLine* FindALineByNumber(int index) override { return &lines[std::size_t(index)]; }
    std::vector<FakeLine> lines{{"Gerät 1 K1", true}, {"Gerät 1 K2", false}, {"Gerät 2 K1", true}};
};

TEST_F(SystemWindows, AlarmClassesOfActiveLines) {
    FakeLines lines;
    TfrmAlarmKlassifizierung dialog(&lines);
    dialog.show();
    ASSERT_EQ(dialog.cklist()->topLevelItemCount(), 2) << "the inactive line is not listed";
    EXPECT_EQ(dialog.cklist()->topLevelItem(1)->text(0), "Gerät 2 K1");
    EXPECT_EQ(dialog.cklist()->topLevelItem(1)->text(3), "p2048");
    dialog.cklist()->setCurrentItem(dialog.cklist()->topLevelItem(0));
    EXPECT_TRUE(dialog.box(1)->isChecked());
    EXPECT_TRUE(dialog.box(1)->isEnabled());
    // Clearing event logging disables the other two boxes and leaves their flags as they are.
    dialog.box(3)->click();
    EXPECT_FALSE(lines.lines[0].events);
    EXPECT_FALSE(dialog.box(1)->isEnabled());
    EXPECT_FALSE(dialog.box(2)->isEnabled());
    EXPECT_TRUE(lines.lines[0].window);
    EXPECT_FALSE(lines.lines[0].actuator);
    dialog.box(3)->click();
    dialog.box(2)->click();
    EXPECT_TRUE(lines.lines[0].actuator);
    modemui::saveScreenshot(&dialog, "alarm_classes");
}

}  // namespace
}  // namespace logger::tables::ui

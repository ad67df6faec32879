// Rows of the "Systemtabellen:" window as the user reaches it from the main window: "Alarmierung" opens
// the alarm classes of the demo's data lines, and a class changed there is the line's at once.

#include "acceptance_row.h"
#include "logger/tables/ui/alarm_classes.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "program_rig.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace acceptance {
namespace {
// A namespace of its own: the rows' files are compiled together.
namespace system_table_rows {

// The data line whose device and channel text the alarm-class list shows.
measuring::line::TDLine* lineShownAs(const QString& deviceAndChannel) {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    for (int i = 0; i < lines.GetLineCount(); ++i)
        if (measuring::line::TDLine* line = lines.FindALineByNumber(i);
            line && line->getErstelletext(0b11) == deviceAndChannel)
            return line;
    return nullptr;
}

// "Alarmierung" in the list of system tables: the alarm classes of the demo's active lines. The user
// takes the alarm window away from the first line and gives it back: the line follows each click.
void opensTheAlarmClasses(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    int listed = 0;
    std::vector<bool> lineFollowed;
    ModalAnswer classes("frmAlarmKlassifizierung", [&](QWidget* dialog) {
        auto* form = qobject_cast<logger::tables::ui::TfrmAlarmKlassifizierung*>(dialog);
        ASSERT_NE(form, nullptr);
        listed = form->cklist()->topLevelItemCount();
        if (listed > 0) {
            form->cklist()->setCurrentItem(form->cklist()->topLevelItem(0));
            measuring::line::TDLine* line = lineShownAs(form->cklist()->topLevelItem(0)->text(0));
            QCheckBox* alarmWindow = form->box(1);
            if (line && form->box(3)->isChecked() && alarmWindow->isEnabled()) {
                for (int click = 0; click < 2; ++click) {
                    alarmWindow->click();
                    lineFollowed.push_back((line->alarm().AlarmFenster != 0) == alarmWindow->isChecked());
                }
            }
            screenshot(dialog, QStringLiteral("alarm_classes"));
        }
        clickButton(dialog, "OKBtn");
    });
    const Opened opened = openModal(action, QStringLiteral("system_tables_alarm_classes"), [&](QWidget* list) {
        clickButton(list, "Button1");
        clickButton(list, "BtnClose");
    });
    EXPECT_EQ(opened.name, QStringLiteral("frmAllSystem"));
    EXPECT_EQ(classes.count(), 1) << "Alarmierung opened no window";
    EXPECT_GT(listed, 0) << "the alarm classes list none of the demo's lines";
    EXPECT_EQ(lineFollowed, (std::vector<bool>{true, true})) << "the line did not follow the clicks";
}

// The user opens "Alarmierung" of the saved demo, leaves it with OK without a change and closes the
// system tables: the document has nothing to save.
void alarmClassesLeftUnchangedChangeNothing(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    mainwindow::TDocuments* documents = mainwindow::ui::programDocuments();
    ASSERT_NE(documents, nullptr);
    documents->SpeichernClick();
    ASSERT_FALSE(documents->NeedToSave()) << "the demo could not be saved first";
    ModalAnswer classes("frmAlarmKlassifizierung", [](QWidget* dialog) { clickButton(dialog, "OKBtn"); });
    openModal(action, QStringLiteral("system_tables_unchanged"), [](QWidget* list) {
        clickButton(list, "Button1");
        clickButton(list, "BtnClose");
    });
    EXPECT_EQ(classes.count(), 1) << "Alarmierung opened no window";
    EXPECT_FALSE(documents->NeedToSave()) << "opening and closing the alarm classes marked the document changed";
}

}  // namespace system_table_rows
}  // namespace

std::vector<Row> systemTableRows() {
    using namespace system_table_rows;
    return {
        {"Einstellungen > Messaufbau... > Alarmierung", "MeAufbau1", "lines, not measuring",
         opensTheAlarmClasses},
        {"Einstellungen > Messaufbau... > Alarmierung, OK without a change, Schliessen", "MeAufbau1",
         "lines, not measuring", alarmClassesLeftUnchangedChangeNothing},
    };
}

}  // namespace acceptance

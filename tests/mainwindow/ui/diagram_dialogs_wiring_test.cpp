// The diagram dialogs as the running program opens them: the named axis configurations and the cycle
// dialog from the menu (only with a Y/t diagram), the display settings from a display, and the time
// range of a partial save preset with the focused Y/t diagram's window.

#include "mainwindow/ui/diagram_dialogs_wiring.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/dialogs/axis_config_dialog.h"
#include "diagrams/ui/dialogs/dia_save_dialog.h"
#include "diagrams/ui/dialogs/led_settings_dialog.h"
#include "diagrams/ui/dialogs/time_part_dialog.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/axis_config_store.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/ui/program_wiring_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace mainwindow::ui {
namespace {

// Base for the times in the partial save test. Only the offsets matter: the data span 0 to 3000,
// the diagram's window 600 to 1200, and 5000 lies past the end.
constexpr std::int32_t kDialogT0 = 700000000;

// Each test calls openWindow() itself before using these helpers, because they go straight through
// the window pointer.
class DiagramDialogsWiring : public WiredProgramTest {
protected:
    // The EXPECT only records a failed cast and lets the helper return null, so callers check the
    // result with ASSERT before using it. Pending events are run first, so the test goes on with
    // them handled.
    diagrams::ui::TDiag* addYt() {
        auto* yt = dynamic_cast<diagrams::ui::TDiag*>(window->multiDia()->AddDia(0, true, false));
        EXPECT_NE(yt, nullptr);
        QApplication::processEvents();
        return yt;
    }
    // The menu entry after a menu refresh.
    QAction* entry(const char* name) const {
        // Refreshing on each lookup lets a test change a switch or add a diagram and query the
        // entry at once, without a refresh of its own.
        window->core().wmUpdateMenuItems();
        return window->menuAction(QString::fromLatin1(name));
    }
    // A missing entry counts as not enabled, so a misspelt name would also satisfy EXPECT_FALSE;
    // the later EXPECT_TRUE on the same names rules that out.
    bool enabled(const char* name) const { return entry(name) && entry(name)->isEnabled(); }
    bool offered(const char* name) const { return entry(name) && entry(name)->isVisible(); }
};

TEST_F(DiagramDialogsWiring, TheMenuOpensTheConfigurationsAndCyclesOnlyWithAYtDiagram) {
    openWindow();
    for (const char* name : {"Laden1", "Speichern1", "DiaZyklus1"})
        EXPECT_FALSE(enabled(name)) << name;
    // Without a diagram the cycle entry is greyed but still visible, unlike the hidden state
    // checked at the end of this test.
    EXPECT_TRUE(offered("DiaZyklus1"));
    diagrams::ui::TDiag* yt = addYt();
    ASSERT_NE(yt, nullptr);
    yt->SetHbText("Halle");
    for (const char* name : {"Laden1", "Speichern1", "DiaZyklus1"})
        EXPECT_TRUE(enabled(name)) << name;

    QString opened;
    // The handler has to be set before the command runs: the command opens a modal dialog and
    // returns only once that is closed, after which the captured result can be read.
    dialogs_test::whenModal([&opened](QWidget* dialog) {
        auto* store = qobject_cast<diagrams::ui::TfrmDiaIniDB*>(dialog);
        opened = store && store->storePageShown() ? "store page" : "something else";
        store->nameEdit()->setText("Halle");
        store->BitBtn1Click();
    });
    window->runCommand("Speichern1");
    EXPECT_EQ(opened, "store page");
    // A separate store on the same file looks for the name typed in the dialog, so the check does
    // not rely on the dialog's own state.
    diagrams::IniRecordStore configurations(foundation::settings::programmPfad() + "DiaNew.ini");
    EXPECT_EQ(configurations.names(), QStringList{"Halle"});

    // One string checks both the dialog's type and its record count, here one record for the one
    // open diagram.
    dialogs_test::whenModal([&opened](QWidget* dialog) {
        auto* cycles = qobject_cast<diagrams::ui::TfrmDiaSave*>(dialog);
        opened = cycles ? QString::number(cycles->records().size()) + " records" : "something else";
        dialog->close();
    });
    window->runCommand("DiaZyklus1");
    EXPECT_EQ(opened, "1 records");

    // The switch is shared by the whole process, so it is set back at the end. The checks between
    // are EXPECTs, which lets that line run even when they fail.
    diagrams::services().morvenauAdaptation = false;
    EXPECT_FALSE(offered("DiaZyklus1"));
    EXPECT_FALSE(enabled("DiaZyklus1"));
    diagrams::services().morvenauAdaptation = true;
}

// A measurement greys the evaluations, not the printout of the focused Y/t diagram.
TEST_F(DiagramDialogsWiring, WhileMeasuringTheFocusedYtDiagramCanStillBePrinted) {
    openWindow();
    ASSERT_NE(addYt(), nullptr);
    window->multiDia()->StartMessung();
    window->core().wmUpdateMenuItems();
    window->speedBar()->SetAllSelectable();
    ASSERT_TRUE(window->multiDia()->measuring());
    EXPECT_TRUE(window->menuAction(QStringLiteral("SpeedBarDiagrammDrucken"))->isEnabled());
    EXPECT_TRUE(window->speedBar()->getSpeed(60)->isEnabled());
    EXPECT_FALSE(window->menuAction(QStringLiteral("SpeedbarCalcSumme"))->isEnabled());
    window->multiDia()->BeendeMessung();
}

TEST_F(DiagramDialogsWiring, ADisplayOpensItsSettingsAndThePartialSaveAsksForTheYtWindow) {
    openWindow();
    // The display stands alone, outside the window's diagrams. Its title must appear in the
    // dialog, and the edited one must come back into it.
    diagrams::ui::TLED display;
    display.SetHbText("Druck");
    QString shownTitle;
    dialogs_test::whenModal([&shownTitle](QWidget* dialog) {
        auto* settings = qobject_cast<diagrams::ui::TfrmLEDSettings*>(dialog);
        shownTitle = settings ? settings->titleEdit()->text() : "something else";
        settings->titleEdit()->setText("Druck Kessel");
        settings->BitBtn4Click();
    });
    display.getDiaSettings();
    EXPECT_EQ(shownTitle, "Druck");
    EXPECT_EQ(display.GetHbText(), "Druck Kessel");

    diagrams::ui::TDiag* yt = addYt();
    ASSERT_NE(yt, nullptr);
    // The window lies strictly inside the data range, so neither shown bound can be mistaken for
    // the limits passed in.
    yt->setAbzissen(kDialogT0 + 600, kDialogT0 + 1200);
    std::int32_t shownFrom = 0;
    std::int32_t shownTo = 0;
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* range = qobject_cast<diagrams::ui::TfrmGetTimePart*>(dialog);
        shownFrom = range->getTimeLow();
        shownTo = range->getTimeHigh();
        range->setTimeHigh(kDialogT0 + 5000);  // beyond the last data: bounded
        range->accept();
    });
    // Both variables go in as the full range and come back as the choice: from becomes +600, taken
    // over from the diagram, and to becomes +3000, because the entered +5000 is cut to the upper
    // limit.
    std::int32_t from = kDialogT0;
    std::int32_t to = kDialogT0 + 3000;
    ASSERT_TRUE(chooseTimeRange(window.get(), from, to, kDialogT0, kDialogT0 + 3000));
    EXPECT_EQ(shownFrom, kDialogT0 + 600);
    EXPECT_EQ(shownTo, kDialogT0 + 1200);
    EXPECT_EQ(from, kDialogT0 + 600);
    EXPECT_EQ(to, kDialogT0 + 3000);

    // Rejecting the dialog must be reported as false, so the caller can tell a cancelled choice
    // from an accepted one.
    dialogs_test::whenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(chooseTimeRange(window.get(), from, to, kDialogT0, kDialogT0 + 3000));
}

}  // namespace
}  // namespace mainwindow::ui

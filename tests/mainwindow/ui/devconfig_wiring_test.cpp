// The cycle dialog of the program: its time-related choice opens "Dateien zeitbezogen speichern
// als...", and what that dialog stores becomes the saving of the program.
#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/ui/cycle_dialog.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/program/main_services.h"
#include "reports/exports/ui/dayly_form.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

namespace fs = foundation::settings;

// The suite makes the application object before a test body runs, because Qt allows no widget
// without one.
class PeriodicFilesWiring : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

TEST_F(PeriodicFilesWiring, TheCycleDialogsTimeRelatedChoiceOpensThePeriodicFilesDialog) {
    MainServices services;
    wireDeviceDialogs(services);
    EXPECT_TRUE(services.formCalls.count(1184));
    // The starting state holds a count of 5 cycles and both switches off, so the later reads can
    // tell what the dialogs changed from what they kept.
    fs::INIsetSave({5, false, false});

    logger::tables::TSystemtabelle tables;
    // The opener is passed in as a function, so the choice runs the program's own dialog without a
    // main window.
    devconfig::ui::TfrmIxonZyklus cycle(tables, openPeriodicFilesDialog);
    ASSERT_TRUE(cycle.partButton()->isEnabled());
    QString opened;
    // This has to be set up before the click: the dialog is modal, so the click does not return
    // until the handler has chosen months and pressed OK.
    dialogs_test::whenModal([&opened](QWidget* dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        dialog->findChild<QRadioButton*>(QStringLiteral("rbMonate"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    cycle.partButton()->click();
    QApplication::processEvents();

    EXPECT_EQ(opened, QStringLiteral("reports::exports::ui::TfrmDayly"));
    EXPECT_EQ(cycle.mode(), devconfig::SaveMode::PeriodicFiles);
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "TYPE", ""), "MONTH");
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "SAVE_ASPART", ""), "1");
    // The count of cycles, which the dialog shows unchanged, keeps what it was.
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "Save_After", ""), "5");
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "Save_After_Init", ""), "0");
    // The cycle dialog's own button comes after the nested dialog has stored its values. The same
    // three reads follow again to show that it does not write an older state over them.
    cycle.BitBtn4Click();
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "SAVE_ASPART", ""), "1");
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "Save_After", ""), "5");
    EXPECT_EQ(fs::ReadIniString("ZYKLUS", "Save_After_Init", ""), "0");
    // The services wired above are local to this test, so the wiring is taken back before they go
    // out of scope.
    unwireDeviceDialogs();
}

}  // namespace
}  // namespace mainwindow::ui

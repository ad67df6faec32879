// The radio-modem settings dialog: enabling rules and immediate writes, also on cancel.
#include "logger/protocol/ui/dect_settings_form.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/protocol/dect_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace logger::protocol {
namespace {

void app() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static. A process may have only one, hence the check of qApp.
    static int argc = 1;
    static char name[] = "dect_form_test";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);  // lives until the program ends
}

class DectFormTest : public ProgramDirTest {
protected:
    // The settings are loaded after the program folder is set up and anew for each test, so
    // changes made through dectSettings() do not carry over.
    void SetUp() override {
        ProgramDirTest::SetUp();
        app();
        LoadDectSettings();
    }
};

TEST_F(DectFormTest, PanelFollowsTheRadioModemBoxAndChangesAreKeptOnCancel) {
    TSiemensModemSettingsForm form;
    EXPECT_EQ(form.windowTitle(), "Funkmodem (Dect) Einstellungen");
    EXPECT_FALSE(form.settingsPanel()->isEnabled());
    EXPECT_EQ(form.factorEdit()->minimum(), 1);
    EXPECT_EQ(form.factorEdit()->maximum(), 10);

    form.useDectLineBox()->setChecked(true);
    EXPECT_TRUE(form.settingsPanel()->isEnabled());
    form.factorEdit()->setValue(8);
    form.useCharDelayBox()->setChecked(false);
    EXPECT_FALSE(form.charDelayEdit()->isEnabled());
    // Rejecting undoes nothing, because each change was stored when it was made.
    form.reject();  // "Abbrechen"

    EXPECT_TRUE(dectSettings().useDectLine);
    EXPECT_EQ(dectSettings().timeOutFactor, 8);
    // The fallbacks differ from the expected values, 0 against 8 and true against false, so a key
    // that was never written fails the test.
    EXPECT_EQ(foundation::settings::ReadIniInteger("DECT", "TimeOutFactor", 0), 8);
    EXPECT_FALSE(foundation::settings::ReadIniBoolean("DECT", "UseCharDelay", true));

    TSiemensModemSettingsForm again;
    EXPECT_TRUE(again.useDectLineBox()->isChecked());
    EXPECT_EQ(again.factorEdit()->value(), 8);
}

}  // namespace
}  // namespace logger::protocol

// The display settings dialog: the digit limits, the colour choice on the preview, OK applying to the
// display (a gradient header becomes plain), "Standard" writing the defaults the next display takes,
// and Cancel changing nothing.
#include "diagrams/ui/dialogs/led_settings_dialog.h"

#include "dia_ui_support.h"
#include "diagrams/ui/dialogs/colour_combo.h"
#include "diagrams/ui/items/led_display.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using namespace diagrams::ui;
using diagrams_test::DiagramUiTest;
namespace ini = foundation::settings;

// Colours hold red in the lowest byte and blue in the third, so red is 0x0000FF and blue 0xFF0000.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

// The display's values differ from the defaults of a new one (6 and 2 digits, header colour 0,
// alignment 2), so a dialog that showed mere defaults would fail.
class LedSettingsDialogTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        display = std::make_unique<TLED>();
        display->SetHbText("Druck");
        display->SetHeaderColor(0x00FFFF);
        display->SetHeaderBackGround(0x008000);
        display->SetHeaderAlignment(0);
        display->SetVk(5);
        display->SetNk(1);
    }
    // Must outlive the dialogs, which get it by reference and write to it on OK. They are locals
    // of the tests and go first.
    std::unique_ptr<TLED> display;
};

TEST_F(LedSettingsDialogTest, TheDialogShowsTheDisplayAndTheDigitsStopAtTheirLimits) {
    TfrmLEDSettings dialog;
    dialog.setApplyLED(*display);
    EXPECT_EQ(dialog.titleEdit()->text(), "Druck");
    EXPECT_EQ(dialog.digitsBefore()->value(), 5);
    EXPECT_EQ(dialog.digitsAfter()->value(), 1);
    EXPECT_TRUE(dialog.alignmentButton(0)->isChecked());
    EXPECT_FALSE(dialog.alignmentButton(2)->isChecked());
    EXPECT_EQ(dialog.colourCombo()->colour(), 0x00FFFFu);
    EXPECT_EQ(dialog.preview()->HeaderBackEnd(), 0x008000u);
    EXPECT_FALSE(dialog.standardBox()->isChecked());

    // The input boxes stop at their own limits: 9 becomes 8 and 3 becomes 2. The preview follows
    // at once, before OK is pressed.
    dialog.digitsBefore()->setValue(9);
    dialog.digitsAfter()->setValue(3);
    EXPECT_EQ(dialog.digitsBefore()->value(), 8);
    EXPECT_EQ(dialog.digitsAfter()->value(), 2);
    EXPECT_EQ(dialog.preview()->GetNk(), 2);

    // Switching between title colour and background only changes what the combo box shows.
    dialog.backgroundChoice()->click();
    // Filling the combo box for the other choice must not count as choosing a colour, or the title
    // would take the background's colour. The preview is therefore checked for both afterwards.
    EXPECT_EQ(dialog.colourCombo()->colour(), 0x008000u);
    dialog.titleColourChoice()->click();
    EXPECT_EQ(dialog.colourCombo()->colour(), 0x00FFFFu);
    EXPECT_EQ(dialog.preview()->HeaderColor(), 0x00FFFFu);
    EXPECT_EQ(dialog.preview()->HeaderBackGround(), 0x008000u);
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "led_settings_dialog");
}

TEST_F(LedSettingsDialogTest, CancelChangesNothingAndOkAppliesThePreviewOnlyToThisDisplay) {
    // Stands in for a user's choice: the box gets the colour, and the signal that reports a choice
    // is sent by hand.
    const auto chooseColour = [](TfrmLEDSettings& dialog, std::uint32_t colour) {
        dialog.colourCombo()->setColour(colour);
        emit dialog.colourCombo()->colourChosen(colour);
    };
    {
        TfrmLEDSettings dialog;
        dialog.setApplyLED(*display);
        dialog.titleEdit()->setText("verworfen");
        dialog.digitsBefore()->setValue(7);
        chooseColour(dialog, kRed);
        dialog.reject();
    }
    EXPECT_EQ(display->GetHbText(), "Druck");
    EXPECT_EQ(display->GetVk(), 5);
    EXPECT_EQ(display->HeaderColor(), 0x00FFFFu);

    TfrmLEDSettings dialog;
    dialog.setApplyLED(*display);
    dialog.titleEdit()->setText("Druck Kessel");
    dialog.digitsBefore()->setValue(7);
    dialog.digitsAfter()->setValue(2);
    // The title colour is the choice a new dialog starts with, so red goes there. Only after the
    // click on the background does the next colour, blue, go to the background.
    chooseColour(dialog, kRed);
    dialog.backgroundChoice()->click();
    chooseColour(dialog, kBlue);
    dialog.alignmentButton(1)->click();
    dialog.BitBtn4Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(display->GetHbText(), "Druck Kessel");
    EXPECT_EQ(display->GetVk(), 7);
    EXPECT_EQ(display->GetNk(), 2);
    EXPECT_EQ(display->HeaderColor(), kRed);
    EXPECT_EQ(display->HeaderBackGround(), kBlue);
    // OK sets the end colour along with the background, which leaves the header in one colour.
    EXPECT_EQ(display->HeaderBackEnd(), kBlue);
    EXPECT_EQ(display->HeaderAlignment(), 1);
    // "-" is the fallback for a missing key, so getting it back shows that OK without "Standard"
    // wrote no default. The next display accordingly starts with the built-in values.
    EXPECT_EQ(ini::ReadIniString("LEDSETTINGS", "Vorkomma", "-"), "-");
    TLED next;
    EXPECT_EQ(next.HeaderColor(), 0u);
    EXPECT_EQ(next.HeaderAlignment(), 2);
}

// With the box ticked, OK also writes the settings. The background was not touched in the dialog,
// so its 0x008000 comes from the display itself.
TEST_F(LedSettingsDialogTest, StandardWritesTheSixDefaultsThatTheNextDisplayTakes) {
    TfrmLEDSettings dialog;
    dialog.setApplyLED(*display);
    dialog.digitsBefore()->setValue(4);
    dialog.digitsAfter()->setValue(2);
    dialog.colourCombo()->setColour(kRed);
    emit dialog.colourCombo()->colourChosen(kRed);
    dialog.alignmentButton(1)->click();
    dialog.standardBox()->setChecked(true);
    dialog.BitBtn4Click();
    const struct {
        const char* key;
        std::int32_t value;
    } written[] = {{"Vorkomma", 4},
                   {"Nachkomma", 2},
                   {"HeaderColor", 0x0000FF},
                   {"HeaderBackground", 0x008000},
                   {"HeaderBackEnd", 0x008000},
                   {"Alignment", 1}};
    // The settings hold the numbers as decimal text: 0x0000FF is read back as "255" and 0x008000
    // as "32768".
    for (const auto& w : written)
        EXPECT_EQ(ini::ReadIniString("LEDSETTINGS", w.key, "-"), QString::number(w.value)) << w.key;
    // Built only after OK, because a display takes the defaults at its creation.
    TLED next;
    EXPECT_EQ(next.GetVk(), 4);
    EXPECT_EQ(next.GetNk(), 2);
    EXPECT_EQ(next.HeaderColor(), kRed);
    EXPECT_EQ(next.HeaderBackGround(), 0x008000u);
    EXPECT_EQ(next.HeaderAlignment(), 1);
}

}  // namespace

// The frame of the configuration dialog: the adaptation to each device shown offscreen, the device
// choice and its spinner, the locked view of devices without an image, copying a configuration and
// the question before leaving a device.

#include "config_dialog_support.h"
#include "devconfig/ui/channel_page.h"
#include "devconfig/ui/general_page.h"
#include "foundation/text/lang.h"
#include "logger/images/image_factory.h"
#include "logger/images/vocabulary.h"
#include "logger/tables/ixon_array.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <stdexcept>

namespace devconfig::uitest {
namespace {

using ui::TfrmIxonConfig;

// Gives one flag per tab in index order, with hidden tabs as false. Comparing the whole vector
// therefore checks the number of tabs as well as which of them are shown.
std::vector<bool> tabsShown(const QTabWidget* tabs) {
    std::vector<bool> shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown.push_back(tabs->isTabVisible(i));
    return shown;
}

// The expected layout comes from SwitchForIxonTyp, called with the properties of the image that
// the dialog has loaded. The test thus proves that the dialog applies the layout to its widgets,
// not that the layout itself is right for a device.
TEST_F(ConfigDialogTest, EachDeviceShowsExactlyTheAdaptationOfItsKindAndGeneration) {
    struct Case {
        std::int32_t canId;
        const char* screenshot;  // general and channel page, or nothing
    };
    // The offsets 0 to 3 from a two-channel base id are the device types 1 to 4. A null screenshot
    // only skips the pictures; the layout checks run for each entry.
    const Case cases[] = {
        {kTwoChannelNew, "devconfig_two_channel_new"},
        {kTwoChannelNew + 1, nullptr},
        {kTwoChannelNew + 2, nullptr},
        {kTwoChannelNew + 3, nullptr},
        {kTwoChannelOld, "devconfig_two_channel_old"},
        {kTwoChannelOld + 1, nullptr},
        {kTwoChannelOld + 2, nullptr},
        {kTwoChannelOld + 3, nullptr},
        {kEightChannelOld, "devconfig_eight_channel_old"},
        {kEightChannelNew, "devconfig_eight_channel_new"},
        {kCanDisplay, "devconfig_can_display"},
        {kGroupActuator, "devconfig_group_actuator"},
    };
    for (const Case& c : cases) {
        // Adds the CAN id to each failure message inside the loop, which would otherwise not tell
        // the device.
        SCOPED_TRACE(c.canId);
        auto dialog = open(c.canId);
        const auto& image = dialog->working().image();
        const DialogLayout expected =
            SwitchForIxonTyp(image.getMIxonTyp(), image.GetIxonTyp(), image.NewEEProm());
        // The general page comes first and is expected for each device; the layout decides only
        // about the channel page and the display page behind it.
        EXPECT_EQ(tabsShown(dialog->mainPages()),
                  (std::vector<bool>{true, expected.channelPage, expected.canDisplayPage}));
        std::vector<bool> general;
        // The index is cast to GeneralTab, so the tabs of the notebook must stand in the order of
        // the enumerators.
        for (int i = 0; i < kGeneralTabCount; ++i)
            general.push_back(expected.showsTab(static_cast<GeneralTab>(i)));
        EXPECT_EQ(tabsShown(dialog->generalPage()->notebook()), general);
        // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
        // shown panel on a tab that is not in front, and the check would fail for the wrong
        // reason.
        EXPECT_EQ(!child<QWidget>(dialog.get(), "pnlModus")->isHidden(), expected.operatingMode);
        EXPECT_EQ(!child<QWidget>(dialog.get(), "pnlKom")->isHidden(), expected.communication);
        EXPECT_EQ(!child<QWidget>(dialog.get(), "pnlAnzeigeDauer")->isHidden(), expected.displayDuration);
        if (expected.generation) {
            // The names stand in the order of the AlarmGroup enumerators, because the loop uses
            // one index for both. A new group needs its entry at the matching place.
            const char* const groups[] = {"gbAlarmmodus",    "gbAlarmzeitpunkt", "gbAlarme",
                                          "gbAlarm",         "gbVoralarm",       "gbHysterese",
                                          "gbAnalogausgang", "gbAlarmausgang"};
            for (int i = 0; i < kAlarmGroupCount; ++i) {
                const auto& shown = expected.generation->alarmGroups;
                const bool wanted =
                    std::find(shown.begin(), shown.end(), static_cast<AlarmGroup>(i)) != shown.end();
                EXPECT_EQ(!child<QGroupBox>(dialog.get(), groups[i])->isHidden(), wanted) << groups[i];
            }
        }
        // The alarm stack is compared for this kind only: page 1 belongs to the new EEPROM, page 0
        // to the other case.
        if (image.getMIxonTyp() == 1) {
            EXPECT_EQ(child<QStackedWidget>(dialog.get(), "pcAlarm")->currentIndex(),
                      expected.alarmTabPage == AlarmTabPage::NewEEprom ? 1 : 0);
        }
        if (!c.screenshot)
            continue;
        // When a device shows both tabs the second call wins, so the picture has the Alarm tab in
        // front. A device with neither keeps the tab it opened with.
        auto* generalTabs = dialog->generalPage()->notebook();
        if (expected.showsTab(GeneralTab::Alarmeinstellungen))
            generalTabs->setCurrentIndex(static_cast<int>(GeneralTab::Alarmeinstellungen));
        if (expected.showsTab(GeneralTab::Alarm))
            generalTabs->setCurrentIndex(static_cast<int>(GeneralTab::Alarm));
        dialog->mainPages()->setCurrentIndex(0);
        EXPECT_FALSE(saveScreenshot(dialog.get(), QString::fromLatin1(c.screenshot) + "_general").isEmpty());
        if (expected.channelPage) {
            dialog->mainPages()->setCurrentIndex(1);
            EXPECT_TRUE(dialog->mainPages()->isTabVisible(1));
            saveScreenshot(dialog.get(), QString::fromLatin1(c.screenshot) + "_channel");
        }
    }
}

// Both tab bars are moved off their first page before the change. The new device shows neither the
// alarm tab nor the channel page, so staying on the old index would leave a hidden page in front.
TEST_F(ConfigDialogTest, HidingTheTabOnShowBringsTheFirstTabForward) {
    auto dialog = open(kEightChannelNew);
    auto* tabs = dialog->generalPage()->notebook();
    tabs->setCurrentIndex(static_cast<int>(GeneralTab::Alarm));
    dialog->mainPages()->setCurrentIndex(1);
    // Another device of another kind, through the device list.
    auto* list = child<QComboBox>(dialog.get(), "cbIxonList");
    const int display = net.network()->FindCanID(kCanDisplay);
    list->setCurrentIndex(display);
    // The list already shows the new entry when the handler is called, as it would after a choice
    // by the user.
    dialog->cbIxonListChange(display);
    EXPECT_EQ(dialog->canId(), kCanDisplay);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(dialog->mainPages()->currentIndex(), 0);
    EXPECT_EQ(tabsShown(dialog->mainPages()), (std::vector<bool>{true, false, true}));
}

// Each dialog lacks one of the two settings: the first has a network but no CAN id, the second a
// CAN id but no network. Nobody clicks here, so exec must end by itself; a dialog that stayed open
// would block the test.
TEST_F(ConfigDialogTest, WithoutCanIdTheDialogClosesWithCancel) {
    ui::TfrmIxonConfig dialog(ui::ConfigContext{net.tables, t.sensors(), t.units(), nullptr, openers});
    dialog.setNetwork(net.network().get());
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ui::TfrmIxonConfig noNetwork(ui::ConfigContext{net.tables, t.sensors(), t.units(), nullptr, openers});
    noNetwork.setCanId(kTwoChannelNew);
    EXPECT_EQ(noNetwork.exec(), QDialog::Rejected);
}

// The up button at index 0 must neither wrap around nor leave the list, and the down button then
// goes to index 1. Without changes, moving on asks no question.
TEST_F(ConfigDialogTest, TheDeviceSpinnerStaysOnTheList) {
    const std::int32_t first = net.network()->GetCanID(0);
    auto dialog = open(first);
    BoxAnswerer boxes("NO");
    child<QToolButton>(dialog.get(), "btnIxonUp")->click();
    EXPECT_EQ(dialog->canId(), first);
    child<QToolButton>(dialog.get(), "btnIxonDown")->click();
    EXPECT_EQ(dialog->canId(), net.network()->GetCanID(1));
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbIxonList")->currentIndex(), 1);
    EXPECT_EQ(boxes.count(), 0);
}

// Compares the locked view with a picture of the same area taken before. The order matters: the
// reference must be grabbed while the device with an image is still shown.
TEST_F(ConfigDialogTest, ADeviceWithoutImageShowsTheLastPagesDimmed) {
    auto dialog = open(kTwoChannelNew);
    EXPECT_FALSE(dialog->locked());
    auto* panel = child<QWidget>(dialog.get(), "pnlIxonList");
    // QRect::bottom is the last row inside the rectangle, so the area starts one row below it and
    // its height needs the + 1. With the panel ending at row 39 and the pages at 599, top is 40
    // and the height 560.
    const int top = panel->geometry().bottom() + 1;
    const int bottom = child<QWidget>(dialog.get(), "pnlPages")->geometry().bottom();
    const QImage before = dialog->grab(QRect(0, top, dialog->width(), bottom - top + 1))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB888);
    const int index = net.network()->FindCanID(kNoImage);
    child<QComboBox>(dialog.get(), "cbIxonList")->setCurrentIndex(index);
    dialog->cbIxonListChange(index);
    ASSERT_TRUE(dialog->locked());
    EXPECT_FALSE(dialog->mainPages()->isEnabled());
    for (const char* name : {"BitBtn4", "BitBtn3", "BitBtn5", "btnSaveIxon", "btnLoadIxon"})
        EXPECT_FALSE(child<QWidget>(dialog.get(), name)->isEnabled()) << name;
    const QImage& dimmed = dialog->lockedPicture();
    // The probe compares pixels at equal coordinates, which means something only if both pictures
    // have the same size.
    ASSERT_EQ(dimmed.size(), before.size());
    // Pixel probe over a grid: every byte is the byte before at 88 %.
    int probed = 0;
    int matching = 0;
    for (int y = 5; y < dimmed.height(); y += 37) {
        for (int x = 5; x < dimmed.width(); x += 41) {
            // Each colour part is scaled alone and rounded to the nearest integer: 255 becomes 224
            // (from 224.4) and 100 becomes 88.
            const QColor was = before.pixelColor(x, y);
            const QColor now = dimmed.pixelColor(x, y);
            ++probed;
            // The three comparisons form one bool that adds 1 only if red, green and blue all
            // match.
            matching += now.red() == std::nearbyint(was.red() * 0.88) &&
                        now.green() == std::nearbyint(was.green() * 0.88) &&
                        now.blue() == std::nearbyint(was.blue() * 0.88);
        }
    }
    // Guards the share below: with no pixel probed, 0 >= 0 would pass.
    EXPECT_GT(probed, 50);
    // Integer form of "at least 95 %": of 200 probed pixels 190 must match. The rest leaves room
    // for places that differ between the two pictures.
    EXPECT_GE(matching * 100, probed * 95);
    saveScreenshot(dialog.get(), QStringLiteral("devconfig_locked_view"));
    // Back to a device with an image: the pages come back.
    const int back = net.network()->FindCanID(kTwoChannelNew);
    // Leaving the locked view goes through the same handler and must undo both the lock and the
    // disabled pages.
    dialog->cbIxonListChange(back);
    EXPECT_FALSE(dialog->locked());
    EXPECT_TRUE(dialog->mainPages()->isEnabled());
}

// First a source of another kind, which is refused with one message and leaves image and change
// flag as they were, then one of the same kind, which is taken over.
TEST_F(ConfigDialogTest, CopyingTakesAnotherDeviceOfTheSameKindOnly) {
    std::int32_t chosen = kEightChannelNew;
    // The opener is set before the dialog is opened because the copy button depends on it. It
    // holds chosen by reference, so the test can pick another source later without a new dialog.
    openers.chooseDevice = [&chosen](logger::tables::tIxonArray&) {
        return std::optional<std::int32_t>(chosen);
    };
    auto dialog = open(kTwoChannelNew);
    auto* copy = child<QWidget>(dialog.get(), "BitBtn4");
    ASSERT_TRUE(copy->isEnabled());
    const auto before = bytesOf(dialog->working().image());
    {
        BoxAnswerer boxes("OK");
        dialog->copyClick();
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(
            boxes.texts().contains(foundation::text::GetText(0, QStringLiteral("StResIxonCouldntCopy"))));
    }
    EXPECT_EQ(bytesOf(dialog->working().image()), before);
    EXPECT_FALSE(dialog->working().configChanged());

    chosen = kTwoChannelOld + 2;  // type 3, software 60, other CAN id
    // The target keeps its identity: the source has type 3 and software 60, but the image
    // afterwards still has type 1, software 61 and its own CAN id.
    dialog->copyClick();
    const auto& image = dialog->working().image();
    EXPECT_TRUE(dialog->working().configChanged());
    EXPECT_EQ(image.getkennung(), kTwoChannelNew);
    EXPECT_EQ(image.GetIxonTyp(), 1);
    EXPECT_EQ(image.getsw_version(), 61);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edCanID")->text(), QString::number(kTwoChannelNew));
}

// With no openers filled in, the buttons that need one are disabled, while BitBtn1 and BitBtn2
// work without.
TEST_F(ConfigDialogTest, WithoutProgrammingStepTheButtonsStayDisabled) {
    auto dialog = open(kTwoChannelNew);
    for (const char* name :
         {"BitBtn4", "BitBtn3", "BitBtn5", "btnSaveIxon", "btnLoadIxon", "BitBtn7", "Button1"})
        EXPECT_FALSE(child<QWidget>(dialog.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>(dialog.get(), "BitBtn1")->isEnabled());
    EXPECT_TRUE(child<QWidget>(dialog.get(), "BitBtn2")->isEnabled());
    // Yes to the question sends nothing and the check answers that the caller may not go on.
    dialog->generalPage()->store("edPinCode", QStringLiteral("4711"));
    BoxAnswerer boxes("YES");
    EXPECT_FALSE(dialog->CheckKonfiguration());
    EXPECT_EQ(boxes.count(), 1);
    // The edit remains in the working image only; the table keeps the old bytes although the
    // answer was YES.
    EXPECT_NE(storedBytes(kTwoChannelNew), bytesOf(dialog->working().image()));
}

// The three blocks share one table and one counter: the first leaves programmed at 0, the second
// raises it to 1 and the third to 2.
TEST_F(ConfigDialogTest, ClosingAsksOnlyAboutRealChanges) {
    int programmed = 0;
    // Takes the place of the real programming step. It stores the image in the table, where the
    // second block looks for the PIN, and returns true for success.
    openers.program = [&](logger::images::TIxon200& image, std::int32_t canId, std::int32_t,
                          logger::tables::tIxonArray&) {
        ++programmed;
        net.tables.SetEEPromData(canId, image);
        return true;
    };
    {
        auto dialog = open(kTwoChannelNew);
        typeInto(child<QLineEdit>(dialog.get(), "edPinCode"), QStringLiteral("1234"));
        EXPECT_TRUE(dialog->working().configChanged());
        // Typing the old value back makes the image equal to the stored one again, so closing asks
        // nothing although the field was edited twice.
        typeInto(child<QLineEdit>(dialog.get(), "edPinCode"), QStringLiteral("0"));
        BoxAnswerer boxes("NO");
        dialog->closeClick();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    {
        auto dialog = open(kTwoChannelNew);
        typeInto(child<QLineEdit>(dialog.get(), "edPinCode"), QStringLiteral("1234"));
        BoxAnswerer boxes("YES");
        dialog->closeClick();
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.texts().contains(
            foundation::text::GetText(0, QStringLiteral("StResIxonCFGConfigChanged"))));
        EXPECT_EQ(programmed, 1);
        EXPECT_EQ(net.tables.getEEPromData(kTwoChannelNew)->getPin(), 1234);
    }
    {
        // A name edit alone: programmed, then the name goes to the system table on closing.
        auto dialog = open(kTwoChannelNew);
        typeInto(child<QLineEdit>(dialog.get(), "edIxonName"), QStringLiteral("Kühlhaus"));
        EXPECT_TRUE(dialog->working().nameChanged());
        // Programming clears the change flag but does not settle the name. Closing must therefore
        // still write the name to the system table, without a question.
        dialog->programClick();
        EXPECT_EQ(programmed, 2);
        EXPECT_FALSE(dialog->working().configChanged());
        BoxAnswerer boxes("NO");
        dialog->closeClick();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(net.tables.GetIxonName(kTwoChannelNew, false), QStringLiteral("Kühlhaus"));
    }
}

// The image is corrected while it is loaded, and the correction counts as a change because the
// table still holds the zero. The second dialog is the counter-check: a valid type byte leaves the
// flag clear.
TEST_F(ConfigDialogTest, ATypeByteZeroBecomesOneAndCountsAsAChange) {
    auto dialog = openChanged(70, 1, 61, [](logger::images::TIxon200& i) { i.SetIxonTyp(0); });
    EXPECT_EQ(dialog->working().image().GetIxonTyp(), 1);
    EXPECT_TRUE(dialog->working().configChanged());
    auto plain = open(kTwoChannelNew);
    EXPECT_FALSE(plain->working().configChanged());
}

TEST_F(ConfigDialogTest, DeviceTypesTwoAndFourFixTheOperatingMode) {
    // The four types lie on consecutive CAN ids, so type 3 is found at kTwoChannelNew + 2. The
    // message casts to int because a uint8_t would be printed as a character.
    for (std::uint8_t type = 1; type <= 4; ++type) {
        auto dialog = open(kTwoChannelNew + type - 1);
        EXPECT_EQ(child<QComboBox>(dialog.get(), "cbModus")->isEnabled(), type == 1 || type == 3)
            << int(type);
    }
}

// Choosing the current device again is no change of device: even after NO the edited PIN 77 and
// the change flag survive, instead of being replaced by the image from the table.
TEST_F(ConfigDialogTest, ChoosingTheSameDeviceAgainAsksOnlyAboutChangesAndKeepsTheImage) {
    auto dialog = open(kTwoChannelNew);
    const int index = child<QComboBox>(dialog.get(), "cbIxonList")->currentIndex();
    {
        BoxAnswerer boxes("NO");
        dialog->cbIxonListChange(index);
        EXPECT_EQ(boxes.count(), 0);
    }
    typeInto(child<QLineEdit>(dialog.get(), "edPinCode"), QStringLiteral("77"));
    BoxAnswerer boxes("NO");
    dialog->cbIxonListChange(index);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(dialog->working().image().getPin(), 77);
    EXPECT_TRUE(dialog->working().configChanged());
}

// The menu stores a new image in the table and then fails. The dialog must read the table again
// before the exception leaves serviceMenuClick; otherwise it would go on with the old PIN.
TEST_F(ConfigDialogTest, AfterTheServiceMenuTheImageComesFromTheTableAlsoOnAnError) {
    openers.serviceMenu = [this](std::int32_t, logger::tables::tIxonArray&) {
        auto programmed = logger::images::copyImage(*net.tables.getEEPromData(kTwoChannelNew));
        programmed->SetPin(2222);
        net.tables.SetEEPromData(kTwoChannelNew, *programmed);
        throw std::runtime_error("connection lost");
    };
    auto dialog = open(kTwoChannelNew);
    ASSERT_TRUE(child<QWidget>(dialog.get(), "BitBtn7")->isEnabled());
    EXPECT_THROW(dialog->serviceMenuClick(), std::runtime_error);
    EXPECT_EQ(dialog->working().image().getPin(), 2222);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edPinCode")->text(), QStringLiteral("2222"));
    // The image just read equals the table, so nothing is left to program.
    EXPECT_FALSE(dialog->working().configChanged());
}

// Both editors add an entry while the dialog is open. The boxes have to be filled again
// afterwards, and that must neither lose the current choice nor look like an edit.
TEST_F(ConfigDialogTest, UserSensorsAndUnitsAreListedAgainAfterTheirEditors) {
    openers.userSensors = [this] {
        logger::images::SensorRecord r;
        r.setName(QStringLiteral("Neuer Fühler"));
        r.setPartnerIndex(-1);
        r.setChannelParity(-1);
        t.sensors().addUserSensor(r);
    };
    openers.unitEditor = [this] {
        logger::setup::EinheitRecord r;
        r.setIndex(9);
        r.setName(QStringLiteral("bar"));
        r.setCode(QStringLiteral("BA"));
        t.units().SaveToFilePos(r, t.units().MaxRecs() + 1);
    };
    auto dialog = open(kTwoChannelNew);
    auto* sensors = child<QComboBox>(dialog.get(), "cbSens");
    auto* units = child<QComboBox>(dialog.get(), "vcEinheit");
    // findText returns -1 for a missing entry. Checking this first proves that the later hit comes
    // from the editor.
    EXPECT_EQ(sensors->findText(QStringLiteral("Neuer Fühler")), -1);
    EXPECT_TRUE(child<QWidget>(dialog.get(), "BitBtn5")->isEnabled());
    dialog->userSensorsClick();
    EXPECT_NE(sensors->findText(QStringLiteral("Neuer Fühler")), -1);
    // Filling a box again drops its selection, so the sensor of the channel has to be selected
    // anew. The same holds for the unit below.
    EXPECT_EQ(sensors->currentText(), QStringLiteral("Pt 100"));
    child<QToolButton>(dialog.get(), "btnEinheiten")->click();
    EXPECT_NE(units->findText(QStringLiteral("bar")), -1);
    EXPECT_EQ(units->currentText(), QStringLiteral("°C"));
    // Selecting the entries again must not write to the image, or closing would ask about a change
    // that the user never made.
    EXPECT_FALSE(dialog->working().configChanged());
}

// The code 55 is replaced in the working image on loading, so the image and the box agree on code
// 0 instead of the box having no entry to show.
TEST_F(ConfigDialogTest, AnInvalidRoadSensorCodeBecomesZero) {
    auto dialog = openChanged(71, 1, 61, [](logger::images::TIxon200& i) { i.SetIRSCode(55); });
    EXPECT_EQ(dialog->working().image().GetIRSCode(), 0);
    EXPECT_EQ(child<QComboBox>(dialog.get(), "ComboBox1")->currentText(), logger::images::FBZGetString(0));
}

}  // namespace
}  // namespace devconfig::uitest

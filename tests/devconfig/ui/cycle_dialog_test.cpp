// The cycle settings dialog, offscreen: the saving mode read from the three stored values, the
// number of cycles between saves, the time-related files dialog cancelled or confirmed, and the
// measuring cycle of the network.

#include "devconfig/ui/cycle_dialog.h"
#include "../devconfig_fixture_support.h"
#include "config_ui_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/channel.h"
#include "logger/setup/cycle_settings.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

namespace fs = foundation::settings;
using ui::TfrmIxonZyklus;

class CycleDialog : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    static void store(bool init, bool part) { fs::INIsetSave({5, init, part}); }
    static QString zyklusKey(const char* key) { return fs::ReadIniString("ZYKLUS", key, "<none>"); }
    // The time-related files dialog of a test: answers as told and counts its openings.
    TfrmIxonZyklus::PeriodicFilesDialog periodicFiles(bool ok) {
        return [this, ok](QWidget*) {
            ++periodicOpened;
            return ok;
        };
    }
    fixture::NetworkFixture net;
    int periodicOpened = 0;
};

TEST_F(CycleDialog, TheStoredValuesChooseTheMode) {
    struct Case {
        bool part, init;
        SaveMode mode;
        bool fieldEnabled;
    };
    const Case cases[] = {
        {true, true, SaveMode::PeriodicFiles, false},
        {true, false, SaveMode::PeriodicFiles, false},
        {false, true, SaveMode::AfterCycles, true},
        {false, false, SaveMode::Never, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.part << c.init);
        store(c.init, c.part);
        TfrmIxonZyklus dialog(net.tables, {});
        EXPECT_EQ(dialog.mode(), c.mode);
        EXPECT_EQ(dialog.neverButton()->isChecked(), c.mode == SaveMode::Never);
        EXPECT_EQ(dialog.afterButton()->isChecked(), c.mode == SaveMode::AfterCycles);
        EXPECT_EQ(dialog.partButton()->isChecked(), c.mode == SaveMode::PeriodicFiles);
        EXPECT_EQ(dialog.cyclesEdit()->isEnabled(), c.fieldEnabled);
        EXPECT_EQ(dialog.cyclesEdit()->text(), "5");
        // Without the time-related files dialog its choice cannot be taken, but a stored one shows.
        EXPECT_FALSE(dialog.partButton()->isEnabled());
    }
}

TEST_F(CycleDialog, OnlyAWholeNumberOfCyclesFrom1To32767IsWrittenWithTheFlags) {
    store(true, false);
    TfrmIxonZyklus dialog(net.tables, {});
    for (const char* refused : {"0", "abc", "40000", "-3", "1.5", ""}) {
        dialog.cyclesEdit()->setText(refused);
        EXPECT_FALSE(dialog.SaveCycleValidate()) << refused;
        EXPECT_EQ(dialog.cyclesEdit()->text(), "5") << refused;
        EXPECT_EQ(fs::INIgetSave().saveAfter, 5) << refused;
    }
    dialog.cyclesEdit()->setText("12");
    EXPECT_TRUE(dialog.SaveCycleValidate());
    EXPECT_EQ(zyklusKey("Save_After"), "12");
    EXPECT_EQ(zyklusKey("Save_After_Init"), "1");
    EXPECT_EQ(zyklusKey("SAVE_ASPART"), "0");
    EXPECT_EQ(fs::keptSaveSettings().saveAfter, 12);

    dialog.neverButton()->click();
    EXPECT_EQ(dialog.mode(), SaveMode::Never);
    EXPECT_EQ(zyklusKey("Save_After_Init"), "0");
    EXPECT_FALSE(dialog.cyclesEdit()->isEnabled());
    dialog.afterButton()->click();
    EXPECT_EQ(zyklusKey("Save_After_Init"), "1");
    EXPECT_TRUE(dialog.cyclesEdit()->isEnabled());
}

TEST_F(CycleDialog, CancellingTheTimeRelatedFilesFallsBackAsTheCycleSavingSays) {
    for (const bool init : {true, false}) {
        SCOPED_TRACE(init);
        store(init, true);
        TfrmIxonZyklus dialog(net.tables, periodicFiles(false));
        ASSERT_TRUE(dialog.partButton()->isEnabled());
        const int before = periodicOpened;
        dialog.partButton()->click();
        EXPECT_EQ(periodicOpened, before);  // opened once the press is handled
        QApplication::processEvents();
        EXPECT_EQ(periodicOpened, before + 1);
        EXPECT_EQ(dialog.mode(), init ? SaveMode::AfterCycles : SaveMode::Never);
        EXPECT_EQ(zyklusKey("SAVE_ASPART"), "0");
    }
    store(false, false);
    TfrmIxonZyklus dialog(net.tables, periodicFiles(true));
    dialog.partButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(dialog.mode(), SaveMode::PeriodicFiles);
    EXPECT_EQ(zyklusKey("SAVE_ASPART"), "1");
    EXPECT_FALSE(dialog.cyclesEdit()->isEnabled());
}

TEST_F(CycleDialog, TheCycleIsTheCommonStorageRateAndOkSetsIt) {
    auto image = fixture::deviceImage(1, 61, 5);
    const std::uint32_t rates[] = {10000, 15000};
    for (int n = 1; n <= 2; ++n) {
        image->getKanal(n)->setLoggingModus(1);
        image->getKanal(n)->setSpeicherModus(1);
        image->getKanal(n)->setSpeicherRate(rates[n - 1]);
    }
    net.addDevice(*image, QStringLiteral("Ofen"));
    store(true, false);
    TfrmIxonZyklus dialog(net.tables, periodicFiles(false));
    EXPECT_EQ(dialog.cycleEdit()->value(), 5);
    EXPECT_FALSE(dialog.cycleEdit()->isEnabled());
    dialog.show();
    saveScreenshot(&dialog, "devconfig_cycle_settings");
    const std::int32_t before = logger::setup::Zyklus().getZyklusZeit();
    dialog.BitBtn4Click();
    EXPECT_EQ(logger::setup::Zyklus().getZyklusZeit(), 5);
    logger::setup::Zyklus().SetZyklusZeit(before);
}

// A document whose cycle differs from what the network's storage rates give: OK takes the network's
// cycle, but the user changed nothing, so nothing asks to save the document.
TEST_F(CycleDialog, OkWithNothingChangedLeavesTheDocumentUnchanged) {
    auto image = fixture::deviceImage(1, 61, 5);
    image->getKanal(1)->setLoggingModus(1);
    image->getKanal(1)->setSpeicherModus(1);
    image->getKanal(1)->setSpeicherRate(2000);
    net.addDevice(*image, QStringLiteral("Ofen"));
    store(true, false);
    auto& zyklus = logger::setup::Zyklus();
    zyklus.Neu();  // a document's cycle as a new one has it (not the network's 2 s)
    ASSERT_NE(zyklus.getZyklusZeit(), 2);
    TfrmIxonZyklus dialog(net.tables, periodicFiles(false));
    dialog.BitBtn4Click();
    EXPECT_EQ(zyklus.getZyklusZeit(), 2);
    EXPECT_FALSE(zyklus.NeedToSave());
    zyklus.Neu();
}

}  // namespace
}  // namespace devconfig::uitest

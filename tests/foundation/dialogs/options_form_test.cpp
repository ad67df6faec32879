/*
 * Checks the options dialog and the form for automatic printouts: what they show, what they let be
 * changed and what OK writes to the ini file. A test sets up ini values and access rights, changes
 * fields by their object names, calls OkClick or reject and then reads the ini back. The default
 * passed to such a read is chosen so that a key which was not written makes the check fail, or, as
 * with -1, shows that it is absent. Part of the settings is held in memory, so the fixture resets
 * that state after each test.
 */
#include "foundation/dialogs/options_form.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/autoalarm_form.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/ui/cut_texts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace foundation::dialogs {
namespace {

class OptionsDialog : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        app::CreateGlobalNotify();
        settings::RequeryZeit();
        settings::ReadRelaisVars();
    }
    void TearDown() override {
        app::GlobalExit();
        // Settings held in memory outlive the fixture object, so they are reset here and do not
        // reach the next test.
        settings::detail::resetForTesting();
        ProgramDirTest::TearDown();
    }
    template <typename T>
    static T* part(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        // ASSERT_NE cannot be used in a function that returns a value, so a missing part is
        // recorded as a failure with its name and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

const app::OptionsAccess kAdministrator{true, true, false, true};

TEST_F(OptionsDialog, PagesHelpAndScreenshots) {
    TfrmOptionen dialog(kAdministrator, nullptr, true);  // an installation with the XML export
    QTabWidget* pages = dialog.pages();
    ASSERT_EQ(pages->count(), 7);
    EXPECT_EQ(dialog.windowTitle(), "Optionen");
    const char* captions[] = {"&Ereignisse", "&System", "&Passwortsystem", "&Funktionspanel", "Grafik", "Kanal", "&XML"};
    // Goes by page index like captions: the one help button asks for the topic of the page that is
    // current, for instance 980 on page 1.
    const std::int32_t help[] = {1310, 980, 1270, 222, 221, 220, 225};
    std::int32_t shown = 0;
    setHelpViewer([&shown](std::int32_t context) { shown = context; });
    dialog.show();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->tabText(i), captions[i]);
        pages->setCurrentIndex(i);
        part<QPushButton>(dialog, "HelpBtn")->click();
        EXPECT_EQ(shown, help[i]);
        dialogs_test::saveScreenshot(&dialog, QStringLiteral("options_page_%1").arg(i));
        // The long captions (the recalculation's warning) come in lines that fit the page, and the
        // dialog fits on a small screen.
        EXPECT_LE(dialog.width(), 800) << captions[i];
        for (const text::ui::CutText& cut : text::ui::cutTexts(dialog))
            ADD_FAILURE() << captions[i] << ": " << cut.where.toStdString() << " cuts " << cut.needed << " of "
                          << cut.available << " px";
    }
    // The viewer refers to the local shown and must not outlive it.
    setHelpViewer({});
    // Hidden and never shown.
    EXPECT_FALSE(part<QCheckBox>(dialog, "cbUseRelais")->isVisibleTo(&dialog));
    // isVisibleTo leaves out whether the page is current; isVisible would be false for a part on a
    // page in the background and prove nothing.
    EXPECT_FALSE(part<QCheckBox>(dialog, "cbAbgleich")->isVisibleTo(&dialog));
    EXPECT_FALSE(part<QPushButton>(dialog, "btnMultiSms")->isVisibleTo(&dialog));
}

TEST_F(OptionsDialog, TheXmlPageIsOfferedOnlyWhereTheInstallationHasTheXmlExport) {
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        TfrmOptionen dialog(kAdministrator, nullptr, offered);
        dialog.show();
        EXPECT_EQ(dialog.pages()->isTabVisible(6), offered);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(dialog.pages()->isTabVisible(i)) << i;
        // Ctrl+Tab past "Kanal" reaches the XML page only where it is offered, else the first page.
        dialog.pages()->setCurrentIndex(5);
        QTest::keyClick(dialog.pages(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(dialog.pages()->currentIndex(), offered ? 6 : 0);
    }
}

TEST_F(OptionsDialog, ThePasswordSystemBoxShowsWhetherAccountsExistAndCannotBeChanged) {
    // The box only reports: it is ticked with accounts and empty without them, and disabled in
    // both cases.
    for (const app::OptionsAccess& access : {kAdministrator, app::OptionsAccess{}}) {
        SCOPED_TRACE(access.withAccounts);
        TfrmOptionen dialog(access);
        auto* box = part<QCheckBox>(dialog, "cbUsePasswords");
        EXPECT_EQ(box->isChecked(), access.withAccounts);
        EXPECT_FALSE(box->isEnabled());
    }
}

TEST_F(OptionsDialog, EveryTimeFieldShowsItsUnit) {
    TfrmOptionen dialog(kAdministrator);
    const struct {
        const char* field;
        const char* shown;  // with the defaults
    } cases[] = {{"seOverflow", "1 min"},   {"seTimeSync", "6 h"},  {"seCycleDelay", "0 s"},
                 {"seSystemLock", "1 min"}, {"seRestart", "1 min"}};
    for (const auto& c : cases)
        EXPECT_EQ(part<QSpinBox>(dialog, c.field)->text(), QString::fromLatin1(c.shown)) << c.field;
    // The unit is no part of the value that is written.
    part<QSpinBox>(dialog, "seTimeSync")->setValue(12);
    dialog.OkClick();
    // text() of a spin box includes the suffix, value() does not; 12 is stored and not "12 h".
    EXPECT_EQ(settings::ReadIniInteger("ZEIT", "TIMESYNC", -1), 12);
}

TEST_F(OptionsDialog, TheNameLengthsKeepTheirBudget) {
    TfrmOptionen dialog(kAdministrator);
    auto* device = part<QSpinBox>(dialog, "seDeviceLength");
    auto* channel = part<QSpinBox>(dialog, "seChannelLength");
    ASSERT_EQ(device->value(), 8);
    ASSERT_EQ(channel->value(), 8);
    device->setValue(9);  // 8/8, then device 9: channel 7
    EXPECT_EQ(channel->value(), 7);
    channel->setValue(6);  // lowering changes nothing else
    EXPECT_EQ(device->value(), 9);

    // Lowering one length does not raise the other, so both can reach 0, and it is OkClick that
    // settles the case.
    device->setValue(0);
    channel->setValue(0);
    dialog.OkClick();  // 0/0: the channel gets 16
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings::ReadIniInteger("GWL", "DeviceNameLength", -1), 0);
    EXPECT_EQ(settings::ReadIniInteger("GWL", "ChannelNameLength", -1), 16);
}

TEST_F(OptionsDialog, ASumAboveSixteenIsRefusedAndNothingWritten) {
    TfrmOptionen dialog(kAdministrator);
    part<QSpinBox>(dialog, "seDeviceLength")->setValue(11);  // channel lowered once to 7: 18
    dialog.OkClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refusal brings up page 5, "Kanal", and the -1 below shows that the key was not created.
    EXPECT_EQ(dialog.pages()->currentIndex(), 5);
    EXPECT_EQ(settings::ReadIniInteger("GWL", "DeviceNameLength", -1), -1);
}

TEST_F(OptionsDialog, WithoutAccountsTheRelayAssignmentsAreWrittenOffAndTheZipChoiceKept) {
    // Both are set to true beforehand, so the false found at the end must have been written by
    // OkClick. The reads there use true as the default, which a missing key would give back.
    settings::WriteIniBoolean("SYSTEM", "ADRALarm", true);
    settings::WriteIniBoolean("SYSTEM", "IndRelais", true);
    TfrmOptionen dialog(app::OptionsAccess{});
    EXPECT_FALSE(dialog.pages()->widget(2)->isEnabled());
    EXPECT_FALSE(dialog.pages()->widget(3)->isEnabled());
    EXPECT_TRUE(dialog.pages()->widget(5)->isEnabled());
    EXPECT_TRUE(part<QCheckBox>(dialog, "cbEMail")->isEnabled());
    EXPECT_FALSE(part<QCheckBox>(dialog, "cbQuitAutoPrint")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(dialog, "btnAutoPrintConfig")->isEnabled());
    // No alarm subsystem in this program: nothing to configure.
    part<QCheckBox>(dialog, "cbEMail")->setChecked(true);
    EXPECT_FALSE(part<QPushButton>(dialog, "btnEMailConfig")->isEnabled());

    auto* create = part<QCheckBox>(dialog, "cbCreateRunErrors");
    auto* zip = part<QCheckBox>(dialog, "cbZipRunErrors");
    ASSERT_TRUE(zip->isChecked());
    // Switching the creation off disables the zip box but keeps its tick, and the tick is what
    // gets written: CREATE false, ZIPIT true.
    create->setChecked(false);
    EXPECT_FALSE(zip->isEnabled());
    EXPECT_TRUE(zip->isChecked());
    dialog.OkClick();
    EXPECT_FALSE(settings::ReadIniBoolean("SYSTEM", "ADRALarm", true));
    EXPECT_FALSE(settings::ReadIniBoolean("SYSTEM", "IndRelais", true));
    EXPECT_FALSE(settings::ReadIniBoolean("RUNERROR", "CREATE", true));
    EXPECT_TRUE(settings::ReadIniBoolean("RUNERROR", "ZIPIT", false));
    EXPECT_TRUE(settings::ReadIniBoolean("GWL", "EMAIL", false));
}

TEST_F(OptionsDialog, CachedKeysShowTheHeldValuesAndCancelWritesNothing) {
    // File and memory are made to differ here: the dialog shows the held true, and cancelling must
    // not write that true over the false in the file.
    settings::WriteIniBoolean("GWL", "SOUND", false);  // the program still holds true
    {
        TfrmOptionen dialog(kAdministrator);
        EXPECT_TRUE(part<QCheckBox>(dialog, "cbSound")->isChecked());
        dialog.reject();
    }
    EXPECT_FALSE(settings::ReadIniBoolean("GWL", "SOUND", true));
    EXPECT_EQ(settings::ReadIniInteger("GWL", "DeviceNameLength", -1), -1);
}

// Counts the reloads, so that a test can tell whether saving made the alarm part reread its rules.
class CountingAlarms final : public AlarmServices {
public:
    int reloads = 0;
    void showPenConfig(QObject*) override {}
    void reloadAlarmPrintoutRules() override { ++reloads; }
};

TEST_F(OptionsDialog, TheAutomaticPrintoutSettingsAreWrittenAndReloaded) {
    CountingAlarms alarms;
    // services() keeps the plain pointer to a local object, hence the reset at the end of the
    // test.
    services().alarms = &alarms;
    TfrmAutoalarmkonfig dialog;
    EXPECT_EQ(dialog.windowTitle(), "Konfiguration der automatischen Ausdrucke");
    // Seconds: 14400 is four hours. The 1:30:05 set below is stored as 3600 + 1800 + 5 = 5405.
    EXPECT_EQ(dialog.values().deltaEventTime, 14400);
    part<QTimeEdit>(dialog, "tpAlarmDauer")->setTime(QTime(1, 30, 5));
    part<QDoubleSpinBox>(dialog, "edDeltaT")->setValue(2.5);
    dialogs_test::saveScreenshot(&dialog, "options_autoalarm");
    dialog.OkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings::ReadIniLongInt("RPDUNMORE", "DELTAEVENTTIME", 0), 5405);
    // The number is stored with a decimal comma, not a point.
    EXPECT_EQ(settings::ReadIniString("RPDUNMORE", "DELTAT", ""), "2,5");
    EXPECT_EQ(alarms.reloads, 1);
    services().alarms = nullptr;
}

// Whichever page the user chooses, every tab he may choose stays in view on the tab bar: no tab is
// scrolled away behind blank space, with or without the XML page.
TEST_F(OptionsDialog, EveryTabStaysInViewWhicheverPageIsChosen) {
    for (const bool xml : {false, true}) {
        TfrmOptionen dialog(kAdministrator, nullptr, xml);
        dialog.show();
        QTabBar* bar = dialog.pages()->tabBar();
        for (int chosen = 0; chosen < bar->count(); ++chosen) {
            if (!bar->isTabVisible(chosen))
                continue;
            dialog.pages()->setCurrentIndex(chosen);
            // A change of page may scroll the tab bar, so pending events are run before the tabs
            // are measured.
            QApplication::processEvents();
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i)) {
                    // tabRect is in the coordinates of the bar, and contains asks for the whole
                    // tab, so one that is cut at an edge fails as well.
                    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
                        << "with " << bar->tabText(chosen).toStdString() << (xml ? " (XML)" : "") << ", "
                        << bar->tabText(i).toStdString() << " lies out of view";
                }
            }
        }
    }
}

}  // namespace
}  // namespace foundation::dialogs

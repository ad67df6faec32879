// The MKT wizard offscreen: confirming an unnamed definition, a period entered backwards, the stored
// choice of the last run, the constants and the buttons by page; screenshots of the five pages.
#include "../mkt_fixture.h"
#include "reports/mkt/ui/mkt_wizard.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace reports::mkt::ui {
namespace {

using testing::secs;
using testing::steady;

// Drives the wizard through its own widgets and handlers. The definition being edited lives in the
// shared MktSaveClass, so the tests read the effect of a page there as well as on screen.
class MktWizardTest : public testing::MktTest {
protected:
    void SetUp() override {
        MktTest::SetUp();
        dialogs_test::ensureApplication();
    }
    // Path of a stored definition, used to tell from the disk whether saving and deleting took
    // effect.
    static QString mktFile(const QString& name) {
        return QDir(foundation::settings::welcherPfad(kMktFolderKind, true)).filePath(name + kMktExtension);
    }
    // Writes a definition with the single period 1 to 2 March 2024. The shared object is reset
    // before, so nothing of an earlier definition is saved along, and after, so a wizard opened
    // next has to load the file to see the period. A failed save only leaves this helper: the test
    // goes on, without the second reset.
    void storeDefinition(const QString& name) {
        TMKTSaveClass& d = MktSaveClass();
        d.Initialize();
        d.SetTimeList({{secs(1, 3, 2024), secs(2, 3, 2024)}});
        d.SetMKTName(name);
        ASSERT_TRUE(d.SaveMKTConfig());
        d.Initialize();
    }
    // Names in the order the list shows them, so comparisons check the order as well as the
    // content.
    static QStringList listed(const TfrmMKT& wizard) {
        QStringList names;
        for (int i = 0; i < wizard.nameList()->count(); ++i) {
            names << wizard.nameList()->item(i)->text();
        }
        return names;
    }
    // Enters a period as a user would, in either order of the dates; the add handler is called
    // directly instead of clicking its button.
    static void addPeriod(TfrmMKT& wizard, QDate start, QDate end) {
        wizard.startPicker()->setDate(start);
        wizard.endPicker()->setDate(end);
        wizard.SpeedButton1Click();
    }
};

TEST_F(MktWizardTest, UnnamedDefinitionRunsAsDefaultNeverListed) {
    valueLine(QStringLiteral("°C"), steady(secs(1, 3, 2024), 3600, 24, 20), QStringLiteral("Kühlraum"));
    // A humidity line without samples, there only to be kept out of the line page by the unit
    // filter.
    valueLine(QStringLiteral("%H"), {});
    storeDefinition(QStringLiteral("Alpha"));
    TfrmMKT wizard(lines.get());
    // The window has to be shown first, since a child widget reports isVisible() as false while
    // its window is hidden.
    wizard.show();
    // With no stored choice the wizard starts on a new definition, and the name list stays
    // disabled although Alpha is there to be loaded.
    EXPECT_TRUE(wizard.newChoice()->isChecked());
    EXPECT_FALSE(wizard.nameList()->isEnabled());
    EXPECT_TRUE(wizard.configureButton()->isVisible());
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_FALSE(wizard.nextButton()->isVisible());
    dialogs_test::saveScreenshot(&wizard, QStringLiteral("mkt_wizard_page0"));

    wizard.configureButton()->click();
    ASSERT_EQ(wizard.page(), 1);
    EXPECT_EQ(wizard.lineList()->Filter(), QStringLiteral("°C;°F;K")) << "only temperature lines offered";
    // Selecting and checking everything reaches just the lines that passed the filter, so one of
    // the two lines arrives in the definition.
    wizard.lineList()->SelectAll();
    wizard.lineList()->CheckAllSelected();
    dialogs_test::saveScreenshot(&wizard, QStringLiteral("mkt_wizard_page1"));
    wizard.nextButton()->click();
    ASSERT_EQ(wizard.page(), 2);
    EXPECT_EQ(MktSaveClass().GetLineList().size(), 1u) << "the humidity line was not offered";

    addPeriod(wizard, QDate(2024, 3, 5), QDate(2024, 3, 1));
    EXPECT_EQ(wizard.periodTable()->item(0, 0)->text(), QStringLiteral("01.03.2024")) << "the smaller date first";
    EXPECT_EQ(wizard.periodTable()->item(0, 1)->text(), QStringLiteral("05.03.2024"));
    // The row added last is the active one, so Delete takes the April period away and leaves
    // March.
    addPeriod(wizard, QDate(2024, 4, 1), QDate(2024, 4, 2));
    ASSERT_EQ(wizard.periodTable()->rowCount(), 2);
    wizard.periodTable()->setFocus();
    QTest::keyClick(wizard.periodTable(), Qt::Key_Delete);
    EXPECT_EQ(wizard.periodTable()->rowCount(), 1) << "Delete removes the active row";
    dialogs_test::saveScreenshot(&wizard, QStringLiteral("mkt_wizard_page2"));
    wizard.nextButton()->click();
    // Leaving the page writes the table into the definition. Both ends are stored as the start of
    // their day; the last day is widened to 23:59:59 only where the period is shown or evaluated.
    EXPECT_EQ(MktSaveClass().GetTimeList(), (TTimeList{{secs(1, 3, 2024), secs(5, 3, 2024)}}));

    ASSERT_EQ(wizard.page(), 3);
    EXPECT_EQ(wizard.deltaHField()->text(), QStringLiteral("83.144"));
    EXPECT_EQ(wizard.rField()->text(), QStringLiteral("0.0083144"));
    dialogs_test::saveScreenshot(&wizard, QStringLiteral("mkt_wizard_page3"));
    // A refused constant does not hold the user back: the definition keeps 83.144 and the wizard
    // still moves on to page 4.
    wizard.deltaHField()->setText(QStringLiteral("0"));
    wizard.nextButton()->click();
    EXPECT_EQ(MktSaveClass().GetDeltaH(), 83.144) << "a constant of 0 is refused";

    ASSERT_EQ(wizard.page(), 4);
    EXPECT_FALSE(wizard.nextButton()->isVisible());
    EXPECT_TRUE(wizard.executeButton()->isEnabled());
    // The name stays empty on purpose; confirming below then has to fall back to the name
    // "default".
    EXPECT_TRUE(wizard.nameField()->text().isEmpty());
    const QString summary = wizard.summary()->toPlainText();
    EXPECT_TRUE(summary.contains(QStringLiteral("Kühlraum"))) << summary.toStdString();
    // The period holds its last day whole, as the evaluation does.
    EXPECT_TRUE(summary.contains(QStringLiteral("  01.03.2024 00:00:00 -> 05.03.2024 23:59:59"))) << summary.toStdString();
    dialogs_test::saveScreenshot(&wizard, QStringLiteral("mkt_wizard_page4"));

    wizard.executeButton()->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.GetSelectedReportName(), QStringLiteral("default"));
    EXPECT_TRUE(QFile::exists(mktFile(QStringLiteral("default"))));
    // A second wizard reads the folder anew. The file of the default definition exists by now, yet
    // only Alpha is listed.
    TfrmMKT again(lines.get());
    EXPECT_EQ(listed(again), QStringList{QStringLiteral("Alpha")});
}

TEST_F(MktWizardTest, LoadChoiceWithAVanishedLastDefinitionTakesTheFirst) {
    storeDefinition(QStringLiteral("Beta"));
    storeDefinition(QStringLiteral("Alpha"));
    // Settings as a former run would leave them: the load choice, with a last definition that has
    // no file.
    foundation::settings::WriteIniInteger(QStringLiteral("MKT"), QStringLiteral("CreationType"), 1);
    foundation::settings::WriteIniString(QStringLiteral("MKT"), QStringLiteral("LastReportName"), QStringLiteral("Gone"));
    {
        // The inner block destroys the wizard before the settings are read back at the end, so
        // values it writes as late as its destruction are covered too.
        TfrmMKT wizard(lines.get());
        EXPECT_TRUE(wizard.loadChoice()->isChecked());
        ASSERT_NE(wizard.nameList()->currentItem(), nullptr);
        // Beta was stored first, but Alpha heads the list and is what the wizard falls back to.
        EXPECT_EQ(wizard.nameList()->currentItem()->text(), QStringLiteral("Alpha"));
        EXPECT_EQ(wizard.GetSelectedReportName(), QStringLiteral("Alpha"));
        EXPECT_TRUE(wizard.deleteButton()->isEnabled());
        EXPECT_EQ(MktSaveClass().GetTimeList().size(), 1u) << "the definition was loaded";

        // The last choice is kept: Beta, saved under a new name, and deleted again.
        wizard.nameList()->setCurrentRow(1);
        // Setting the row in code is no click, so the handler that loads the chosen definition is
        // called by hand.
        wizard.ListBox1Click();
        // The argument is a step, not a page number: 4 leads from page 0 to the last page and -4
        // below leads back.
        wizard.changePage(4);
        EXPECT_EQ(wizard.nameField()->text(), QStringLiteral("Beta"));
        wizard.nameField()->setText(QStringLiteral("Gamma"));
        // Saves under the name in the field. Beta keeps its own file, which is why the list then
        // holds three names.
        wizard.Button5Click();
        EXPECT_TRUE(QFile::exists(mktFile(QStringLiteral("Gamma"))));
        wizard.changePage(-4);
        EXPECT_EQ(listed(wizard), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        // No row is chosen again before deleting: the definition just saved is the current one, so
        // Gamma goes.
        wizard.Button6Click();
        EXPECT_FALSE(QFile::exists(mktFile(QStringLiteral("Gamma"))));
    }
    // The fallback values passed here, 0 and false, differ from the expected ones, so a missing
    // key would fail the test. OnlyTempChannels is not set by the test and must come from the
    // wizard.
    EXPECT_EQ(foundation::settings::ReadIniInteger(QStringLiteral("MKT"), QStringLiteral("CreationType"), 0), 1);
    EXPECT_TRUE(foundation::settings::ReadIniBoolean(QStringLiteral("MKT"), QStringLiteral("OnlyTempChannels"), false));
}

}  // namespace
}  // namespace reports::mkt::ui

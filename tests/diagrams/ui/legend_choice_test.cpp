// Legend columns: entry texts recognised in any language, the standard in [LEGENDE] that new Y/t
// diagrams start with, and the legend choice dialog.
#include "diagrams/ui/dialogs/legend_choice_dialog.h"

#include "dia_ui_support.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/legend_choice.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"

#include <QCheckBox>

#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using legend::LegendConfiguration;

// Follows a legend column from its text to a diagram. Entry texts become column codes, the
// [LEGENDE] section becomes the standard configuration, a new TDiag starts with that standard, and
// the dialog edits the configuration of one diagram. A configuration holds eight codes: 0 to 6
// name a column and 7 is an empty place. The standard is state that outlives a test, so a test
// that writes the section by hand has to call ReadStandard before it looks at the result, and
// TearDown has to clear both.
const QString kLegend = QStringLiteral("LEGENDE");

class LegendChoiceTest : public DiagramUiTest {
protected:
    // The section goes first, because ReadStandard would otherwise load the entries this test left
    // behind. Both steps run while the base fixture is still set up.
    void TearDown() override {
        foundation::settings::EraseIniSection(kLegend);
        legend::ReadStandard();  // later tests start from the empty standard
        DiagramUiTest::TearDown();
    }
    // Entries are numbered from 0 and the count is passed separately. Nothing is erased first, so
    // a shorter list leaves the higher numbers of an earlier call in the section.
    static void writeSection(const QStringList& entries, int count) {
        foundation::settings::WriteIniInteger(kLegend, QStringLiteral("COUNT"), static_cast<std::int16_t>(count));
        for (int i = 0; i < entries.size(); ++i)
            foundation::settings::WriteIniString(kLegend, QString::number(i), entries.at(i));
    }
    // Keeps the row order, so a comparison checks the order of the columns as well as their texts.
    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out << list->item(row)->text();
        return out;
    }
};

TEST_F(LegendChoiceTest, EntryTextsAreRecognisedInEveryLanguageOfTheCatalogue) {
    // Without the language database the built-in texts answer.
    const std::pair<const char*, int> builtIn[] = {{"geräteadresse", 0}, {"MESSWERT", 7}, {"meßwert", 3},
                                                   {"Formel", 6},        {"Kommentar", 7}, {"", 7}};
    // Case does not matter, but ß and SS are different: "meßwert" gives 3 while "MESSWERT" gives
    // 7. Unknown and empty texts give 7 too.
    for (const auto& [text, code] : builtIn)
        EXPECT_EQ(legend::ReturnItemEntry(QString::fromUtf8(text)), code) << text;

    std::vector<catalogue_test::Text> rows;
    const char* english[] = {"Device address", "Channel number", "Sensor type", "Measured value",
                             "Unit",           "Description",    "Formula"};
    // Each column gets its built-in text as the first language and the English one as the second.
    // GetText is asked before the database is opened, so it still answers with the built-in text.
    for (int code = 0; code < legend::kLegendColumns; ++code)
        rows.push_back({legend::legendEntryNames()[code],
                        {foundation::text::GetText(0, legend::legendEntryNames()[code]), QString::fromLatin1(english[code])}});
    // The text for an empty place is in the catalogue too. Its code is 7, the same as for a text
    // that is not found.
    rows.push_back({QStringLiteral("VorgabeItem5TExtListBoxTfrmLegendenSelect"), {QStringLiteral("Kommentar"), QStringLiteral("Comment")}});
    foundation::text::CatalogueUser user(QStringLiteral("frmLegendTest"), nullptr);
    user.switcher().SetFileName(catalogue_test::writeDatabase(folder(), rows));
    ASSERT_TRUE(user.switcher().Open());
    user.switcher().SetCurrentLanguage(foundation::text::lEnglish);
    // English is current, yet the German "Kanalnummer" and "Einheit" still count. "Sensor" is just
    // the beginning of a column's text and gives 7, so a partial match is not enough.
    const std::pair<const char*, int> anyLanguage[] = {{"Kanalnummer", 1}, {"channel NUMBER", 1}, {"Einheit", 4},
                                                       {"Description", 5}, {"Comment", 7},       {"Sensor", 7}};
    for (const auto& [text, code] : anyLanguage)
        EXPECT_EQ(legend::ReturnItemEntry(QString::fromUtf8(text)), code) << text;
}

TEST_F(LegendChoiceTest, TheStandardComesFromTheSectionAndNewDiagramsStartWithIt) {
    legend::ReadStandard();
    EXPECT_EQ(legend::standardLegendConfiguration(), legend::kEmptyLegend);
    {
        TDiag empty;
        EXPECT_EQ(empty.legendConfiguration, legend::kEmptyLegend);
    }

    // An unknown text keeps its place empty; the later columns stay where they were.
    writeSection({QStringLiteral("Einheit"), QStringLiteral("Unbekannt"), QStringLiteral("Formel")}, 3);
    legend::ReadStandard();
    // Einheit is 4, the unknown text 7 and Formel 6; the five places after the three entries are
    // filled with 7.
    EXPECT_EQ(legend::standardLegendConfiguration(), (LegendConfiguration{4, 7, 6, 7, 7, 7, 7, 7}));
    TDiag diagram;
    EXPECT_EQ(diagram.legendConfiguration, (LegendConfiguration{4, 7, 6, 7, 7, 7, 7, 7}));

    // A hand-edited section with twelve entries gives seven columns and the eighth position empty.
    QStringList twelve;
    // The same text twelve times also shows that reading the section keeps duplicates, unlike
    // adding columns in the dialog.
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("Kanalnummer");
    writeSection(twelve, 12);
    legend::ReadStandard();
    EXPECT_EQ(legend::standardLegendConfiguration(), (LegendConfiguration{1, 1, 1, 1, 1, 1, 1, 7}));
}

TEST_F(LegendChoiceTest, TheDialogChoosesColumnsOnceEachAndOkGivesThemToTheDiagram) {
    TDiag diagram;
    // Codes 3 and 4 are Meßwert and Einheit, the two texts expected in the chosen list.
    diagram.legendConfiguration = {3, 4, 7, 7, 7, 7, 7, 7};
    TfrmLegendenSelect dialog;
    dialog.setDia(&diagram);
    EXPECT_EQ(texts(dialog.possible()), (QStringList{"Geräteadresse", "Kanalnummer", "Sensor-Typ", "Meßwert",
                                                     "Einheit", "Beschreibung", "Formel"}));
    EXPECT_EQ(texts(dialog.chosen()), (QStringList{"Meßwert", "Einheit"}));

    // The rows of the possible columns equal their codes, so row 1 is Kanalnummer and row 3 is
    // Meßwert.
    dialog.possible()->item(1)->setSelected(true);
    dialog.possible()->item(3)->setSelected(true);  // chosen already
    dialog.addSelected();
    EXPECT_TRUE(dialog.possible()->selectedItems().isEmpty());
    // Adding cleared the selection, so the row has to be selected again. The second attempt must
    // not give a second Kanalnummer.
    dialog.possible()->item(1)->setSelected(true);
    dialog.addSelected();
    EXPECT_EQ(texts(dialog.chosen()), (QStringList{"Meßwert", "Einheit", "Kanalnummer"}));

    // Two rows that are not neighbours go in one step. Removing row 0 moves the later rows up, and
    // Einheit between them has to survive.
    dialog.chosen()->item(0)->setSelected(true);
    dialog.chosen()->item(2)->setSelected(true);
    dialog.removeSelected();
    EXPECT_EQ(texts(dialog.chosen()), (QStringList{"Einheit"}));
    dialog.possible()->item(6)->setSelected(true);
    dialog.addSelected();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("legend_choice_dialog"));

    dialog.OKBtnClick();
    // Einheit (4) was left and Formel (6) was added behind it; the rest is filled with 7.
    EXPECT_EQ(diagram.legendConfiguration, (LegendConfiguration{4, 6, 7, 7, 7, 7, 7, 7}));
    // The standard box was not checked, so OK changes the diagram and leaves the settings alone.
    EXPECT_FALSE(foundation::settings::IniFile(foundation::settings::returnIniFile()).sectionExists(kLegend));
}

TEST_F(LegendChoiceTest, StandardIsWrittenEvenOnCancelAndTheDiagramKeepsItsColumns) {
    TDiag diagram;
    diagram.legendConfiguration = {0, 7, 7, 7, 7, 7, 7, 7};
    {
        TfrmLegendenSelect dialog;
        dialog.setDia(&diagram);
        // Row 5 is Beschreibung. With the diagram's own column 0 the dialog now holds the codes 0
        // and 5.
        dialog.possible()->item(5)->setSelected(true);
        dialog.addSelected();
        dialog.standardBox()->setChecked(true);
        dialog.reject();
    }
    EXPECT_EQ(diagram.legendConfiguration, (LegendConfiguration{0, 7, 7, 7, 7, 7, 7, 7}));
    // Opened after the dialog is gone, so it reads what the dialog left in the settings.
    const foundation::settings::IniFile ini(foundation::settings::returnIniFile());
    EXPECT_EQ(ini.readString(kLegend, QStringLiteral("COUNT"), {}), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(kLegend, QStringLiteral("1"), {}), QStringLiteral("Beschreibung"));
    // No ReadStandard is called here: the dialog has to renew the standard in memory as well as
    // the section.
    EXPECT_EQ(legend::standardLegendConfiguration(), (LegendConfiguration{0, 5, 7, 7, 7, 7, 7, 7}));

    // A diagram freed while the dialog is open is not touched by OK.
    auto doomed = std::make_unique<TDiag>();
    TfrmLegendenSelect dialog;
    dialog.setDia(doomed.get());
    doomed.reset();
    dialog.OKBtnClick();
    // The freed diagram had started with the standard written above. The dialog still holds those
    // columns after OK although the diagram is gone.
    EXPECT_EQ(dialog.configuration(), (LegendConfiguration{0, 5, 7, 7, 7, 7, 7, 7}));
}

}  // namespace

#include "foundation/dialogs/fm_od_list_view.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

namespace foundation::dialogs {
namespace {

class FMODListView : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // A list as the forms make it: columns first, then the form is loaded.
    std::unique_ptr<TFMODListView> open(int columns = 5) {
        auto list = std::make_unique<TFMODListView>(&form);
        list->SetOptions(controls::opt(controls::TODListViewOption::loShowIndicators));
        for (int c = 0; c < columns; ++c) {
            list->Columns().Add(QStringLiteral("c%1").arg(c), 40);
        }
        list->Loaded();
        return list;
    }
    std::vector<int> widths(const TFMODListView& list) const {
        std::vector<int> w;
        for (int c = 0; c < list.Columns().Count(); ++c) {
            w.push_back(list.Columns().Items(c).Width);
        }
        return w;
    }
    QWidget form;
};

TEST_F(FMODListView, WithoutSavedWidthsEveryListShowsTheDefaults) {
    EXPECT_EQ(widths(*open()), (std::vector<int>{50, 33, 75, 50, 250}));
}

// The saved widths are the least: a column grows where a row's text would be cut ("IX0..."), and a
// short text leaves its column as it was; nothing is saved by it.
TEST_F(FMODListView, AColumnGrowsToTheRowsItWouldCutAndKeepsItsWidthOtherwise) {
    auto list = open();
    list->Items().Add(QStringLiteral("IX01/K\u00fchlraum Nordseite\tT\t\t\u00b0C\tVorlauf"));
    QApplication::processEvents();
    EXPECT_EQ(list->Columns().Items(0).Width, list->labelPartWidth(0, 0) + list->partsWidthBeforeLabel(0));
    EXPECT_GT(list->Columns().Items(0).Width, 50);
    EXPECT_EQ(widths(*list)[1], 33) << "a column wide enough keeps its width";
    EXPECT_EQ(widths(*open()), (std::vector<int>{50, 33, 75, 50, 250})) << "a new list starts from the saved widths";
}

// A field padded with blanks to its stored length is drawn without them: its column grows as far as the
// text shows, not by the width of blanks that would only push "..." behind it.
TEST_F(FMODListView, AFieldPaddedWithBlanksGrowsItsColumnAsFarAsItsText) {
    auto padded = open();
    const QString blanks(32, QLatin1Char(' '));
    padded->Items().Add(QStringLiteral("IX01\tT\t\u00b0C\tK\u00fchlraum%1\tVorlauf").arg(blanks));
    auto plain = open();
    plain->Items().Add(QStringLiteral("IX01\tT\t\u00b0C\tK\u00fchlraum\tVorlauf"));
    QApplication::processEvents();
    EXPECT_GT(widths(*plain)[3], 50);
    EXPECT_EQ(widths(*padded)[3], widths(*plain)[3]);
}

TEST_F(FMODListView, SaveAndExitReachesListsOpenedAfterwardsAndExitRestores) {
    auto list = open();
    QToolButton edit(&form), save(&form), exit(&form);
    list->setGeometry(10, 20, 300, 100);
    list->SetEditButton(&edit);
    list->SetExitAndSaveButton(&save);
    list->SetExitButton(&exit);
    EXPECT_EQ(save.geometry(), QRect(311, 32, 12, 12));
    EXPECT_EQ(exit.geometry(), QRect(311, 44, 12, 12));

    edit.click();
    EXPECT_TRUE(list->inEditMode());
    list->Columns().SetWidth(1, 90);
    exit.click();
    EXPECT_FALSE(list->inEditMode());
    EXPECT_EQ(list->Columns().Items(1).Width, 33);

    edit.click();
    list->Columns().SetWidth(1, 90);
    save.click();
    EXPECT_FALSE(list->inEditMode());
    EXPECT_EQ(widths(*open()), (std::vector<int>{50, 90, 75, 50, 250}));
}

TEST_F(FMODListView, SavedWidthsAreClippedToTheColumnAndToTheKeysRange) {
    settings::WriteIniInteger(QStringLiteral("ODL"), QStringLiteral("2"), 10);
    EXPECT_EQ(open()->Columns().Items(2).Width, 16);

    auto list = open();
    list->Columns().SetWidth(4, 70000);  // wider than the 16-bit key holds
    list->SaveAndExitEditMode();
    EXPECT_EQ(settings::ReadIniInteger(QStringLiteral("ODL"), QStringLiteral("4"), 0), 32767);
}

TEST_F(FMODListView, ListsWithFewerColumnsSaveAndLoadThoseTheyHave) {
    auto list = open(3);
    EXPECT_EQ(widths(*list), (std::vector<int>{50, 33, 75}));
    list->enterEditMode();
    list->Columns().SetWidth(0, 60);
    list->SaveAndExitEditMode();
    EXPECT_FALSE(list->inEditMode());
    EXPECT_EQ(settings::ReadIniInteger(QStringLiteral("ODL"), QStringLiteral("0"), 0), 60);
    EXPECT_EQ(settings::ReadIniInteger(QStringLiteral("ODL"), QStringLiteral("3"), -1), -1);
}

}  // namespace
}  // namespace foundation::dialogs

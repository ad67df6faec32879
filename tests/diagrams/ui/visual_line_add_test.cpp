// The item-add dialog of picture screens: the item kind and caption of each view type, several
// lines at once, a stale list text and a project without a current screen.
#include "diagrams/ui/visual/visual_line_add_dialog.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "picture_project_host.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/visual/visual_block.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "measuring/line/dline.h"

#include <QListWidget>

#include <memory>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

class VisualLineAddTest : public PictureProjectTest {
protected:
    // Adds a screen and makes it current: setVisual(0) picks the one just added, and the dialog
    // places its items on the current screen. The last test leaves this call out to get a project
    // without one.
    void addScreen() {
        prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
        prj->setVisual(0);
    }
    // Three lines, which the dialog's list offers as three rows; row i stands for lines.line(i),
    // as the checks on the placed items show.
    FixtureLines lines{3};
};

TEST_F(VisualLineAddTest, EachViewTypePlacesItsKindUnderItsCaption) {
    struct Case {
        std::uint8_t type;
        const char* caption;
        std::int32_t kind;  // 0: nothing placed
    };
    // Type 4 is the first value past the four with a caption: its title must be empty and the item
    // count unchanged.
    const Case cases[] = {
        {0, "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAdd", visual::kItemDigitalDisplay},
        {1, "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddTextanzeigen", visual::kItemTextPanel},
        {2, "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddRosen", visual::kItemWindRose},
        {3, "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddBalken", visual::kItemBar},
        {4, nullptr, 0},
    };
    addScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmVisualLineAdd dialog(prj);
        dialog.SetViewType(c.type);
        EXPECT_EQ(dialog.windowTitle(),
                  c.caption ? foundation::text::GetText(0, QString::fromLatin1(c.caption)) : QString());
        // Guards the comparison above, which would also hold if the text were missing and both
        // sides were empty.
        if (c.caption) {
            EXPECT_FALSE(dialog.windowTitle().isEmpty());
        }
        // The screen keeps the items of the earlier cases, so the count is compared with its value
        // just before the call. A new item lands at index before, which is 2 for type 2.
        const int before = prj->currentScreen()->GetCount();
        dialog.AddALine(lines.line(1), false);
        const tVisualScreenInfo& screen = *prj->currentScreen();
        ASSERT_EQ(screen.GetCount(), before + (c.kind ? 1 : 0));
        if (c.kind) {
            EXPECT_EQ(screen.item(before).kind, c.kind);
        }
    }
}

TEST_F(VisualLineAddTest, SelectedLinesGiveOneItemEachAtTheVisibleTopLeftAndAreDeselected) {
    addScreen();
    TfrmVisualLineAdd dialog(prj);
    dialog.SetViewType(1);
    ASSERT_EQ(dialog.allLines()->count(), 3);
    for (int i = 0; i < 3; ++i)
        dialog.allLines()->item(i)->setSelected(true);
    // A text that names no line any more gives an item without a line.
    dialog.allLines()->item(2)->setText(QStringLiteral("gone"));
    // Handles the whole selection at once. The row renamed after it was selected still counts, so
    // three items come from two lines.
    dialog.HelpBtnClick();
    const tVisualScreenInfo& screen = *prj->currentScreen();
    ASSERT_EQ(screen.GetCount(), 3);
    EXPECT_TRUE(dialog.allLines()->selectedItems().isEmpty());
    const QPoint topLeft = screen.item(0).view->pos();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.item(i).view->pos(), topLeft);
    EXPECT_EQ(screen.item(0).view->GettDLineList(), (std::vector<measuring::line::TDLine*>{lines.line(0)}));
    EXPECT_EQ(screen.item(1).view->GettDLineList(), (std::vector<measuring::line::TDLine*>{lines.line(1)}));
    EXPECT_FALSE(screen.item(2).view->gethasLines());
    // A double click adds the current line alone.
    dialog.allLines()->setCurrentRow(0);
    dialog.AllLinesDblClick();
    EXPECT_EQ(prj->currentScreen()->GetCount(), 4);
    screens->host->show();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("picture_item_add_dialog"));
}

// The list is filled from the lines even without a screen, so a row can be selected; the button
// must then neither add an item nor create a screen for it.
TEST_F(VisualLineAddTest, WithoutACurrentScreenNothingIsAdded) {
    TfrmVisualLineAdd dialog(prj);
    dialog.allLines()->item(0)->setSelected(true);
    dialog.HelpBtnClick();
    EXPECT_EQ(prj->getScreenCount(), 0);
    EXPECT_EQ(prj->currentScreen(), nullptr);
}

}  // namespace

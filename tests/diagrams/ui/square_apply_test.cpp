// The square settings dialog: moving lines between the measurement and a row of status squares,
// Cancel putting the row's lines back, signs written at each key, OK waiting for the measurement
// cycle, and a dialog without a row->
#include "diagrams/ui/visual/square_apply_dialog.h"

#include "../line_fixture_list.h"
#include "diagrams/ui/items/square_row.h"
#include "dia_ui_support.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/dline.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

class SquareApplyTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // The hub must exist before its flag can be set. The flag is cleared so that a test starts
        // outside a measurement cycle.
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->SetSteuerCallMessung(false);
        row = std::make_unique<tSquareView>();
        row->InitAddALine();
        row->AddALine(lines.line(0));
        row->AddALine(lines.line(2));
        row->DoneAddALine();
    }
    void TearDown() override {
        // The hub is shared by the tests, so a cycle that one of them switched on must not carry
        // over into the next.
        foundation::app::GlobalNotify()->SetSteuerCallMessung(false);
        DiagramUiTest::TearDown();
    }
    // Comparing these pointers checks which lines the row holds and also their order.
    std::vector<TDLine*> rowLines() const { return row->GettDLineList(); }
    static QStringList texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Declared before the row, so the row is destroyed first and its lines exist for as long as it
    // does.
    FixtureLines lines{4};
    std::unique_ptr<tSquareView> row;
};

TEST_F(SquareApplyTest, CancelAfterAddingAndRemovingPutsTheRowsLinesBack) {
    TfrmSquareApply dialog;
    dialog.SetApplyDia(row.get());
    ASSERT_EQ(dialog.allLines()->count(), 4);
    ASSERT_EQ(dialog.rowLines()->count(), 2);
    // Item i of this list stands for line i. Adding items 1 and 3 appends them to the row, giving
    // the order 0, 2, 1, 3.
    dialog.allLines()->item(1)->setSelected(true);
    dialog.allLines()->item(3)->setSelected(true);
    dialog.BitBtn1Click();
    EXPECT_EQ(rowLines(), (std::vector<TDLine*>{lines.line(0), lines.line(2), lines.line(1), lines.line(3)}));
    EXPECT_TRUE(dialog.allLines()->selectedItems().isEmpty());
    EXPECT_EQ(texts(dialog.signLines()), texts(dialog.rowLines()));
    dialog.rowLines()->item(0)->setSelected(true);
    dialog.BitBtn2Click();
    dialog.rowLines()->setCurrentRow(0);
    dialog.ZLineDblClick();
    EXPECT_EQ(rowLines(), (std::vector<TDLine*>{lines.line(1), lines.line(3)}));
    // A double click on the measurement's list refreshes the row's list through the row's events.
    dialog.allLines()->setCurrentRow(0);
    dialog.AllLinesDblClick();
    EXPECT_EQ(dialog.rowLines()->count(), 3);

    dialog.reject();
    // The original pair comes back in its old order, whatever was added or removed in between, and
    // the backup is then given up.
    EXPECT_EQ(rowLines(), (std::vector<TDLine*>{lines.line(0), lines.line(2)}));
    EXPECT_FALSE(row->backupValid());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Closed: the row's line events no longer reach the dialog.
    EXPECT_FALSE(row->LineAdded);
    EXPECT_FALSE(row->LineDeleted);
    // Two squares of 30 pixels plus one closing border pixel: 2 * 30 + 1 = 61.
    EXPECT_EQ(row->size(), QSize(61, 30));
}

TEST_F(SquareApplyTest, ASignIsCutToThreeAndReachesTheLineAtEveryKey) {
    TfrmSquareApply dialog;
    dialog.SetApplyDia(row.get());
    dialog.SetTab(1);
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
    // Index 2 is ignored and the page chosen before stays.
    dialog.SetTab(2);
    EXPECT_EQ(dialog.pages()->currentIndex(), 1);
    ASSERT_EQ(dialog.signLines()->currentRow(), 0);
    // Set at the line itself, after the dialog was filled. Selecting this line later must
    // therefore read its sign from the line and not from an older copy.
    lines.line(2)->SetSignChar(QStringLiteral("T2"));

    dialog.signEdit()->setFocus();
    QTest::keyClicks(dialog.signEdit(), QStringLiteral("W"));
    EXPECT_EQ(lines.line(0)->display().SignChar, QStringLiteral("W"));
    // Typing on after "W" would give "Wxyz"; the fourth character is dropped.
    QTest::keyClicks(dialog.signEdit(), QStringLiteral("xyz"));
    EXPECT_EQ(lines.line(0)->display().SignChar, QStringLiteral("Wxy"));

    dialog.signLines()->setCurrentRow(1);
    EXPECT_EQ(dialog.signEdit()->text(), QStringLiteral("T2"));
    EXPECT_EQ(lines.line(0)->display().SignChar, QStringLiteral("Wxy"));
    EXPECT_EQ(lines.line(2)->display().SignChar, QStringLiteral("T2"));
    dialog.signLines()->setCurrentRow(0);
    EXPECT_EQ(dialog.signEdit()->text(), QStringLiteral("Wxy"));
    dialog.tabs()->setCurrentIndex(0);
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("square_settings_dialog"));
}

TEST_F(SquareApplyTest, OkWaitsForTheMeasurementCycleAndThenSizesTheRow) {
    TfrmSquareApply dialog;
    dialog.SetApplyDia(row.get());
    dialog.allLines()->item(1)->setSelected(true);
    dialog.BitBtn1Click();
    auto* hub = foundation::app::GlobalNotify();
    hub->SetSteuerCallMessung(true);
    dialog.OKBtnClick();
    EXPECT_FALSE(dialog.allLines()->isEnabled());
    EXPECT_TRUE(dialog.timer()->isActive());
    EXPECT_EQ(dialog.timer()->interval(), 250);
    // Stopped so that the test makes the poll calls itself. It also gives the later check its
    // meaning: the timer can be active again only if it was restarted.
    dialog.timer()->stop();

    // Still in the cycle: the closing request starts the poll again.
    dialog.Timer1Timer();
    // The closing request is posted, not carried out inside the timer call, so it has to be
    // delivered here before its effect can be seen.
    QCoreApplication::sendPostedEvents(&dialog);
    EXPECT_TRUE(dialog.timer()->isActive());
    // QDialog::Rejected is also 0, so this value alone does not tell an open dialog from a
    // cancelled one. The backup that is still valid does, because cancelling drops it.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(row->backupValid());

    hub->SetSteuerCallMessung(false);
    // With the cycle over, the same poll now closes the dialog. The three lines stay, the backup
    // is dropped and the row is sized to 3 * 30 + 1 = 91.
    dialog.Timer1Timer();
    QCoreApplication::sendPostedEvents(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(row->backupValid());
    EXPECT_EQ(row->size(), QSize(91, 30));
    EXPECT_EQ(rowLines().size(), 3u);
    EXPECT_FALSE(row->LineAdded);
}

TEST_F(SquareApplyTest, WithoutARowOnlyClosingActs) {
    TfrmSquareApply dialog;
    dialog.SetApplyDia(nullptr);
    dialog.allLines()->item(1)->setSelected(true);
    dialog.BitBtn1Click();
    dialog.allLines()->setCurrentRow(2);
    dialog.AllLinesDblClick();
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.rowLines()->count(), 0);
    // Still enabled: without a row, OK does not enter the waiting state in which the lists are
    // locked.
    EXPECT_TRUE(dialog.allLines()->isEnabled());
    EXPECT_EQ(dialog.result(), 0);
    // The fixture's row was not given to this dialog, so it must keep its two lines.
    EXPECT_EQ(rowLines().size(), 2u);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(rowLines().size(), 2u);
}

}  // namespace

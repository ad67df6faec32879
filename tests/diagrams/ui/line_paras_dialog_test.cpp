// The line parameter dialog: which lines take a change and when, the style entries and the preview.
#include "diagrams/ui/dialogs/line_paras_dialog.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/plot/line_plotter.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "measuring/line/dline.h"

#include <QImage>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>
#include <QListWidget>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;
using measuring::line::TDLineView;

// Checks which lines the line parameter dialog writes to, and at what moment, by comparing the
// colour, width and style of three lines around each action. SetUp gives every line its own
// values, so a write to the wrong line shows as a mismatch. With two lines selected a colour or
// style reaches both at once, while a single listed line waits for OK. Loading another line first
// stores the shown values in the one being left, and leaving without OK undoes all of it. The
// drawing test compares pixels with the bits of a dash pattern instead.
struct Look {
    std::int32_t colour;
    int width;
    int style;
    bool operator==(const Look&) const = default;
};

// Reads the line's own display record and not the dialog, so a change that still waits for OK does
// not appear here.
Look lookOf(TDLine* line) {
    const auto& d = TDLineView(*line).display();
    return {d.Farbe, d.LineDicke, d.LineStyle};
}

class LineParasTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // Gives colour, width and style 0x10, 1, 2 to the first line, 0x20, 2, 3 to the second and
        // 0x30, 3, 4 to the third. No value occurs twice within a property.
        for (int i = 0; i < 3; ++i) {
            lines.line(i)->SetFarbe(0x000010 * (i + 1));
            lines.line(i)->SetLineDicke(static_cast<std::uint8_t>(i + 1));
            lines.line(i)->SetLineStyle(static_cast<std::uint8_t>(i + 2));
        }
    }
    FixtureLines lines{3};
};

TEST_F(LineParasTest, OkRightAfterOpeningWritesTheFirstLineUnchanged) {
    TfrmLineParas dialog;
    ASSERT_EQ(dialog.lineList()->Items().Count(), 3);
    EXPECT_EQ(dialog.currentLine(), lines.line(0));
    EXPECT_EQ((Look{static_cast<std::int32_t>(dialog.colour()), dialog.lineWidth(), dialog.style()}), lookOf(lines.line(0)));
    // The first line has style 2, which stands in row 1, one below the style number.
    EXPECT_EQ(dialog.styleList()->currentRow(), 1);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("line_paras_dialog"));
    dialog.OKBtnClick();
    // Repeats the formula of SetUp: OK may write the first line, but with the values it already
    // had, and the other two stay untouched.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lookOf(lines.line(i)), (Look{0x10 * (i + 1), i + 1, i + 2})) << i;
}

TEST_F(LineParasTest, SelectedLinesTakeAChangedValueAtOnceAndKeepTheirOthers) {
    TfrmLineParas dialog;
    // Opening has already selected row 0; Toggle adds row 2 to it instead of replacing it.
    dialog.lineList()->SetItemSelection(2, foundation::controls::TODSelectMode::Toggle);  // rows 0 and 2
    dialog.setColour(0x0000FF);
    // Only the colour is new. Width 1 and style 2 are the line's own, and the third line likewise
    // keeps 3 and 4, so the values shown for the current line do not spill over.
    EXPECT_EQ(lookOf(lines.line(0)), (Look{0x0000FF, 1, 2}));
    EXPECT_EQ(lookOf(lines.line(1)), (Look{0x20, 2, 3}));
    EXPECT_EQ(lookOf(lines.line(2)), (Look{0x0000FF, 3, 4}));
    dialog.setStyle(10);
    EXPECT_EQ(lookOf(lines.line(2)), (Look{0x0000FF, 3, 10}));

    // Loading another line first writes everything shown into the current one.
    dialog.setWidth(7);
    dialog.loadLine(1);
    EXPECT_EQ(lookOf(lines.line(0)), (Look{0x0000FF, 7, 10}));
    EXPECT_EQ(dialog.currentLine(), lines.line(1));
    // The dialog now shows the width of the second line and no longer the 7 typed for the first.
    EXPECT_EQ(dialog.lineWidth(), 2);
}

TEST_F(LineParasTest, WithOneLineAChangeWaitsForOkAndTheLinesTellTheirObservers) {
    TestDia diagram;
    diagram.InitAddALine();
    diagram.AddALine(lines.line(1));
    diagram.DoneAddALine();
    int updates = 0;
    // The observer refers to the local counter, and the lines live longer than this test body, so
    // it has to be removed under the same key before the end.
    lines.line(1)->addUpdateNotify(77, [&](TDLine&, int code) { updates += code == 1 ? 1 : 0; });
    {
        TfrmLineParas dialog;
        // Replaces the list of all three lines by the single line of this diagram.
        dialog.SetApplyDia(&diagram);
        ASSERT_EQ(dialog.lineList()->Items().Count(), 1);
        EXPECT_EQ(dialog.currentLine(), lines.line(1));
        dialog.setColour(0x00FF00);
        dialog.setWidth(5);
        EXPECT_EQ(lookOf(lines.line(1)), (Look{0x20, 2, 3}));
        dialog.OKBtnClick();
        EXPECT_EQ(lookOf(lines.line(1)), (Look{0x00FF00, 5, 3}));
    }
    // Colour and width both changed, yet OK gives one notification with code 1.
    EXPECT_EQ(updates, 1);
    lines.line(1)->delUpdateNotify(77);
}

TEST_F(LineParasTest, StyleTenDrawsTheTenthPatternInEntryAndPreview) {
    TfrmLineParas dialog;
    // Unsigned, so that shifting right brings in zeros and the comparison with all bits set works
    // as meant.
    const std::uint32_t pattern = static_cast<std::uint32_t>(dashPattern(10));
    // A pattern with all bits set would be a solid line and could not show whether the gaps are
    // drawn.
    ASSERT_NE(pattern, 0xFFFFFFFFu);
    // A wide pen also covers a neighbour of each dash pixel: then only the dashes are checked, and
    // that gaps remain.
    const auto followsPattern = [&](const QImage& image, const QColor& ink, bool widePen = false) {
        const int y = image.height() / 2;
        int blanks = 0;
        // Covers one full period: bit 0 belongs to x 8 and bit 31 to x 39.
        for (int x = 8; x < 8 + 32; ++x) {
            const bool on = ((pattern >> ((x - 8) % 32)) & 1u) != 0;
            const bool drawn = image.pixelColor(x, y) == ink;
            blanks += drawn ? 0 : 1;
            if (widePen ? (on && !drawn) : drawn != on)
                return testing::AssertionFailure() << "x " << x << " should be " << (on ? "drawn" : "blank");
        }
        // Needed for the wide pen, where the loop ignores ink in the gaps and a solid line would
        // pass it.
        if (blanks == 0)
            return testing::AssertionFailure() << "solid, no dashes";
        return testing::AssertionSuccess();
    };
    dialog.setStyle(10);
    dialog.setWidth(1);
    dialog.setColour(0x0000FF);
    const QImage preview = dialog.previewImage(QSize(120, 30));
    // The colour 0x0000FF is red, since the lowest byte holds the red part.
    EXPECT_TRUE(followsPattern(preview, QColor(255, 0, 0)));
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(128, 128, 128));      // the sunken frame
    EXPECT_EQ(preview.pixelColor(119, 29), QColor(255, 255, 255));
    EXPECT_EQ(preview.pixelColor(4, 15), dialog.palette().color(QPalette::Button));  // no line before 8 px

    const QImage selected = dialog.styleEntryImage(10, true, QSize(120, 16));
    EXPECT_EQ(selected.pixelColor(2, 2), QColor(0, 128, 128));
    // The selected entry is drawn in black although the dialog's colour is still red.
    EXPECT_TRUE(followsPattern(selected, QColor(0, 0, 0), true));
    dialogs_test::saveScreenshot(dialog.preview(), QStringLiteral("line_paras_preview"));
}

}  // namespace

// Leaving without OK ("Abbrechen", Escape, the close button) puts every listed line back as it was,
// also the selected lines that took a change at once and a line left by loading another.
TEST_F(LineParasTest, LeavingWithoutOkPutsEveryLineBack) {
    // Taken before any dialog exists, as the state that each way of leaving has to bring back.
    const std::vector<Look> before = {lookOf(lines.line(0)), lookOf(lines.line(1)), lookOf(lines.line(2))};
    const std::vector<std::pair<const char*, std::function<void(TfrmLineParas&)>>> ways = {
        {"Abbrechen",
         [](TfrmLineParas& d) {
             QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
         }},
        {"Escape", [](TfrmLineParas& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        // Escape leaves from whichever field holds the focus.
        {"Escape in the width field",
         [](TfrmLineParas& d) { QTest::keyClick(d.findChild<QWidget*>(QStringLiteral("MySpinEdit1")), Qt::Key_Escape); }},
        {"Escape in the line list",
         [](TfrmLineParas& d) { QTest::keyClick(d.findChild<QWidget*>(QStringLiteral("All_Lines")), Qt::Key_Escape); }},
        {"Escape in the style list",
         [](TfrmLineParas& d) { QTest::keyClick(d.findChild<QWidget*>(QStringLiteral("LineParabox")), Qt::Key_Escape); }},
        {"Escape on the colours",
         [](TfrmLineParas& d) { QTest::keyClick(d.findChild<QWidget*>(QStringLiteral("SelectColor1")), Qt::Key_Escape); }},
        {"close", [](TfrmLineParas& d) { d.close(); }},
    };
    // The ways share the same three lines, so each one starts from what the one before it
    // restored.
    for (const auto& [how, leave] : ways) {
        SCOPED_TRACE(how);
        TfrmLineParas dialog;
        dialog.show();
        dialog.lineList()->SetItemSelection(2, foundation::controls::TODSelectMode::Toggle);  // rows 0 and 2
        dialog.setColour(0x0000FF);
        dialog.setWidth(7);
        // Stores colour and width in the first line and makes the second one current, so the
        // dialog has to remember more than the line it shows.
        dialog.loadLine(1);
        dialog.setStyle(9);
        // Without this check the test would also pass if the dialog had never changed the line.
        ASSERT_NE(lookOf(lines.line(0)), before[0]);
        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lookOf(lines.line(i)), before[std::size_t(i)]) << i;
    }
}

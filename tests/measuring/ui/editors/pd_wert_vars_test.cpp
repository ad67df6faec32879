// The comfort-value dialog fills its record: numbers that cannot be read and choices left empty give
// the markers; filled, the three numbers and the handles of the four chosen lines.

#include "measuring/ui/editors/pd_wert_vars.h"

#include "editor_ui_support.h"
#include "foundation/time/markers.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>

using namespace measuring;
using namespace measuring::editors;
using namespace measuring::editors::testing;

namespace {

// The tests fill the dialog's number fields and choice boxes over four lines and read the result
// back through getVars into a parameter record. The fixture owns the four channel records and
// hands their addresses to the line list. TearDown therefore empties the list before the base
// class and the records go.
class PdWertDialog : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].setDevice(-1);
            // The inner cast keeps the arithmetic signed: i = 0 to 3 gives channels -1 to -4, so
            // the records differ although they share device -1.
            records[i].setChannel(static_cast<std::int16_t>(-1 - static_cast<int>(i)));
            lines.Add(&records[i]);
        }
    }
    void TearDown() override {
        lines.ClearListe();
        EditorWindowTest::TearDown();
    }
    std::array<TKanalRecord, 4> records;
    list::tMultiLine lines;
};

TEST_F(PdWertDialog, UnreadableNumbersAndEmptyChoicesGiveTheMarkers) {
    TfrmPdWertVars dialog(nullptr, lines);
    dialog.numberEdit(0)->setText(QStringLiteral("0,5"));
    dialog.numberEdit(1)->setText(QStringLiteral("viel"));
    dialog.lineChoice(0)->setCurrentIndex(1);
    line::TPdParams p;
    dialog.getVars(p);
    EXPECT_DOUBLE_EQ(p.clothing, 0.5);
    EXPECT_EQ(p.metabolicRate, foundation::time::kNoValue);
    EXPECT_EQ(p.externalWork, foundation::time::kNoValue);  // empty
    EXPECT_EQ(p.airTemperatureLine, lines.FindALineByNumber(1)->identity().LineHandle.load());
    EXPECT_EQ(p.radiantTemperatureLine, -1);
    EXPECT_EQ(p.airVelocityLine, -1);
    EXPECT_EQ(p.humidityLine, -1);
}

TEST_F(PdWertDialog, FilledTheRecordHoldsTheNumbersAndTheFourLines) {
    TfrmPdWertVars dialog(nullptr, lines);
    ASSERT_EQ(dialog.lineChoice(0)->count(), 4);
    const char* numbers[] = {"0.7", "1,2", "0"};
    for (int i = 0; i < 3; ++i)
        dialog.numberEdit(i)->setText(QString::fromLatin1(numbers[i]));
    for (int i = 0; i < 4; ++i)
        dialog.lineChoice(i)->setCurrentIndex(3 - i);
    line::TPdParams p;
    dialog.getVars(p);
    EXPECT_DOUBLE_EQ(p.clothing, 0.7);
    EXPECT_DOUBLE_EQ(p.metabolicRate, 1.2);
    EXPECT_DOUBLE_EQ(p.externalWork, 0.0);
    const auto handle = [this](int i) { return lines.FindALineByNumber(i)->identity().LineHandle.load(); };
    EXPECT_EQ(p.airTemperatureLine, handle(3));
    EXPECT_EQ(p.radiantTemperatureLine, handle(2));
    EXPECT_EQ(p.airVelocityLine, handle(1));
    EXPECT_EQ(p.humidityLine, handle(0));
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("measuring_comfort_value_dialog"));
}

}  // namespace

// The limit-logging delay dialog offscreen over real data lines: every change reaches the selected
// lines at once, a delay of 0 clears the fire count, the threshold takes a comma and refuses an
// exponent, and clicking another line writes the shown one back.

#include "events/alarms/ui/delay_set.h"

#include "events/alarms/pruefe_double.h"
#include "events/services.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/dialogs/validate_edit.h"
#include "measuring/line/dline.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>

#include <array>
#include <memory>

using namespace events;
using namespace events::alarms;
using measuring::line::TDLine;

namespace {

// Drives the delay dialog against three real TDLine objects. The fixture gives the lines their
// start values and publishes them through services().lineList, so both must happen before a test
// builds its TfrmDelaySet. Each test then changes the dialog's edits and reads the result back
// from the lines, which shows whether a value went to the selected lines, to the shown line or
// nowhere.
constexpr double kNoValue = foundation::time::kNoValue;

// Three lines of the open measurement, found by their display texts.
class FakeLineList : public AlarmLineList {
public:
    FakeLineList() {
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = std::make_unique<TDLine>(&records[i]);
    }
    QStringList FillListBox() override { return {"Linie 1", "Linie 2", "Linie 3"}; }
    TDLine* FindALineByText(const QString& text) override {
        const int i = FillListBox().indexOf(text);
        return i < 0 ? nullptr : lines[std::size_t(i)].get();
    }
    TDLine& line(int i) { return *lines[std::size_t(i)]; }

    // Each TDLine is built on a pointer to its record here. Members are destroyed in reverse
    // order, so declaring the records first keeps them alive until the lines are gone.
    std::array<measuring::TKanalRecord, 3> records;
    std::array<std::unique_ptr<TDLine>, 3> lines;
};

class DelaySet : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs_test::ensureApplication();
        // The delays and fire counts differ from line to line, so a value loaded from or written
        // to the wrong line is noticed. Only the first line gets a threshold.
        list.line(0).SetAlertDelay(30);
        list.line(0).SetFireCount(3);
        list.line(0).setAlarmAblauf(600);
        list.line(0).setAlarmSchwellwert(2.5);
        list.line(1).SetAlertDelay(45);
        list.line(1).SetFireCount(2);
        list.line(2).SetAlertDelay(90);
        list.line(2).SetFireCount(5);
        list.line(2).setAlarmAblauf(foundation::time::kInvalidTime);
        services().lineList = &list;
    }
    // The list is a member of the fixture and dies with it, so the global pointer must not outlive
    // the test.
    void TearDown() override { services().lineList = nullptr; }

    // Changes the selection but not the current row, so the line shown in the edits can differ
    // from the selected ones.
    void selectOnly(TfrmDelaySet& d, std::initializer_list<int> rows) {
        d.lineList()->clearSelection();
        for (int r : rows)
            d.lineList()->item(r)->setSelected(true);
    }

    FakeLineList list;
};

}  // namespace

TEST_F(DelaySet, ShowsTheFirstLineAndWritesChangesIntoEverySelectedLine) {
    TfrmDelaySet d;
    EXPECT_EQ(d.shownLine(), &list.line(0));
    EXPECT_EQ(d.delayEdit()->Value(), 30);
    EXPECT_EQ(d.countEdit()->Value(), 3);
    EXPECT_EQ(d.expiryEdit()->Value(), 600);
    EXPECT_EQ(d.thresholdEdit()->text(), "2.50");
    EXPECT_EQ(list.line(1).alarm().FireCount, 2) << "showing writes nothing";
    d.show();
    dialogs_test::saveScreenshot(&d, "delay_dialog");
    d.pages()->setCurrentIndex(1);
    dialogs_test::saveScreenshot(&d, "delay_dialog_thresholds");

    selectOnly(d, {0, 2});
    d.delayEdit()->setValue(0);
    EXPECT_EQ(list.line(0).alarm().AlertDelay, 0);
    EXPECT_EQ(list.line(2).alarm().AlertDelay, 0);
    EXPECT_EQ(list.line(0).alarm().FireCount, 0);
    EXPECT_EQ(list.line(2).alarm().FireCount, 0);
    EXPECT_EQ(list.line(1).alarm().AlertDelay, 45) << "not selected";
    EXPECT_EQ(list.line(1).alarm().FireCount, 2);
    EXPECT_FALSE(d.countEdit()->isEnabled());

    // A delay above 0 enables the count again; the count itself was cleared and has to be entered
    // anew.
    d.delayEdit()->setValue(120);
    EXPECT_TRUE(d.countEdit()->isEnabled());
    d.countEdit()->SetValue(4);
    EXPECT_EQ(list.line(0).alarm().FireCount, 4);
    EXPECT_EQ(list.line(2).alarm().FireCount, 4);
    EXPECT_EQ(list.line(2).alarm().AlertDelay, 120);

    // The expiry: 0 disables the threshold, which stays as it was in the lines.
    d.expiryEdit()->setValue(0);
    EXPECT_EQ(list.line(0).getAlarmAblauf(), 0);
    EXPECT_EQ(list.line(2).getAlarmAblauf(), 0);
    EXPECT_FALSE(d.thresholdEdit()->isEnabled());
    EXPECT_EQ(list.line(0).getAlarmSchwellwert(), 2.5);
}

TEST_F(DelaySet, TheThresholdTakesACommaAndRefusesAnExponent) {
    TfrmDelaySet d;
    selectOnly(d, {0, 1});
    const struct {
        const char* text;
        bool valid;
        double stored;
    } cases[] = {
        {"1,5", true, 1.5},      {"1e3", false, 1.5}, {"-2.25  ", true, -2.25},
        {"1,5,5", false, -2.25}, {"+3", true, 3.0},   {"", true, kNoValue},
    };
    // The cases share one dialog and their order matters: a refused text leaves the value of the
    // case before, so "1e3" still finds 1.5 and "1,5,5" still finds -2.25. An empty text is valid
    // and stores kNoValue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        d.thresholdEdit()->setText(c.text);
        EXPECT_EQ(d.SchwellwertValidate(), c.valid);
        EXPECT_EQ(list.line(0).getAlarmSchwellwert(), c.stored);
        EXPECT_EQ(list.line(1).getAlarmSchwellwert(), c.stored);
        EXPECT_EQ(list.line(2).getAlarmSchwellwert(), kNoValue);
    }
    EXPECT_EQ(PruefeDouble("12.5"), 12.5);
    EXPECT_FALSE(PruefeDouble("12 5"));
    // The parser finds no number in an empty text, although the dialog accepts one as no
    // threshold.
    EXPECT_FALSE(PruefeDouble(""));
}

TEST_F(DelaySet, ClickingAnotherLineWritesTheShownOneBackThenLoadsTheNew) {
    TfrmDelaySet d;
    selectOnly(d, {1});
    // A value that reached only the dialog (the shown line is not selected).
    d.delayEdit()->setValue(75);
    EXPECT_EQ(list.line(0).alarm().AlertDelay, 30);
    d.lineList()->setCurrentRow(2);
    EXPECT_EQ(list.line(0).alarm().AlertDelay, 75) << "written back";
    EXPECT_EQ(d.shownLine(), &list.line(2));
    EXPECT_EQ(d.delayEdit()->Value(), 90);
    EXPECT_EQ(d.countEdit()->Value(), 5);
    EXPECT_EQ(d.expiryEdit()->Value(), 0) << "no time counts as 0";
    EXPECT_EQ(d.thresholdEdit()->text(), "");

    d.countEdit()->SetValue(7);
    d.OKBtnClick();
    EXPECT_EQ(list.line(2).alarm().FireCount, 7);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

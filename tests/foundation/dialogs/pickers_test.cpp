#include "foundation/dialogs/null_picker.h"
#include "foundation/dialogs/time_spin_edits.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>

namespace foundation::dialogs {
namespace {

class Pickers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void TearDown() override { time::rlm().setClockForTesting(nullptr); }
    static std::int32_t at(const char* text) { return time::rlm().MAkeLongFromString(QString::fromLatin1(text)); }
};

TEST_F(Pickers, DateTimeSpinEditClampsAndReadsBadTextAsPreviousOrMarker) {
    TDateTimeSpinEdit edit;
    edit.setValue(at("01.01.1992 00:00:00") - 86400 * 10);  // 22.12.1991
    // The scale gives 1 January 1992 the value of 2 January (its marker) and shows it as such.
    EXPECT_EQ(edit.MinValue(), at("01.01.1992 00:00:00"));
    EXPECT_EQ(edit.text(), time::rlm().ReturnDateTimeString(edit.MinValue()));
    edit.setValue(at("15.06.2024 12:30:00"));
    EXPECT_EQ(edit.text(), QStringLiteral("15.06.2024 12:30:00"));
    edit.setText(QStringLiteral("31.02.2024 xx"));
    EXPECT_EQ(edit.Value(), at("01.01.1992 00:00:00"));  // the value remembered before the last one

    TDateTimeSpinEdit validated;
    std::int32_t seen = 0;
    validated.setOnValidate([&](QObject* sender, bool&) { seen = static_cast<TMySpinEdit*>(sender)->Value(); });
    validated.setText(QStringLiteral("no date"));
    EXPECT_EQ(validated.Value(), time::kInvalidTime);
    validated.setValue(at("02.01.2000 00:00:00"));
    EXPECT_EQ(seen, at("02.01.2000 00:00:00"));
    EXPECT_FALSE(validated.isPossibleText());
    EXPECT_FALSE(validated.IsValidChar(QLatin1Char('a')));
    EXPECT_TRUE(validated.IsValidChar(QLatin1Char(':')));
}

TEST_F(Pickers, OnlyTimeSpinEditClampsToTheLastSecondOfTheDay) {
    TOnlyTimeSpinEdit edit;
    edit.setValue(90000);
    EXPECT_EQ(edit.text(), QStringLiteral("23:59:59"));
    EXPECT_EQ(edit.Value(), 86399);
    edit.setValue(3661);
    edit.setText(QStringLiteral("25:00:00"));
    EXPECT_EQ(edit.Value(), 86399);  // previous value
    TOnlyTimeSpinEdit fresh;
    fresh.setText(QStringLiteral("x"));
    EXPECT_EQ(fresh.Value(), 0);
}

TEST_F(Pickers, NullPanelRulesAndLayout) {
    TVNJvDateTimeNullPicker panel;
    EXPECT_EQ(panel.size(), QSize(270, 25));
    // Kind 1 at exactly midnight has no value.
    panel.SetKind(TVNCustomDateTimeNullPicker::kTime);
    panel.SetDateTime(45000.0);
    EXPECT_FALSE(panel.HasDateTime());
    EXPECT_TRUE(panel.timePicker()->isHidden());
    EXPECT_FALSE(panel.nullLabel()->isHidden());
    EXPECT_EQ(panel.DateTime(), 0.0);
    panel.SetDateTime(45000.25);
    EXPECT_TRUE(panel.HasDateTime());
    EXPECT_DOUBLE_EQ(panel.DateTime(), 0.25);

    // Kind 2, 270 wide with the check box: two pickers of 125 pixels.
    panel.SetKind(TVNCustomDateTimeNullPicker::kDateAndTime);
    panel.SetDateTime(45000.5);
    EXPECT_EQ(panel.datePicker()->geometry(), QRect(20, 0, 125, 25));
    EXPECT_EQ(panel.timePicker()->geometry(), QRect(145, 0, 125, 25));
    EXPECT_DOUBLE_EQ(panel.DateTime(), 45000.5);

    // Unchecking gives 0; checking again shows now.
    const auto fixed = std::chrono::system_clock::from_time_t(1718454600);  // 2024-06-15 12:30 UTC
    time::rlm().setClockForTesting([fixed] { return fixed; });
    panel.checkBox()->click();
    EXPECT_FALSE(panel.HasDateTime());
    EXPECT_EQ(panel.DateTime(), 0.0);
    int changes = 0;
    panel.OnChange = [&](QObject* sender) { changes += sender == panel.checkBox() ? 1 : 0; };
    panel.checkBox()->click();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(panel.HasDateTime());
    EXPECT_EQ(time::rlm().ConvertDateTimeValueToSecs(panel.DateTime()), time::rlm().GetMomentanesDatum());

    // Kind 0 with the check box hidden: the date picker fills the panel.
    panel.SetKind(TVNCustomDateTimeNullPicker::kDate);
    panel.SetHideCheckbox(true);
    EXPECT_EQ(panel.datePicker()->geometry(), QRect(0, 0, 270, 25));
    EXPECT_LT(panel.timePicker()->geometry().right(), 0);
}

TEST_F(Pickers, TimeScaleForms) {
    TVNOnlyTimePicker onlyTime;
    onlyTime.SetRLMTime(3723);
    EXPECT_EQ(onlyTime.RLMTime(), 3723);
    onlyTime.SetRLMTime(0);
    EXPECT_FALSE(onlyTime.timePicker()->isHidden());  // never shows as null
    EXPECT_EQ(onlyTime.RLMTime(), 0);

    TVNRLMDateTimePicker dateTime;
    EXPECT_EQ(dateTime.width(), 160);
    EXPECT_TRUE(dateTime.HideCheckbox());
    dateTime.SetRLMTime(at("15.06.2024 12:30:05"));
    EXPECT_EQ(dateTime.RLMTime(), at("15.06.2024 12:30:05"));
    EXPECT_EQ(dateTime.datePicker()->minimumDate(), QDate(1995, 1, 1));
    EXPECT_EQ(dateTime.datePicker()->maximumDate(), QDate(2099, 12, 31));
    dialogs_test::saveScreenshot(&dateTime, QStringLiteral("rlm_date_time_picker"));
}

}  // namespace
}  // namespace foundation::dialogs

/*
 * Drives the date and time editors with setter calls and with simulated mouse, key and drag
 * events, then reads back value, text, geometry and event order. The spin edits and the time scale
 * pickers work in whole seconds that at() reads from text through the shared scale object. The
 * pickers and the panel hold a double whose whole part counts days and whose fraction is the time
 * of day. The scale's clock is shared state: one test fixes it, and TearDown() gives it back.
 * Tests that need focus or popups show a form and wait for the window before they send input.
 */
#include "foundation/dialogs/null_picker.h"
#include "foundation/dialogs/time_spin_edits.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace foundation::dialogs {
namespace {

class Pickers : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is constructed, and one is enough for
    // the whole suite.
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    // Runs after a failed assertion too, so a fixed clock cannot leak into the next test through
    // the shared scale object.
    void TearDown() override { time::rlm().setClockForTesting(nullptr); }
    // Goes through the scale's own reader, so expected values follow its special cases, such as
    // the marker at its start, instead of repeating them here.
    static std::int32_t at(const char* text) {
        return time::rlm().MAkeLongFromString(QString::fromLatin1(text));
    }
};

TEST_F(Pickers, DateTimeSpinEditClampsAndReadsBadTextAsPreviousOrMarker) {
    TDateTimeSpinEdit edit;
    // Ten days of 86400 seconds below the lower bound, so the setter has to clamp.
    edit.setValue(at("01.01.1992 00:00:00") - 86400 * 10);  // 22.12.1991
    // The scale gives 1 January 1992 the value of 2 January (its marker) and shows it as such.
    EXPECT_EQ(edit.MinValue(), at("01.01.1992 00:00:00"));
    // Compared with the scale's own output and not with a literal, because the marker does not
    // read back as the first of January.
    EXPECT_EQ(edit.text(), time::rlm().ReturnDateTimeString(edit.MinValue()));
    edit.setValue(at("15.06.2024 12:30:00"));
    EXPECT_EQ(edit.text(), QStringLiteral("15.06.2024 12:30:00"));
    // There is no 31 February, so Value() has to fall back on a remembered value. The edit was
    // given the clamped minimum and then 15.06.2024; the minimum comes back, not the date shown
    // last.
    edit.setText(QStringLiteral("31.02.2024 xx"));
    EXPECT_EQ(edit.Value(), at("01.01.1992 00:00:00"));  // the value remembered before the last one

    // A new edit has no earlier value to fall back on, so bad text gives the invalid marker here.
    TDateTimeSpinEdit validated;
    std::int32_t seen = 0;
    // The handler reads the value back from the sender, which shows that the new value is already
    // in place when validation runs.
    validated.setOnValidate(
        [&](QObject* sender, bool&) { seen = static_cast<TMySpinEdit*>(sender)->Value(); });
    validated.setText(QStringLiteral("no date"));
    EXPECT_EQ(validated.Value(), time::kInvalidTime);
    validated.setValue(at("02.01.2000 00:00:00"));
    EXPECT_EQ(seen, at("02.01.2000 00:00:00"));
    // A complete date in the field still does not count as possible text, while the character
    // filter passes the colon and stops a letter.
    EXPECT_FALSE(validated.isPossibleText());
    EXPECT_FALSE(validated.IsValidChar(QLatin1Char('a')));
    EXPECT_TRUE(validated.IsValidChar(QLatin1Char(':')));
}

TEST_F(Pickers, OnlyTimeSpinEditClampsToTheLastSecondOfTheDay) {
    TOnlyTimeSpinEdit edit;
    // 90000 seconds are 25 hours. The edit stops at 86399 = 23 * 3600 + 59 * 60 + 59 and does not
    // wrap round to 01:00:00.
    edit.setValue(90000);
    EXPECT_EQ(edit.text(), QStringLiteral("23:59:59"));
    EXPECT_EQ(edit.Value(), 86399);
    // 3661 is 01:01:01. After the unreadable 25:00:00 the edit returns 86399, the value before
    // that one, by the same rule as the date and time edit.
    edit.setValue(3661);
    edit.setText(QStringLiteral("25:00:00"));
    EXPECT_EQ(edit.Value(), 86399);  // previous value
    // With nothing remembered, bad text reads as 0, which is midnight, and not as an invalid
    // marker.
    TOnlyTimeSpinEdit fresh;
    fresh.setText(QStringLiteral("x"));
    EXPECT_EQ(fresh.Value(), 0);
}

TEST_F(Pickers, NullPanelRulesAndLayout) {
    TVNJvDateTimeNullPicker panel;
    // The layout numbers further down are worked out from this default size.
    EXPECT_EQ(panel.size(), QSize(270, 25));
    // Kind 1 at exactly midnight has no value.
    panel.SetKind(TVNCustomDateTimeNullPicker::kTime);
    // 45000.0 has no fraction, so its time of day is zero. In this kind that counts as null: the
    // label takes the place of the picker and the value reads 0.
    panel.SetDateTime(45000.0);
    EXPECT_FALSE(panel.HasDateTime());
    EXPECT_TRUE(panel.timePicker()->isHidden());
    EXPECT_FALSE(panel.nullLabel()->isHidden());
    EXPECT_EQ(panel.DateTime(), 0.0);
    // The fraction 0.25 is 06:00. The 45000 days are dropped, because this kind hands out the time
    // of day alone.
    panel.SetDateTime(45000.25);
    EXPECT_TRUE(panel.HasDateTime());
    EXPECT_DOUBLE_EQ(panel.DateTime(), 0.25);

    // Kind 2, 270 wide with the check box: two pickers of 125 pixels.
    panel.SetKind(TVNCustomDateTimeNullPicker::kDateAndTime);
    panel.SetDateTime(45000.5);
    // The check box takes the first 20 pixels; (270 - 20) / 2 leaves 125 for each picker, so the
    // second one starts at 20 + 125 = 145.
    EXPECT_EQ(panel.datePicker()->geometry(), QRect(20, 0, 125, 25));
    EXPECT_EQ(panel.timePicker()->geometry(), QRect(145, 0, 125, 25));
    EXPECT_DOUBLE_EQ(panel.DateTime(), 45000.5);

    // Unchecking gives 0; checking again shows now.
    const auto fixed = std::chrono::system_clock::from_time_t(1718454600);  // 2024-06-15 12:30 UTC
    // Checking the box takes the current moment, and the last comparison asks for it again.
    // Without a fixed clock the two could fall into different seconds.
    time::rlm().setClockForTesting([fixed] { return fixed; });
    panel.checkBox()->click();
    EXPECT_FALSE(panel.HasDateTime());
    EXPECT_EQ(panel.DateTime(), 0.0);
    int changes = 0;
    // A call with another sender adds nothing, so the count of 1 proves both that the event came
    // and that the check box was named as its source.
    panel.OnChange = [&](QObject* sender) { changes += sender == panel.checkBox() ? 1 : 0; };
    panel.checkBox()->click();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(panel.HasDateTime());
    // The panel's value is a fraction of days, so it is turned into whole seconds before it is
    // compared with the scale's present moment.
    EXPECT_EQ(time::rlm().ConvertDateTimeValueToSecs(panel.DateTime()), time::rlm().GetMomentanesDatum());

    // Kind 0 with the check box hidden: the date picker fills the panel.
    panel.SetKind(TVNCustomDateTimeNullPicker::kDate);
    // Hiding the check box also frees its 20 pixels, so the date picker starts at 0.
    panel.SetHideCheckbox(true);
    EXPECT_EQ(panel.datePicker()->geometry(), QRect(0, 0, 270, 25));
    // The picker this kind does not use lies wholly left of the panel, hence a negative right
    // edge.
    EXPECT_LT(panel.timePicker()->geometry().right(), 0);
}

TEST_F(Pickers, TheCalendarDropsDownAlignedAndColouredAndClosesWithThePickedDate) {
    QWidget form;
    form.setGeometry(0, 0, 600, 300);
    TVNDateTimePicker picker(&form);
    // The distance from the left border gives a calendar wider than the picker room to extend to
    // the left when it is right-aligned.
    picker.setGeometry(300, 10, 186, 25);
    picker.setDateTime(QDateTime(QDate(2024, 6, 15), QTime(8, 30)));
    picker.SetCalAlignment(TDTCalAlignment::dtaRight);
    TMonthCalColors colours;
    colours.TitleBackColor = QColor(10, 20, 120);
    colours.MonthBackColor = QColor(230, 250, 230);
    picker.SetCalColors(colours);
    QStringList events;
    double dateAtCloseUp = 0;
    // A wrong sender is recorded as "drop?", which makes the comparison of the event list fail.
    picker.OnDropDown = [&](QObject* sender) { events << (sender == &picker ? "drop" : "drop?"); };
    // The date is read inside the handler to prove that the picked day is in place before the
    // event is raised, not just after it.
    picker.OnCloseUp = [&](QObject*) {
        events << "close";
        dateAtCloseUp = picker.Date();
    };
    form.show();
    // Global positions and the popup depend on a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Six pixels from the right edge is the drop-down arrow; a click further left would land in
    // the text.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    QWidget* popup = calendar->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(events, QStringList{"drop"});
    EXPECT_TRUE(picker.DroppedDown());
    // QRect::right() is the last pixel inside the rectangle, so the picker's matching edge is
    // width() - 1.
    EXPECT_EQ(popup->geometry().right(), picker.mapToGlobal(QPoint(picker.width() - 1, 0)).x());
    // The colours are checked in the rendered picture: three pixels below the top lies the title,
    // three above the bottom the month area. Setting colours that are not painted would fail here.
    const QImage shown = popup->grab().toImage();
    EXPECT_EQ(shown.pixelColor(popup->width() / 2, 3), colours.TitleBackColor);
    EXPECT_EQ(shown.pixelColor(popup->width() / 2, popup->height() - 3), colours.MonthBackColor);
    // A date picked in the open calendar is taken at once, time kept; closing hands it to OnCloseUp.
    calendar->setSelectedDate(QDate(2024, 6, 16));
    EXPECT_EQ(dateTimeOfValue(picker.DateTime()), QDateTime(QDate(2024, 6, 16), QTime(8, 30)));
    // Escape closes the calendar but does not take back the day, which was accepted when it was
    // selected.
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(events, (QStringList{"drop", "close"}));
    EXPECT_EQ(dateTimeOfValue(dateAtCloseUp).date(), QDate(2024, 6, 16));
    EXPECT_FALSE(picker.DroppedDown());

    // Left alignment keeps the calendar under the picker's left edge.
    picker.SetCalAlignment(TDTCalAlignment::dtaLeft);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    // The pointer from the first opening is used again, so the popup has to outlive its closing.
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(std::abs(popup->geometry().left() - picker.mapToGlobal(QPoint(0, 0)).x()), 2);
    QTest::keyClick(calendar, Qt::Key_Escape);
    // The second opening and closing add one "drop" and one "close" to the two entries from
    // before.
    EXPECT_EQ(events.size(), 4);
}

TEST_F(Pickers, TheLongFormAndTheCalendarNameDaysInTheProgramsLanguage) {
    // A German program on a machine whose locale speaks English.
    const QLocale machine;
    // Set before the picker is constructed, because a widget takes its locale from the default at
    // that time. German names then prove that the picker does not rely on it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TVNDateTimePicker picker;
    picker.SetDateFormat(TDTDateFormat::dfLong);
    picker.setDateTime(QDateTime(QDate(2026, 12, 16), QTime(8, 30)));
    EXPECT_EQ(picker.text(), QStringLiteral("Mittwoch, 16. Dezember 2026"));
    ASSERT_NE(picker.calendarWidget(), nullptr);
    EXPECT_EQ(picker.calendarWidget()->locale().monthName(12), QStringLiteral("Dezember"));
    QLocale::setDefault(machine);
}

TEST_F(Pickers, TypedTextBlankUnchecksAndFreeTextGoesThroughTheParseRules) {
    const double start = dateTimeValueOf(QDateTime(QDate(2024, 6, 15), QTime(8, 30)));
    // What the text field holds when the user presses Enter (the cursor stays where typing ended).
    const auto type = [](TVNDateTimePicker& picker, const QString& text) {
        picker.setFocus();
        picker.textField()->end(false);
        // setText() does not run the validator, so free text gets into the field in one piece and
        // Enter has to deal with it.
        picker.textField()->setText(text);
        QTest::keyClick(&picker, Qt::Key_Return);
    };
    QWidget form;
    TVNDateTimePicker picker(&form);
    picker.SetShowCheckbox(true);
    picker.setDateTime(dateTimeOfValue(start));
    form.show();
    form.activateWindow();
    // Focus and key events need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    int changes = 0;
    picker.OnChange = [&](QObject*) { ++changes; };

    // Dots and blanks are what is left of a date with its digits removed. That counts as "no
    // date": the box is unchecked and one change is reported.
    type(picker, QStringLiteral("  .  .    "));
    EXPECT_FALSE(picker.Checked());
    EXPECT_EQ(changes, 1);
    picker.SetChecked(true);

    // Without ParseInput free text is refused as the edit refuses it: the value stays.
    type(picker, QStringLiteral("tomorrow"));
    EXPECT_TRUE(picker.Checked());
    EXPECT_DOUBLE_EQ(picker.DateTime(), start);

    picker.SetParseInput(true);
    // One row per typed text. handlerValue and allow matter only where handler is true, since
    // otherwise OnUserInput is cleared.
    struct Case {
        const char* typed;
        bool handler, allow;
        double handlerValue;
        bool checked;
        QDateTime expected;  // time of day kept from the value before
    };
    // The 23:00 in this value must not arrive: the row that uses it expects the day of the handler
    // with the 8:30 from before.
    const double handed = dateTimeValueOf(QDateTime(QDate(2030, 1, 2), QTime(23, 0)));
    // In order: a date the picker reads itself, unreadable text that leaves the value, text the
    // handler translates, and text the handler refuses. The refusal unchecks the box but keeps the
    // old date.
    const Case cases[] = {
        {"3.7.2025", false, true, 0, true, QDateTime(QDate(2025, 7, 3), QTime(8, 30))},
        {"no date", false, true, 0, true, QDateTime(QDate(2024, 6, 15), QTime(8, 30))},
        {"next monday", true, true, handed, true, QDateTime(QDate(2030, 1, 2), QTime(8, 30))},
        {"never", true, false, 0, false, QDateTime(QDate(2024, 6, 15), QTime(8, 30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts checked and at the same moment, so a date or an unchecked box left by
        // the row before cannot decide the result.
        picker.SetChecked(true);
        picker.setDateTime(dateTimeOfValue(start));
        QString seen;
        if (c.handler) {
            picker.OnUserInput = [&](TVNDateTimePicker&, const QString& text, double& value, bool& allow) {
                seen = text;
                value = c.handlerValue;
                allow = c.allow;
            };
        } else {
            picker.OnUserInput = nullptr;
        }
        type(picker, QString::fromLatin1(c.typed));
        EXPECT_EQ(picker.Checked(), c.checked);
        EXPECT_EQ(dateTimeOfValue(picker.DateTime()), c.expected);
        if (c.handler) {
            EXPECT_EQ(seen, QString::fromLatin1(c.typed));
        }
    }

    // A time picker reads the time of day from typed text, a date picker a date with or without time.
    TVNDateTimePicker time;
    time.SetKind(TDateTimeKind::dtkTime);
    // The blanks around the time are ignored. 7:05 is 25500 of 86400 seconds, about 0.295 of a
    // day.
    EXPECT_EQ(time.parseUserText(QStringLiteral(" 7:05 ")), QTime(7, 5).msecsSinceStartOfDay() / 86400000.0);
    // An empty optional keeps "not readable" apart from 0.0, which would be midnight.
    EXPECT_EQ(time.parseUserText(QStringLiteral("25:00")), std::nullopt);
    // The typed time is part of the result here.
    EXPECT_EQ(picker.parseUserText(QStringLiteral("3.7.2025 7:05")),
              dateTimeValueOf(QDateTime(QDate(2025, 7, 3), QTime(7, 5))));
    // A time alone names no day, so a date picker cannot read it.
    EXPECT_EQ(picker.parseUserText(QStringLiteral("7:05")), std::nullopt);
}

TEST_F(Pickers, EventsOfTheInnerControlsReachThePanelWithTheControlAsSender) {
    QWidget form;
    TVNJvDateTimeNullPicker panel(&form);
    panel.SetKind(TVNCustomDateTimeNullPicker::kDateAndTime);
    panel.SetDateTime(45000.5);
    // Holds the focus outside the panel, so that the first click inside it is a real entry.
    QLineEdit other(&form);
    other.move(0, 40);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    other.setFocus();
    QStringList seen;
    // Anything but the three inner controls becomes "?", so the panel itself or an inner text
    // field as sender would show up in the list.
    const auto name = [&](QObject* sender) {
        return sender == panel.datePicker()   ? QStringLiteral("date")
               : sender == panel.timePicker() ? QStringLiteral("time")
               : sender == panel.checkBox()   ? QStringLiteral("check")
                                              : QStringLiteral("?");
    };
    // Builds a handler that notes its event name and sender. The name is captured by value because
    // the parameter ends with this call; seen and name live as long as the test body.
    const auto note = [&](const char* event) {
        return [&seen, &name, event](QObject* sender) {
            seen << QString::fromLatin1(event) + " " + name(sender);
        };
    };
    panel.OnClick = note("click");
    panel.OnDblClick = note("dblclick");
    panel.OnEnter = note("enter");
    panel.OnExit = note("exit");
    // The key is passed by reference, and setting it to 0 keeps the picker from acting on it.
    panel.OnKeyDown = [&](QObject* sender, int& key, Qt::KeyboardModifiers) {
        seen << "keydown " + name(sender);
        if (key == Qt::Key_Up) {
            key = 0;  // kept from the picker
        }
    };
    panel.OnKeyPress = [&](QObject* sender, QChar&) { seen << "keypress " + name(sender); };
    panel.OnKeyUp = [&](QObject* sender, int&, Qt::KeyboardModifiers) { seen << "keyup " + name(sender); };
    // Accepting the event is what makes isAccepted() true in the drag row below. A drag enter
    // event is a move event by inheritance, so this handler receives it as well.
    panel.OnDragOver = [&](QObject* sender, QDragMoveEvent& event) {
        seen << "dragover " + name(sender);
        event.accept();
    };
    panel.OnDragDrop = [&](QObject* sender, QDropEvent&) { seen << "dragdrop " + name(sender); };

    struct Case {
        std::function<void()> act;
        QStringList expected;
    };
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    // The rows depend on their order. Each starts with the focus where the row before left it,
    // which is why the double click begins with "exit date" and the check box click with "exit
    // time".
    const Case cases[] = {
        {[&] { QTest::mouseClick(panel.datePicker()->textField(), Qt::LeftButton, {}, QPoint(5, 5)); },
         {"enter date", "click date"}},
        {[&] { QTest::mouseDClick(panel.timePicker()->textField(), Qt::LeftButton, {}, QPoint(5, 5)); },
         {"exit date", "enter time", "dblclick time"}},
        {[&] {
             const double time = panel.Time();
             // An arrow key produces no character, so there is no "keypress" entry between down
             // and up; the digit in the next row has one.
             QTest::keyClick(panel.timePicker(), Qt::Key_Up);
             EXPECT_DOUBLE_EQ(panel.Time(), time);  // the key kept by OnKeyDown does not step the time
         },
         {"keydown time", "keyup time"}},
        {[&] { QTest::keyClick(panel.timePicker(), Qt::Key_1); },
         {"keydown time", "keypress time", "keyup time"}},
        {[&] { QTest::mouseClick(panel.checkBox(), Qt::LeftButton, {}, QPoint(5, 5)); },
         {"exit time", "enter check", "click check"}},
        {[&] {
             const QPoint at(5, 5);
             QDragEnterEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             // Sent straight to the picker, because a real drag would need the window system.
             QApplication::sendEvent(panel.timePicker(), &move);
             EXPECT_TRUE(move.isAccepted());
             QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(panel.timePicker(), &drop);
         },
         {"dragover time", "dragdrop time"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.act();
        EXPECT_EQ(seen, c.expected);
    }
    EXPECT_FALSE(panel.HasDateTime());  // the check box click took the value away
}

TEST_F(Pickers, TimeScaleForms) {
    TVNOnlyTimePicker onlyTime;
    // 3723 seconds are 01:02:03.
    onlyTime.SetRLMTime(3723);
    EXPECT_EQ(onlyTime.RLMTime(), 3723);
    // Zero is midnight, which the general panel shows as null in its time kind; this picker has to
    // treat it as an ordinary time.
    onlyTime.SetRLMTime(0);
    EXPECT_FALSE(onlyTime.timePicker()->isHidden());  // never shows as null
    EXPECT_EQ(onlyTime.RLMTime(), 0);

    TVNRLMDateTimePicker dateTime;
    EXPECT_EQ(dateTime.width(), 160);
    EXPECT_TRUE(dateTime.HideCheckbox());
    dateTime.SetRLMTime(at("15.06.2024 12:30:05"));
    EXPECT_EQ(dateTime.RLMTime(), at("15.06.2024 12:30:05"));
    // The selectable days are narrower than the scale, which already starts in 1992.
    EXPECT_EQ(dateTime.datePicker()->minimumDate(), QDate(1995, 1, 1));
    EXPECT_EQ(dateTime.datePicker()->maximumDate(), QDate(2099, 12, 31));
    dialogs_test::saveScreenshot(&dateTime, QStringLiteral("rlm_date_time_picker"));
}

}  // namespace
}  // namespace foundation::dialogs

// The axis scaling dialog: which tabs it offers, what it accepts from its edits, the common tracking
// boxes, the X tab's pages and mask list, and the dialog as the Y/t diagrams and bar displays open it.
#include "diagrams/ui/dialogs/scaling_dialog.h"

#include "dia_ui_support.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/dialogs/date_mask_dialog.h"
#include "diagrams/ui/items/bar_display.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/settings/ini.h"
#include "foundation/time/date_mask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::dialogs::TValidateEdit;

// Automatic division is switched off, because it would disable the interval edits that the tests
// type into. The remaining fields keep their defaults, and one test relies on that: the auxiliary
// interval of 5 that a refused 0 leaves in place.
YAxisSet axisOf(double lower, double upper) {
    YAxisSet s;
    s.lower = lower;
    s.upper = upper;
    s.autoDivision = false;
    return s;
}

// Fixture for the scaling dialog. Number edits are addressed by tag: the hundreds give the value
// axis plus one, and the rest gives the field, 0 for the lower bound, 1 for the upper, 2 for the
// main interval, 3 for the auxiliary interval and 5 for the tracking step. Tag 202 is thus the
// main interval of axis 1.
class ScalingDialogTest : public DiagramUiTest {
protected:
    // Installing the dialogs sets two program-wide hooks. Both are emptied here, since a test that
    // expects nothing to be registered at its start would otherwise depend on the order in which
    // the tests run.
    void TearDown() override {
        setAxisScalingDialogMaker({});
        TBar::axisDialogOpener() = {};
        DiagramUiTest::TearDown();
    }
    // Shows the dialog and waits until it has the focus, so edits see the user enter and leave.
    static void showActive(TfrmSkalierung& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Types text into the edit of a tag and leaves it with Tab.
    static void typeInto(TfrmSkalierung& dialog, int tag, const QString& text) {
        TValidateEdit* edit = dialog.numberEdit(tag);
        // The edit's own tab must be in front, because a widget on a hidden page cannot take the
        // focus. Tag 205 gives 205 / 100 - 1 = 1, the second tab.
        dialog.notebook()->setCurrentIndex(tag / 100 - 1);
        edit->setFocus();
        // Selecting the old text lets the typed one replace it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Time moves only when a test advances it, so the failure display can be ended without
    // waiting.
    dialogs_test::ManualTimers timers;
};

TEST_F(ScalingDialogTest, OnlyTheAxesHandedInHaveTabsAndHighPagesShowTheFirst) {
    TfrmSkalierung dialog;
    dialog.SetYAxisSets(0, axisOf(-10, 90));
    // Called after the axes are handed in, and again after a later addition, before the enabled
    // tabs are checked.
    dialog.EndAssign();
    EXPECT_TRUE(dialog.notebook()->isTabEnabled(0));
    EXPECT_FALSE(dialog.notebook()->isTabEnabled(1));
    EXPECT_FALSE(dialog.notebook()->isTabEnabled(2));
    EXPECT_FALSE(dialog.notebook()->isTabEnabled(3));  // no X axis handed in
    EXPECT_EQ(dialog.numberEdit(100)->text(), QStringLiteral("-10"));
    EXPECT_EQ(dialog.numberEdit(101)->text(), QStringLiteral("90"));

    dialog.SetXAxisSet(XAxisSet{});
    dialog.EndAssign();
    EXPECT_TRUE(dialog.notebook()->isTabEnabled(3));

    // There are four tabs, so 4 is the first number out of range and shows page 0, just like 7.
    // Tab 2 is still disabled at this point, yet asking for it brings it forward.
    const std::pair<int, int> pages[] = {{7, 0}, {4, 0}, {3, 3}, {2, 2}, {0, 0}};
    for (const auto& [asked, shown] : pages) {
        dialog.setAktPage(asked);
        EXPECT_EQ(dialog.notebook()->currentIndex(), shown) << asked;
    }
    dialog.SetEnablePage(9, false);  // ignored
    dialog.SetEnablePage(0, false);
    EXPECT_FALSE(dialog.notebook()->isTabEnabled(0));
}

TEST_F(ScalingDialogTest, TypedNumbersAreStoredWithPointOrCommaAndBadOnesAreRefused) {
    TfrmSkalierung dialog;
    dialog.SetYAxisSets(0, axisOf(0, 100));
    dialog.SetYAxisSets(1, axisOf(0, 100));
    showActive(dialog);
    dialog.setTracking(true);  // the step edits take input only while tracking is on

    struct Case {
        int tag;
        const char* text;
        bool accepted;
    };
    // The order matters for tag 101: 99.5 is accepted first, then "abc" is refused, and the upper
    // bound must still be 99.5 at the end. The list also covers both decimal signs and a zero
    // interval.
    const Case cases[] = {
        {100, "1,5", true}, {101, "99.5", true}, {202, "12,5", true}, {103, "2,5", true},
        {101, "abc", false}, {203, "0", false}, {205, "x", false},
    };
    for (const Case& c : cases) {
        // The whole set is kept for comparison, so a refused entry may not change any field of its
        // axis, not just the one typed into.
        const YAxisSet before = dialog.getYAxisSets(c.tag / 100 - 1);
        typeInto(dialog, c.tag, QString::fromLatin1(c.text));
        TValidateEdit* edit = dialog.numberEdit(c.tag);
        EXPECT_EQ(edit->showsFailure(), !c.accepted) << c.tag << " " << c.text;
        if (!c.accepted) {
            EXPECT_EQ(dialog.getYAxisSets(c.tag / 100 - 1), before) << c.tag;
            // A refused step edit brings its axis's tab forward.
            EXPECT_EQ(dialog.notebook()->currentIndex(), c.tag / 100 - 1);
            // Lets the failure display run out, so that the next case types into an edit in its
            // normal state.
            timers.advance(TValidateEdit::kFailureDisplayMs);
        }
    }
    EXPECT_EQ(dialog.getYAxisSets(0).lower, 1.5);
    EXPECT_EQ(dialog.getYAxisSets(0).upper, 99.5);
    EXPECT_EQ(dialog.getYAxisSets(0).aux, 2.5);
    EXPECT_EQ(dialog.getYAxisSets(1).main, 12.5);
    EXPECT_EQ(dialog.getYAxisSets(1).aux, 5);  // 0 refused: the old value stays
    // Once the failure time is over the edit shows the stored value again, not the refused 0.
    EXPECT_EQ(dialog.numberEdit(203)->text(), QStringLiteral("5"));
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("scaling_dialog_value_axis"));
}

TEST_F(ScalingDialogTest, OkChecksTheEditBeingTypedIn) {
    TfrmSkalierung dialog;
    dialog.SetYAxisSets(0, axisOf(0, 100));
    showActive(dialog);
    TValidateEdit* edit = dialog.numberEdit(101);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    // The edit still has the focus, as no Tab was sent. OK must check the text itself, and a bad
    // number keeps the dialog open and the old bound in place.
    dialog.OKBtnClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.getYAxisSets(0).upper, 100);
    timers.advance(TValidateEdit::kFailureDisplayMs);

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    // Again without leaving the edit: the 250 is stored by OK before the dialog closes.
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getYAxisSets(0).upper, 250);
}

TEST_F(ScalingDialogTest, TrackingOnAnyTabTicksAllThreeAndAutomaticScalingGreysTheIntervals) {
    TfrmSkalierung dialog;
    for (int axis = 0; axis < 3; ++axis)
        dialog.SetYAxisSets(axis, axisOf(0, 100));
    showActive(dialog);
    // Tags 105, 205 and 305, the tracking steps, are disabled as long as tracking is off.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(dialog.numberEdit((axis + 1) * 100 + 5)->isEnabled());

    dialog.setAktPage(1);
    // The click lands 5 pixels from the left edge, on the tick square. A check box does not react
    // across its whole width, so a click in the middle could miss when the label is short.
    QTest::mouseClick(dialog.trackingBox(1), Qt::LeftButton, {}, QPoint(5, dialog.trackingBox(1)->height() / 2));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(dialog.trackingBox(axis)->isChecked()) << axis;
        EXPECT_TRUE(dialog.getYAxisSets(axis).tracking) << axis;
        EXPECT_TRUE(dialog.numberEdit((axis + 1) * 100 + 5)->isEnabled()) << axis;
    }
    dialog.setAktPage(2);
    // Clears the state from another tab than the one that set it, which shows that the three boxes
    // share one setting.
    QTest::mouseClick(dialog.trackingBox(2), Qt::LeftButton, {}, QPoint(5, dialog.trackingBox(2)->height() / 2));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FALSE(dialog.trackingBox(axis)->isChecked()) << axis;
        EXPECT_FALSE(dialog.getYAxisSets(axis).tracking) << axis;
    }

    EXPECT_TRUE(dialog.numberEdit(102)->isEnabled());
    // Automatic division takes over the two intervals of axis 0 only, so its bounds and the
    // intervals of the other axes must stay editable.
    dialog.autoBox(0)->setChecked(true);
    EXPECT_TRUE(dialog.getYAxisSets(0).autoDivision);
    EXPECT_FALSE(dialog.numberEdit(102)->isEnabled());
    EXPECT_FALSE(dialog.numberEdit(103)->isEnabled());
    EXPECT_TRUE(dialog.numberEdit(101)->isEnabled());
    EXPECT_TRUE(dialog.numberEdit(202)->isEnabled());  // another axis is not touched
}

TEST_F(ScalingDialogTest, TheXTabShowsDatesOrValuesAndOkMarksAChangedRelativeFlag) {
    foundation::settings::WriteIniInteger(QStringLiteral("DATETIMEFORMAT"), QStringLiteral("COUNT"), 2);
    foundation::settings::WriteIniString(QStringLiteral("DATETIMEFORMAT"), QStringLiteral("H1"), QStringLiteral("hh:nn"));
    foundation::settings::WriteIniString(QStringLiteral("DATETIMEFORMAT"), QStringLiteral("H2"), QStringLiteral("dd.mm.yy"));
    XAxisSet x;
    x.start = -300000000;
    x.end = x.start + 3600;
    x.format = QStringLiteral("hh:nn");
    x.autoInterval = true;
    x.keepWindow = 1;

    TfrmSkalierung dialog;
    dialog.SetXAxisSet(x);
    // The 1 handed in is dropped at once. From here on the field is a result of the dialog, which
    // OK sets to 1 only when the relative flag has changed.
    EXPECT_EQ(dialog.getXAxisSet().keepWindow, 0);
    dialog.setAktPage(3);
    showActive(dialog);
    EXPECT_EQ(dialog.xPages()->currentWidget()->objectName(), QStringLiteral("DatePage"));
    QComboBox* masks = dialog.maskList();
    ASSERT_EQ(masks->count(), 2);
    EXPECT_EQ(masks->currentText(), QStringLiteral("hh:nn"));
    // The list stores the bare mask, while the delegate draws it as an example time followed by
    // the mask in brackets. That is why currentText gives just "hh:nn" above. The cast relies on
    // the list having a styled delegate.
    const auto* delegate = static_cast<const QStyledItemDelegate*>(masks->itemDelegate());
    EXPECT_EQ(delegate->displayText(QStringLiteral("dd.mm.yy"), QLocale::c()),
              foundation::time::formatDateMask(QStringLiteral("dd.mm.yy"), dialog.previewTime()) +
                  QStringLiteral(" (dd.mm.yy)"));
    auto* mainList = dialog.findChild<QComboBox*>(QStringLiteral("edXHpt"));
    EXPECT_FALSE(mainList->isEnabled());  // automatic interval choice
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("scaling_dialog_time_axis"));

    dialog.findChild<QCheckBox*>(QStringLiteral("XAutoSkal"))->setChecked(false);
    EXPECT_TRUE(mainList->isEnabled());
    mainList->setCurrentIndex(14);
    // Entry 0 is "dd.mm.yy" although the settings name it second, so the list does not keep the
    // order of the settings.
    masks->setCurrentIndex(0);
    dialog.findChild<QCheckBox*>(QStringLiteral("cbRelativ"))->setChecked(true);
    dialog.OKBtnClick();
    const XAxisSet out = dialog.getXAxisSet();
    EXPECT_EQ(out.mainIndex, 14);
    EXPECT_EQ(out.format, QStringLiteral("dd.mm.yy"));
    EXPECT_TRUE(out.relative);
    EXPECT_EQ(out.keepWindow, 1);
    EXPECT_FALSE(out.autoInterval);
    EXPECT_EQ(out.start, x.start);

    TfrmSkalierung values;
    XAxisSet v;
    v.valueAxis = true;
    v.start = 5;
    v.end = 50;
    values.SetXAxisSet(v);
    values.EndAssign();
    EXPECT_EQ(values.xPages()->currentWidget()->objectName(), QStringLiteral("WertPage"));
    // OK is called on a dialog that was never shown; the values handed in still come back, as
    // nothing was edited.
    values.OKBtnClick();
    EXPECT_EQ(values.getXAxisSet().keepWindow, 0);  // the relative flag did not change
    EXPECT_EQ(values.getXAxisSet().end, 50);
}

TEST_F(ScalingDialogTest, TheMaskEditorAddsAMaskThatTheListThenShowsChosen) {
    TfrmSkalierung dialog;
    dialog.SetXAxisSet(XAxisSet{});
    showActive(dialog);
    // Set up before the editor is opened, because openMaskEditor returns only after the editor has
    // closed.
    dialogs_test::whenModal([](QWidget* w) {
        auto* editor = qobject_cast<TfrmDateTimeSettings*>(w);
        ASSERT_NE(editor, nullptr);
        editor->maskField()->setEditText(QStringLiteral("yyyy-mm-dd"));
        editor->OKBtnClick();
    });
    dialog.openMaskEditor();
    EXPECT_EQ(dialog.getXAxisSet().format, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(dialog.maskList()->currentText(), QStringLiteral("yyyy-mm-dd"));
}

TEST_F(ScalingDialogTest, DiagramsAndBarsOpenTheDialogOnceInstalled) {
    // Holds only if no earlier test left its hooks behind; TearDown sees to that.
    EXPECT_FALSE(axisScalingDialogRegistered());
    installAxisScalingDialogs();
    ASSERT_TRUE(axisScalingDialogRegistered());
    ASSERT_TRUE(TBar::axisDialogOpener());

    // As a Y/t diagram with lines on axis 1 only hands it over.
    std::unique_ptr<AxisScalingDialog> forDiagram = makeAxisScalingDialog(nullptr);
    ASSERT_NE(forDiagram, nullptr);
    forDiagram->setValueAxis(0, axisOf(0, 40));
    forDiagram->setTimeAxis(XAxisSet{});
    forDiagram->setPage(3);
    // The dialog exists only while execModal runs, so the handler copies the tab states and the
    // page into these variables for checking afterwards.
    std::vector<bool> tabs;
    int page = -1;
    dialogs_test::whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TfrmSkalierung*>(w);
        ASSERT_NE(dialog, nullptr);
        for (int t = 0; t < 4; ++t)
            tabs.push_back(dialog->notebook()->isTabEnabled(t));
        page = dialog->notebook()->currentIndex();
        dialogs_test::saveScreenshot(dialog, QStringLiteral("scaling_dialog_for_yt_diagram"));
        dialog->OKBtnClick();
    });
    EXPECT_TRUE(forDiagram->execModal());
    EXPECT_EQ(tabs, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(page, 3);
    // The wrapper still gives out the axis values after its dialog has closed; here they are
    // unchanged.
    EXPECT_EQ(forDiagram->valueAxis(0).upper, 40);

    TBar bar;
    dialogs_test::whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmSkalierung*>(w);
        ASSERT_NE(dialog, nullptr);
        // A bar has no X axis to hand over, so the fourth tab stays disabled.
        EXPECT_FALSE(dialog->notebook()->isTabEnabled(3));
        TValidateEdit* edit = dialog->numberEdit(101);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("250"));
        // OK is pressed while the edit still has the focus, so the 250 reaches the bar only
        // through the check that OK makes.
        dialog->OKBtnClick();
    });
    bar.GetAchsen();
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 250);

    // Cancel must leave the bar with the 250 from the run before.
    dialogs_test::whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    bar.GetAchsen();
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 250);
}

TEST_F(ScalingDialogTest, AnOwnerFreedWhileTheDialogRunsTakesTheDialogWithIt) {
    installAxisScalingDialogs();
    auto* owner = new QWidget;
    std::unique_ptr<AxisScalingDialog> dialog = makeAxisScalingDialog(owner);
    dialog->setValueAxis(0, axisOf(0, 10));
    // Deletes the owner, and with it the dialog, while the dialog's own event loop is still
    // running. The owner is a plain pointer because this is the one place that frees it.
    dialogs_test::whenModal([owner](QWidget*) { delete owner; });
    EXPECT_FALSE(dialog->execModal());
    // With the dialog gone there is nothing left to read, so a default set comes back instead of
    // the 0 to 10 handed in.
    EXPECT_EQ(dialog->valueAxis(0), YAxisSet{});
    dialog.reset();  // no second deletion (the address sanitizer build would report it)
}

}  // namespace

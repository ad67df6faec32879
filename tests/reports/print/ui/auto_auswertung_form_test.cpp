// The Multi-Plot dialog: page count, what OK makes and stores, what Cancel leaves, and the refused 0 s.
#include "print_test_support.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "reports/print/auto_auswertung.h"
#include "reports/print/services.h"
#include "reports/print/ui/auto_auswertung_form.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

// A diagram whose data covers exactly 86400 s from midnight, so the page counts come out whole:
// 86400 / 3600 = 24.
class OneDay : public EvaluationDiagram {
public:
    void getFirstAndLastTime(std::int32_t& first, std::int32_t& last) const override {
        first = start();
        last = start() + 86400;
    }
    static std::int32_t start() {
        // The month comes before the day and the year last: this is 14 March 2024.
        return foundation::time::rlm().ConvertDateTimeToSecs(3, 14, 0, 0, 0, 2024);
    }
};

class AutoAuswertungFormTest : public PrintLayerTest {
protected:
    // The settings made by OK do not belong to the dialog and outlive it. Freed here, they cannot
    // make a later test find settings where it expects nullptr.
    void TearDown() override {
        freeAutoAuswertung();
        PrintLayerTest::TearDown();
    }
    // The dialog keeps a pointer to the diagram, so it is a member of the fixture and outlives the
    // dialogs in the test bodies.
    OneDay diagram_;
};

TEST_F(AutoAuswertungFormTest, OneDayAtAnHourShowsTwentyFourPagesAndOkMakesTheSettings) {
    TfrmAutoAuswertung dialog;
    EXPECT_EQ(dialog.windowTitle(), "Multi-Plot");
    EXPECT_EQ(dialog.evaluationTime(), 3600);  // the default of [AUTODOCUMENTATION] Delta
    dialog.ApplyDia(&diagram_);
    EXPECT_EQ(dialog.diagram(), &diagram_);
    EXPECT_EQ(dialog.startTime(), OneDay::start());
    EXPECT_EQ(dialog.endTime(), OneDay::start() + 86400);
    EXPECT_EQ(dialog.startEdit()->text(), "14.03.2024 00:00:00");
    EXPECT_EQ(dialog.endEdit()->text(), "15.03.2024 00:00:00");
    EXPECT_EQ(dialog.pageCount(), 24);
    EXPECT_TRUE(dialog.pageCountEdit()->isReadOnly());
    // Twelve hours a page halve the day: 86400 / 43200 = 2. The hour is set again afterwards
    // because the settings checked below expect 24 pages.
    dialog.setEvaluationTime(43200);
    EXPECT_EQ(dialog.pageCount(), 2);
    dialog.setEvaluationTime(3600);
    dialog.overviewBox()->setChecked(false);
    dialog.allBox()->setChecked(false);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("print_multi_plot"));

    dialog.startButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const tAutoAuswertung* settings = AutoAuswertung();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->startTime, OneDay::start());
    EXPECT_EQ(settings->endTime, OneDay::start() + 86400);
    EXPECT_EQ(settings->evaluationTime, 3600);
    EXPECT_EQ(settings->pageCount, 24);
    EXPECT_FALSE(settings->withOverview);
    EXPECT_FALSE(settings->allDiagrams);
    EXPECT_TRUE(settings->preview && settings->withLegend && settings->autoYScale);
    // The walk over the pages has to agree with the number the dialog showed. The callback answers
    // true for each page, and all 24 are counted.
    std::int64_t listed =
        forEachEvaluationPage(settings->startTime, settings->endTime, settings->evaluationTime,
                              [](const EvaluationPage&) { return true; });
    EXPECT_EQ(listed, 24);
}

TEST_F(AutoAuswertungFormTest, TwelveHoursAreStoredAndOfferedAgain) {
    {
        // The block ends this dialog before the second one is made, so what the second shows can
        // only come from the stored settings. It gets no diagram either: the time per page does
        // not depend on one.
        TfrmAutoAuswertung dialog;
        dialog.ApplyDia(&diagram_);
        dialog.setEvaluationTime(43200);
        dialog.legendBox()->setChecked(false);
        dialog.startButton()->click();
    }
    EXPECT_EQ(foundation::settings::ReadIniString("AUTODOCUMENTATION", "Delta", {}), "43200");
    EXPECT_EQ(foundation::settings::ReadIniString("AUTODOCUMENTATION", "WithLegende", {}), "0");
    TfrmAutoAuswertung again;
    EXPECT_EQ(again.evaluationTime(), 43200);
    EXPECT_EQ(again.evaluationEdit()->text(), "12:00:00");
    EXPECT_FALSE(again.legendBox()->isChecked());
    EXPECT_TRUE(again.previewBox()->isChecked());
}

TEST_F(AutoAuswertungFormTest, CancelWritesNothingAndMakesNoSettings) {
    TfrmAutoAuswertung dialog;
    dialog.ApplyDia(&diagram_);
    dialog.setEvaluationTime(600);
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(AutoAuswertung(), nullptr);
    // Not even the file may exist, so neither opening the dialog nor changing the time per page is
    // allowed to write.
    EXPECT_FALSE(QFile::exists(foundation::settings::returnIniFile()));
}

TEST_F(AutoAuswertungFormTest, ZeroSecondsPerPageIsRefused) {
    TfrmAutoAuswertung dialog;
    dialog.ApplyDia(&diagram_);
    // Shown so that isVisible() can tell below whether the start button closed the dialog.
    dialog.show();
    // No page count can be worked out for 0 s. The dialog marks the field red, shows 0 pages and
    // ignores the start button, so neither settings nor file come about.
    dialog.setEvaluationTime(0);
    EXPECT_TRUE(dialog.evaluationTimeRefused());
    EXPECT_EQ(dialog.evaluationEdit()->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(dialog.pageCount(), 0);
    dialog.startButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AutoAuswertung(), nullptr);
    EXPECT_FALSE(QFile::exists(foundation::settings::returnIniFile()));

    // One second is the shortest time accepted after that, and gives a page for each of the 86400
    // seconds. The refusal is lifted by the new value alone, in the same dialog.
    dialog.setEvaluationTime(1);
    EXPECT_FALSE(dialog.evaluationTimeRefused());
    EXPECT_EQ(dialog.pageCount(), 86400);
    dialog.startButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(AutoAuswertung(), nullptr);
    EXPECT_EQ(AutoAuswertung()->evaluationTime, 1);
}

TEST_F(AutoAuswertungFormTest, StartAndEndBoundEachOther) {
    TfrmAutoAuswertung dialog;
    dialog.ApplyDia(&diagram_);
    // Two days after the first time is one day past the end, so the start stops at the end. The
    // span is then 0 s long and has no pages.
    dialog.setStartTime(OneDay::start() + 2 * 86400);  // after the end: held at the end
    EXPECT_EQ(dialog.startTime(), OneDay::start() + 86400);
    EXPECT_EQ(dialog.pageCount(), 0);
    // The start now stands where the end is, so an end one day earlier is raised to it and nothing
    // changes.
    dialog.setEndTime(OneDay::start());  // before the start: held at the start
    EXPECT_EQ(dialog.endTime(), OneDay::start() + 86400);
}

}  // namespace
}  // namespace reports::print

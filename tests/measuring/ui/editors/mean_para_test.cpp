// The averaging dialog offscreen over formula lines of the program's set-up: one average line per
// chosen line with its own number, the parameters each page passes, the settings stored on closing,
// the interval list page with its proposals and files, selection files, and the pages and buttons
// that only isHalvorSpec shows.

#include "measuring/ui/editors/mean_para.h"

#include "derived_lines_fixture.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "measuring/line/interval_list_file.h"
#include "measuring/ui/editors/interval_choice.h"
#include "measuring/ui/editors/source_line_list.h"
#include "measuring/ui/editors/zeitdaten.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::editors;
using namespace measuring::editors::testing;
using foundation::text::GetText;
namespace ini = foundation::settings;

namespace {

class MeanDialog : public DerivedLinesTest {};

TEST_F(MeanDialog, TwoLinesGiveTwoAverageLinesWithTheirOwnNumbersOverDays) {
    addSourceLines(2, 6);
    TfrmMittelPara dialog;
    ASSERT_EQ(dialog.lineList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.intervalStart()->Value(), kFirstSample);
    // The last of six samples lies five steps after the first, at 3000 seconds past midnight.
    EXPECT_EQ(dialog.movingEnd()->Value(), kFirstSample + 5 * kSampleStep);
    dialog.lineList()->selectAll();
    dialog.intervalChoice()->button(IntervalChoice::kDay)->setChecked(true);
    dialog.AusfuehrenClick();

    // Lengths are held one second short of the full span, as the end second is part of the
    // interval: 86400 - 1 for a day.
    EXPECT_EQ(line::Halvorparameter().intervalLength, 86399);
    EXPECT_EQ(line::Halvorparameter().intervalType, 0);
    EXPECT_EQ(line::Halvorparameter().intervalStart, kFirstSample);
    const std::vector<line::TDLine*> means = linesOfKind(-3);
    ASSERT_EQ(means.size(), 2u);
    EXPECT_EQ(means[0]->kanalRecord()->channel(), -1);
    EXPECT_EQ(means[1]->kanalRecord()->channel(), -2);
    for (const line::TDLine* mean : means) {
        EXPECT_EQ(mean->kanalRecord()->shortName(), GetText(1261, QStringLiteral("StResInterval")));
        // The mode tells which page made the line: -3 for intervals, -4 for the interval list, -5
        // for the moving average. The cast reads it as a signed byte.
        EXPECT_EQ(static_cast<std::int8_t>(mean->kanalRecord()->channelMode()), -3);
        EXPECT_EQ(mean->kanalRecord()->lowerLimit(), 1.7e308);
        // All six samples fall within the first day, so each line gets a single mean.
        ASSERT_EQ(mean->getAnzahl(), 1);
        line::TWertRecord r;
        mean->getDaten(1, r);
        EXPECT_DOUBLE_EQ(r.Wert, 3.5);  // the mean of 1 .. 6
    }
    EXPECT_EQ(dialog.lineList()->topLevelItemCount(), 4);  // the new lines are offered too
}

TEST_F(MeanDialog, TheMovingPagePassesItsTimesAndWindow) {
    addSourceLines(1, 6);
    TfrmMittelPara dialog;
    dialog.pages()->setCurrentIndex(TfrmMittelPara::kMovingPage);
    // Only the window is set here, to three sample steps; start and end keep the dialog's
    // proposals, the first and last sample of the line.
    dialog.movingWindow()->setSeconds(1800);
    dialog.AusfuehrenClick();
    EXPECT_EQ(line::Halvorparameter().movingStart, kFirstSample);
    EXPECT_EQ(line::Halvorparameter().movingEnd, kFirstSample + 5 * kSampleStep);
    EXPECT_EQ(line::Halvorparameter().movingWindow, 1800);
    const std::vector<line::TDLine*> means = linesOfKind(-3);
    ASSERT_EQ(means.size(), 1u);
    EXPECT_EQ(means[0]->kanalRecord()->shortName(), GetText(1263, QStringLiteral("StResGleitend")));
    EXPECT_EQ(static_cast<std::int8_t>(means[0]->kanalRecord()->channelMode()), -5);
}

TEST_F(MeanDialog, AnAverageLineLeftWithoutSamplesIsRemoved) {
    addSourceLines(1, 6);
    TfrmMittelPara dialog;
    // The samples end 3000 seconds after kFirstSample, so a start ten days later leaves nothing to
    // average. The new line must go again, and only the source line stays in the list.
    dialog.intervalStart()->setValue(kFirstSample + 10 * 86400);  // after the last sample
    dialog.AusfuehrenClick();
    EXPECT_TRUE(linesOfKind(-3).empty());
    EXPECT_EQ(list::MultiLine().GetLineCount(), 1);
}

TEST_F(MeanDialog, ClosingStoresTheLengthsAndTheIntervalKind) {
    {
        // The inner block matters: the settings are stored when the dialog is destroyed, so the
        // reads below have to come after its end.
        TfrmMittelPara dialog;
        dialog.intervalChoice()->button(IntervalChoice::kIndividual)->setChecked(true);
        // 3600 + 1800 + 15 gives the 5415 seconds looked for in the settings.
        dialog.intervalChoice()->setIndividualSeconds(1 * 3600 + 30 * 60 + 15);
        dialog.movingWindow()->setSeconds(120);
    }
    EXPECT_EQ(ini::ReadIniLongInt("HALVOR", "IInt", 0), 5415);
    EXPECT_EQ(ini::ReadIniLongInt("HALVOR", "GInt", 0), 120);
    EXPECT_EQ(ini::ReadIniInteger("HALVOR", "IType", 0), 3);
    // The default passed is the opposite of the expected value, so a key that was never written
    // would fail the check.
    EXPECT_FALSE(ini::ReadIniBoolean("HALVOR", "STABW", true));
    EXPECT_FALSE(ini::ReadIniBoolean("HALVOR", "TURBU", true));

    // Opened again, the dialog shows what was stored.
    TfrmMittelPara again;
    EXPECT_EQ(again.intervalChoice()->intervalType(), IntervalChoice::kIndividual);
    EXPECT_EQ(again.intervalChoice()->individualSeconds(), 5415);
    EXPECT_TRUE(again.intervalChoice()->lengthEdits()->hours()->isEnabled());
    again.intervalChoice()->button(IntervalChoice::kWeek)->setChecked(true);
    // The length fields accept input for the individual kind but not for a week, whose length is
    // fixed at 7 * 86400 - 1 = 604799.
    EXPECT_FALSE(again.intervalChoice()->lengthEdits()->hours()->isEnabled());
    EXPECT_EQ(again.intervalChoice()->intervalLength(), 604799);
}

TEST_F(MeanDialog, WithoutTheOptionTheListPageAndSelectionButtonsAreHiddenWithoutLinesNoRun) {
    services().options.isHalvorSpec = false;
    TfrmMittelPara dialog;
    // A child widget of a window that is not shown reports itself as not visible, so without this
    // call the button checks below would pass whatever the option says.
    dialog.show();
    EXPECT_FALSE(dialog.pages()->isTabVisible(TfrmMittelPara::kListPage));
    EXPECT_TRUE(dialog.pages()->isTabVisible(TfrmMittelPara::kMovingPage));
    EXPECT_FALSE(dialog.loadSelectionButton()->isVisible());
    EXPECT_FALSE(dialog.saveSelectionButton()->isVisible());
    EXPECT_FALSE(dialog.runButton()->isEnabled());
}

TEST_F(MeanDialog, TheEmptyRowBelowTheListProposesTheNextIntervalOfTheSameLength) {
    services().options.isHalvorSpec = true;
    const std::vector<line::TDLine*> sources = addSourceLines(1, 6);
    TfrmMittelPara dialog;
    dialog.show();
    EXPECT_TRUE(dialog.pages()->isTabVisible(TfrmMittelPara::kListPage));
    dialog.pages()->setCurrentIndex(TfrmMittelPara::kListPage);
    // The table has one row more than the list has intervals: one row for an empty list, four once
    // three intervals are stored.
    EXPECT_EQ(dialog.intervalTable()->rowCount(), 1);
    // An empty list proposes the samples of the current line.
    EXPECT_EQ(dialog.proposedInterval(0), std::make_pair(kFirstSample, kFirstSample + 5 * kSampleStep));

    const std::int32_t t0 = kFirstSample, t1 = t0 + 1200, t2 = t1 + 1800;
    line::ListenAuswertung() = {{t0, t1}, {t1, t2}};
    // Row 2 lies just below the two stored intervals. Its proposal starts where the last one ends
    // and repeats its length: from t0 + 3000 to t0 + 3000 + 1800. Row 1 holds an interval already
    // and gives that one back.
    EXPECT_EQ(dialog.proposedInterval(2), std::make_pair(t2, 2 * t2 - t1));
    EXPECT_EQ(dialog.proposedInterval(1), std::make_pair(t1, t2));

    // The time dialog shows the proposal; OK appends it.
    std::pair<std::int32_t, std::int32_t> shown;
    // Set up before editInterval, because the time dialog is modal and has to be read and accepted
    // while that call is still running.
    dialogs_test::whenModal([&](QWidget* w) {
        auto* times = qobject_cast<TfrmZeitdaten*>(w);
        ASSERT_NE(times, nullptr);
        shown = {times->getStart(), times->getEnde()};
        dialogs_test::saveScreenshot(times, QStringLiteral("measuring_time_data"));
        times->accept();
    });
    dialog.editInterval(2);
    EXPECT_EQ(shown, std::make_pair(t2, 2 * t2 - t1));
    ASSERT_EQ(line::ListenAuswertung().size(), 3u);
    EXPECT_EQ(dialog.intervalTable()->rowCount(), 4);
    EXPECT_EQ(dialog.intervalTable()->item(2, 0)->text(), foundation::time::rlm().ReturnDateTimeString(t2));

    dialog.deleteInterval(0);
    // Removing the first row moves the second interval to the front.
    EXPECT_EQ(line::ListenAuswertung().front(), std::make_pair(t1, t2));

    // The list page computes one mean per interval of the list.
    dialog.lineList()->selectOnly(0);
    // The list page is still the current one, and the current page decides which kind of average
    // is computed.
    dialog.AusfuehrenClick();
    const std::vector<line::TDLine*> means = linesOfKind(-3);
    ASSERT_EQ(means.size(), 1u);
    EXPECT_EQ(static_cast<std::int8_t>(means[0]->kanalRecord()->channelMode()), -4);
    EXPECT_EQ(means[0]->kanalRecord()->shortName(), GetText(1262, QStringLiteral("StResListe")));
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("measuring_mean_dialog"));
}

TEST_F(MeanDialog, IntervalListFilesAndSelectionFiles) {
    services().options.isHalvorSpec = true;
    addSourceLines(3, 2);
    TfrmMittelPara dialog;

    // Interval list: saved in folder kind 8, read back replacing the list.
    line::ListenAuswertung() = {{100, 200}, {200, 400}};
    const QString mls = folder() + "Listen/zeiten.MLS";
    QDir().mkpath(folder() + "Listen");
    // The same answer serves the save and the load below, until another file is named for the
    // selection.
    answerFileDialogs(mls);
    dialog.SaveListClick();
    EXPECT_EQ(lastChoice().folderKind, 8);
    // Two intervals of two 4-byte times each make 16 bytes, which leaves no room for a header.
    EXPECT_EQ(readFile(mls).size(), 16);
    // Emptied first, so that the intervals found after loading can only come from the file.
    dialog.ClearListClick();
    EXPECT_TRUE(line::ListenAuswertung().empty());
    dialog.LoadListClick();
    EXPECT_EQ(line::ListenAuswertung(), (line::IntervalList{{100, 200}, {200, 400}}));

    // Selection: rows 0 and 2 saved; loading a file whose other line matches no row selects them again.
    const QString sls = folder() + "Listen/auswahl.SLS";
    dialog.lineList()->selectTexts({dialog.lineList()->rowText(0), dialog.lineList()->rowText(2)});
    answerFileDialogs(sls);
    dialog.SaveSelectionClick();
    // Lines are matched by their text, so an entry without a counterpart in the list must be
    // passed over without spoiling the others.
    writeFile(sls, readFile(sls) + "no such line\r\n");
    // Row 1 is not in the file. Exactly two selected rows afterwards show that loading replaces
    // the selection instead of adding to it.
    dialog.lineList()->selectOnly(1);
    dialog.LoadSelectionClick();
    ASSERT_EQ(dialog.lineList()->selectedTexts().size(), 2);
    EXPECT_EQ(dialog.lineList()->selectedTexts()[0], dialog.lineList()->rowText(0));
    EXPECT_EQ(dialog.lineList()->selectedTexts()[1], dialog.lineList()->rowText(2));
}

}  // namespace

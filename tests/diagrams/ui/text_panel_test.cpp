// The text value panel: its texts from the line, the value in the limit state's colour, font sizes
// that fill the panel (or are kept when the container sizes it), the font-size request, read-outs,
// removing the line, presses, no focus frame, and screenshots.
#include "diagrams/ui/items/text_panel.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/services.h"

#include <QApplication>

#include <optional>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// 900 days in seconds.
constexpr std::int32_t kTextT0 = 900 * 86400;
constexpr double kTextMissing = foundation::time::kNoValue;

// Unit index 3 is "mbar" for one test.
class ScopedMbar {
public:
    // The whole set of services is copied before unitName is replaced, and the destructor puts it
    // back, so the other services keep working and later tests see the old unit names.
    ScopedMbar() : saved_(measuring::services()) {
        measuring::services().unitName = [](std::int32_t unit) {
            // The blanks around the name are deliberate test data: unitText must return "mbar",
            // while a value reads "21.5  mbar" with two blanks before the unit and none after it.
            return unit == 3 ? QStringLiteral(" mbar ") : QString();
        };
    }
    ~ScopedMbar() { measuring::services() = saved_; }
    // A copy would restore the services a second time, possibly while another replacement is in
    // place.
    ScopedMbar(const ScopedMbar&) = delete;
    ScopedMbar& operator=(const ScopedMbar&) = delete;

private:
    measuring::LineServices saved_;
};

class TextPanelTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        units.emplace();
        // Fixes the decimal point, so that "21.5" is expected on a system with a decimal comma
        // too. TearDown returns to the system's locale.
        QLocale::setDefault(QLocale::c());
        line = lines.line(0);
        line->kanalRecord()->setUnitIndex(3);
        line->kanalRecord()->setDecimals(1);
        // With limits 10 and 30, a sample of 40 violates the upper one, while 21.5 and 23.4 are
        // normal.
        line->kanalRecord()->setLowerLimit(10);
        line->kanalRecord()->setUpperLimit(30);
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        units.reset();
        DiagramUiTest::TearDown();
    }
    // Runs the event loop twice, so that an event posted while the first pass is working is
    // handled as well.
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Optional, so that the replacement starts after the base class has set up and ends before it
    // tears down.
    std::optional<ScopedMbar> units;
    FixtureLines lines{1};
    TDLine* line = nullptr;
};

TEST_F(TextPanelTest, APanelShowsTheLinesTitleValueAndUnit) {
    TSimpleDigiPanel panel;
    EXPECT_EQ(panel.size(), QSize(50, 50));
    EXPECT_EQ(panel.GetMinWidth(), 10);
    EXPECT_FALSE(panel.ReportStatusChanged());
    EXPECT_FALSE(panel.DrawsFocusFrame());
    panel.AddALine(line);
    EXPECT_EQ(panel.valueText(), QStringLiteral("--- mbar")) << "no samples";
    EXPECT_EQ(panel.titleText(), TDLineView(*line).getErstelletext(3));
    EXPECT_EQ(panel.unitText(), QStringLiteral("mbar"));
    addSample(*line, kTextT0, 21.456);
    deliver();
    // 21.456 is rounded to the line's one decimal.
    EXPECT_EQ(panel.valueText(), QStringLiteral("21.5  mbar"));

    // During a read-out new values do not change the text; its end shows the newest.
    panel.StartSpLesen();
    addSample(*line, kTextT0 + 60, 22.0);
    deliver();
    EXPECT_EQ(panel.valueText(), QStringLiteral("21.5  mbar"));
    panel.BeendeMessung();
    // The newest value appears as soon as the read-out ends, without another run of the event
    // loop.
    EXPECT_EQ(panel.valueText(), QStringLiteral("22.0  mbar"));

    panel.deleteALine(line);
    EXPECT_EQ(panel.valueText(), QStringLiteral("--- mbar")) << "the old unit text";
    EXPECT_EQ(panel.unitText(), QString());
    // Fires a limit event at the line after the panel was removed. A handler still registered
    // would set the state to 1.
    line->FireAllGwInjuredEvents(1);
    EXPECT_EQ(panel.limitState(), 0) << "no handler left at the line";
}

TEST_F(TextPanelTest, TheValueTakesTheLimitColour) {
    TSimpleDigiPanel panel;
    panel.resize(200, 65);
    // A marker keeps the line's limit state of a marker (normal) and shows "---" with the unit.
    addSample(*line, kTextT0, kTextMissing);
    panel.AddALine(line);
    EXPECT_EQ(panel.valueText(), QStringLiteral("--- mbar"));
    EXPECT_EQ(panel.limitState(), 0);
    addSample(*line, kTextT0 + 60, 40);
    // Takes over the limit state of the newest sample: 40 is above 30, so the state becomes 1.
    panel.PrepareView(line);
    EXPECT_EQ(panel.limitState(), 1);
    const auto redPixels = [&] {
        const QImage image = panel.renderImage();
        int n = 0;
        // Counting starts at the height of the value text, which leaves the title out. Smoothed
        // edge pixels are not pure red and do not count.
        for (int y = panel.valueOrigin().y(); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return n;
    };
    EXPECT_GT(redPixels(), 10);
    // The value is still 40. The red disappears because the line reports state 0, so the colour
    // follows the reported state and not the number.
    line->FireAllGwInjuredEvents(0);
    EXPECT_EQ(redPixels(), 0);
    panel.StartMessung();
    EXPECT_EQ(panel.limitState(), 0);
    dialogs_test::saveScreenshot(&panel, QStringLiteral("text_panel_normal"));

    // Another panel with the same stored handle registers on its own key: removing it leaves the
    // first one following the line.
    TSimpleDigiPanel twin;
    twin.Diahandle = panel.Diahandle;
    twin.AddALine(line);
    twin.deleteALine(line);
    // If both panels were registered under the stored handle, removing the twin would also have
    // cut off the first one, and its state would stay 0.
    line->FireAllGwInjuredEvents(2);
    EXPECT_EQ(panel.limitState(), 2);
}

TEST_F(TextPanelTest, FontSizesFillThePanelUnlessItsContainerSetsThem) {
    TSimpleDigiPanel panel;
    panel.resize(400, 65);
    addSample(*line, kTextT0, 21.5);
    panel.AddALine(line);
    (void)panel.renderImage();
    // At 400 pixels the width does not limit the text, so these are the sizes the panel's height
    // of 65 allows.
    EXPECT_EQ(panel.titleFontSize(), 8);
    EXPECT_EQ(panel.valueFontSize(), 18);
    EXPECT_EQ(panel.titleOrigin().y(), 8);
    EXPECT_EQ(panel.valueOrigin().y(), 28);

    panel.resize(60, 65);
    (void)panel.renderImage();
    EXPECT_LT(panel.valueFontSize(), 18) << "shrinks to fit 54 pixels";
    const PanelTextWidths widths(panel.font());
    // The text is measured at the size the panel chose. 54 is the panel's width of 60 less 6
    // pixels.
    EXPECT_LE(widths.width(panel.valueText(), panel.valueFontSize(), true), 54);

    // A container's panel keeps what it was given.
    panel.setMouseMoveOff(true);
    panel.setlfh(30);
    panel.setsfh(3);
    (void)panel.renderImage();
    EXPECT_EQ(panel.valueFontSize(), 30);
    EXPECT_EQ(panel.titleFontSize(), 3);
}

TEST_F(TextPanelTest, TheFontRequestFiresOnlyWhenANewTextNeedsSmallerSizes) {
    TSimpleDigiPanel panel;
    panel.resize(120, 65);
    panel.setMouseMoveOff(true);
    panel.AddALine(line);
    int title = 0, value = 0;
    // Returns the sizes that fit the present text through its two arguments, title first. Handing
    // them back to the panel gives it a state in which nothing needs to shrink.
    panel.CalcTextWidths(title, value);
    panel.setsfh(title);
    panel.setlfh(value);
    int requests = 0;
    panel.SetNeedsNewFontSizes([&](TDiaBasis&) { ++requests; });
    panel.SetZahl(1.5);
    EXPECT_EQ(requests, 0);
    // The short 1.5 fits the given sizes and causes no request. This long number does not fit, and
    // exactly one request is expected for it.
    panel.SetZahl(123456789.5);
    EXPECT_EQ(requests, 1);
}

TEST_F(TextPanelTest, PressesCountOnlyWhileTheSystemIsOpen) {
    ScopedAccounts accounts;
    TSimpleDigiPanel panel;
    int clicks = 0;
    panel.clicked = [&](TDiaBasis&) { ++clicks; };
    accounts.accounts->open = false;
    press(&panel, QPoint(10, 10));
    release(&panel, QPoint(10, 10));
    EXPECT_EQ(clicks, 0);
    accounts.accounts->open = true;
    press(&panel, QPoint(10, 10));
    release(&panel, QPoint(10, 10));
    // One click in total: the pair made while the system was closed is lost and is not made up for
    // later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(TextPanelTest, ScreenshotsOfEachState) {
    addSample(*line, kTextT0, 23.4);
    for (int state = 0; state <= 4; ++state) {
        TSimpleDigiPanel panel;
        panel.resize(160, 65);
        panel.AddALine(line);
        // The event must come after AddALine, because that is when the panel starts to listen to
        // the line. The state is set by hand, so the sample of 23.4 can be shown in all five
        // states.
        line->FireAllGwInjuredEvents(state);
        panel.SetZahl(23.4);
        panel.show();
        dialogs_test::saveScreenshot(&panel, QStringLiteral("text_panel_state%1").arg(state));
    }
}

}  // namespace

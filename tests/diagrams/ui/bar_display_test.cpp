// The bar display: its fixed size, the bar between its markers in the limit state's colours, the
// red cross of a missing value, rescaling by double click, the statistics bars and their limit
// state, the turbulence bar hiding itself, hints, the stored bar record, the picture-screen bar's
// text and screenshots.
#include "diagrams/ui/items/bar_display.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "measuring/services.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QBuffer>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

// A whole number of days in seconds, 600 * 86400 = 51840000, which fits 32 bits with room for the
// offsets of up to 300 seconds the tests add.
constexpr std::int32_t kBarT0 = 600 * 86400;
constexpr double kBarMissing = foundation::time::kNoValue;

// Takes the frame and bevel off before the size is worked out again, so the pixel sizes a test
// expects hold no border. CalcWidthAndHeight has to come last, as it must see both changes.
void plainBar(TBar& bar) {
    bar.Framed = false;
    bar.BevelOuter = 0;
    bar.CalcWidthAndHeight();
}

// Builds a fixed scale: the auxiliary step is a quarter of the main one (20 gives 5), and
// automatic division is off so that the limits stay exactly as the test gave them.
YAxisSet axisFrom(double lower, double upper, double main = 20) {
    YAxisSet s;
    s.lower = lower;
    s.upper = upper;
    s.main = main;
    s.aux = main / 4;
    s.autoDivision = false;
    return s;
}

// The fill colour expected while no limit state is set. The tests compare it exactly, so a sampled
// pixel must lie well inside the bar and not on its edge.
const QColor kBarGreen(0, 128, 0);

// For one test the program's unit names answer "m/s": unit index 7 and, with the logger's unit
// codes included, every channel of the fixture.
class ScopedMetresPerSecond {
public:
    // The whole services table is copied in the initialiser, before the body replaces any entry,
    // so the copy holds the state from before this object.
    explicit ScopedMetresPerSecond(bool forFixtureChannels) : saved_(measuring::services()) {
        measuring::services().unitName = [](std::int32_t unit) {
            // The class constant needs no capture, so the function holds no pointer to this
            // object. Every index other than 7 reads as an empty unit.
            return unit == index ? QStringLiteral("m/s") : QString();
        };
        // Answers "m/s" whatever code is asked for, which makes each channel of the fixture a
        // speed. Tests that set a unit index on the channel themselves pass false.
        if (forFixtureChannels)
            measuring::services().unitOfCode = [](std::uint16_t) { return QStringLiteral("m/s"); };
    }
    // Puts back the whole table, including entries a test changed after construction. Such objects
    // must therefore end in the reverse order of their creation, which plain local variables do.
    ~ScopedMetresPerSecond() { measuring::services() = saved_; }
    // A copy would restore the table a second time at its own end, perhaps after other code had
    // set new services.
    ScopedMetresPerSecond(const ScopedMetresPerSecond&) = delete;
    ScopedMetresPerSecond& operator=(const ScopedMetresPerSecond&) = delete;
    static constexpr std::int32_t index = 7;

private:
    measuring::LineServices saved_;
};

class BarDisplayTest : public DiagramUiTest {
protected:
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The colour of the draw area's column 10 at a fraction of its height from the bottom.
    static QColor at(TBar& bar, const QImage& image, double fraction) {
        // QRect::bottom() is the last row inside the rectangle, so fraction 0 reads the lowest
        // row. With a height of 100, fraction 0.25 reads 25 rows higher. Fractions must stay below
        // 1, since 1 would land one row above the area.
        const QRect a = bar.drawArea().rect();
        return image.pixelColor(a.left() + 10, a.bottom() - static_cast<int>(fraction * a.height()));
    }
    FixtureLines lines{2};
};

TEST_F(BarDisplayTest, ASmallBarOfEightDigitsHasAFixedSize) {
    TBar bar;
    // The widths and heights below hold for a bar without frame and bevel, so these go before
    // anything is measured.
    plainBar(bar);
    EXPECT_EQ(bar.GetVk() + bar.GetNk(), 8);
    EXPECT_EQ(bar.size(), QSize(116, 182));
    EXPECT_EQ(bar.GetMaxWidth(), 116);
    EXPECT_FALSE(bar.Sizeable);
    EXPECT_FALSE(bar.isLarge()) << "the indicators stay small";
    bar.setAsLarge(true);
    EXPECT_EQ(bar.height(), 280);
    EXPECT_GT(bar.width(), 116);
    EXPECT_EQ(bar.GetHbText(), foundation::text::GetText(1037, QStringLiteral("StResBarView")));
    EXPECT_EQ(bar.HeaderAlignment(), 0);
    // A paint keeps the size and leaves a change to be saved.
    bar.SetNTS(true);
    (void)bar.renderImage();
    EXPECT_EQ(bar.height(), 280);
    EXPECT_TRUE(bar.NeedToSave());
}

TEST_F(BarDisplayTest, TheBarRunsFromTheZeroRowToTheValueAndIsCutAtTheArea) {
    TBar bar;
    bar.valueAxis().setYAxisSet(axisFrom(0, 100));
    // On a scale from 0 to 100 the value 20 ends at a fifth of the height. The sample at 0.1 lies
    // inside the bar and the one at 0.32 clearly above it.
    bar.SetZahl(20);
    QImage image = bar.renderImage();
    EXPECT_EQ(at(bar, image, 0.1), kBarGreen) << "the lowest fifth is filled";
    EXPECT_NE(at(bar, image, 0.32), kBarGreen);

    // Zero now lies at half the height and -20 at (-20 + 50) / 100 = 0.3. The bar should cover 0.3
    // to 0.5, so 0.4 is inside while 0.27 and 0.62 are just outside its two ends.
    bar.valueAxis().setYAxisSet(axisFrom(-50, 50));
    bar.SetZahl(-20);
    image = bar.renderImage();
    EXPECT_EQ(at(bar, image, 0.4), kBarGreen) << "from the middle down";
    EXPECT_NE(at(bar, image, 0.27), kBarGreen) << "ends at the row of -20";
    EXPECT_NE(at(bar, image, 0.62), kBarGreen);

    // 500 is ten times the upper end of 50, so without the cut the bar would run far out of the
    // draw area.
    bar.SetZahl(500);
    image = bar.renderImage();
    EXPECT_EQ(at(bar, image, 0.95), kBarGreen) << "cut off at the top";
    EXPECT_EQ(image.pixelColor(bar.drawArea().rect().left() + 10, bar.drawArea().rect().top() - 3),
              image.pixelColor(bar.drawArea().rect().left() + 10, bar.drawArea().rect().top() - 4))
        << "nothing above the area";

    // The scale is still -50 to 50. The cross is looked for at the centre, where its two strokes
    // meet, and no bar may be drawn beside it.
    bar.SetZahl(kBarMissing);
    image = bar.renderImage();
    EXPECT_EQ(image.pixelColor(bar.drawArea().rect().center()), QColor(Qt::red)) << "a red cross";
    EXPECT_NE(at(bar, image, 0.43), kBarGreen);

    // This marker differs from the missing value and gets no cross. The zero row is at 0.5, so the
    // samples at 0.47 and 0.53 lie close on both sides of it and would catch a bar in either
    // direction.
    bar.SetZahl(foundation::time::kNoNumber);
    image = bar.renderImage();
    EXPECT_NE(image.pixelColor(bar.drawArea().rect().center()), QColor(Qt::red));
    EXPECT_NE(at(bar, image, 0.47), kBarGreen) << "another marker: a bar of no height";
    EXPECT_NE(at(bar, image, 0.53), kBarGreen);
}

TEST_F(BarDisplayTest, TheBarTakesTheLimitStateColours) {
    TDLine* line = lines.line(0);
    // On the scale from 0 to 100 set below, 50 fills half the area. The pixel read at 0.25 is
    // therefore inside the bar in both states and shows its colour.
    addSample(*line, kBarT0, 50);
    TBar bar;
    bar.AddALine(line);
    bar.valueAxis().setYAxisSet(axisFrom(0, 100));
    // The state arrives through the line's event and not through the value, which stays at 50. The
    // bar must be at the line before the event is fired, or it would not hear it.
    line->FireAllGwInjuredEvents(1);
    EXPECT_EQ(at(bar, bar.renderImage(), 0.25), QColor(Qt::red));
    line->FireAllGwInjuredEvents(2);
    EXPECT_EQ(at(bar, bar.renderImage(), 0.25), QColor(Qt::blue));
    dialogs_test::saveScreenshot(&bar, QStringLiteral("bar_display_state2"));
}

TEST_F(BarDisplayTest, DoubleClicksRescaleTheAxisByRegion) {
    // Holds the accounts this test closes and opens again further down, since the double click
    // depends on them.
    ScopedAccounts accounts;
    TDLine* line = lines.line(0);
    // With no lower limit, a click on the limit column has just the upper limit of 30 to go by.
    line->kanalRecord()->setLowerLimit(kBarMissing);
    line->kanalRecord()->setUpperLimit(30);
    addSample(*line, kBarT0, 42);
    TBar bar;
    bar.AddALine(line);
    bar.valueAxis().setYAxisSet(axisFrom(0, 100));
    (void)bar.renderImage();
    // Clears the mark left by the setup, so that NeedToSave below can come only from the double
    // click.
    bar.SetNTS(false);
    // A click in the draw area fits the scale around the value. The 42 ends up between 20 and 60,
    // both multiples of the main step of 20.
    doubleClick(&bar, bar.drawArea().rect().center());
    EXPECT_EQ(bar.valueAxis().getOrdinata1(), 20);
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 60);
    EXPECT_TRUE(bar.NeedToSave());

    (void)bar.renderImage();
    doubleClick(&bar, bar.limitColumn().center());  // 27 .. 33 rounded to 20
    EXPECT_EQ(bar.valueAxis().getOrdinata1(), 20);
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 40);

    // Zero is the special case for a scale fitted around the value, as a range in proportion to it
    // would have no height. One main step on each side is expected, -20 to 20.
    bar.SetZahl(0);
    // While the system is closed, the same click must leave the 20 to 40 of the step before.
    // Opening it again and repeating the click shows that the lock alone held it back.
    accounts.accounts->open = false;
    (void)bar.renderImage();
    doubleClick(&bar, bar.drawArea().rect().center());
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 40) << "closed system: nothing";
    accounts.accounts->open = true;
    doubleClick(&bar, bar.drawArea().rect().center());
    EXPECT_EQ(bar.valueAxis().getOrdinata1(), -20);
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 20);

    int opened = 0;
    // Stands in for the axis dialog, which would otherwise wait for a user. It changes the
    // settings passed by reference and returns true, and the new upper end of 500 must then reach
    // the axis.
    TBar::axisDialogOpener() = [&](TBar&, YAxisSet& s) {
        ++opened;
        s.upper = 500;
        return true;
    };
    (void)bar.renderImage();
    doubleClick(&bar, bar.axisRect().center());
    // The opener is shared by all bars and outlives this test, while the function in it refers to
    // the local counter. It is emptied here so that no later click calls it with a dangling
    // reference.
    TBar::axisDialogOpener() = {};
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 500);
}

TEST_F(BarDisplayTest, HintsNameTheRegionUnderThePoint) {
    TBar bar;
    (void)bar.renderImage();
    // Comparing with QString() accepts a null string as well as an empty one, since Qt treats the
    // two as equal.
    EXPECT_EQ(bar.GetHint(bar.drawArea().rect().center()), QString()) << "no line: no hint";
    bar.AddALine(lines.line(0));
    (void)bar.renderImage();
    // The points are taken after the line is added and the bar painted again, so they match the
    // layout in which the hints are asked for.
    const struct {
        QPoint at;
        int text;
        const char* name;
    } cases[] = {{bar.axisRect().center(), 1072, "StResDiagAchse"},
                 {bar.drawArea().rect().center(), 1040, "StResBarHint2"},
                 {bar.maximumColumn().center(), 1041, "StResBarHint3"},
                 {bar.limitColumn().center(), 1042, "StResBarHint4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bar.GetHint(c.at), foundation::text::GetText(c.text, QString::fromLatin1(c.name)));
    }
}

TEST_F(BarDisplayTest, StatisticsBarsShowTheirStatisticInTheLimitColours) {
    TDLine* line = lines.line(0);
    line->kanalRecord()->setLowerLimit(10);
    line->kanalRecord()->setUpperLimit(30);
    for (int i = 0; i < 4; ++i)
        addSample(*line, kBarT0 + 60 * i, 5 + 10 * i);  // 5, 15, 25, 35
    // The range runs exactly from the first to the last sample, and both ends must count. Without
    // the sample at 180 seconds the mean would be 45 / 3 = 15 and the maximum 25.
    line->setLow(0, kBarT0);
    line->setHigh(0, kBarT0 + 180);
    // With limits of 10 and 30, the minimum 5 is below (state 2), the mean 80 / 4 = 20 lies
    // between (state 0) and the maximum 35 is above (state 1).
    const struct {
        std::uint8_t type;
        double value;
        std::uint8_t state;
        int header;
    } cases[] = {{items::kBarMinimum, 5, 2, 1102}, {items::kBarMean, 20, 0, 1103}, {items::kBarMaximum, 35, 1, 1104}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.type});
        TBar bar;
        // The kind is set before the line arrives, so that the value and state taken from the line
        // are already those of the statistic.
        bar.setbarType(c.type);
        bar.ChangeLine(line);
        EXPECT_NEAR(bar.GetZahl(), c.value, 0.01);
        EXPECT_EQ(bar.limitState(), c.state);
        EXPECT_EQ(bar.GetHbText(), foundation::text::GetText(c.header, QString()));
        // State 4 is none of the expected states, so a bar that did listen to the line's event
        // would fail in each of the three cases.
        line->FireAllGwInjuredEvents(4);
        EXPECT_EQ(bar.limitState(), c.state) << "a statistics bar registers no limit handler";
    }
}

TEST_F(BarDisplayTest, TheTurbulenceBarHidesWithoutAValue) {
    TDLine* line = lines.line(0);
    for (int i = 0; i < 4; ++i)
        addSample(*line, kBarT0 + 60 * i, 5 + i);
    line->setLow(0, kBarT0);
    // The range ends 120 seconds after the last of these samples, at 180, so that the sample added
    // later at 240 falls inside it without setting the range again.
    line->setHigh(0, kBarT0 + 300);
    TBar bar;
    bar.setbarType(items::kBarTurbulence);
    EXPECT_EQ(bar.GetHbText(), QStringLiteral("TURBULENZ"));
    // Four places before and four after the point keep the total of eight digits that the small
    // bar has by default, but leave more room for a small value.
    EXPECT_EQ(bar.GetVk(), 4);
    EXPECT_EQ(bar.GetNk(), 4);
    EXPECT_EQ(bar.valueAxis().getOrdinata2(), 5);
    EXPECT_EQ(bar.valueAxis().getDimension(), -1);
    bar.ChangeLine(line);
    EXPECT_FALSE(bar.isVisibleFlag()) << "not in m/s";

    // Lives to the end of the test, so the unit still reads "m/s" while NewValues works. The check
    // on the next line stops the test if the line does not take up the unit, as the rest would
    // mean nothing then.
    const ScopedMetresPerSecond wind(true);
    ASSERT_EQ(TDLineView(*line).getErstelletext(0x08), QStringLiteral("m/s"));
    addSample(*line, kBarT0 + 240, 9);  // new samples: the statistics are computed again
    // Works out value and visibility anew. The same bar that hid itself at ChangeLine must come
    // back here without being given its line again.
    bar.NewValues();
    EXPECT_TRUE(bar.isVisibleFlag()) << "shown again with a value";
    EXPECT_GT(bar.GetZahl(), 0);
}

// Returns the bytes SaveToFile writes. The returned array stays valid after the local buffer is
// gone.
QByteArray storedBar(TBar& bar) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bar.SaveToFile(buffer);
    return buffer.data();
}

TEST_F(BarDisplayTest, TheBarRecordFollowsTheHeaderWithTypeAndAxis) {
    TBar bar;
    bar.setbarType(items::kBarVariance);
    bar.valueAxis().setYAxisSet(axisFrom(-5, 15, 5));
    // The axis differs from zero in each number, with -5, 15, 5 and the derived 1.25, so a field
    // that is left out or swapped shows in the comparison.
    const QByteArray bytes = storedBar(bar);
    const items::BarRecord golden = items::barRecord(items::kBarVariance, bar.valueAxis().getYAxisSet());
    // The bar record is the last 275 bytes of the stored form. Comparing from the end keeps the
    // check independent of the length of what comes before it.
    EXPECT_EQ(bytes.right(275), QByteArray(reinterpret_cast<const char*>(golden.data()), 275));

    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    TBar loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    // The load must take exactly the bytes that were saved. In a container the next item follows
    // directly, so reading one byte too many or too few would shift everything after it.
    EXPECT_EQ(in.pos(), copy.size());
    EXPECT_EQ(loaded.barType(), items::kBarVariance);
    EXPECT_EQ(loaded.valueAxis().getYAxisSet(), bar.valueAxis().getYAxisSet());
    EXPECT_FALSE(loaded.NeedToSave());

    QByteArray untagged = bytes;
    // Size minus 275 is the start of the bar record, and the byte at offset 22 in it belongs to
    // the tag. The change detaches this copy, so the original bytes stay whole for the cut block
    // below.
    untagged[untagged.size() - 275 + 22] = 0;
    QBuffer plainIn(&untagged);
    plainIn.open(QIODevice::ReadOnly);
    TBar kept;
    // Taken before the load, as the axis of a new bar is what must survive when the stored one is
    // not accepted.
    const YAxisSet before = kept.valueAxis().getYAxisSet();
    ASSERT_TRUE(kept.LoadFromFile(plainIn));
    EXPECT_EQ(kept.valueAxis().getYAxisSet(), before) << "no tag keeps the axis";
    EXPECT_EQ(kept.barType(), items::kBarVariance) << "and takes the type";

    // Five bytes short, the bar record cannot be read whole. The load must fail and put the stream
    // back to where it began, not leave it in the middle of the block.
    QByteArray cut = bytes.left(bytes.size() - 5);
    QBuffer shortIn(&cut);
    shortIn.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TBar().LoadFromFile(shortIn));
    EXPECT_EQ(shortIn.pos(), 0);
}

TEST_F(BarDisplayTest, ThePictureScreenBarWritesItsValueAsTextThatShrinksToFit) {
    TVisuBar bar;
    EXPECT_EQ(bar.size(), QSize(112, 182));
    EXPECT_EQ(bar.GetMinWidth(), 68);
    EXPECT_EQ(bar.GetMinHeight(), 110);
    EXPECT_TRUE(bar.Sizeable);
    EXPECT_TRUE(bar.closeButton()->isEnabled());
    bar.SetZahl(kBarMissing);
    EXPECT_EQ(bar.GetZahlAsText(), QStringLiteral("---"));
    TDLine* line = lines.line(0);
    // Passing false replaces just the lookup by unit index, so the "m/s" below comes from the
    // index set on the channel in the next step.
    const ScopedMetresPerSecond unit(false);
    line->kanalRecord()->setUnitIndex(unit.index);
    line->kanalRecord()->setDecimals(2);
    bar.AddALine(line);
    // The value is set again once the line is there, because the text now has a unit. A missing
    // value keeps the unit and replaces the digits alone.
    bar.SetZahl(kBarMissing);
    EXPECT_EQ(bar.GetZahlAsText(), QStringLiteral("--- m/s"));
    bar.SetZahl(3.14159);
    // Two decimals cut 3.14159 to 3.14. The expected text takes the decimal sign of the current
    // locale, so the test passes where a comma is used.
    EXPECT_EQ(bar.GetZahlAsText(), QStringLiteral("3.14 m/s").replace(QLatin1Char('.'), QLocale().decimalPoint()));

    // A child widget counts as visible in Qt only when its parent is shown, so the close button
    // can be checked only after this.
    bar.show();
    (void)bar.renderImage();
    EXPECT_TRUE(bar.closeButton()->isVisible());
    // Read after a painting with the short text, as the reference for the longer one. The bar
    // keeps its size between the two readings, so the text alone makes the difference.
    const int roomy = bar.textFontHeight();
    bar.SetZahl(123456.78);
    (void)bar.renderImage();
    EXPECT_LT(bar.textFontHeight(), roomy) << "a longer text shrinks";
    // Given a zone of 200 or 300, the long text has already reached the full width, so more height
    // must not make it larger.
    EXPECT_EQ(bar.CalcTextZoneHeight(200), bar.CalcTextZoneHeight(300)) << "the width limits the size";
    dialogs_test::saveScreenshot(&bar, QStringLiteral("bar_display_picture_screen"));
}

TEST_F(BarDisplayTest, ScreenshotsOfEachKindAndState) {
    TDLine* line = lines.line(0);
    line->kanalRecord()->setLowerLimit(10);
    line->kanalRecord()->setUpperLimit(30);
    addSample(*line, kBarT0, 5);
    // The newest value of 23.5 lies between the limits, so the states 1 to 4 in the pictures come
    // from the fired event and not from the value.
    addSample(*line, kBarT0 + 60, 23.5);
    for (const bool large : {false, true}) {
        for (int state = 0; state <= 4; ++state) {
            // Each picture gets a new bar, so no state is carried over from the one before, and
            // the old bar has left the line when the next event is fired.
            TBar bar;
            bar.setAsLarge(large);
            bar.AddALine(line);
            line->FireAllGwInjuredEvents(state);
            bar.show();
            // Size and state are both part of the name, so the 2 * 5 = 10 pictures do not
            // overwrite one another.
            dialogs_test::saveScreenshot(
                &bar, QStringLiteral("bar_display_%1_state%2").arg(large ? "large" : "small").arg(state));
        }
    }
    TBar cross;
    cross.SetZahl(kBarMissing);
    cross.show();
    dialogs_test::saveScreenshot(&cross, QStringLiteral("bar_display_no_value"));
}

}  // namespace

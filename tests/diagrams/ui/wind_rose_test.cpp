// The wind rose: its size and defaults, the setters' clamps, the pointer and centre text following
// the line's newest value (also during a read-out), nothing drawn in a tiny area, the north tip's
// pixel, presses while the system is closed, and screenshots.
#include "diagrams/ui/items/wind_rose.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;

constexpr std::int32_t kRoseT0 = 700 * 86400;
constexpr double kRoseNone = foundation::time::kNoValue;

// A rose without frame and header: the picture fills the window.
void bareRose(TWindrose& rose, QSize size) {
    rose.Framed = false;
    rose.BevelOuter = 0;
    rose.SetShowHeader(false);
    // The minimum sizes go down before the resize: the default minimum of 50 could otherwise keep
    // the tiny rose of the dial test from its height of 9.
    rose.SetMinWidth(1);
    rose.SetMinHeight(1);
    rose.resize(size);
}

// Pixels of the pointer's light colour (red) in the image.
int redPixels(const QImage& image) {
    int n = 0;
    // Counts exact red only, so blended edge pixels are left out. The expected 0 without a value
    // relies on nothing else in the rose being pure red.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return n;
}

// Where the red pixels lie on average.
QPointF redCentre(const QImage& image) {
    QPointF sum;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red)) {
                sum += QPointF(x, y);
                ++n;
            }
    return n ? sum / n : QPointF();
}

class WindRoseTest : public DiagramUiTest {
protected:
    // Call it after addSample and before checking the rose: it runs the pending events, and the
    // second round takes in what the first leaves behind.
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    FixtureLines lines{1};
};

TEST_F(WindRoseTest, ARoseStartsWithItsDefaultsAndClampsItsLengths) {
    TWindrose rose;
    EXPECT_EQ(rose.size(), QSize(200, 200));
    EXPECT_EQ(rose.GetMinWidth(), 50);
    EXPECT_EQ(rose.GetMinHeight(), 50);
    EXPECT_FALSE(rose.closeButton()->isEnabled());
    EXPECT_FALSE(rose.ReportStatusChanged());
    EXPECT_EQ(rose.GetHbText(), foundation::text::GetText(1963, QStringLiteral("StResWindrose1")));
    EXPECT_EQ(rose.MainDirLength(), 90);
    EXPECT_EQ(rose.FourtyFiveDirLength(), 75);
    EXPECT_EQ(rose.TwentyTowPointFiveDirLength(), 50);
    EXPECT_EQ(rose.TickLength(), 90);
    EXPECT_EQ(rose.DegreeAxisPosition(), 90);
    EXPECT_EQ(rose.DegreeAxisLengthNorm(), 10);
    EXPECT_EQ(rose.DegreeAxisLengthLong(), 15);
    // Colours are held with red in the lowest byte: 0x000080 is a dark red, 0x800000 a dark blue.
    EXPECT_EQ(rose.RoseHighLight, 0x000080u);
    EXPECT_EQ(rose.RoseShadow, 0x800000u);

    rose.SetTickLength(5);
    EXPECT_EQ(rose.TickLength(), 10);
    rose.SetTickLength(150);
    EXPECT_EQ(rose.TickLength(), 100);
    // The long length depends on the normal one, still 10 here: a smaller value is ignored rather
    // than clamped, a larger one is cut to 16. These steps must therefore come before the normal
    // length is changed below.
    rose.SetDegreeAxisLengthLong(8);
    EXPECT_EQ(rose.DegreeAxisLengthLong(), 15) << "under the normal length 10: ignored";
    rose.SetDegreeAxisLengthLong(30);
    EXPECT_EQ(rose.DegreeAxisLengthLong(), 16);
    rose.SetDegreeAxisLengthNorm(0);
    EXPECT_EQ(rose.DegreeAxisLengthNorm(), 1);
}

TEST_F(WindRoseTest, ThePointerAndTextFollowTheNewestValue) {
    TDLine* line = lines.line(0);
    TWindrose rose;
    bareRose(rose, QSize(200, 200));
    rose.AddALine(line);
    EXPECT_EQ(rose.Grad(), kRoseNone) << "no samples";
    EXPECT_EQ(rose.GetHbText(), TDLineView(*line).getErstelletext(3));
    EXPECT_EQ(redPixels(rose.renderImage()), 0) << "no pointer without a value";

    // The fixture's channels store -50 .. 150: the turns of larger angles are the geometry's tests.
    const struct {
        double value;
        bool west;  // else east
    } cases[] = {{-45, true}, {90, false}, {135, false}};
    std::int32_t t = kRoseT0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        addSample(*line, t += 60, c.value);
        deliver();
        EXPECT_EQ(rose.Grad(), c.value);
        // The middle of the 200 pixel wide rose is x = 100, and 10 pixels on either side are left
        // open so that a pointer hugging the middle fails. At 90 degrees it points due east, so
        // its height must be that of the middle, within 6 pixels.
        const QPointF centre = redCentre(rose.renderImage());
        if (c.value == 90) {
            EXPECT_NEAR(centre.y(), 100, 6);
        }
        EXPECT_TRUE(c.west ? centre.x() < 90 : centre.x() > 110) << centre.x();
    }
    addSample(*line, t += 60, 0);
    deliver();
    EXPECT_LT(redCentre(rose.renderImage()).y(), 90) << "0 points north";

    // Read-outs too.
    rose.StartSpLesen();
    addSample(*line, t += 60, 120);
    deliver();
    EXPECT_EQ(rose.Grad(), 120);
    rose.BeendeMessung();

    // The marker is itself the newest value, so the rose must not go on pointing at the 120 before
    // it.
    addSample(*line, t += 60, kRoseNone);
    deliver();
    EXPECT_EQ(redPixels(rose.renderImage()), 0) << "a marker: no pointer";
    rose.deleteALine(line);
    EXPECT_EQ(rose.Grad(), kRoseNone);
}

TEST_F(WindRoseTest, TheDialFitsTheShorterSideAndATinyAreaDrawsNothing) {
    TWindrose rose;
    bareRose(rose, QSize(200, 150));
    // The picture area (inside the window's insets) is 200 x 150.
    const QSize insets = rose.size() - rose.RectAnpassen(rose.GetClientRect(), true).size();
    rose.resize(QSize(200, 150) + insets);
    const QPoint origin = rose.RectAnpassen(rose.GetClientRect(), true).topLeft();
    rose.SetBackGroundColor(0xFFFFFF);
    const QImage image = rose.renderImage();
    // Half the shorter side, 150 / 2 = 75, around the middle (100, 75). A length of 90 percent is
    // 67.5, which leaves 7.5 above the north tip, expected as pixel row 7.
    EXPECT_EQ(rose.dial().radius, 75);
    EXPECT_EQ(rose.dial().centre, QPoint(100, 75));
    EXPECT_EQ(rose.CalcPointInCircle(90, 0), QPoint(100, 7));
    // The north point's tip: drawn at (100, 7), nothing above it.
    EXPECT_NE(image.pixelColor(origin + QPoint(100, 7)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(origin + QPoint(100, 4)), QColor(Qt::white));

    TWindrose tiny;
    // The background is red so that even a plain fill would show. Row 4 is the middle of the 9
    // pixel high rose, and no pixel in it may be red.
    tiny.SetBackGroundColor(0x0000FF);
    bareRose(tiny, QSize(100, 9));
    const QImage small = tiny.renderImage();
    for (int x = 0; x < small.width(); ++x)
        EXPECT_NE(small.pixelColor(x, 4), QColor(Qt::red)) << x;
}

TEST_F(WindRoseTest, PressesCountOnlyWhileTheSystemIsOpen) {
    ScopedAccounts accounts;
    TWindrose rose;
    int clicks = 0;
    rose.FOnItemClick = [&](TDiaBasis&) { ++clicks; };
    // The same press and release run twice with only the open flag changed, so the step from 0
    // clicks to 1 is due to the flag.
    accounts.accounts->open = false;
    press(&rose, QPoint(100, 100));
    release(&rose, QPoint(100, 100));
    EXPECT_EQ(clicks, 0);
    accounts.accounts->open = true;
    press(&rose, QPoint(100, 100));
    release(&rose, QPoint(100, 100));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindRoseTest, Screenshots) {
    TDLine* line = lines.line(0);
    TWindrose empty;
    empty.show();
    dialogs_test::saveScreenshot(&empty, QStringLiteral("wind_rose_no_value"));
    // The sample is stored before the rose gets the line, so the picture shows the value found on
    // adding the line, not one delivered by a later update.
    addSample(*line, kRoseT0, -22.5);
    TWindrose rose;
    rose.AddALine(line);
    rose.show();
    dialogs_test::saveScreenshot(&rose, QStringLiteral("wind_rose_value"));
}

}  // namespace

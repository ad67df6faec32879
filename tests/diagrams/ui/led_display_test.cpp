// The digital value display: its fixed size, the digits of its line's newest value in the colours
// of the line's limit state, the status indicators and their hints, the value buttons, presses while
// the system is closed, read-outs, the stored LED record, the picture-screen variant and live cycles.
#include "diagrams/ui/items/led_display.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/bitmap_cache.h"
#include "foundation/colors/hls.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"

#include <QApplication>
#include <QBuffer>
#include <QThread>

#include <thread>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::colors::RGB;
using measuring::line::TDLine;

// 500 days in seconds, 43,200,000. The tests place their samples at this time and in steps of 60
// seconds after it.
constexpr std::int32_t kLedT0 = 500 * 86400;

// Appends behind the newest sample: positions count from 1, so the next free one is getAnzahl() +
// 1. Min and Max are overwritten with 0 unless given, so a test that reads them must pass both.
void addLedSample(TDLine& line, std::int32_t time, double value, double min = 0, double max = 0) {
    measuring::line::TWertRecord r = sampleAt(time, value);
    r.Min = min;
    r.Max = max;
    line.AddDaten(line.getAnzahl() + 1, r);
}

// The item as the tests compare it: no frame, no header, raised bevel of 1.
void plainFrame(TLED& led) {
    // Frame and header go first because the size is worked out from them: without the closing
    // CalcWidthAndHeight the item would keep the measurements of its earlier look.
    led.Framed = false;
    led.SetShowHeader(false);
    led.CalcWidthAndHeight();
}

// Paints the whole item anew on each call, so the pixel shows the state at this moment and not
// that of an earlier painting.
QColor pixelAt(TDiaBasis& d, QPoint p) {
    return d.renderImage().pixelColor(p);
}

// Gives each test two lines, the first with limits of 10 and 30: a sample of 20 is within them,
// one of 40 above.
class LedDisplayTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        lines.line(0)->kanalRecord()->setUpperLimit(30);
        lines.line(0)->kanalRecord()->setLowerLimit(10);
    }
    // Must run on the main thread. New samples reach a display through the event loop, so a test
    // calls this between adding a sample and checking what is shown. The second pass gives work
    // queued during the first its turn.
    void deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // A member of the fixture, so the lines outlive the displays, which are locals of the test
    // bodies and go first.
    FixtureLines lines{2};
};

// The size counts as fixed when the minimum width and the maximum height equal the current size.
// The second half checks how the line's decimals split the eight digits.
TEST_F(LedDisplayTest, EightLargeDigitsMakeAFixedSizeAndDecimalsSetTheDigitCounts) {
    TLED led;
    plainFrame(led);
    EXPECT_EQ(led.size(), QSize(178, 54));
    EXPECT_EQ(led.GetMinWidth(), 178);
    EXPECT_EQ(led.GetMaxHeight(), 54);
    EXPECT_FALSE(led.Sizeable);
    EXPECT_FALSE(led.ReportStatusChanged());
    EXPECT_FALSE(TBarLedBasis::isInstallCursorAllowed(1));
    EXPECT_TRUE(TBarLedBasis::isInstallCursorAllowed(-2));

    // Digits before and after the point add up to 8 in each case. 3 decimals give 5 and 3, none
    // give 8 and 0; 6 decimals are cut to 4, which leaves 4 in front.
    struct {
        std::uint8_t decimals;
        int vk, nk;
    } const cases[] = {{3, 5, 3}, {6, 4, 4}, {0, 8, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.decimals});
        lines.line(0)->kanalRecord()->setDecimals(c.decimals);
        // A new item for each case, created after the decimals are set: the digit counts are taken
        // over from the line in AddALine.
        TLED item;
        EXPECT_TRUE(item.AddALine(lines.line(0)));
        EXPECT_EQ(item.GetVk(), c.vk);
        EXPECT_EQ(item.GetNk(), c.nk);
        EXPECT_EQ(item.GetHbText(), TDLineView(*lines.line(0)).getErstelletext(3));
    }
}

// The states are fired by hand and need not match the sample: 20 lies within the limits
// throughout, yet the display shows whatever state the line reports.
TEST_F(LedDisplayTest, TheDigitsTakeTheColoursOfTheLimitStateTheLineReports) {
    TLED led;
    plainFrame(led);
    TDLine* line = lines.line(0);
    addLedSample(*line, kLedT0, 20);
    led.AddALine(line);
    // A pixel of the display background between the frame and the first digit.
    const QPoint background(led.getLedTop().left() + 5, led.getLedTop().top() + 5);
    // State 7 has no colour of its own and is painted like 4, while limitState() still returns 7.
    struct {
        int state;
        QColor colour;
    } const cases[] = {{0, QColor(0, 0, 0)},      {1, QColor(255, 0, 0)},   {2, QColor(0, 0, 255)},
                       {3, QColor(251, 138, 0)}, {4, QColor(36, 187, 219)}, {7, QColor(36, 187, 219)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // No deliver() is needed before the checks: the display has the new state as soon as this
        // call returns.
        line->FireAllGwInjuredEvents(c.state);
        EXPECT_EQ(led.limitState(), c.state);
        EXPECT_EQ(pixelAt(led, background), c.colour);
    }
    // Another item of the same stored handle registers on its own key: both follow the line.
    TLED twin;
    // Set before AddALine, so that both items carry the same handle at the moment of registration.
    // If the handle were the key, one would displace the other.
    twin.Diahandle = led.Diahandle;
    twin.AddALine(line);
    line->FireAllGwInjuredEvents(1);
    EXPECT_EQ(led.limitState(), 1);
    EXPECT_EQ(twin.limitState(), 1);
    twin.deleteALine(line);
    line->FireAllGwInjuredEvents(2);
    EXPECT_EQ(led.limitState(), 2) << "the twin's removal left the first item registered";
    // Removal does not reset the state: the twin keeps 1, the last one it heard of.
    EXPECT_EQ(twin.limitState(), 1);
}

// The first half checks position and unlit pictures without a line, in both sizes. The second half
// drives a measuring line through too high, no value and normal, and follows the hints.
TEST_F(LedDisplayTest, IndicatorsSitAtTheLowerRightWithTheirPicturesAndHints) {
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large);
        TLED led;
        plainFrame(led);
        led.setAsLarge(large);
        QImage image = led.renderImage();
        // The indicators are placed from the area inside the frame and bevel, not from the full
        // client area, so the expected rectangles start from the same one.
        const QRect inner = led.RectAnpassen(led.GetClientRect(), true);
        const items::IndicatorRects rects = items::indicatorRects(inner, large);
        EXPECT_EQ(led.brokenRect(), rects.broken);
        EXPECT_EQ(led.limitRect(), rects.limit);
        // Without line both unlit.
        const QImage unlit = BitmapCache().picture(large ? 13 : 9);
        // Compares one pixel, the centre of the indicator with the centre of its picture. That
        // does not depend on how the edges are blended with the background.
        EXPECT_EQ(image.copy(rects.limit).convertToFormat(QImage::Format_RGB32).pixelColor(rects.limit.width() / 2,
                                                                                            rects.limit.height() / 2),
                  unlit.pixelColor(unlit.width() / 2, unlit.height() / 2));
        EXPECT_EQ(led.GetHint(rects.limit.center()), QString());
    }

    TDLine* line = lines.line(0);
    // The line itself must be measuring as well as the display, which is started separately once
    // it has been added.
    line->StartMessung();
    TLED led;
    plainFrame(led);
    led.AddALine(line);
    led.StartMessung();
    // The cycle's end: the line checks the new sample against its limits and tells its displays.
    const auto cycle = [&](std::int32_t t, double value) {
        addLedSample(*line, t, value);
        measuring::line::TWertRecord newest;
        // Reads the newest sample back from the line, so the limit check gets the record as
        // stored. It must follow the adding, otherwise getAnzahl() still points to the sample
        // before.
        line->getDaten(line->getAnzahl(), newest);
        line->RunAlertProcs(newest);
        deliver();
    };
    cycle(kLedT0, 40);  // above the upper limit of 30
    EXPECT_EQ(led.limitState(), 1);
    const QImage image = led.renderImage();
    const QImage red = BitmapCache().picture(11);
    const QPoint mid(led.limitRect().center());
    EXPECT_EQ(image.pixelColor(mid), red.pixelColor(red.width() / 2, red.height() / 2));
    EXPECT_EQ(led.GetHint(mid), foundation::text::GetText(1221, QStringLiteral("StResActMaxInjured")));
    // A sample without a value is how the line learns of a broken sensor; the other indicator then
    // has its turn.
    cycle(kLedT0 + 60, foundation::time::kNoValue);
    (void)led.renderImage();
    EXPECT_EQ(led.GetHint(led.brokenRect().center()),
              foundation::text::GetText(1220, QStringLiteral("StResActSensorBroken")));
    // 20 is back within 10 to 30, so the state returns to 0, but both indicators remember. The
    // hints change from present to past: text 1220 becomes 1213, and 1221 becomes 1240.
    cycle(kLedT0 + 120, 20);
    EXPECT_EQ(led.limitState(), 0);
    EXPECT_EQ(led.GetHint(led.brokenRect().center()),
              foundation::text::GetText(1213, QStringLiteral("StResPastSensorBroken")));
    EXPECT_EQ(led.GetHint(mid), foundation::text::GetText(1240, QStringLiteral("StResAllgInjured")));
}

// The buttons are told apart by tag: 178 is the minimum, 179 the value and 180 the maximum. The
// chosen mode stays in force for the samples that follow.
TEST_F(LedDisplayTest, ValueButtonsShowTheNewestSamplesMinimumOrMaximum) {
    TLED empty;
    empty.BrannorTagCom(180);
    empty.BrannorTagCom(178);
    EXPECT_EQ(empty.displayMode(), 0) << "no line: minimum and maximum do nothing";
    EXPECT_TRUE(empty.valueButton()->isChecked());

    TDLine* line = lines.line(0);
    TLED led;
    // Added before the line joins the display, so AddALine already finds a newest sample and shows
    // its 20 without a pass of the event loop.
    addLedSample(*line, kLedT0, 20, 15, 25);
    led.AddALine(line);
    EXPECT_NEAR(led.GetZahl(), 20, 0.01);
    led.BrannorTagCom(180);
    EXPECT_EQ(led.displayMode(), 2);
    EXPECT_TRUE(led.maximumButton()->isChecked());
    EXPECT_NEAR(led.GetZahl(), 25, 0.01);
    addLedSample(*line, kLedT0 + 60, 21, 16, 27);
    deliver();
    EXPECT_NEAR(led.GetZahl(), 27, 0.01) << "each new sample shows its maximum";
    // Plants a number that no sample holds. If the second press fetched the maximum again, 27
    // would replace the 3.
    led.SetZahl(3);
    led.BrannorTagCom(180);
    EXPECT_NEAR(led.GetZahl(), 3, 0.01) << "pressed twice: nothing";
    led.BrannorTagCom(178);
    // 16 comes from the newest sample; the first one's minimum was 15.
    EXPECT_NEAR(led.GetZahl(), 16, 0.01);
    led.BrannorTagCom(179);
    EXPECT_NEAR(led.GetZahl(), 21, 0.01);
    EXPECT_TRUE(led.valueButton()->isChecked());
}

// A pressPosition() of (-1, -1) means that no press is under way. A press while closed must leave
// it so, or the display would wait for a release that belongs to no press.
TEST_F(LedDisplayTest, PressesWhileTheSystemIsClosedAreIgnored) {
    ScopedAccounts accounts;
    TLED led;
    int clicks = 0;
    led.FOnItemClick = [&](TDiaBasis&) { ++clicks; };
    accounts.accounts->open = false;
    press(&led, QPoint(20, 30));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(led.pressPosition(), QPoint(-1, -1));
    EXPECT_FALSE(led.pressed());
    accounts.accounts->open = true;
    press(&led, QPoint(20, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(led.pressPosition(), QPoint(20, 30));
    release(&led, QPoint(20, 30));
    EXPECT_EQ(led.pressPosition(), QPoint(-1, -1));
}

// PrepareView blanks the display and StartSpLesen holds it blank while samples arrive.
// BeendeMessung then shows the newest, 12 and not 11, and later samples are shown as they come.
TEST_F(LedDisplayTest, ReadOutValuesAppearOnlyAtItsEnd) {
    TDLine* line = lines.line(0);
    TLED led;
    led.AddALine(line);
    EXPECT_EQ(led.GetZahl(), 0);
    led.PrepareView(line);
    EXPECT_EQ(led.GetZahl(), foundation::time::kNoValue);
    led.StartSpLesen();
    addLedSample(*line, kLedT0, 11);
    addLedSample(*line, kLedT0 + 60, 12);
    deliver();
    EXPECT_EQ(led.GetZahl(), foundation::time::kNoValue);
    led.BeendeMessung();
    EXPECT_NEAR(led.GetZahl(), 12, 0.01);
    addLedSample(*line, kLedT0 + 120, 13);
    deliver();
    EXPECT_NEAR(led.GetZahl(), 13, 0.01);
}

TEST_F(LedDisplayTest, TheUnitTextStandsAboveTheDigitsInTheLineColourOrRed) {
    TLED led;
    plainFrame(led);
    const QRect r = led.getLedTop();
    // A strip 30 wide and 12 high that ends just above the digits' frame, so no digit or display
    // background is counted.
    const QRect unitArea(r.left() + 4, r.top() - 13, 30, 12);
    const auto count = [&](const QColor& colour) {
        const QImage image = led.renderImage().copy(unitArea);
        int n = 0;
        // Text edges are smoothed: pixels close to the colour count.
        const auto near = [&](const QColor& c) {
            // The three channel differences are added up. Against pure red, (220, 30, 20) gives 35
            // + 30 + 20 = 85 and counts; a sum of 90 or more does not.
            return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                       std::abs(c.blue() - colour.blue()) <
                   90;
        };
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += near(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(Qt::red), 10) << "\"< >\" in red without line";
    TDLine* line = lines.line(0);
    line->SetFarbe(RGB(0, 0, 200));
    led.AddALine(line);
    EXPECT_EQ(count(Qt::red), 0);
    EXPECT_GT(count(QColor(0, 0, 200)), 10);
    dialogs_test::saveScreenshot(&led, QStringLiteral("led_display_unit"));
}

// The buffer keeps its own byte array; the returned one shares or copies its data and stays valid
// after the buffer is gone.
QByteArray stored(TLED& led) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    led.SaveToFile(buffer);
    return buffer.data();
}

// The record is the last 270 bytes: digits before the point, digits after it, then 268 zero bytes.
// What precedes it belongs to the header, so the test counts from the end.
TEST_F(LedDisplayTest, TheLedRecordFollowsTheHeaderAndClampsWhatItLoads) {
    TLED led;
    led.SetNk(3);
    led.SetVk(4);
    const QByteArray bytes = stored(led);
    const QByteArray record = bytes.right(270);
    EXPECT_EQ(record[0], 4);
    EXPECT_EQ(record[1], 3);
    EXPECT_EQ(record.mid(2), QByteArray(268, '\0'));

    QByteArray changed = bytes;
    // Overwrites the first byte of the record, the digits before the point. Loading turns the 9
    // into 7, keeps the 3 and does not mark the display as changed.
    changed[changed.size() - 270] = 9;
    QBuffer in(&changed);
    in.open(QIODevice::ReadOnly);
    TLED loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    EXPECT_EQ(in.pos(), changed.size());
    EXPECT_EQ(loaded.GetVk(), 7);
    EXPECT_EQ(loaded.GetNk(), 3);
    EXPECT_FALSE(loaded.NeedToSave());

    // Ten bytes short, so the record cannot be read in full. A failed load must put the stream
    // back where it began.
    QByteArray cut = bytes.left(bytes.size() - 10);
    QBuffer shortIn(&cut);
    shortIn.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TLED().LoadFromFile(shortIn));
    EXPECT_EQ(shortIn.pos(), 0);
}

TEST_F(LedDisplayTest, ThePictureScreenDisplayHasNoValueButtonsButACloseButton) {
    tVisLed vis;
    TLED led;
    // Both must be shown first, since a child widget is never visible while its parent is hidden.
    vis.show();
    led.show();
    (void)vis.renderImage();
    (void)led.renderImage();
    EXPECT_FALSE(vis.minimumButton()->isVisible());
    EXPECT_FALSE(vis.valueButton()->isVisible());
    EXPECT_FALSE(vis.maximumButton()->isVisible());
    EXPECT_TRUE(vis.closeButton()->isVisible());
    EXPECT_TRUE(led.valueButton()->isVisible());
    EXPECT_FALSE(led.closeButton()->isVisible());
    dialogs_test::saveScreenshot(&vis, QStringLiteral("led_display_picture_screen"));
}

// A title longer than the header ends with "…" left of the close button; the hint over the header
// holds all of it.
TEST_F(LedDisplayTest, ALongTitleOnThePictureScreenEndsLeftOfTheCloseButton) {
    const QString title = QStringLiteral("IX01/Kühlraum Nord, Lager drei, Regal vierzehn");
    tVisLed vis;
    vis.SetHbText(title);
    // Narrow enough that the long title cannot fit in the header.
    vis.resize(140, vis.height());
    vis.show();
    (void)vis.renderImage();  // the close button comes with the first painting
    ASSERT_TRUE(vis.closeButton()->isVisible());
    const QRect band = vis.headerPart().rect();
    const QRect underButton = vis.closeButton()->geometry().intersected(band);
    // An empty area would hold no dark pixel whatever is painted, and the check below would prove
    // nothing.
    ASSERT_FALSE(underButton.isEmpty());
    auto inkIn = [](const QImage& image, const QRect& area) {
        // Grey below 60 counts as title ink. The default header background 0x808000 has red 0,
        // green 128 and blue 128, which gives a grey of 84 and is not counted.
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        return dark;
    };
    for (int paint = 0; paint < 2; ++paint) {  // drawn, then from the kept picture
        SCOPED_TRACE(paint);
        const QImage image = vis.renderImage();
        EXPECT_EQ(inkIn(image, underButton), 0) << "no title under the close button";
        EXPECT_GT(inkIn(image, QRect(band.left(), band.top(), underButton.left() - band.left(), band.height())), 0);
    }
    EXPECT_EQ(vis.GetHint(band.center()), title);
    dialogs_test::saveScreenshot(&vis, QStringLiteral("led_display_long_title"));

    // A short title is shown whole.
    vis.SetHbText(QStringLiteral("IX01"));
    const QImage image = vis.renderImage();
    EXPECT_EQ(inkIn(image, underButton), 0);
    EXPECT_GT(inkIn(image, band), 0);
}

// Counts the updates and where they ran.
class CountingLed : public TLED {
public:
    // Counts first and then hands over to the display, so the value still changes as usual.
    // offMain stays true once a call came from another thread.
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override {
        ++updates;
        offMain = offMain || QThread::currentThread() != qApp->thread();
        TLED::UpdateForAdded(line, first, last);
    }
    int updates = 0;
    bool offMain = false;
};

TEST_F(LedDisplayTest, TheCycleThreadsSamplesReachTheDisplayOnTheMainThreadOncePerCycle) {
    TDLine* line = lines.line(0);
    CountingLed led;
    led.AddALine(line);
    led.StartMessung();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        // The thread is joined before the events are delivered: the sample is complete by then,
        // and an update on the wrong thread would already have been counted. An exact count also
        // shows that no cycle is reported twice.
        std::thread worker([&] { addLedSample(*line, kLedT0 + 60 * cycle, 20 + cycle); });
        worker.join();
        deliver();
        EXPECT_EQ(led.updates, cycle);
        EXPECT_NEAR(led.GetZahl(), 20 + cycle, 0.01);
    }
    EXPECT_FALSE(led.offMain);
    led.BeendeMessung();
}

// Writes ten pictures, two sizes by five states, for viewing; it compares nothing. The state is
// fired after AddALine because only a registered display hears of it.
TEST_F(LedDisplayTest, ScreenshotsOfEachStateAndSize) {
    TDLine* line = lines.line(0);
    addLedSample(*line, kLedT0, 23.456);
    for (const bool large : {true, false}) {
        for (int state = 0; state <= 4; ++state) {
            TLED led;
            led.setAsLarge(large);
            led.AddALine(line);
            line->FireAllGwInjuredEvents(state);
            led.show();
            dialogs_test::saveScreenshot(
                &led, QStringLiteral("led_display_%1_state%2").arg(large ? "large" : "small").arg(state));
        }
    }
}


TEST_F(LedDisplayTest, TheLedSettingsGiveTheHeaderAndTheDigitDefaults) {
    {
        // A display reads the settings when it is built, so this one must come before the keys are
        // written.
        TLED defaults;
        EXPECT_EQ(defaults.HeaderColor(), 0u);
        EXPECT_EQ(defaults.HeaderBackGround(), 0x808000u);
        EXPECT_EQ(defaults.HeaderBackEnd(), 0x808000u);
        EXPECT_EQ(defaults.HeaderAlignment(), 2);
        EXPECT_EQ(defaults.GetVk(), 6);
        EXPECT_EQ(defaults.GetNk(), 2);
        EXPECT_FALSE(defaults.closeButton()->isEnabled());
        EXPECT_EQ(defaults.GetHbText(), foundation::text::GetText(1023, QStringLiteral("StResDigiView")));
    }
    const QString section = QStringLiteral("LEDSETTINGS");
    foundation::settings::WriteIniLongInt(section, QStringLiteral("HeaderColor"), RGB(255, 255, 0));
    foundation::settings::WriteIniLongInt(section, QStringLiteral("HeaderBackground"), RGB(0, 0, 128));
    foundation::settings::WriteIniInteger(section, QStringLiteral("Alignment"), 0);
    foundation::settings::WriteIniInteger(section, QStringLiteral("Vorkomma"), 9);
    foundation::settings::WriteIniInteger(section, QStringLiteral("Nachkomma"), 3);
    TLED led;
    EXPECT_EQ(led.HeaderColor(), RGB(255, 255, 0));
    EXPECT_EQ(led.HeaderBackGround(), RGB(0, 0, 128));
    // HeaderBackEnd was not written: without that key the end colour follows the background, and
    // the header is plain.
    EXPECT_EQ(led.HeaderBackEnd(), RGB(0, 0, 128));
    EXPECT_EQ(led.HeaderAlignment(), 0);
    EXPECT_EQ(led.GetVk(), 7) << "9 before and 3 after the point make 7 and 3";
    EXPECT_EQ(led.GetNk(), 3);
}

}  // namespace

// The seven-segment digits as pixels: large and small digits, the decimal point and the framed,
// dotted display background, compared with hand-checked pictures.
#include "diagrams/ui/items/seven_segment_ui.h"

#include "dia_ui_support.h"
#include "foundation/colors/hls.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using foundation::colors::RGB;

// An unusual colour that none of the drawings use, so a pixel still holding it was never painted.
// asText tests for it first and prints a blank.
const QColor kPaper(1, 2, 3);

// The picture as text: '#' lit, '.' unlit/background, ':' grid, 'g' grey, 'w' white, ' ' untouched.
std::string asText(const QImage& image, const LedColours& c) {
    // The order of the tests decides when two colours are equal: with off and back the same, both
    // print as '.', because off is compared before back. A blended or unexpected colour matches
    // nothing and stays '?', which makes a comparison with a hand-checked picture fail.
    std::string s;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor px = image.pixelColor(x, y);
            // Packs the pixel the same way as the values in LedColours, so the two can be compared
            // as plain integers.
            const std::uint32_t ref = RGB(px.red(), px.green(), px.blue());
            char ch = '?';
            if (px == kPaper) ch = ' ';
            else if (ref == c.on) ch = '#';
            else if (ref == c.off) ch = '.';
            else if (ref == c.back) ch = ':';
            else if (px == QColor(128, 128, 128)) ch = 'g';
            else if (px == QColor(255, 255, 255)) ch = 'w';
            s += ch;
        }
        // The line break makes a text row one character longer than the image is wide. Code that
        // cuts rows out of the text has to step by width + 1.
        s += '\n';
    }
    return s;
}

// Ends every row with a line break, the last one included, exactly as asText does, so the two
// strings can be compared directly.
std::string joined(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) (s += r) += '\n';
    return s;
}

// A new QImage has undefined pixels, so it must be filled before anything is drawn. The format
// keeps eight bits per channel, which lets colours be read back exactly.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

// Three different colours, none of them the paper colour, so lit and unlit segments and untouched
// pixels remain distinct in the text.
const LedColours kColours{RGB(0, 255, 0), RGB(0, 0, 0), RGB(0, 0, 128)};

// Draws one digit at (1, 1) on a canvas two pixels larger than the digit: 17 x 19 for the 15 x 17
// large one, 11 x 13 for the 9 x 11 small one. The free pixel on each side shows a digit that is
// shifted or too big.
std::string digit(bool large, std::uint8_t symbolIndex) {
    std::unique_ptr<TSiebenSegment> d = large ? std::make_unique<TSiebenSegment>(QPoint(1, 1))
                                              : std::make_unique<TKleinSiebenSeg>(QPoint(1, 1));
    d->neuezahl(symbolIndex);
    QImage image = blank(large ? 17 : 11, large ? 19 : 13);
    QPainter p(&image);
    d->Draw(p, QPoint(0, 0), kColours);
    // Ends painting before the pixels are read back.
    p.end();
    return asText(image, kColours);
}

// Unlit segments are drawn too, in the background colour and in the order a to i: the diagonals of
// the K cross the middle bar of an 8 and take a pixel of it.
TEST(SevenSegmentPixels, LargeAndSmallDigitsLightTheirSegmentsWithoutEndPoints) {
    // The middle bar spans columns 4 to 12 like the upper one, but column 4 is '.', because an
    // unlit diagonal is drawn after the bar. Drawing the segments in another order would give nine
    // lit pixels here instead of eight.
    EXPECT_EQ(digit(true, 8), joined({
                  "                 ",
                  "   ###########   ",
                  " #  #########  # ",
                  " ##         ..## ",
                  " ##       ..  ## ",
                  " ##      .    ## ",
                  " ##    ..     ## ",
                  " ##  ..       ## ",
                  " #  .########  # ",
                  "   ###########   ",
                  " #  #########  # ",
                  " ## .         ## ",
                  " ##  ..       ## ",
                  " ##    ..     ## ",
                  " ##      ..   ## ",
                  " ##        .. ## ",
                  " #  #########. # ",
                  "   ###########   ",
                  "                 ",
              }));
    // The reverse case: the diagonals are lit and the middle bar is not, so the shared pixel in
    // column 4 is now '#'. The right-hand verticals and the three bars still leave '.' pixels,
    // which shows that unlit segments are painted and not skipped.
    EXPECT_EQ(digit(true, items::symbol::kK), joined({
                  "                 ",
                  "   ...........   ",
                  " #  .........  . ",
                  " ##         ##.. ",
                  " ##       ##  .. ",
                  " ##      #    .. ",
                  " ##    ##     .. ",
                  " ##  ##       .. ",
                  " #  #........  . ",
                  "   ...........   ",
                  " #  .........  . ",
                  " ## #         .. ",
                  " ##  ##       .. ",
                  " ##    ##     .. ",
                  " ##      ##   .. ",
                  " ##        ## .. ",
                  " #  .........# . ",
                  "   ...........   ",
                  "                 ",
              }));
    // The small digit has strokes one pixel wide, but the same overlap: the middle bar loses its
    // first pixel, column 2, to the diagonals and keeps six of seven.
    EXPECT_EQ(digit(false, 8), joined({
                  "           ",
                  "  #######  ",
                  " #     ..# ",
                  " #    .  # ",
                  " #   .   # ",
                  " # ..    # ",
                  "  .######  ",
                  " # ..    # ",
                  " #   .   # ",
                  " #    .  # ",
                  " #     ..# ",
                  "  #######  ",
                  "           ",
              }));
    EXPECT_EQ(digit(false, items::symbol::kK), joined({
                  "           ",
                  "  .......  ",
                  " #     ##. ",
                  " #    #  . ",
                  " #   #   . ",
                  " # ##    . ",
                  "  #......  ",
                  " # ##    . ",
                  " #   #   . ",
                  " #    #  . ",
                  " #     ##. ",
                  "  .......  ",
                  "           ",
              }));
}


// Hands a display fixed colours. The tests declare it before the display, so it is destroyed after
// it, and they pass the same colours to asText to decode the picture.
class ColoursOf final : public LedColourSource {
public:
    explicit ColoursOf(LedColours c) : colours(c) {}
    LedColours ledColours() const override { return colours; }
    LedColours colours;
};

// The part drawn into a picture 8 pixels larger than its display: background at (4, 4), then digits.
QImage display(TCustomLED& led) {
    // The 9 and 8 are what the framed background adds to the width and height of the digit row.
    // The further 8 leaves four pixels of paper on each side, where stray drawing would show.
    QImage image = blank(led.GetWidth() + 9 + 8, led.GetHeight() + 8 + 8);
    QPainter p(&image);
    // The background has to come first, since it covers the area of the digits and would paint
    // over them.
    led.DrawDirectBack(p, image.rect());
    led.DrawDirect(p);
    return image;
}

// Returns the smallest rectangle around the painted pixels. It starts as a null rectangle, which a
// union ignores, so an untouched picture gives a null result and one stray pixel is enough to
// enlarge it.
QRect touched(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kPaper) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(SevenSegmentPixels, ThePointStandsBelowBetweenDigitSixAndSeven) {
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large);
        // Off and back are the same blue, so no grid dots disturb the surroundings of the point
        // and its neighbours all read as '.'.
        const ColoursOf owner({RGB(255, 255, 0), RGB(0, 0, 255), RGB(0, 0, 255)});
        TCustomLED led(&owner);
        led.setAsLarge(large);
        // Shown with two decimals, 1 2 3 4 fill digits five to eight, which puts the point between
        // the sixth and the seventh.
        led.SetZahl(12.34);
        const QImage image = display(led);
        // Digits start at (7, 7); the point's 2 x 2 square lies 3 pixels left of digit 7.
        const int x = 7 + 6 * (large ? 19 : 12) - 3;
        const int y = large ? 7 + 19 - 1 : 7 + 11;
        // The cut begins one pixel up and left of the point and is 4 x 4, so the ring around the
        // square is checked too. A point that is shifted or larger than 2 x 2 would fail.
        const std::string text = asText(image.copy(x - 1, y - 1, 4, 4), owner.colours);
        // The small point sits directly on the frame's bottom row.
        EXPECT_EQ(text, joined({"....", ".##.", ".##.", large ? "...." : "wwww"}));
        led.SetZahl(1234);
        // Without decimals the same square must be plain background. The display is drawn into a
        // new picture, so no pixel of the earlier point can remain.
        led.SetNk(0);
        EXPECT_EQ(asText(display(led).copy(x, y, 2, 2), owner.colours), joined({"..", ".."}));
    }
}

TEST(SevenSegmentPixels, TheFramedDisplayIsTheRowPlusNineByPlusEightWithGridAndFrame) {
    TCustomLED large;  // no owner: red digits on black with a dark red grid
    const QImage largeImage = display(large);
    // Checks the frame's size and position together, and also that nothing is painted in the
    // margin around it.
    EXPECT_EQ(touched(largeImage), QRect(4, 4, 156, 25));
    const std::string largeText = asText(largeImage.copy(4, 4, 156, 25), large.GetColor());
    // The step is 157 because each row of 156 characters is followed by a line break; row 2, for
    // example, starts at character 314.
    const auto row = [&](int y) { return largeText.substr(static_cast<std::size_t>(y) * 157, 156); };
    // Grey top and left, white bottom and right (the top right corner is white).
    EXPECT_EQ(row(0), std::string(155, 'g') + "w");
    EXPECT_EQ(row(24), std::string(156, 'w'));
    for (int y = 1; y < 24; ++y) {
        EXPECT_EQ(row(y).front(), 'g') << y;
        EXPECT_EQ(row(y).back(), 'w') << y;
    }
    // Above the digits: a grid dot on every second pixel of every second row.
    std::string dotted = "g";
    // Positions count from the frame's left edge. Dots fall on x = 2, 4 and so on up to 154, and
    // the white right edge follows at 155.
    for (int x = 1; x < 155; ++x) dotted += x % 2 == 0 ? ':' : '.';
    EXPECT_EQ(row(1), "g" + std::string(154, '.') + "w");
    EXPECT_EQ(row(2), dotted + "w");

    TCustomLED small;
    small.setAsLarge(false);
    small.SetZahl(-1.5);
    const LedColours own = small.GetColor();
    // Without an owner the display uses colours of its own.
    EXPECT_EQ(own, (LedColours{RGB(255, 0, 0), 0, RGB(128, 0, 0)}));
    const QImage image = display(small);
    EXPECT_EQ(touched(image), QRect(4, 4, 101, 17));
    // -1.5 on "    -150": minus, 1, 5, 0 and the point in front of digit 7; the unlit segments of the
    // blank digits hide the grid dots under them.
    EXPECT_EQ(asText(image.copy(4, 4, 101, 17), own), joined({
                  "ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggw",
                  "g...................................................................................................w",
                  "g.:.........:.:.........:.:.........:.:.........:.:.........:.:.........:.:.#######.:.:.#######.:.:.w",
                  "g......................................................................#...#...........#.......#....w",
                  "g.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:#:.:#:.:...:.:.:#:.:...:#:.:.w",
                  "g......................................................................#...#...........#.......#....w",
                  "g.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:#:.:#:...:.:.:.:#:...:.:#:.:.w",
                  "g....................................................######..................######.................w",
                  "g.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:#:.:.:...:.:#:.:#:...:.:#:.:.w",
                  "g......................................................................#...........#...#.......#....w",
                  "g.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:.:.:.:.:...:#:.:.:.:...:#:.:#:.:...:#:.:.w",
                  "g......................................................................#...........#...#.......#....w",
                  "g.:.........:.:.........:.:.........:.:.........:.:.........:.:.........:.:.#######.:.:.#######.:.:.w",
                  "g...................................................................................................w",
                  "g.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.:.##:.:.:.:.:.:.:.:.:.:.:.:.:.w",
                  "g.......................................................................##..........................w",
                  "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              }));

    // Grid and background colour equal: not one grid dot, only background, frame and digits.
    const ColoursOf plain({RGB(0, 255, 0), 0, 0});
    TCustomLED noGrid(&plain);
    const std::string text = asText(display(noGrid), plain.colours);
    // The allowed characters are the untouched margin, background, lit pixels, the two frame
    // colours and line breaks. Anything else, such as a '?' for an unexpected colour, would be
    // found and fail the test.
    EXPECT_EQ(text.find_first_not_of(" .#gw\n"), std::string::npos);
}

}  // namespace

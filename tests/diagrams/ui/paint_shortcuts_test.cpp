// What the display items keep or take short between two paintings gives the pictures of the full
// work: frame rings filled instead of drawn as lines, the header's text measured once, the text
// panel's widths measured once, and the header copied from a picture of it.
#include "dia_ui_support.h"
#include "diagrams/layout_units.h"
#include "diagrams/ui/dia_parts.h"
#include "diagrams/ui/items/text_panel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace diagrams::ui;

class PaintShortcuts : public diagrams_test::DiagramUiTest {};

// The frame as the lines paint it: four lines a ring, the corners painted twice.
void frameOfLines(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width) {
    // The order of the lines decides the corners: top right and bottom left are painted in the top
    // colour first and end in the bottom colour. Top left gets the top colour twice and bottom
    // right the bottom colour twice, which shows as soon as the paint is not opaque.
    for (int i = 0; i < width; ++i) {
        const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
        p.setPen(top);
        p.drawLine(l, b, l, t);
        p.drawLine(l, t, rr, t);
        p.setPen(bottom);
        p.drawLine(rr, t, rr, b);
        p.drawLine(rr, b, l, b);
        // The caller's rectangle shrinks with each ring and ends up as the space inside the frame.
        // It may pass zero: 6 x 5 becomes 4 x 3, 2 x 1 and then 0 x -1, and a fourth ring is still
        // painted from that.
        r.adjust(1, 1, -1, -1);
    }
}

// A picture with something on it, so that a pixel left out shows.
QImage canvas(QImage::Format format = QImage::Format_RGB32) {
    // The size keeps the colours below within a byte: 39 * 6 = 234 and 29 * 8 = 232.
    QImage image(40, 30, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) % 2 ? 40 : 200));
    return image;
}

// What a frame function leaves behind: the pixels, the rectangle it has shrunk and the colour of
// the pen still set in the painter.
struct Painted {
    QImage image;
    QRect rect;
    QColor pen;
};

// Runs one frame function on a new canvas. The frame changes out.rect through its reference, so
// the result holds the remaining rectangle and not the start.
Painted paintFrame(const std::function<void(QPainter&, QRect&)>& frame, const QRect& start,
                   const std::function<void(QPainter&)>& setUp, QImage::Format format) {
    Painted out{canvas(format), start, {}};
    QPainter p(&out.image);
    // The painter's state is set before the frame, so both ways of painting work under the same
    // transform, clip, opacity and composition mode.
    setUp(p);
    frame(p, out.rect);
    out.pen = p.pen().color();
    // What is painted after the frame with the pen it leaves.
    p.drawPoint(1, 1);
    return out;
}

TEST_F(PaintShortcuts, FrameRingsGiveThePixelsOfTheirLines) {
    const QColor grey(128, 128, 128), white(255, 255, 255), teal(0, 128, 128);
    struct Case {
        const char* what;
        QRect rect;
        int width;
        QColor top;
        QColor bottom;
        std::function<void(QPainter&)> setUp;
        QImage::Format format = QImage::Format_RGB32;
    };
    const auto none = [](QPainter&) {};
    // Rectangles of no, one or two pixels make the lines of a ring fall together. The painter
    // states are those in which a filled ring could differ from lines: translucent paint blends
    // twice at a corner, and an xor with the same colour done twice brings the background back.
    const Case cases[] = {
        {"a ring", {3, 4, 20, 15}, 1, grey, white, none},
        {"three rings", {2, 2, 30, 20}, 3, white, grey, none},
        {"rings down to nothing", {5, 5, 6, 5}, 4, teal, grey, none},
        {"one pixel wide", {5, 5, 1, 9}, 1, teal, white, none},
        {"one pixel high", {5, 5, 9, 1}, 2, teal, white, none},
        {"two by two", {7, 7, 2, 2}, 1, grey, teal, none},
        {"empty", {7, 7, 0, 0}, 1, grey, teal, none},
        {"partly outside", {-3, 20, 20, 15}, 2, grey, white, none},
        {"no ring", {3, 3, 10, 10}, 0, grey, white, none},
        {"translated", {3, 4, 20, 15}, 2, grey, white, [](QPainter& p) { p.translate(5, 3); }},
        {"scaled", {3, 4, 12, 9}, 2, grey, white, [](QPainter& p) { p.scale(2, 1.5); }},
        {"fractionally moved", {3, 4, 12, 9}, 1, grey, white, [](QPainter& p) { p.translate(0.5, 0.25); }},
        {"antialiased",
         {3, 4, 12, 9},
         1,
         grey,
         white,
         [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"translucent",
         {3, 4, 20, 15},
         2,
         QColor(255, 0, 0, 120),
         white,
         none,
         QImage::Format_ARGB32_Premultiplied},
        {"half opaque", {3, 4, 20, 15}, 2, grey, white, [](QPainter& p) { p.setOpacity(0.5); }},
        {"clipped", {3, 4, 20, 15}, 2, grey, white, [](QPainter& p) { p.setClipRect(QRect(0, 0, 12, 9)); }},
        {"xor",
         {3, 4, 20, 15},
         2,
         grey,
         teal,
         [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); }},
        {"on a premultiplied picture",
         {3, 4, 20, 15},
         2,
         grey,
         white,
         none,
         QImage::Format_ARGB32_Premultiplied},
    };
    // Each case paints the lines first as the reference and then frame3D, each on its own canvas.
    // Rectangle and pen are compared too, because painting that follows a frame depends on them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Painted lines =
            paintFrame([&](QPainter& p, QRect& r) { frameOfLines(p, r, c.top, c.bottom, c.width); }, c.rect,
                       c.setUp, c.format);
        const Painted frame =
            paintFrame([&](QPainter& p, QRect& r) { frame3D(p, r, c.top, c.bottom, c.width); }, c.rect,
                       c.setUp, c.format);
        EXPECT_EQ(frame.rect, lines.rect);
        EXPECT_EQ(frame.pen, lines.pen);
        EXPECT_EQ(frame.image, lines.image);
    }
}

// The painted picture, the rectangle as DrawDirect leaves it, and the header's own rectangle after
// painting.
struct Header {
    QImage image;
    QRect below;
    QRect band;
};

// How a header is painted: on a picture of a format and resolution, moved, and painted directly
// (a clip keeps it from copying a picture of the bar).
struct HeaderSetting {
    // 3780 dots per metre are about 96 dots per inch (3780 * 0.0254); the 5906 used in some steps
    // are about 150.
    int dotsPerMeter = 3780;
    QImage::Format format = QImage::Format_RGB32;
    QPoint moved;
    bool direct = false;
};

Header paintHeader(TMyTop& top, const HeaderSetting& setting) {
    Header out{QImage(220, 60, setting.format), QRect(4, 5, 200, 50), {}};
    // The resolution is set before the painter opens, because text is measured for the device it
    // is painted on.
    out.image.setDotsPerMeterX(setting.dotsPerMeter);
    out.image.setDotsPerMeterY(setting.dotsPerMeter);
    // A new QImage has undefined contents. Without the fill, pixels the header does not touch
    // could differ between two pictures.
    out.image.fill(Qt::white);
    QPainter p(&out.image);
    p.translate(setting.moved);
    // The clip reaches from -50 to 350 in both directions and so covers the whole 220 x 60
    // picture, even when moved by (7, 3). It changes how the header is painted but cuts off no
    // pixel.
    if (setting.direct)
        p.setClipRect(QRect(-50, -50, 400, 400));
    top.DrawDirect(&p, out.below, QPalette());
    out.band = top.rect();
    return out;
}

// Painted again after each change, a header gives what a new header of that state painted directly
// gives.
TEST_F(PaintShortcuts, AHeaderPaintsAsNewAfterEveryChange) {
    // The step that sets this font captures it by reference, so it has to live as long as the
    // steps.
    QFont large(QStringLiteral("Arial"));
    large.setPointSize(14);
    struct Step {
        const char* what;
        std::function<void(TMyTop&)> change;
        HeaderSetting setting;
    };
    // The changes add up, since each one is applied to the same two headers: the right aligned
    // step still has the longer text. The settings do not add up, which is why the last steps
    // repeat 5906.
    const Step steps[] = {
        {"first", [](TMyTop& t) { t.text = QStringLiteral("Digitalanzeige"); }, {}},
        {"again", [](TMyTop&) {}, {}},
        {"longer text", [](TMyTop& t) { t.text = QStringLiteral("Digitalanzeige WWWWWW"); }, {}},
        {"right aligned", [](TMyTop& t) { t.alignment = 1; }, {}},
        {"other colours", [](TMyTop& t) { t.startColor = 0x00FF00, t.textColor = 0x0000FF; }, {}},
        {"raised", [](TMyTop& t) { t.bevel = 2; }, {}},
        {"moved", [](TMyTop&) {}, {3780, QImage::Format_RGB32, {7, 3}, false}},
        {"premultiplied", [](TMyTop&) {}, {3780, QImage::Format_ARGB32_Premultiplied, {}, false}},
        {"other format", [](TMyTop&) {}, {3780, QImage::Format_RGB888, {}, false}},
        {"larger font", [&](TMyTop& t) { t.SetHeaderFont(large); }, {}},
        {"finer picture", [](TMyTop&) {}, {5906, QImage::Format_RGB32, {}, false}},
        {"no bevel", [](TMyTop& t) { t.bevel = 0; }, {5906, QImage::Format_RGB32, {}, false}},
        {"no text", [](TMyTop& t) { t.text.clear(); }, {5906, QImage::Format_RGB32, {}, false}},
    };
    // This header is painted in each step and carries whatever it keeps from one step to the next.
    // The other one only takes the changes and is copied, never painted itself.
    TMyTop kept;
    TMyTop fresh;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(kept);
        s.change(fresh);
        TMyTop once = fresh;  // never painted before
        HeaderSetting direct = s.setting;
        // The reference is painted directly, so it cannot come from a copied picture of the bar.
        direct.direct = true;
        const Header again = paintHeader(kept, s.setting);
        const Header first = paintHeader(once, direct);
        EXPECT_EQ(again.below, first.below);
        EXPECT_EQ(again.band, first.band);
        EXPECT_EQ(again.image, first.image);
        // A picture of one pixel is enough here, as only its resolution matters for the height.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(s.setting.dotsPerMeter);
        device.setDotsPerMeterY(s.setting.dotsPerMeter);
        // The height is that of the current font on this device plus u3. A height kept from
        // another font or resolution would fail in the larger font or finer picture steps.
        EXPECT_EQ(kept.headerHeightOn(device),
                  QFontMetrics(kept.getHeaderFont(), &device).height() + diagrams::diaUnits().u3);
    }
}

// The panel's widths are those of a new measure, also after the font changed.
TEST_F(PaintShortcuts, PanelWidthsAreMeasuredOnceAndForgottenWithTheirFont) {
    QFont base(QStringLiteral("Arial"));
    base.setPointSize(9);
    QFont other = base;
    other.setFamily(QStringLiteral("Courier New"));
    other.setItalic(true);
    PanelTextWidths kept(base);
    const QString texts[] = {QStringLiteral("Gerät 5, Kanal 1"), QStringLiteral("23.5  mbar"), QString()};
    // Going back to the first font shows whether widths measured for the second one are still in
    // use.
    for (const QFont& font : {base, other, base}) {
        kept.setFont(font);
        for (const QString& text : texts) {
            // Size and weight vary for each text, so a width kept for one combination must not be
            // given for another.
            for (const int size : {1, 8, 24}) {
                for (const bool bold : {false, true}) {
                    SCOPED_TRACE(text.toStdString() + " " + std::to_string(size) + (bold ? " bold" : ""));
                    // A new object has nothing kept, so its answer is a true measure for this
                    // font.
                    const int measured = PanelTextWidths(font).width(text, size, bold);
                    EXPECT_EQ(kept.width(text, size, bold), measured);
                    // Asked a second time on purpose: the first call may have to measure, while
                    // this one can answer from what was kept.
                    EXPECT_EQ(kept.width(text, size, bold), measured);
                }
            }
        }
    }
}

}  // namespace

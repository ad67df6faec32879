/*
 * Paints the parts a diagram is put together from: the header bar, the plot area and the
 * horizontal axis. A null painter sends the output to the MyVPE document instead. The header and
 * the axis each take their strip off the caller's rectangle, which leaves the rest for the plot
 * area; the axis also fixes its geometry in that step and draws from it later. On plain raster
 * images, finished text pixels are kept and copied back, and wherever copying could differ from
 * painting the code falls back to ordinary drawing.
 */
#include "diagrams/ui/dia_parts.h"

#include "diagrams/layout_units.h"
#include "diagrams/ui/colours.h"
#include "foundation/time/rlm.h"
#include "reports/print/ui/my_vpe.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace diagrams::ui {

namespace {

using reports::print::MyVPE;

// Bevel 1 puts the shadow on the top and left edges, which looks sunken; other values put the
// highlight there, which looks raised. Callers test for 0, no bevel, before they come here.
void bevelColours(std::uint8_t bevel, const QPalette& palette, QColor& top, QColor& bottom) {
    top = toQColor(clBtnHighlight, palette);
    bottom = toQColor(clBtnShadow, palette);
    if (bevel == 1)
        std::swap(top, bottom);
}

}  // namespace

// A QPicture records painting for later replay, and such a target is taken as paper.
bool paintsForPaper(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device && device->devType() == QInternal::Picture;
}

// Returns the image under the painter only if copying finished pixels onto it gives the same
// result as painting there, and null otherwise. Scaling, clipping, opacity or another composition
// would alter the copy, and an offset of half a pixel would smooth the glyph edges differently.
const QImage* plainPictureUnder(const QPainter& p) {
    const QPaintDevice* device = p.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    const auto& target = *static_cast<const QImage*>(device);
    const QTransform& m = p.transform();
    if ((target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32_Premultiplied) ||
        target.devicePixelRatio() != 1.0 || m.type() > QTransform::TxTranslate ||
        m.dx() != std::floor(m.dx()) || m.dy() != std::floor(m.dy()) || p.hasClipping() ||
        p.opacity() != 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.backgroundMode() != Qt::TransparentMode)
        return nullptr;
    return &target;
}

// Gathers what shapes a text's pixels on the target side: format, resolution, render hints and
// layout direction. Pictures are shared only between targets that agree in all of them.
PictureTarget PictureTarget::of(const QPainter& painter, const QImage& picture) {
    return {picture.format(), picture.dotsPerMeterX(), picture.dotsPerMeterY(), painter.renderHints(),
            painter.layoutDirection()};
}

namespace {

// One text painted on its background, together with everything its pixels depend on. The area and
// the picture follow from the other fields, so sameAs leaves them out.
struct FlatText {
    QString text;
    QFont font;
    int flags = 0;
    QColor ink;
    QColor background;
    QSize box;
    QRect area;  // the picture's place relative to the box
    PictureTarget target;
    QImage picture;

    bool sameAs(const FlatText& o) const {
        return text == o.text && flags == o.flags && ink == o.ink && background == o.background &&
               box == o.box && target == o.target && font == o.font;
    }
};

// Kept until the application ends, not until the program's statics go: a font must not outlive the
// font machinery it was loaded from.
std::vector<FlatText>& keptTexts() {
    static std::vector<FlatText> kept;
    return kept;
}

void forgetKeptTexts() {
    keptTexts().clear();
}

// Where a text drawn from (0, 0) aligned left and top puts its ink: the baseline one ascent down,
// with room for smoothed edges.
QRect inkAround(const QFont& font, const QPaintDevice* device, const QString& text) {
    // Ink can overhang the advance box, as italics do, or be smaller than it, so the two are
    // united. Ink from -0.4 to 30.2 is widened to whole pixels, -1 to 31, and then by the margin
    // to -3 to 33.
    const QFontMetricsF fm(font, device);
    const QRectF ink = fm.boundingRect(text)
                           .translated(0, fm.ascent())
                           .united(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()));
    return ink.toAlignedRect().adjusted(-2, -2, 2, 2);
}

// Line breaks and tabs are refused because inkAround measures a single run, which would not match
// the way drawText lays such a text out.
bool singleLine(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
            return false;
    }
    return true;
}

}  // namespace

// Draws the text from a kept picture that includes its background. True means the text is on the
// target; false means nothing was painted on it and the caller has to draw the text itself. The
// flat rectangle is the region that already shows the plain background colour.
bool drawTextOnFlat(QPainter& p, const QFont& font, const QRect& box, int flags, const QString& text,
                    const QColor& ink, const QColor& background, const QRect& flat) {
    const QImage* target = plainPictureUnder(p);
    // Only left and top alignment agree with inkAround, which measures from (0, 0). Both colours
    // must be opaque because the picture replaces what lies under it.
    if (!target || ink.alpha() != 255 || background.alpha() != 255 || box.isEmpty() || !singleLine(text) ||
        (flags & ~(Qt::AlignLeft | Qt::AlignTop)) != 0)
        return false;
    FlatText key;
    key.text = text;
    key.font = font;
    key.flags = flags;
    key.ink = ink;
    key.background = background;
    key.box = box.size();
    key.target = PictureTarget::of(p, *target);
    // A few texts at a time (units, mostly the same on every display): the oldest goes first.
    std::vector<FlatText>& kept = keptTexts();
    auto it = std::find_if(kept.begin(), kept.end(), [&key](const FlatText& k) { return k.sameAs(key); });
    if (it == kept.end()) {
        // Cut to the box, so the kept pixels do not reach outside it.
        key.area = inkAround(key.font, target, text).intersected(QRect(QPoint(0, 0), key.box));
        if (key.area.isEmpty())
            return false;
        key.picture = QImage(key.area.size(), key.target.format);
        key.picture.setDotsPerMeterX(key.target.dotsPerMeterX);
        key.picture.setDotsPerMeterY(key.target.dotsPerMeterY);
        key.picture.fill(background);
        QPainter c(&key.picture);
        c.setRenderHints(key.target.hints);
        c.setLayoutDirection(key.target.direction);
        c.setFont(key.font);
        c.setPen(ink);
        // The box is shifted so that the corner of the area falls on the picture's first pixel: an
        // area starting at (3, 2) puts the box at (-3, -2).
        c.drawText(QRect(-key.area.topLeft(), key.box), flags, text);
        // The painter has to release the picture before the key is moved into the list.
        c.end();
        // The list is empty only before its first text or after the clean-up, so the routine is
        // not registered again for each text.
        if (kept.empty())
            qAddPostRoutine(forgetKeptTexts);
        // The seventeenth text pushes out the first, which keeps the list at sixteen.
        if (kept.size() >= 16)
            kept.erase(kept.begin());
        kept.push_back(std::move(key));
        // Erasing and appending invalidate the iterator, so it is set anew.
        it = kept.end() - 1;
    }
    const QRect area = it->area.translated(box.topLeft());
    // The picture carries its own background and would overwrite other content outside the flat
    // region. A new entry stays kept all the same and can serve a later call.
    if (!flat.contains(area))
        return false;
    p.drawImage(area.topLeft(), it->picture);
    return true;
}

// Draws the rings from the outside inwards and shrinks r by one pixel on each side per ring, so
// the caller gets back the area inside the frame.
void frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width) {
    // Each ring as four filled rectangles where they give the pixels of the four lines: setting up a
    // line for every edge costs a display that paints dozens of edges a refresh more than its digits.
    // Only where the painter moves by whole pixels and paints over: not turned, scaled or antialiased,
    // no other composition and no translucent colours or opacity (the lines paint the corners twice),
    // and not on a ring of one pixel's width or height.
    const QTransform& m = p.transform();
    const bool fills = m.type() <= QTransform::TxTranslate && m.dx() == std::floor(m.dx()) &&
                       m.dy() == std::floor(m.dy()) && !p.testRenderHint(QPainter::Antialiasing) &&
                       p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() == 1.0 &&
                       top.alpha() == 255 && bottom.alpha() == 255;
    for (int i = 0; i < width; ++i) {
        const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
        if (fills && rr > l && b > t) {
            // The bottom colour owns the top right and bottom left corners, as in the line branch,
            // which draws it last. For a ring from (0, 0) to (9, 9) the top strip covers x 0 to 8,
            // the left one y 1 to 8, the right one y 0 to 9 and the bottom one x 0 to 8.
            p.fillRect(QRect(l, t, rr - l, 1), top);
            p.fillRect(QRect(l, t + 1, 1, b - t - 1), top);
            p.fillRect(QRect(rr, t, 1, b - t + 1), bottom);
            p.fillRect(QRect(l, b, rr - l, 1), bottom);
            p.setPen(bottom);  // the pen the lines leave
        } else {
            p.setPen(top);
            p.drawLine(l, b, l, t);
            p.drawLine(l, t, rr, t);
            p.setPen(bottom);
            p.drawLine(rr, t, rr, b);
            p.drawLine(rr, b, l, b);
        }
        r.adjust(1, 1, -1, -1);
    }
}

// ---- TMyTop -----------------------------------------------------------------------------------

TMyTop::TMyTop() {
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSize(9);
}

// Limits the header to 20 points. A font set in pixels reports a point size of -1 and passes
// unchanged.
void TMyTop::SetHeaderFont(const QFont& font) {
    font_ = font;
    if (font_.pointSize() > 20)
        font_.setPointSize(20);
    changed_ = true;
}

// For printing, the document measures a sample with tall and descending letters, after the
// header's font has been set on it. With neither a document nor a painter, a text height of 15 is
// assumed.
int TMyTop::headerHeight(QPainter* painter, bool printing) const {
    int h = 15;
    if (printing && MyVPE()) {
        MyVPE()->Font.setName(font_.family());
        MyVPE()->Font.setSize(font_.pointSize());
        h = MyVPE()->TextHeight(QStringLiteral("EqWg"));
    } else if (painter) {
        return headerHeightOn(*painter->device());
    }
    return h + diaUnits().u3;
}

int TMyTop::headerHeightOn(const QPaintDevice& device) const {
    return metricsOn(device).height + diaUnits().u3;
}

void TMyTop::ReturnCanvasRect(QPainter* painter, QRect& r, bool printing) const {
    r.setTop(r.top() + headerHeight(painter, printing));
}

// Measures again only when the text, the font or the resolution has changed. The fresh entry has
// room -1, meaning not fitted yet, so a shortened text from before is dropped with it.
const TMyTop::TextMetrics& TMyTop::metricsOn(const QPaintDevice& device) const {
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    if (!metrics_ || metrics_->text != text || metrics_->font != font_ || metrics_->dpiX != dpiX ||
        metrics_->dpiY != dpiY) {
        const QFontMetrics fm(font_, &device);
        metrics_ = TextMetrics{text, font_, dpiX, dpiY, fm.height(), fm.horizontalAdvance(text), -1, {}, 0};
    }
    return *metrics_;
}

// Here m refers to the object in metrics_, which metricsOn has just brought up to date. A text 120
// wide in a room of 80 is cut at the right and measured again; a second call with 80 reuses that
// result.
const TMyTop::TextMetrics& TMyTop::fittedOn(const QPaintDevice& device, int room) const {
    const TextMetrics& m = metricsOn(device);
    if (m.room != room) {
        metrics_->room = room;
        if (m.width <= room) {
            metrics_->shown = text;
            metrics_->shownWidth = m.width;
        } else {
            const QFontMetrics fm(font_, &device);
            metrics_->shown = fm.elidedText(text, Qt::ElideRight, std::max(room, 0));
            metrics_->shownWidth = fm.horizontalAdvance(metrics_->shown);
        }
    }
    return *metrics_;
}

// Takes the bar off the top of r and paints it, leaving the remainder to the caller. With neither
// a painter nor a document, r stays as it is.
void TMyTop::DrawDirect(QPainter* painter, QRect& r, const QPalette& palette) {
    toPrinter_ = painter == nullptr;
    auto* doc = MyVPE();
    if (!painter && !doc)
        return;
    const DiaUnits& u = diaUnits();
    // The text height th sets the bar's height, a that of the band inside it. They differ only on
    // the screen with an empty text, where th stays 17 and a is the font's height.
    int th = 17;
    int a = 0;
    int textWidth = 0;
    if (painter) {
        const TextMetrics& m = metricsOn(*painter->device());
        if (!text.isEmpty())
            th = m.height;
        a = m.height;
        textWidth = m.width;
    } else {
        doc->Font.setName(font_.family());
        doc->Font.setSize(font_.pointSize());
        doc->Font.setColor(textColor);
        if (!text.isEmpty())
            th = doc->TextHeight(text);
        a = th;
        textWidth = doc->TextWidth(text);
    }
    QRect bar(r.left(), r.top(), r.width(), th + u.u3);
    bar_ = bar;
    r.setTop(bar.bottom() + 1);
    const int barBottom = bar.top() + bar.height();
    // Centres the band in the bar: a bar at 0 with height 20 and a = 16 gives (20 + 0 - 16) / 2 =
    // 2, so the band covers rows 2 to 17.
    const int bandTop = (barBottom + bar.top() - a) / 2;
    QRect band(QPoint(bar.left() + u.u6, bandTop), QPoint(bar.right() - u.u6, bandTop + a - 1));
    rect_ = band;
    // On the screen the text stays left of what stands at the bar's right end, cut to the room left.
    QRect textBand = band;
    QString shown = text;
    if (painter) {
        textBand.setRight(band.right() - std::max(textReserveRight, 0));
        const TextMetrics& fitted = fittedOn(*painter->device(), textBand.width());
        shown = fitted.shown;
        textWidth = fitted.shownWidth;
    }
    const int y = (textBand.height() - th) / 2 + textBand.top();
    int x = textBand.left();
    // The right edge is the last pixel inside the band, hence the + 1: an edge at 99 and a width
    // of 30 give x = 70, and the text covers 70 to 99.
    if (alignment == 1)
        x = textBand.right() + 1 - textWidth;
    else if (alignment == 2)
        x = (textBand.width() - textWidth) / 2 + textBand.left();
    if (painter) {
        BarLook look;
        look.text = shown;
        look.textRect = QRect(x, y, textWidth + 1, th);
        look.band = textBand;
        look.fill = toQColor(startColor, palette);
        look.ink = toQColor(textColor, palette);
        look.bevelled = bevel != 0;
        if (look.bevelled)
            bevelColours(bevel, palette, look.top, look.bottom);
        // A refusal comes before anything is painted, so paintBar starts on an untouched bar.
        if (!paintFromPicture(*painter, bar, look))
            paintBar(*painter, bar, look);
    } else {
        // On paper the text is not shortened, and a centred or right-aligned one wider than the
        // band would begin too far left; the maximum holds it at the band's edge.
        doc->Write(std::max(x, band.left()), y, band.right(), band.bottom(), text);
    }
    changed_ = false;
}

void TMyTop::paintBar(QPainter& p, const QRect& bar, const BarLook& look) const {
    paintGround(p, bar, look);
    paintText(p, look);
}

// Returns the area inside the bevel, which is pure fill; paintFromPicture checks against it that
// the text touches nothing else.
QRect TMyTop::paintGround(QPainter& p, const QRect& bar, const BarLook& look) {
    p.save();
    QRect inner = bar;
    if (look.bevelled)
        frame3D(p, inner, look.top, look.bottom);
    p.fillRect(inner, look.fill);
    p.restore();
    return inner;
}

// The clip cuts the text at the band, and the saved state keeps it from reaching later painting.
void TMyTop::paintText(QPainter& p, const BarLook& look) const {
    p.save();
    p.setClipRect(look.band);
    p.setFont(font_);
    p.setPen(look.ink);
    p.drawText(look.textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, look.text);
    p.restore();
}

// All refusals stand before paintGround. From there on the bar is being painted and the result has
// to be true, or the caller would paint it a second time.
bool TMyTop::paintFromPicture(QPainter& p, const QRect& bar, const BarLook& look) {
    const QImage* plain = plainPictureUnder(p);
    if (plain == nullptr || bar.isEmpty())
        return false;
    const QImage& target = *plain;
    const bool opaque = look.fill.alpha() == 255 &&
                        (!look.bevelled || (look.top.alpha() == 255 && look.bottom.alpha() == 255));
    if (!opaque || (!look.text.isEmpty() && !bar.contains(look.band)) || !singleLine(look.text))
        return false;
    const QPoint origin = bar.topLeft();
    BarPicture key;
    // Positions are kept relative to the bar's corner, so a bar that has only moved still matches:
    // a text at (16, 22) in a bar at (10, 20) is stored at (6, 2).
    key.look = look;
    key.look.band.translate(-origin);
    key.look.textRect.translate(-origin);
    key.size = bar.size();
    key.text = look.text;
    key.font = font_;
    key.target = PictureTarget::of(p, target);
    // The bar's ground is filled at every painting; of the text only its own pixels are kept, painted
    // where they go on the flat fill and copied out of the picture: a copy of the whole bar for every
    // header costs its memory's first use more than the fill saves.
    const QRect inner = paintGround(p, bar, look);
    if (picture_ && picture_->sameLook(key)) {
        // An entry without a picture belongs to a bar whose text left no pixels; the ground alone
        // is then the whole bar.
        if (!picture_->picture.isNull())
            p.drawImage(picture_->area.topLeft() + origin, picture_->picture);
        return true;
    }
    picture_.reset();
    paintText(p, look);
    // What the text can touch: its ink inside the band, all on the fill.
    const QRect area = look.text.isEmpty() ? QRect()
                                           : inkAround(font_, &target, look.text)
                                                 .translated(look.textRect.topLeft())
                                                 .intersected(look.band);
    // Copying works in image pixels, so the painter's offset is added. The casts lose nothing,
    // since plainPictureUnder accepts whole offsets only.
    const QRect place = area.translated(int(p.transform().dx()), int(p.transform().dy()));
    // Pixels are kept only if all the ink lies on the fill and within the image; otherwise the
    // copy would contain bevel or be cut off. In that case picture_ stays empty and the text is
    // painted afresh next time.
    if (look.text.isEmpty() || (inner.contains(area) && target.rect().contains(place))) {
        key.area = area.translated(-origin);
        if (!area.isEmpty())
            key.picture = target.copy(place);
        picture_ = std::move(key);
    }
    return true;
}

// The wording is compared through text, so look.text is not needed. The area follows from the
// compared values.
bool TMyTop::BarPicture::sameLook(const BarPicture& o) const {
    return look.textRect == o.look.textRect && look.band == o.look.band && look.fill == o.look.fill &&
           look.ink == o.look.ink && look.bevelled == o.look.bevelled && look.top == o.look.top &&
           look.bottom == o.look.bottom && size == o.size && text == o.text && font == o.font &&
           target == o.target;
}

// ---- TDiaFlaeche ------------------------------------------------------------------------------

void TDiaFlaeche::DrawDirect(QPainter* painter, const QRect& r, const QPalette& palette) {
    rect_ = r;
    toPrinter_ = painter == nullptr;
    const QRect area = r.adjusted(0, 0, 1, 1);
    if (painter) {
        QPainter& p = *painter;
        p.fillRect(area, toQColor(backColor, palette));
        if (bevel != 0) {
            // The bevel lies one pixel outside the area, where the black outline does not cover
            // it.
            QRect outside = area.adjusted(-1, -1, 1, 1);
            QColor top, bottom;
            bevelColours(bevel, palette, top, bottom);
            frame3D(p, outside, top, bottom);
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // With a pen, drawRect covers one pixel more than the rectangle's width and height, so one
        // is taken off. For r 10 wide the area is 11 wide, and the outline falls on its outermost
        // pixels.
        p.drawRect(area.adjusted(0, 0, -1, -1));
    } else if (auto* doc = MyVPE()) {
        doc->Pen.setWidth(1);
        doc->Rectangle(area.left(), area.top(), area.right(), area.bottom());
        // The left and bottom edges are drawn again with a thicker pen, and the width then goes
        // back to 1 for what is printed next.
        doc->Pen.setWidth(5);
        doc->Line(area.left(), area.top(), area.left(), area.bottom());
        doc->Line(area.left(), area.bottom(), area.right(), area.bottom());
        doc->Pen.setWidth(1);
    }
    changed_ = false;
}

// Tests against the rectangle of the last DrawDirect. The coordinates change only for a point
// outside it with clamp set: with a left edge of 50, x = 40 becomes 50.
bool TDiaFlaeche::PtInRectClamped(int& x, int& y, bool clamp) const {
    if (rect_.contains(x, y))
        return true;
    if (!clamp)
        return false;
    x = std::clamp(x, rect_.left(), rect_.right());
    y = std::clamp(y, rect_.top(), rect_.bottom());
    return true;
}

// ---- TXAchse ----------------------------------------------------------------------------------

TXAchse::TXAchse() {
    SetNewAbzisse(600, 0);
}

// Stores the range as an offset in base_ plus a span that starts at 0. The limits may come in
// either order: 100 and 400 give base_ 100 and end_ 300 both ways. Equal limits are widened
// downwards, so 50 and 50 become 49 to 50.
void TXAchse::SetNewAbzisse(std::int32_t end, std::int32_t start) {
    if (end < start)
        std::swap(end, start);
    if (end == start)
        start = end - 1;
    base_ = start;
    start_ = 0;
    end_ = end - start;
    changed_ = true;
}

// Leaving the time axis replaces the range by 0 to 100; switching it on keeps the current one.
void TXAchse::setAszeitAchse(bool on) {
    if (on == timeAxis_)
        return;
    timeAxis_ = on;
    if (!on)
        SetNewAbzisse(100, 0);
    changed_ = true;
}

void TXAchse::SetGrid(bool on) {
    if (on != grid_)
        changed_ = true;
    grid_ = on;
}

void TXAchse::SetFOnlyTime(bool on) {
    if (on != onlyTime_)
        changed_ = true;
    onlyTime_ = on;
}

// Axis values are relative to base_, so it is added back before the text is made.
QString TXAchse::labelText(std::int32_t value) const {
    const std::int32_t v = value + base_;
    if (timeAxis_)
        return foundation::time::rlm().ReturnDateTimeString(v);
    return QString::number(v);
}

int TXAchse::textWidth(QPainter* painter, const QString& text) const {
    if (painter)
        return painter->fontMetrics().horizontalAdvance(text);
    return MyVPE() ? MyVPE()->TextWidth(text) : 0;
}

int TXAchse::textHeight(QPainter* painter) const {
    if (painter)
        return painter->fontMetrics().height();
    return MyVPE() ? MyVPE()->TextHeight(QStringLiteral("W")) : 0;
}

// Keeps the range at 1 or more, so the division is defined. The scale is in pixels per unit: 400
// pixels for 600 units give about 0.667.
void TXAchse::computeScale() {
    if (end_ < start_)
        std::swap(end_, start_);
    if (end_ == start_)
        start_ = end_ - 1;
    range_ = end_ - start_;
    scale_ = static_cast<double>(axisRight_ - axisLeft_) / range_;
}

// Moves only the left end; the right one stays, so the scale has to be worked out again.
void TXAchse::setBx(int newLeft) {
    axisLeft_ = newLeft;
    computeScale();
}

// Converts a distance from the start of the axis, not a labelled value; callers add axisLeft_ to
// get a position.
int TXAchse::px(std::int64_t v) const {
    return static_cast<int>(std::nearbyint(static_cast<double>(v) * scale_));
}

// Has to run before DrawDirect, which relies on the edges and the label width stored here. The
// strip holds one text line with onlyTime_ and two without, and r ends where the axis begins.
void TXAchse::ReturnCanvasRect(QPainter* painter, QRect& r, bool printing) {
    toPrinter_ = printing;
    const DiaUnits& u = diaUnits();
    const int lines = onlyTime_ ? 1 : 2;
    const int th = textHeight(painter);
    const int strip = lines * (u.u6 + th) + u.u15 + u.u6;
    axisBottom_ = r.bottom();
    axisTop_ = r.bottom() - strip;
    axisLeft_ = r.left();
    axisRight_ = r.right();
    gridTop_ = r.top();
    labelWidthW_ = textWidth(painter, QStringLiteral("W"));
    computeScale();
    r.setBottom(axisTop_);
}

// Climbs a ladder of steps (1 to 5 by ones, to 60 by fives, to 300 by sixties and so on) until one
// step is at least minimum pixels wide. It counts on a positive scale_. At 0.667 pixels per unit
// and a minimum of 12, 15 gives 10 pixels and 20 gives 13, so the step is 20.
std::int32_t TXAchse::GetXSchrittweite(int minimum) const {
    std::int32_t step = 1;
    while (px(step) < minimum) {
        if (step < 5)
            step += 1;
        else if (step < 60)
            step += 5;
        else if (step < 300)
            step += 60;
        else if (step < 3600)
            step += 300;
        else if (step < 18000)
            step += 3600;
        else if (step < 216000)
            step += 18000;
        else if (step < 1080000)
            step += 216000;
        else
            step += 1080000;
    }
    return step;
}

// Draws a short line and the label, and returns the label's right edge, which DrawDirect uses to
// keep the next label clear of it.
int TXAchse::putMark(QPainter* painter, int x, std::int32_t value, bool rightAligned) {
    const QString text = labelText(value);
    if (!timeAxis_)
        markColor_ = value + base_ < 0 ? QColor(Qt::red) : QColor(Qt::black);
    // A label that reads the same as the one before is left out, and its mark with it.
    if (text == lastLabel_)
        return x;
    QString first = text;
    QString second;
    const int blank = text.indexOf(QLatin1Char(' '));
    // The text is split at its first blank into two lines; with onlyTime_ just the part behind the
    // blank is shown.
    if (blank >= 0) {
        if (onlyTime_) {
            first = text.mid(blank + 1);
        } else {
            first = text.left(blank);
            second = text.mid(blank + 1);
        }
    }
    const int w = std::max(textWidth(painter, first), textWidth(painter, second));
    const int th = textHeight(painter);
    const int left = rightAligned ? x - w : x - w / 2;
    const int y = axisTop_ + diaUnits().u12;
    if (painter) {
        painter->setPen(markColor_);
        painter->drawLine(x, axisTop_, x, axisTop_ + 5);
        painter->drawText(QRect(left, y, w + 1, th), Qt::AlignHCenter | Qt::AlignTop, first);
        if (!second.isEmpty())
            painter->drawText(QRect(left, y + th, w + 1, th), Qt::AlignHCenter | Qt::AlignTop, second);
    } else if (auto* doc = MyVPE()) {
        doc->Line(x, axisTop_, x, axisTop_ + 5);
        doc->TextOut(left, y, first);
        if (!second.isEmpty())
            doc->TextOut(left, y + th, second);
    }
    lastLabel_ = text;
    return left + w;
}

// Draws the start mark, then the inner ticks with grid lines and as many labels as fit, and the
// end mark last.
void TXAchse::DrawDirect(QPainter* painter, const QRect& r) {
    rect_ = r;
    const DiaUnits& u = diaUnits();
    computeScale();
    lastLabel_.clear();
    const std::int32_t step = GetXSchrittweite(labelWidthW_);
    auto tick = [&](int x, int length) {
        if (painter) {
            painter->setPen(markColor_);
            painter->drawLine(x, axisTop_, x, axisTop_ + length);
        } else if (auto* doc = MyVPE()) {
            doc->Line(x, axisTop_, x, axisTop_ + length);
        }
    };
    auto gridLine = [&](int x) {
        if (!grid_ || x == axisLeft_ || x == axisRight_)
            return;
        if (painter) {
            painter->setPen(QPen(gridColor, 1, gridStyle));
            painter->drawLine(x, axisTop_ - 1, x, r.top() - 1);
        } else if (auto* doc = MyVPE()) {
            doc->Line(x, axisTop_ - 1, x, r.top() - 1);
        }
    };
    // The width of the end label is set aside first, so inner labels cannot run into it.
    const int limit = axisRight_ - textWidth(painter, labelText(end_));
    if (!timeAxis_)
        markColor_ = start_ + base_ < 0 ? QColor(Qt::red) : QColor(Qt::black);
    tick(axisLeft_, u.u15);
    int lastRight = putMark(painter, axisLeft_, start_, false);
    // This is start_ modulo step, kept from going negative by the second addition. Ticks therefore
    // fall on multiples of the step counted from base_, not on round labelled values.
    const std::int64_t rest = ((static_cast<std::int64_t>(step) + start_) % step + step) % step;
    std::int64_t first = step + (rest == 0 ? 0 : step - rest);
    // Steps back to the axis start or beyond, then one step forward, to find the first tick right
    // of the edge. With start_ 5 and step 20, first goes 35, 15, -5 and back to 15, which is the
    // value 20.
    while (axisLeft_ + px(first) > axisLeft_)
        first -= step;
    first += step;
    // Each position is computed from first, not by adding pixel widths, so rounding does not add
    // up: a step of 20 at 0.667 gives 13, 27 and 40.
    for (int x = axisLeft_ + px(first); x < axisRight_; first += step, x = axisLeft_ + px(first)) {
        const std::int32_t value = static_cast<std::int32_t>(first + start_);
        if (!timeAxis_)
            markColor_ = value + base_ < 0 ? QColor(Qt::red) : QColor(Qt::black);
        tick(x, u.u24);
        gridLine(x);
        const QString text = labelText(value);
        const int w = textWidth(painter, onlyTime_ && text.contains(QLatin1Char(' '))
                                             ? text.mid(text.indexOf(QLatin1Char(' ')) + 1)
                                             : text);
        // A label needs a gap of one W on both sides. With lastRight 40, a W of 10 and a label 30
        // wide, x must be greater than 65.
        if (x - w / 2 > lastRight + labelWidthW_ && x + w / 2 + labelWidthW_ <= limit) {
            tick(x, u.u15);
            lastRight = putMark(painter, x, value, false);
        }
    }
    if (!timeAxis_)
        markColor_ = end_ + base_ < 0 ? QColor(Qt::red) : QColor(Qt::black);
    tick(axisRight_, u.u15);
    // Forgetting the last label makes sure the end label is drawn even if it reads like the one
    // before it.
    lastLabel_.clear();
    putMark(painter, axisRight_ + 4, end_, true);
    changed_ = false;
}

}  // namespace diagrams::ui

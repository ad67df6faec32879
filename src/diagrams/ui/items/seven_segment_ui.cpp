#include "diagrams/ui/items/seven_segment_ui.h"

#include "foundation/colors/hls.h"
#include "foundation/util/colorref.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace diagrams::ui {

namespace {

using foundation::util::fromColorRef;

// A line without its end point, as the digits have always been drawn: straight lines as one
// rectangle, diagonals as single pixels gathered into dots (no antialiasing, the same on every painter).
void segmentLine(QPainter& p, QPoint at, const items::SegmentLine& l, const QColor& colour,
                 std::vector<QPoint>& dots) {
    if (l.x1 == l.x2 || l.y1 == l.y2) {
        const int sx = l.x2 > l.x1 ? 1 : (l.x2 < l.x1 ? -1 : 0);
        const int sy = l.y2 > l.y1 ? 1 : (l.y2 < l.y1 ? -1 : 0);
        if (sx == 0 && sy == 0)
            return;
        const QPoint first(l.x1, l.y1), last(l.x2 - sx, l.y2 - sy);
        p.fillRect(QRect(first, last).normalized().translated(at), colour);
        return;
    }
    const int dx = std::abs(l.x2 - l.x1), dy = -std::abs(l.y2 - l.y1);
    const int sx = l.x1 < l.x2 ? 1 : -1, sy = l.y1 < l.y2 ? 1 : -1;
    int x = l.x1, y = l.y1, err = dx + dy;
    while (x != l.x2 || y != l.y2) {
        dots.emplace_back(at.x() + x, at.y() + y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

std::span<const items::SegmentLine> TSiebenSegment::segmentLines(int segment) const {
    return items::largeSegmentLines(segment);
}

std::span<const items::SegmentLine> TKleinSiebenSeg::segmentLines(int segment) const {
    return items::smallSegmentLines(segment);
}

void TSiebenSegment::paintSegments(QPainter& painter, QPoint at, const LedColours& colours) const {
    const items::SegmentSwitches& on = items::symbolSegments(symbol_);
    const QColor lit = fromColorRef(colours.on), unlit = fromColorRef(colours.off);
    // Segments in the order a to i, each drawn over what came before (the diagonals last).
    std::vector<QPoint> dots;
    for (int s = 0; s < items::kSegmentCount; ++s) {
        const QColor& colour = on[static_cast<std::size_t>(s)] ? lit : unlit;
        for (const items::SegmentLine& l : segmentLines(s))
            segmentLine(painter, at, l, colour, dots);
        if (!dots.empty()) {
            painter.setPen(colour);
            painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
            dots.clear();
        }
    }
}

const QImage& TSiebenSegment::picture(const LedColours& colours) const {
    // A display repaints its digits at every cycle: each symbol is drawn segment by segment once per
    // size and colours, then copied; transparent where no segment lies, so the dot grid shows there.
    using Key = std::tuple<int, std::uint8_t, std::uint32_t, std::uint32_t>;
    static std::map<Key, QImage> pictures;
    const QSize size = digitSize();
    const Key key{size.width(), symbol_, colours.on, colours.off};
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        if (pictures.size() > 1024)
            pictures.clear();  // colours chosen by hand again and again
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        paintSegments(p, QPoint(0, 0), colours);
        p.end();
        it = pictures.emplace(key, std::move(picture)).first;
    }
    return it->second;
}

void TSiebenSegment::Draw(QPainter& painter, QPoint offset, const LedColours& colours) const {
    painter.drawImage(offset + origin_, picture(colours));
}

// ---- the row ------------------------------------------------------------------------------------

TLEDControl::TLEDControl(int x, int y, items::DigitCounts digits, bool large) : row_(digits), large_(large) {
    for (int i = 0; i < row_.count(); ++i) {
        if (large)
            digits_.push_back(std::make_unique<TSiebenSegment>(QPoint(x + i * items::kLargePitch, y)));
        else
            digits_.push_back(std::make_unique<TKleinSiebenSeg>(QPoint(x + i * items::kSmallPitch, y - 1)));
    }
}

void TLEDControl::NEUE_R_Zahl(double value) {
    row_.show(value);
    takeSymbols();
}

void TLEDControl::neuezahl(const QString& text) {
    row_.spread(text);
    takeSymbols();
}

void TLEDControl::takeSymbols() {
    for (int i = 0; i < row_.count(); ++i) digits_[static_cast<std::size_t>(i)]->neuezahl(row_.symbolAt(i));
}

// The digits' pictures copied side by side into one picture of the row, transparent between them,
// and that blended once: on a plain picture this gives the pixels of blending each digit, as long as
// no two digits overlap. Setting up each copy costs a display more than blending its few pixels.
bool TLEDControl::drawRow(QPainter& painter, QPoint offset, const LedColours& colours) const {
    if (digits_.empty() || digits_.size() > 32 || plainPictureUnder(painter) == nullptr)
        return false;
    std::array<const QImage*, 32> pictures{};
    QRect bounds;
    QRect previous;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        pictures[i] = &digits_[i]->picture(colours);
        const QRect place(digits_[i]->origin(), pictures[i]->size());
        if (place.intersects(previous))
            return false;
        bounds = bounds.united(place);
        previous = place;
    }
    static QImage row;  // main thread only, blended before the next row is copied into it
    if (row.size() != bounds.size())
        row = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    uchar* const rowBits = row.bits();
    const qsizetype rowStride = row.bytesPerLine();
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        const QImage& picture = *pictures[i];
        const QPoint at = digits_[i]->origin() - bounds.topLeft();
        const uchar* from = picture.constBits();
        const qsizetype stride = picture.bytesPerLine();
        const auto bytes = static_cast<std::size_t>(picture.width()) * 4;
        uchar* to = rowBits + at.y() * rowStride + static_cast<qsizetype>(at.x()) * 4;
        for (int y = picture.height(); y > 0; --y, from += stride, to += rowStride) std::memcpy(to, from, bytes);
    }
    painter.drawImage(offset + bounds.topLeft(), row);
    return true;
}

void TLEDControl::Draw(QPainter& painter, const QRect& r, const LedColours& colours) const {
    if (!drawRow(painter, r.topLeft(), colours))
        for (const auto& digit : digits_) digit->Draw(painter, r.topLeft(), colours);
    drawpunkt(painter, r, colours);
    if (paintsForPaper(painter))
        drawReading(painter, r);
}

// Segments are shapes to a PDF reader: the row's reading goes over them as text nobody sees, so the
// value can be found and copied in the printout.
void TLEDControl::drawReading(QPainter& painter, const QRect& r) const {
    painter.save();
    QFont f = painter.font();
    f.setPixelSize(GetHeight());
    painter.setFont(f);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.drawText(QRect(r.left(), r.top(), GetWidth(), GetHeight()), Qt::AlignRight | Qt::AlignVCenter,
                     row_.reading());
    painter.restore();
}

void TLEDControl::drawpunkt(QPainter& painter, const QRect& r, const LedColours& colours) const {
    const int p = row_.pointPos();
    if (p == 0)
        return;
    const int bottom = r.bottom() + 1;  // the area's bottom edge
    const int pitch = large_ ? items::kLargePitch : items::kSmallPitch;
    const int left = r.left() + (p - 1) * pitch - 3;
    const int top = large_ ? bottom - 1 : bottom;
    painter.fillRect(QRect(left, top, 2, 2), fromColorRef(colours.on));
}

// ---- the part -----------------------------------------------------------------------------------

TCustomLED::TCustomLED(const LedColourSource* owner)
    : owner_(owner), own_{foundation::colors::RGB(255, 0, 0), 0, foundation::colors::RGB(128, 0, 0)} {
    changed_ = true;
    createLED();
}

void TCustomLED::createLED() {
    led_ = std::make_unique<TLEDControl>(0, 0, items::DigitCounts{vk_, nk_}, large_);
    led_->NEUE_R_Zahl(value_);
}

void TCustomLED::SetZahl(double value) {
    value_ = value;
    changed_ = true;
    led_->NEUE_R_Zahl(value);
}

void TCustomLED::setAsLarge(bool large) {
    if (large == large_)
        return;
    large_ = large;
    createLED();
}

void TCustomLED::SetVk(int digits) {
    if (digits != vk_)
        setDigits(digits, nk_);
}

void TCustomLED::SetNk(int digits) {
    if (digits != nk_)
        setDigits(vk_, digits);
}

void TCustomLED::setDigits(int vk, int nk) {
    vk_ = static_cast<std::uint8_t>(std::clamp(vk, 0, 255));
    nk_ = static_cast<std::uint8_t>(std::clamp(nk, 0, 255));
    createLED();
    // The row's clamped counts are the part's.
    vk_ = led_->row().digits().vk;
    nk_ = led_->row().digits().nk;
    changed_ = true;
}

LedColours TCustomLED::GetColor() const {
    return owner_ ? owner_->ledColours() : own_;
}

namespace {

// The display's background: the unlit colour with a dot on every second pixel of every second row,
// sunk by a grey and white edge.
void paintBack(QPainter& painter, const QRect& area, const LedColours& colours) {
    painter.fillRect(area, fromColorRef(colours.off));
    if (colours.back != colours.off) {
        std::vector<QPoint> dots;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left() + (area.top() & 1); x <= area.right(); x += 2) dots.emplace_back(x, y);
        painter.setPen(fromColorRef(colours.back));
        painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    const QColor grey(128, 128, 128), white(255, 255, 255);
    painter.fillRect(QRect(area.left(), area.top(), area.width() - 1, 1), grey);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height() - 1), grey);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), white);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), white);
}

// The background copied from a picture of it, kept for every display of the same size and colours:
// it covers its area whole, so the copy gives its pixels wherever the painter paints on a plain
// picture. The dots' pattern follows the area's top row; the same parity gives the same picture.
bool paintBackFromPicture(QPainter& painter, const QRect& area, const LedColours& colours) {
    const QImage* target = plainPictureUnder(painter);
    if (!target || area.isEmpty())
        return false;
    struct Back {
        QSize size;
        int parity = 0;
        std::uint32_t off = 0;
        std::uint32_t back = 0;
        QImage::Format format = QImage::Format_Invalid;
        QPainter::RenderHints hints;
        QImage picture;
        bool sameAs(const Back& o) const {
            return size == o.size && parity == o.parity && off == o.off && back == o.back &&
                   format == o.format && hints == o.hints;
        }
    };
    static std::vector<Back> kept;
    Back key{area.size(),      area.top() & 1,        colours.off, colours.back,
             target->format(), painter.renderHints(), {}};
    auto it = std::find_if(kept.begin(), kept.end(), [&key](const Back& b) { return b.sameAs(key); });
    if (it == kept.end()) {
        key.picture = QImage(area.size(), key.format);
        QPainter c(&key.picture);
        c.setRenderHints(key.hints);
        c.translate(-area.left(), -area.top());
        paintBack(c, area, colours);
        c.end();
        if (kept.size() >= 16)
            kept.erase(kept.begin());
        kept.push_back(std::move(key));
        it = kept.end() - 1;
    }
    painter.drawImage(area.topLeft(), it->picture);
    return true;
}

}  // namespace

void TCustomLED::DrawDirectBack(QPainter& painter, const QRect& r) {
    const LedColours colours = GetColor();
    const QRect inner = r.adjusted(4, 4, -4, -4);
    const QRect area(inner.left(), inner.top(), GetWidth() + 9, GetHeight() + 8);
    if (!paintBackFromPicture(painter, area, colours))
        paintBack(painter, area, colours);
    digitArea_ = area.adjusted(3, 3, -3, -3);
    rect_ = area;
}

void TCustomLED::DrawDirect(QPainter& painter) const {
    led_->Draw(painter, digitArea_, GetColor());
}

}  // namespace diagrams::ui

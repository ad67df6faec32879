/*
 * Draws a circular picture into an off-screen image and copies it to the client area; the rose
 * adds a degree ring, a star, a pointer and the value as text. An added sample reaches `grad_`
 * through `UpdateForAdded` and `SetGrad`, which asks for a repaint. `MyPaint` then makes an image
 * of the current size and calls `DrawOnCanvas`, which derives the dial before computing a point
 * from it. Layers are painted from back to front, so their order decides what stays visible.
 */
#include "diagrams/ui/items/wind_rose.h"

#include "diagrams/items/item_line.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/util/colorref.h"

#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::time::compWrongData;
using foundation::time::kNoValue;
using foundation::util::fromColorRef;

// A rose point or the pointer: two triangles from the centre to the tip, the light one to the side
// at +side degrees, the dark one to the side at -side degrees, both outlined in black.
void drawPoint(QPainter& p, const di::Dial& dial, double angle, int length, double side, std::uint32_t light,
               std::uint32_t dark) {
    const QPoint tip = di::pointInCircle(dial, length, angle);
    const auto triangle = [&](double sideAngle, std::uint32_t colour) {
        // The side corner lies at 20 percent from the centre. With a `side` of 45, star points 90
        // degrees apart share that corner (0 + 45 = 90 - 45), so the star closes without gaps; the
        // pointer uses 25 and is slimmer.
        const QPoint corners[3] = {dial.centre, tip, di::pointInCircle(dial, 20, sideAngle)};
        p.setBrush(fromColorRef(colour));
        p.drawPolygon(corners, 3);
    };
    p.setPen(Qt::black);
    triangle(angle + side, light);
    triangle(angle - side, dark);
}

}  // namespace

tCircleView::tCircleView(QWidget* parent) : TDiaWithTop(parent, false) {}

void tCircleView::SetBackGroundColor(std::uint32_t colour) {
    if (colour == background_)
        return;
    background_ = colour;
    Invalidate();
}

QPoint tCircleView::CalcPointInCircle(double percent, double degrees) const {
    return di::pointInCircle(dial_, percent, degrees);
}

void tCircleView::mousePressEvent(QMouseEvent* event) {
    if (!foundation::SystemOffen())
        return;
    TDiaWithTop::mousePressEvent(event);
    if (FOnItemClick)
        FOnItemClick(*this);
}

void tCircleView::MyPaint(QPainter* painter) {
    TDiaWithTop::MyPaint(painter);
    if (!painter)
        return;
    const QRect r = RectAnpassen(GetClientRect(), true);
    if (r.height() < 10 || r.width() < 10)
        return;
    // The image is copied only after `DrawOnCanvas` has returned, so a half-finished picture is
    // not shown. If the image could not be allocated it is null: `DrawOnCanvas` returns at once
    // and Qt draws nothing.
    QImage bitmap(r.size(), QImage::Format_RGB32);
    try {
        DrawOnCanvas(bitmap);
        painter->drawImage(r.topLeft(), bitmap);
    } catch (const std::exception&) {
        // The area keeps what it showed; the next value draws again.
    }
}

// ---- the rose --------------------------------------------------------------------------------------------

TWindrose::TWindrose(QWidget* parent) : tCircleView(parent) {
    SetMinWidth(50);
    SetMinHeight(50);
    resize(200, 200);
    for (auto* button : {closeButton(), zoomButton(), restoreButton(), minimizeButton()}) {
        button->setEnabled(false);
        button->hide();
    }
    SetHbText(foundation::text::GetText(1963, QStringLiteral("StResWindrose1")));
    SetNTS(false);
}

// The setters clamp before they call this, so an out-of-range value that clamps to the present one
// causes no repaint.
void TWindrose::setPercent(int& field, int percent) {
    if (field == percent)
        return;
    field = percent;
    Invalidate();
}

// Asks for no repaint; the new length shows at the next drawing.
void TWindrose::SetDegreeAxisLengthNorm(int percent) { norm_ = di::clampNormalTick(percent); }

// A long tick shorter than the normal one is ignored. The order of calls therefore matters: to go
// from 10 and 15 down to a shorter pair, set the normal length first.
void TWindrose::SetDegreeAxisLengthLong(int percent) {
    percent = di::clampLongTick(percent);
    if (percent != long_ && percent >= norm_)
        long_ = percent;
}

// Also takes `kNoValue`, for which the drawing leaves out the pointer and the text.
void TWindrose::SetGrad(double degrees) {
    grad_ = degrees;
    Invalidate();
}

TDLine* TWindrose::ReturnLine() const {
    const auto& lines = GettDLineList();
    return lines.empty() ? nullptr : lines.front();
}

bool TWindrose::AddALine(TDLine* line, int* count) {
    const bool added = tCircleView::AddALine(line, count);
    if (added && line) {
        SetHbText(TDLineView(*line).getErstelletext(3));
        const di::NewestSample newest = di::newestSample(*line);
        // Samples the line already holds are shown at once, without waiting for the next
        // `UpdateForAdded`.
        grad_ = newest.present ? newest.value : kNoValue;
        SetNTS(true);
    }
    return added;
}

void TWindrose::deleteALine(TDLine* line) {
    tCircleView::deleteALine(line);
    grad_ = kNoValue;
}

void TWindrose::UpdateForAdded(TDLine&, std::int32_t, std::int32_t) {
    // Every added value, also while a memory read-out runs.
    if (TDLine* line = ReturnLine()) {
        // Reads the first line's newest sample instead of the range passed in, so several samples
        // added together move the pointer once.
        const di::NewestSample newest = di::newestSample(*line);
        SetGrad(newest.present ? newest.value : kNoValue);
    }
    SetNTS(true);
}

void TWindrose::DrawOnCanvas(QImage& bitmap) {
    if (bitmap.isNull())
        return;
    // Derived anew at each drawing because the image follows the window's size; the points below,
    // and `CalcPointInCircle` afterwards, depend on it.
    dial_ = di::dialIn(bitmap.size());
    bitmap.fill(fromColorRef(BackGroundColor()));
    QPainter p(&bitmap);
    if (DrawDegreeAxis) {
        p.setPen(fromColorRef(DegreeAxisColor));
        // A tick every 6 degrees, with every fifth one long; the one at 360 falls on the one at 0.
        // Ticks run inwards from `axisPos_`: at 90, a long tick of 15 reaches from 90 to 75
        // percent.
        for (int a = 0; a <= 360; a += 6) {
            const int length = a % 30 == 0 ? long_ : norm_;
            p.drawLine(di::pointInCircle(dial_, axisPos_, a), di::pointInCircle(dial_, axisPos_ - length, a));
        }
    }
    // The star is built from the finest points to the main ones, so that the four main points lie
    // on top where the bases overlap. These eight stand at 22.5, 67.5 and so on up to 337.5
    // degrees.
    if (Draw22Point5DegreeRose)
        for (int i = 0; i < 8; ++i)
            drawPoint(p, dial_, 22.5 + 45 * i, dir22_, 45, RoseHighLight, RoseShadow);
    if (Draw45DegreeRose)
        for (int i = 0; i < 4; ++i)
            drawPoint(p, dial_, 45 + 90 * i, dir45_, 45, RoseHighLight, RoseShadow);
    for (int i = 0; i < 4; ++i)
        drawPoint(p, dial_, 90 * i, mainDir_, 45, RoseHighLight, RoseShadow);
    // Without a valid value the rose stays empty: ring and star, but no pointer or number.
    if (compWrongData(grad_))
        return;
    // Drawn after the star so that it covers it. The pointer uses the angle from `pointerAngle`,
    // while the text is made from the value itself.
    drawPoint(p, dial_, di::pointerAngle(grad_), tick_, 25, TickHighlight, TickShadow);
    const QString text = di::roseText(grad_);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetrics fm(f);
    const QSize size(fm.horizontalAdvance(text), fm.height());
    // Centres the text box on the dial: a 40 by 16 text around (100, 100) starts at (80, 92).
    p.drawText(QRect(QPoint(dial_.centre.x() - size.width() / 2, dial_.centre.y() - size.height() / 2), size),
               Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace diagrams::ui

// `TVisuBar`, the picture screens' resizable bar (declared in bar_display.h).
#include "diagrams/items/item_line.h"
#include "diagrams/items/square_rules.h"
#include "diagrams/layout_units.h"
#include "diagrams/ui/items/bar_display.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/util/colorref.h"

#include <QPainter>

namespace diagrams::ui {

namespace {

// The axes' main tick length (a shared layout unit) is 0 while the picture-screen bar lays out and
// draws its axis, and comes back afterwards whatever happens.
class NoMainTicks {
public:
    // The tick length is shared by the diagrams, so it may be 0 only within a short scope. Copying
    // is forbidden because a second destructor would write the saved value back at a later, wrong
    // moment.
    NoMainTicks() : saved_(diaUnits().u24) { diaUnits().u24 = 0; }
    ~NoMainTicks() { diaUnits().u24 = saved_; }
    NoMainTicks(const NoMainTicks&) = delete;
    NoMainTicks& operator=(const NoMainTicks&) = delete;

private:
    std::int16_t saved_;
};

// Green for the normal state, else the state's limit colour.
QColor limitTextColour(std::uint8_t state) {
    if (state < 1 || state > 4)
        return {0, 128, 0};
    return foundation::util::fromColorRef(diagrams::items::limitStateColour(state));
}

}  // namespace

TVisuBar::TVisuBar(QWidget* parent) : TBar(parent) {
    SetMinHeight(110);
    SetMinWidth(68);
    SetMaxHeight(-1);
    SetMaxWidth(-1);
    resize(112, 182);
    Sizeable = true;
    closeButton()->setEnabled(true);
    closeButton()->show();
}

void TVisuBar::MyPaint(QPainter* painter) {
    TBar::MyPaint(painter);
    if (painter)
        showCloseButton();
}

// Goes straight to `TDiaWithTop`, passing over whatever `TBar` does with the cursor.
void TVisuBar::InstallCursor(std::optional<Qt::CursorShape> cursor) { TDiaWithTop::InstallCursor(cursor); }

void TVisuBar::BarAutoY(int mode) {
    if (mode == 2 || mode == 3)
        return;
    TBar::BarAutoY(mode);
}

// 21.456 with one decimal and the unit "°C" gives "21.5 °C". A negative `FUnit` means no unit, and
// trimming then removes the separating space.
QString TVisuBar::GetZahlAsText() const {
    const double value = GetZahl();
    QString text = foundation::time::compWrongData(value) ? QStringLiteral("---")
                                                          : QString::number(value, 'f', GetNk());
    text += QLatin1Char(' ');
    if (FUnit >= 0)
        text += diagrams::items::unitName(FUnit);
    return text.trimmed();
}

// Lowers the proposed height `n` one pixel at a time until the bold text, at `n - 4` pixels, fits
// the client width less 8. If a 40 pixel zone needs text of at most 30 pixels, the result is 34.
// The loop ends at 4 even if the text is still too wide.
int TVisuBar::CalcTextZoneHeight(int n) {
    const QString text = GetZahlAsText();
    const int available = GetClientRect().width() - 8;
    QFont f = font();
    f.setBold(true);
    const auto textWidth = [&](int pixelHeight) {
        f.setPixelSize(std::max(1, pixelHeight));
        return QFontMetrics(f).horizontalAdvance(text);
    };
    while (n - 4 > 0 && textWidth(n - 4) > available)
        --n;
    return n;
}

void TVisuBar::MyBarPaint(QPainter& painter) {
    QRect r;
    int th = 0;
    if (!beginLayout(painter, r, th))
        return;
    r.setTop(r.top() + th + diaUnits().u3);
    // Proposes a fifth of the height left below the header plus half of `th`: 150 rows and a `th`
    // of 20 give 30 + 10 = 40, which the width of the text may then reduce.
    textZone_ = CalcTextZoneHeight((r.bottom() + 1 - r.top()) / 5 + th / 2);
    r.setBottom(r.bottom() - textZone_);
    r.setRight(r.right() - 1);
    r.setBottom(r.bottom() - 1);
    // `r` is handed to the axis layout and then to the area, while the axis drawing has to start
    // again from the outer rectangle kept here.
    const QRect copy = r;
    {
        // The ticks must be off both here and in the axis drawing below, or the axis would be
        // drawn with another tick length than it was laid out with. The area in between is drawn
        // with the normal value.
        const NoMainTicks noTicks;
        axis_.ReturnCanvasRect(&painter, r, false);
    }
    area_.DrawDirect(&painter, r, palette());
    r = copy;
    // The axis takes its plot rectangle from the area, so the area has to be drawn first.
    axis_.plotRect = area_.rect();
    {
        const NoMainTicks noTicks;
        axis_.DrawDirect(&painter, r, false);
    }
    placeColumns();
}

void TVisuBar::DrawLED(QPainter& painter) {
    QRect zone = GetClientRect();
    // Takes the lowest `textZone_` rows, as computed by `MyBarPaint`. `QRect::bottom()` is the
    // last row inside: with rows 0 to 179 and a zone of 30, the top is 179 + 1 - 30 = 150.
    zone.setTop(zone.bottom() + 1 - textZone_);
    zone.adjust(2, 2, -2, -2);
    if (zone.isEmpty())
        return;
    LedBackColor = 0xFF00000F;  // the button face, as the zone shows it
    painter.save();
    // A text still too wide at the smallest zone height is cut here instead of running over the
    // bar.
    painter.setClipRect(zone);
    QRect frame = zone;
    Frame3D(painter, frame, palette().color(QPalette::Dark), palette().color(QPalette::Light), 1);
    painter.fillRect(frame, palette().color(QPalette::Button));
    QFont f = font();
    f.setBold(true);
    // Two pixels smaller than the size `CalcTextZoneHeight` tested, which leaves some room beside
    // the text.
    f.setPixelSize(std::max(1, textZone_ - 6));
    painter.setFont(f);
    painter.setPen(limitTextColour(FLimitState));
    painter.drawText(QRect(zone.left(), zone.top(), zone.width() - 2, zone.height()), Qt::AlignRight | Qt::AlignTop,
                     GetZahlAsText());
    painter.restore();
}

}  // namespace diagrams::ui

/*
 * Common ground of the display items that show one line as seven-segment digits: it owns the digit
 * control, ties the item to its line and keeps the limit state. AddALine registers a handler at
 * the line, so a changed state reaches GrenzwertVerletzung and redraws the item, and deleteALine
 * takes that handler away. New values pass through SetZahl, which also marks the kept picture as
 * outdated. The measurement calls switch FOnline and reset the limit state, which
 * applyStateColours turns into digit colours at paint time.
 */
#include "diagrams/ui/items/bar_led_basis.h"

#include "diagrams/items/item_line.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/diagram_settings.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"

#include <QMouseEvent>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;

}  // namespace

TBarLedBasis::TBarLedBasis(QWidget* parent, bool large) : TDiaWithTop(parent, false), Large(large) {
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    const HeaderStandard header = readDisplayHeaderStandard();
    SetHeaderColor(header.textColour);
    SetHeaderBackGround(header.background);
    SetHeaderBackEnd(header.backEnd);
    SetHeaderAlignment(header.alignment);
    // No header buttons: hidden from the start, not only at the first paint.
    for (auto* button : {closeButton(), zoomButton(), restoreButton(), minimizeButton()}) {
        button->setEnabled(false);
        button->hide();
    }
    FLED = std::make_unique<TCustomLED>(this);
    FLED->setAsLarge(Large);
    // The digits are drawn at every paint; a cached picture would only hold them back.
    UseBitMap = false;
}

TBarLedBasis::~TBarLedBasis() {
    // The lines leave here, while this class's deleteALine still takes its handlers away.
    FreeListe();
}

void TBarLedBasis::SetZahl(double value) {
    FLED->SetZahl(value);
    redrawValue();
}

void TBarLedBasis::redrawValue() {
    // The display containers keep their items' pictures: a new value or state must draw a new one.
    repaintNeeded_ = true;
    Invalidate();
}

void TBarLedBasis::SetVk(int digits) {
    // An unchanged count returns early, since digitsChanged resizes the item and raises the save
    // mark.
    if (digits == FLED->GetVk())
        return;
    FLED->SetVk(digits);
    digitsChanged();
}

void TBarLedBasis::SetNk(int digits) {
    if (digits == FLED->GetNk())
        return;
    FLED->SetNk(digits);
    digitsChanged();
}

void TBarLedBasis::digitsChanged() {
    CalcWidthAndHeight();
    repaintNeeded_ = true;
    // The value again through the item's own SetZahl, on the new digits.
    const double value = GetZahl();
    SetZahl(0);
    SetZahl(value);
    SetNTS(true);
    Invalidate();
}

// The first line is the one shown; null while the list is empty, so callers have to test it.
TDLine* TBarLedBasis::ReturnLine() const {
    const auto& lines = GettDLineList();
    return lines.empty() ? nullptr : lines.front();
}

void TBarLedBasis::GrenzwertVerletzung(TDLine&, std::uint8_t state) {
    if (state == FLimitState)
        return;
    FLimitState = state;
    redrawValue();
}

void TBarLedBasis::showNewestSample(TDLine& line) {
    const di::NewestSample newest = di::newestSample(line);
    // A line without samples leaves the shown value and state alone, whereas PrepareView shows
    // kNoValue in that case.
    if (!newest.present)
        return;
    // Set before SetZahl, so the redraw requested there finds value and state already matching.
    FLimitState = newest.limitState;
    SetZahl(newest.value);
}

void TBarLedBasis::PrepareView(TDLine* line) {
    if (!line)
        return;
    SetNk(TDLineView(*line).getNkStellen());
    const di::NewestSample newest = di::newestSample(*line);
    if (!newest.present) {
        SetZahl(foundation::time::kNoValue);
    } else {
        FLimitState = newest.limitState;
        SetZahl(newest.value);
    }
    SetNTS(true);
}

bool TBarLedBasis::AddALine(TDLine* line, int* count) {
    const bool added = TDiaWithTop::AddALine(line, count);
    if (!line)
        return added;
    // Registered under the item's key, by which deleteALine removes it again. This happens even
    // when the base reports nothing added; the header text and the newest sample are then left
    // out.
    di::addLimitStateHandler(*line, registrationKey(),
                             [this](TDLine& l, std::uint8_t state) { GrenzwertVerletzung(l, state); });
    const TDLineView view(*line);
    SetNk(view.getNkStellen());
    // Decimals and places before the point share eight digits: 3 decimals leave 5.
    SetVk(8 - GetNk());
    FUnit = view.getEinheit();
    if (added) {
        SetHbText(view.getErstelletext(3));
        showNewestSample(*line);
        SetNTS(true);
    }
    return added;
}

void TBarLedBasis::deleteALine(TDLine* line) {
    // The handler captures this item, so it has to go before the line leaves; otherwise the line
    // could later call into a destroyed item.
    if (line)
        di::removeLimitStateHandler(*line, registrationKey());
    TDiaWithTop::deleteALine(line);
    FUnit = -1;
}

void TBarLedBasis::StartMessung() {
    TDiaWithTop::StartMessung();
    FLimitState = 0;
}

void TBarLedBasis::StartSpLesen() {
    TDiaWithTop::StartSpLesen();
    // Holds back value updates while stored data is read; BeendeMessung switches them on again.
    FOnline = false;
}

void TBarLedBasis::BeendeMessung() {
    TDiaWithTop::BeendeMessung();
    FOnline = true;
    // Reset first, because showNewestSample does not touch the state when the line has no samples.
    FLimitState = 0;
    if (TDLine* line = ReturnLine())
        showNewestSample(*line);
}

void TBarLedBasis::applyStateColours() {
    // A state without colours of its own leaves the three fields as they are.
    if (const auto colours = di::stateColours(FLimitState)) {
        LedOnColor = colours->on;
        LedOffColor = colours->off;
        LedBackColor = colours->back;
    }
}

void TBarLedBasis::DrawPastBrokenAndInjured(QPainter& painter, TDLine* line) {
    const QRect inner = RectAnpassen(GetClientRect(), true);
    const di::IndicatorRects rects = di::indicatorRects(inner, Large);
    // The rectangles are kept for the hint lookup, so indicator hints follow the last paint.
    FBrokenRect = rects.broken;
    FLimitRect = rects.limit;
    di::Indicator broken = di::Indicator::None, limit = di::Indicator::None;
    if (line) {
        const di::LineFlags flags = di::lineFlags(*line);
        broken = di::brokenIndicator(flags);
        limit = di::limitIndicator(flags);
    }
    BitmapCache().PaintBitmap(painter, FBrokenRect, di::indicatorCacheCode(broken, Large));
    BitmapCache().PaintBitmap(painter, FLimitRect, di::indicatorCacheCode(limit, Large));
}

QString TBarLedBasis::indicatorHint(QPoint pos) const {
    TDLine* line = ReturnLine();
    if (!line)
        return {};
    const di::LineFlags flags = di::lineFlags(*line);
    int text = 0;
    // The broken-sensor field is tested first; a position outside both leaves 0, which ends in an
    // empty text, and the caller keeps its other hint.
    if (FBrokenRect.contains(pos))
        text = di::brokenHintText(flags);
    else if (FLimitRect.contains(pos))
        text = di::limitHintText(flags);
    switch (text) {
    case 1220: return foundation::text::GetText(1220, QStringLiteral("StResActSensorBroken"));
    case 1213: return foundation::text::GetText(1213, QStringLiteral("StResPastSensorBroken"));
    case 1221: return foundation::text::GetText(1221, QStringLiteral("StResActMaxInjured"));
    case 1239: return foundation::text::GetText(1239, QStringLiteral("StResActMinInjured"));
    case 1240: return foundation::text::GetText(1240, QStringLiteral("StResAllgInjured"));
    default: return {};
    }
}

void TBarLedBasis::showCloseButton() {
    if (!ShowHeader())
        return;
    const int h = getHeaderHeight();
    const QRect band = headerPart().rect();
    // Sits at the right end of the header band. With h = 20, band.right() = 199 and band.bottom()
    // = 19 it goes to (182, 3), 20 wide and 18 high.
    closeButton()->setGeometry(band.right() + 3 - h, band.bottom() + 4 - h, h, h - 2);
    closeButton()->setEnabled(true);
    closeButton()->show();
    // The title was painted across the whole header before the button came: once more, left of it.
    if (!closeButtonShown_) {
        closeButtonShown_ = true;
        update();
    }
}

void TBarLedBasis::mousePressEvent(QMouseEvent* event) {
    if (!foundation::SystemOffen())
        return;
    // Pressing a second mouse button while one is held neither moves the remembered point nor
    // reports another click; any release clears this.
    if (!FPressed) {
        const QPoint pos = event->position().toPoint();
        FPressX = static_cast<std::int16_t>(pos.x());
        FPressY = static_cast<std::int16_t>(pos.y());
        FPressed = true;
        if (FOnItemClick)
            FOnItemClick(*this);
    }
    TDiaWithTop::mousePressEvent(event);
}

void TBarLedBasis::mouseReleaseEvent(QMouseEvent* event) {
    FPressX = -1;
    FPressY = -1;
    FPressed = false;
    TDiaWithTop::mouseReleaseEvent(event);
}

void TBarLedBasis::InstallCursor(std::optional<Qt::CursorShape> cursor) {
    // Other shapes, such as resize arrows, are dropped, while an empty request and the plain arrow
    // still reach the base.
    if (!cursor || *cursor == Qt::ArrowCursor)
        TDiaWithTop::InstallCursor(cursor);
}

}  // namespace diagrams::ui

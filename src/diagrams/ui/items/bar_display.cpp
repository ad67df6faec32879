/*
 * Shows one line's newest value or one of its statistics as a vertical bar with digits, axis and
 * markers. Samples arrive through UpdateForAdded, which sets the value and limit state and leads
 * to a redraw; the statistics types recompute from the whole line through NewValues. Painting runs
 * layout first, because the bar, the markers, the hints and the double-click regions all use the
 * rectangles and the scale it leaves behind. Axis changes go through applyAxis, so that a range
 * statistic's axis is also kept at its line. Most setters raise the save mark, which construction
 * and loading clear at their end.
 */
#include "diagrams/ui/items/bar_display.h"

#include "diagrams/items/item_line.h"
#include "diagrams/layout_units.h"
#include "diagrams/ui/bitmap_cache.h"
#include "foundation/services.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "foundation/util/colorref.h"

#include <QIODevice>
#include <QMouseEvent>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::time::compWrongData;
using foundation::time::kNoValue;
using foundation::util::fromColorRef;

QString barHeaderText(std::uint8_t type) {
    switch (type) {
    case di::kBarMinimum: return foundation::text::GetText(1102, QStringLiteral("StResDIABASISPAS5006"));
    case di::kBarMean: return foundation::text::GetText(1103, QStringLiteral("StResDIABASISPAS5007"));
    case di::kBarMaximum: return foundation::text::GetText(1104, QStringLiteral("StResDIABASISPAS5008"));
    case di::kBarDeviation: return QString(QChar(213));
    case di::kBarVariance: return QString(QChar(213)) + QChar(178);
    case di::kBarTurbulence: return QStringLiteral("TURBULENZ");
    default: return {};
    }
}

}  // namespace

TBar::TBar(QWidget* parent) : TBarLedBasis(parent, false) {
    // Virtual calls made here reach TBar's own versions even while a TVisuBar is being built, so
    // that class starts out with the fixed bar size as well.
    CalcWidthAndHeight();
    axis_.SetGrid(true);
    SetHbText(foundation::text::GetText(1037, QStringLiteral("StResBarView")));
    Sizeable = false;
    repaintNeeded_ = true;
    SetNTS(false);
    SetVk(6);
    SetNk(2);
    SetOnColor(0x00FF00);
    SetOffColor(0);
    SetLedBackColor(0);
    FLimitState = 0;
    SetHeaderAlignment(0);
    // Cleared again at the end: the digit and colour setters above can raise the save mark, and a
    // new bar must start without it.
    SetNTS(false);
}

// Defined here because the header only forward-declares CatalogueUser, and the unique_ptr needs
// the complete type to delete it.
TBar::~TBar() = default;

TBar::AxisDialog& TBar::axisDialogOpener() {
    // One opener shared by all bars. It is empty until the program assigns a dialog, which is why
    // GetAchsen tests it first.
    static AxisDialog opener;
    return opener;
}

void TBar::changed() {
    repaintNeeded_ = true;
    SetNTS(true);
    Invalidate();
}

void TBar::setLedColour(std::uint32_t& field, std::uint32_t colour) {
    // An unchanged colour must not raise the save mark or cause a redraw.
    if (field == colour)
        return;
    field = colour;
    changed();
}

void TBar::SetDrawAreaBackColor(std::uint32_t colour) {
    area_.backColor = colour;
    changed();
}

void TBar::SetDrawAreaFrame(std::uint8_t bevel) {
    area_.bevel = bevel;
    changed();
}

void TBar::SetGridColor(const QColor& colour) {
    axis_.gridPen.colour = colour;
    changed();
}

void TBar::SetGridStyle(Qt::PenStyle style) {
    axis_.gridPen.style = style;
    changed();
}

void TBar::SetBounds(int left, int top, int width, int height) {
    TBarLedBasis::SetBounds(left, top, width, height);
    SetNTS(true);
}

// Also clears the save mark, so a caller that makes a real change has to set it afterwards, as
// digitsChanged does.
void TBar::CalcWidthAndHeight() {
    applyBarSize();
    repaintNeeded_ = true;
    SetNTS(false);
}

void TBar::applyBarSize() {
    const int h = barLarge_ ? 280 : 182;
    // The width grows outwards from the digits. With digits 100 wide, the small size, a frame and
    // both bevels of width 1 it is 100 + 24 + 2 + 2 + 4 = 132.
    int w = FLED->GetWidth() + (barLarge_ ? 29 : 24);
    if (Framed) w += 2;
    if (BevelOuter != 0) w += 2 * BevelWidth;
    if (BevelInner != 0) w += 2 * BevelWidth + 2;
    // Equal minimum and maximum pin the size, so the layout cannot stretch the item.
    SetMinWidth(static_cast<std::int16_t>(w));
    SetMaxWidth(static_cast<std::int16_t>(w));
    SetMinHeight(static_cast<std::int16_t>(h));
    SetMaxHeight(static_cast<std::int16_t>(h));
    // This also runs at every paint; resizing only on a difference keeps a paint from setting off
    // another resize each time.
    if (size() != QSize(w, h))
        resize(w, h);
}

void TBar::setAsLarge(bool large) {
    if (large == barLarge_)
        return;
    barLarge_ = large;
    // The digits switch first, because CalcWidthAndHeight derives the item's width from theirs.
    FLED->setAsLarge(large);
    repaintNeeded_ = true;
    CalcWidthAndHeight();
    Invalidate();
}

// ---- type, values and scaling -----------------------------------------------------------------------

void TBar::setbarType(std::uint8_t type) {
    barType_ = type;
    // A value bar keeps its header, axis and digits here; those come from its line in AddALine.
    if (type == di::kBarValue)
        return;
    // Deviation and the types numbered above it get the common statistics axis and four digits on
    // each side of the point, in place of the line's own scale.
    if (type >= di::kBarDeviation) {
        axis_.setYAxisSet(di::statisticsBarAxis());
        SetVk(4);
        SetNk(4);
        if (type == di::kBarTurbulence)
            axis_.setDimension(-1);
    }
    typeHeader_ = barHeaderText(type);
    SetHbText(typeHeader_);
    // Minimum, mean and maximum are words of the program's language.
    if (!languageUser_ && items::barHeaderTextNumber(type) != 0) {
        // Registered once per bar, even if the type changes later, since followLanguage looks up
        // the text for the type current at that time.
        languageUser_ = std::make_unique<foundation::text::CatalogueUser>(
            QStringLiteral("TBar"), [this](foundation::text::TLanguageSwitcher&) {
                // Runs followLanguage in the item's own thread: directly if the switch happens
                // there, otherwise queued, and a queued call is dropped if the item is destroyed
                // first.
                QMetaObject::invokeMethod(this, [this] { followLanguage(); });
            });
    }
}

void TBar::followLanguage() {
    if (GetHbText() != typeHeader_)
        return;
    typeHeader_ = barHeaderText(barType_);
    // Another language is no change of the diagram to be saved.
    const bool changedBefore = NeedToSave();
    SetHbText(typeHeader_);
    SetNTS(changedBefore);
}

// The arguments are ignored: whatever was added, the bar shows its first line. NewValues relies on
// this and calls it with an empty range to force a recomputation.
void TBar::UpdateForAdded(TDLine&, std::int32_t, std::int32_t) {
    // FOnline is off from StartSpLesen until BeendeMessung, so samples read back from storage in
    // between do not move the bar.
    if (!FOnline)
        return;
    TDLine* line = ReturnLine();
    if (barType_ == di::kBarValue) {
        if (line)
            showNewestSample(*line);
    } else {
        const double q = line ? di::rangeStatistics(*line)[static_cast<std::size_t>(di::statisticsField(barType_))]
                              : kNoValue;
        // The state is rebuilt from zero each time; only range statistics are compared with the
        // line's alarm limits, so the other statistics stay in the neutral state.
        FLimitState = 0;
        if (line && di::isRangeStatistic(barType_)) {
            const auto [lower, upper] = di::alarmLimits(*line);
            FLimitState = di::statisticLimitState(q, lower, upper);
        }
        if (barType_ == di::kBarTurbulence) {
            // A turbulence bar without a result hides itself instead of showing the cross that
            // DrawBar draws for kNoValue, and comes back with the next valid result.
            if (q == kNoValue) {
                SetisVisible(false);
            } else {
                if (!isVisibleFlag())
                    SetisVisible(true);
                SetZahl(q);
            }
        } else {
            SetZahl(q);
        }
    }
    SetNTS(true);
}

void TBar::BeendeMessung() {
    // The base goes first for two reasons: it switches FOnline back on, without which
    // UpdateForAdded would return at once, and it puts the newest single sample into the bar,
    // which NewValues then replaces with the statistic.
    TBarLedBasis::BeendeMessung();
    if (barType_ != di::kBarValue)
        NewValues();
}

void TBar::RunConfChanged() {
    // The same line object may hold other samples after a configuration change, so the cached
    // extremes are dropped rather than compared.
    whole_ = {};
    TBarLedBasis::RunConfChanged();
}

void TBar::NewValues() {
    if (barType_ == di::kBarValue)
        return;
    TDLine* line = ReturnLine();
    if (line)
        UpdateForAdded(*line, 0, 0);
    // Loads the axis that applyAxis stored at the line for this statistic, so a bar switched to
    // another line takes over that line's scale.
    if (line && di::isRangeStatistic(barType_))
        axis_.setYAxisSet(di::statisticsAxis(*line, barType_));
    repaintNeeded_ = true;
    Invalidate();
}

void TBar::ChangeLine(TDLine* line) {
    if (barType_ == di::kBarValue)
        return;
    // The statistics bar computes its limit state itself: the window's line list changes without
    // the item's limit-state handler and without a new header.
    const std::vector<TDLine*> old = GettDLineList();
    // The loop runs over a copy, because deleteALine takes entries out of the item's own list.
    for (TDLine* l : old)
        TDiaWithTop::deleteALine(l);
    if (line)
        TDiaWithTop::AddALine(line);
    whole_ = {};
    if (line)
        SetNk(TDLineView(*line).getNkStellen());
    // Eight digits in total: a line with 2 decimals gets 6 places before the point.
    SetVk(8 - GetNk());
    NewValues();
}

std::pair<double, double> TBar::markerExtremes(TDLine& line) {
    if (measuring_) {
        const di::Statistics s = di::runningStatistics(line);
        return {s[0], s[1]};
    }
    const auto mark = di::sampleMark(line);
    // The line, its sample count and its last time together identify the cached scan. If 500
    // samples were scanned and one more arrives, the count of 501 no longer matches and the line
    // is walked again; otherwise the kept pair is returned.
    if (whole_.line != &line || whole_.count != mark.first || whole_.lastTime != mark.second) {
        const auto [min, max] = di::wholeLineExtremes(line);
        whole_ = {&line, mark.first, mark.second, min, max};
    }
    return {whole_.min, whole_.max};
}

void TBar::applyAxis(const YAxisSet& settings) {
    axis_.setYAxisSet(settings);
    TDLine* line = ReturnLine();
    // The settings are read back from the axis instead of passing on the argument, so the line
    // keeps what the axis really holds.
    if (line && di::isRangeStatistic(barType_))
        di::storeStatisticsAxis(*line, barType_, axis_.getYAxisSet());
}

// Mode 1 hands over to the dialog. The other modes gather their inputs for barAutoYBounds: the
// statistics for mode 2, the alarm limits for mode 3, and the shown value in every case.
void TBar::BarAutoY(int mode) {
    if (mode == 1) {
        GetAchsen();
        repaintNeeded_ = true;
        Invalidate();
        return;
    }
    TDLine* line = ReturnLine();
    const YAxisSet current = axis_.getYAxisSet();
    di::AutoYInput in;
    in.mode = mode;
    in.hasLine = line != nullptr;
    in.value = GetZahl();
    in.lower = current.lower;
    in.upper = current.upper;
    in.main = current.main;
    if (line && mode == 2) {
        // While measuring the running statistics, else those over the line's statistics range.
        const di::Statistics s = measuring_ ? di::runningStatistics(*line) : di::rangeStatistics(*line);
        in.statMin = s[0];
        in.statMax = s[1];
    }
    if (line && mode == 3)
        std::tie(in.lowerLimit, in.upperLimit) = di::alarmLimits(*line);
    const auto bounds = di::barAutoYBounds(in);
    // No bounds means that nothing fits the mode or the data; the axis and the save mark then stay
    // as they are.
    if (!bounds)
        return;
    YAxisSet settings = current;
    settings.lower = bounds->first;
    settings.upper = bounds->second;
    applyAxis(settings);
    // The axis is part of the stored bar: the new bounds are a change to save.
    SetNTS(true);
    repaintNeeded_ = true;
    Invalidate();
}

void TBar::GetAchsen() {
    if (!axisDialogOpener())
        return;
    // The dialog works on a copy, so cancelling leaves the axis untouched.
    YAxisSet settings = axis_.getYAxisSet();
    if (!axisDialogOpener()(*this, settings))
        return;
    applyAxis(settings);
    SetNTS(true);
    Invalidate();
}

// ---- painting ----------------------------------------------------------------------------------------

double TBar::lowerBound() const { return std::min(axis_.getOrdinata1(), axis_.getOrdinata2()); }

bool TBar::beginLayout(QPainter& painter, QRect& r, int& textHeight) {
    // While the item is being resized nothing is laid out, unless drawing during resizing is
    // switched on; callers must stop on false, since r is then not set.
    if (direction::isResize(direction()) && !DrawOnSizeing())
        return false;
    r = RectAnpassen(GetClientRect(), true);
    textHeight = QFontMetrics(painter.font()).height();
    const int s = diaUnits().u3;
    QString unit;
    if (barType_ == di::kBarTurbulence) {
        unit = QStringLiteral("< % >");
    } else if (barType_ != di::kBarDeviation && barType_ != di::kBarVariance) {
        // Without a line or a unit the name is empty and just the brackets appear. Deviation and
        // variance get no unit text at all.
        const QString name = FUnit >= 0 && ReturnLine() ? diagrams::items::unitName(FUnit) : QString();
        unit = QStringLiteral("< ") + name + QStringLiteral(" >");
    }
    if (!unit.isEmpty()) {
        painter.save();
        QFont f = painter.font();
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(QColor(128, 0, 0));
        painter.drawText(QRect(r.left(), r.top() + s, r.width(), textHeight + 4), Qt::AlignLeft | Qt::AlignTop, unit);
        painter.restore();
    }
    return true;
}

void TBar::placeColumns() {
    const QRect area = area_.rect();
    const int w = barLarge_ ? 12 : 8;
    maxColumn_ = QRect(axis_.core().axisX() + 1, area.top(), w, area.height());
    // right() is the last pixel inside the area, so + 1 steps outside and + 3 leaves a gap. An
    // area from 20 with a width of 40 ends at 59, and the column starts at 63.
    limitColumn_ = QRect(area.right() + 1 + 3, area.top(), w, area.height());
}

void TBar::MyBarPaint(QPainter& painter) {
    QRect r;
    int th = 0;
    if (!beginLayout(painter, r, th))
        return;
    const int s = diaUnits().u3;
    r.setTop(r.top() + th + s);
    // Keeps rows free at the bottom for the digits, which are placed from the item's lower edge
    // further down.
    r.setBottom(r.bottom() - th - (barLarge_ ? 20 : 12));
    r.setRight(r.right() - 1);
    r.setBottom(r.bottom() - 1);
    const QRect copy = r;
    // Narrows r to what the axis leaves for the plot. The area is drawn in that part, then the
    // axis is drawn in the full rectangle from the copy, aligned to the finished area through
    // plotRect.
    axis_.ReturnCanvasRect(&painter, r, false);
    const int inset = barLarge_ ? 15 : 10;
    r.setLeft(r.left() + inset);
    r.setRight(r.right() - inset);
    area_.DrawDirect(&painter, r, palette());
    r = copy;
    axis_.plotRect = area_.rect();
    axis_.DrawDirect(&painter, r, false);
    // Must follow the axis drawing, because the left column is placed from the axis position and
    // both columns from the area.
    placeColumns();
    QRect led = RectAnpassen(GetClientRect(), true);
    led.setLeft(led.left() - s);
    // Counted up from the inclusive bottom row: with a bottom of 181 and large digits the strip
    // runs from 152 to 181, which is 30 rows.
    led.setTop(led.bottom() + 1 - (barLarge_ ? 30 : 22));
    FLED->DrawDirectBack(painter, led);
}

void TBar::DrawLED(QPainter& painter) {
    // Comes before the digits are drawn, since they take their colours from the fields it sets.
    applyStateColours();
    QRect led = RectAnpassen(GetClientRect(), true);
    led.setLeft(led.left() - diaUnits().u3);
    led.setTop(led.bottom() + 1 - (barLarge_ ? 30 : 22));
    FLED->DrawDirectBack(painter, led);
    FLED->DrawDirect(painter);
}

void TBar::DrawBar(QPainter& painter) {
    const QRect area = area_.rect();
    if (area.isEmpty())
        return;
    painter.save();
    // The clip is one pixel larger to the right and below, so the cross for a missing value can
    // reach its end points there.
    painter.setClipRect(area.adjusted(0, 0, 1, 1));
    const double value = GetZahl();
    if (value == kNoValue) {
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(area.topLeft(), area.bottomRight() + QPoint(1, 1));
        painter.drawLine(QPoint(area.right() + 1, area.top()), QPoint(area.left(), area.bottom() + 1));
    } else {
        const double lower = lowerBound();
        const double relation = axis_.core().relation();
        const int bottom = area.bottom() + 1;
        // The bar grows from the zero row, not from the bottom of the axis. Zero at row 100 and
        // the value at 60 fill rows 60 to 99; a negative value at row 130 fills 100 to 129.
        const int zeroRow = di::barRow(0, lower, relation, bottom);
        const int valueRow = di::barRow(value, lower, relation, bottom);
        // Between the two rows, bottom exclusive: a value on the zero row gives no height.
        QRect bar(QPoint(area.left() + 3, std::min(zeroRow, valueRow)),
                  QPoint(area.right() + 1 - 2 - 1, std::max(zeroRow, valueRow) - 1));
        if (bar.height() > 0) {
            const di::BarColours c = di::barColours(FLimitState);
            painter.fillRect(bar, fromColorRef(c.face));
            Frame3D(painter, bar, fromColorRef(c.light), fromColorRef(c.shadow), 1);
        }
    }
    painter.restore();
}

void TBar::DrawMaximas(QPainter& painter) {
    TDLine* line = ReturnLine();
    if (!line)
        return;
    const QRect area = area_.rect();
    painter.save();
    // Two extra rows above and below let a marker at the very end of the scale stay visible, while
    // markers further out are cut off.
    painter.setClipRect(QRect(0, area.top() - 2, width(), area.height() + 4));
    const double lower = lowerBound();
    const double relation = axis_.core().relation();
    const int bottom = area.bottom() + 1;
    const auto mark = [&](double v, int x, int smallCode) {
        if (compWrongData(v))
            return;
        const QRect r = di::barMarkerRect(x, di::barRow(v, lower, relation, bottom), barLarge_);
        // The large pictures follow the small ones in the cache: codes 0, 1 and 2 become 3, 4 and
        // 5.
        BitmapCache().PaintBitmap(painter, r, barLarge_ ? smallCode + 3 : smallCode);
    };
    const auto [min, max] = markerExtremes(*line);
    mark(max, maxColumn_.left(), 0);
    mark(min, maxColumn_.left(), 0);
    const auto [lowerLimit, upperLimit] = di::alarmLimits(*line);
    mark(upperLimit, limitColumn_.left(), 1);
    mark(lowerLimit, limitColumn_.left(), 2);
    painter.restore();
}

void TBar::MyPaint(QPainter* painter) {
    // The header (and after it the hub's status signal 2), then the bar's own layout and items.
    TBarLedBasis::MyPaint(painter);
    if (!painter || (direction::isResize(direction()) && !DrawOnSizeing()))
        return;
    // The size follows frame and digits; a paint leaves the window's need to save alone.
    applyBarSize();
    // This order is required: the layout sets the area, the columns and the axis scale that
    // DrawBar and DrawMaximas read.
    MyBarPaint(*painter);
    DrawLED(*painter);
    DrawBar(*painter);
    DrawMaximas(*painter);
    if (barType_ == di::kBarValue)
        DrawPastBrokenAndInjured(*painter, ReturnLine());
}

// ---- mouse and hints ----------------------------------------------------------------------------------

void TBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!foundation::SystemOffen())
        return;
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // The tests are independent and use the rectangles of the last paint, so a point lying in
        // two regions runs both modes in this order.
        if (axis_.rect().contains(p)) BarAutoY(1);
        if (area_.rect().contains(p)) BarAutoY(4);
        if (maxColumn_.contains(p)) BarAutoY(2);
        if (limitColumn_.contains(p)) BarAutoY(3);
    }
    TBarLedBasis::mouseDoubleClickEvent(event);
}

QString TBar::GetHint(QPoint pos) const {
    if (!ReturnLine())
        return {};
    QString hint;
    // Later matches replace earlier ones, and an indicator goes before all of them, but only if it
    // has something to say.
    if (axis_.rect().contains(pos)) hint = foundation::text::GetText(1072, QStringLiteral("StResDiagAchse"));
    if (area_.rect().contains(pos)) hint = foundation::text::GetText(1040, QStringLiteral("StResBarHint2"));
    if (maxColumn_.contains(pos)) hint = foundation::text::GetText(1041, QStringLiteral("StResBarHint3"));
    if (limitColumn_.contains(pos)) hint = foundation::text::GetText(1042, QStringLiteral("StResBarHint4"));
    if (FBrokenRect.contains(pos) || FLimitRect.contains(pos)) {
        const QString indicator = indicatorHint(pos);
        if (!indicator.isEmpty())
            hint = indicator;
    }
    return hint.isEmpty() ? TBarLedBasis::GetHint(pos) : hint;
}

// ---- stored form ----------------------------------------------------------------------------------------

void TBar::SaveToFile(QIODevice& stream) {
    // The base part comes first in the stream, and LoadFromFile reads in the same order.
    TBarLedBasis::SaveToFile(stream);
    const di::BarRecord record = di::barRecord(barType_, axis_.getYAxisSet());
    stream.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
}

bool TBar::LoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    if (!TBarLedBasis::LoadFromFile(stream))
        return false;
    const std::optional<QByteArray> bytes = readExactly(stream, di::kBarRecordSize);
    if (!bytes) {
        // The base part was already read, so the stream goes back to where the whole item began,
        // not just to the start of the bar record.
        stream.seek(start);
        reportDamaged(QStringLiteral("bar display"));
        return false;
    }
    di::BarRecord record;
    std::copy(bytes->begin(), bytes->end(), record.begin());
    const di::BarRecordRead read = di::readBarRecord(record);
    // A record that yields no axis leaves the present one in place, and loading still succeeds.
    if (read.axis)
        axis_.setYAxisSet(*read.axis);
    // Assigned directly, because setbarType would replace the header just loaded and, for the
    // later types, the axis too.
    barType_ = read.type;
    SetNTS(false);
    return true;
}

}  // namespace diagrams::ui

// TDiag: the overview of an enlarged diagram. The host makes it, passes its lines, axes and header
// settings on and frees it; it draws the overview's cached picture over its own and the band of its
// view over that. The overview's picture is made anew only when the overview changed (lines, axes,
// size, settings) or the host's picture under the strip did; a change of the host's view only moves
// the band.

#include "diagrams/ui/overview_diag.h"
#include "diagrams/ui/yt_diag.h"
#include "reports/print/ui/my_vpe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace diagrams::ui {

namespace {

constexpr QRgb kBandXor = 0x404040;

}  // namespace

void TDiag::SetOverViewAn(bool on) {
    const AreaRect area = GetArea();
    const bool filling = parentWidget() && AreaRect{x(), y(), x() + width(), y() + height()} == area;
    if (on == ShouldShowOverView)
        return;
    overviewHeight_ = height() / 5;
    ShouldShowOverView = on;
    if (filling) {
        if (on)
            AddOverview(overviewHeight_);
        else
            DelOverView();
    }
    SetNTS(true);
    invalidatePicture();
}

void TDiag::AddOverview(int height) {
    if (!LinesGotData() || measuring_ || overview_ || isOverview())
        return;
    overviewHeight_ = height;
    auto* o = new tOverviewDiag(*this);
    overview_ = o;
    CopyToDia(*o);
    o->printing_ = printing_;
    o->UseBitMap = false;
    o->FreeBitMap = true;
    o->NoFrame = true;
    o->Sizeable = false;
    o->Moveable = false;
    o->SetHeaderFont(HeaderFont());
    o->setToolTip({});
    o->setTagesWechsel(dayMarks_);
    // A press in the strip asks for the host's focus.
    o->OnSetOnTop = [this](TDiaBasis&) { askForFocus(); };
    overviewTakesAxes();
    // Its header shows the restore button: its buttons act on the enlarged host.
    o->TDiaWithTop::OverViewDiaAnschalten(0);
    if (autoEvaluation()) {
        o->SetisVisible(false);
    } else {
        placeOverview();
        o->show();
    }
    invalidatePicture();
}

void TDiag::overviewTakesAxes() {
    TDiag* o = overview();
    if (!o)
        return;
    for (std::size_t i = 0; i < yAxes_.size(); ++i)
        o->yAxes_[i].setYAxisSet(yAxes_[i].getYAxisSet());
    o->SetXAxisSet(getXAxisSet());
    o->AutoX();
    o->AutoY();
    o->invalidatePicture();
}

void TDiag::DelOverView() {
    TDiag* o = overview();
    if (!o)
        return;
    overview_ = nullptr;
    // It may be inside a line's destroy walk or one of its own calls: it leaves its lines now and is
    // deleted when the event loop comes back.
    o->destroying_ = true;
    o->FreeListe();
    o->hide();
    o->deleteLater();
    if (!destroying_) {
        SetShowHeader(true);
        invalidatePicture();
    }
}

void TDiag::ShouldHaveOverAndLegende(bool& overview, bool& legend) const {
    overview = ShouldShowOverView;
    legend = ShouldShowLegende;
}

void TDiag::HasOverAndLegende(bool& overview, bool& legend) const {
    overview = overview_ != nullptr;
    legend = legend_ != nullptr;
}

void TDiag::AddOverAndLegende(bool overview, bool legend) {
    overviewHeight_ = height() / 5;
    legendHeight_ = height() / 5;
    if (overview)
        AddOverview(overviewHeight_);
    else
        DelOverView();
    if (legend)
        AddLegende();
    else
        DelLegende();
}

QRect TDiag::getRectForOverview() const {
    QRect r = GetClientRect();
    r.setBottom(unitRowBottom_ - 1);
    return r;
}

void TDiag::placeOverview() {
    TDiag* o = overview();
    if (!o)
        return;
    const int strip = unitRowBottom_ > 0 ? unitRowBottom_ : overviewHeight_;
    if (o->geometry() != QRect(0, 0, width(), strip))
        o->SetBounds(0, 0, width(), strip);
}

void TDiag::StartAutoAuswertung() {
    TDiaWithTop::StartAutoAuswertung();
    if (TDiag* o = overview())
        o->StartAutoAuswertung();
}

void TDiag::BeendeAutoAuswertung() {
    TDiaWithTop::BeendeAutoAuswertung();
    if (TDiag* o = overview())
        o->BeendeAutoAuswertung();
}

int TDiag::overviewRenderCount() const {
    const TDiag* o = overview();
    return o ? o->renders_ : 0;
}

// ---- the band of the host's view ----------------------------------------------------------------

std::optional<QRect> TDiag::viewBand() const {
    const auto* host = qobject_cast<const TDiag*>(hostDiagram());
    if (!host || plot_.isEmpty())
        return std::nullopt;
    int a = 0;
    for (int i = 1; i <= 3 && a == 0; ++i)
        if (AchseHasLines(i))
            a = i;
    if (a == 0)
        return std::nullopt;
    auto ordered = [](double lo, double hi) { return std::make_pair(std::min(lo, hi), std::max(lo, hi)); };
    const TimeWindow hw = host->window();
    const TimeWindow ow = window();
    const auto [hStart, hEnd] = ordered(hw.from, hw.to);
    const auto [oStart, oEnd] = ordered(ow.from, ow.to);
    const TNeueYAchse& hostAxis = host->yAxes_[static_cast<std::size_t>(a - 1)];
    const TNeueYAchse& axis = yAxes_[static_cast<std::size_t>(a - 1)];
    const auto [hLower, hUpper] = ordered(hostAxis.getOrdinata1(), hostAxis.getOrdinata2());
    const auto [oLower, oUpper] = ordered(axis.getOrdinata1(), axis.getOrdinata2());
    if (hEnd < oStart || hStart > oEnd || hUpper < oLower || hLower > oUpper)
        return std::nullopt;
    const double start = std::max(hStart, oStart);
    const double end = std::min(hEnd, oEnd);
    const double lower = std::max(hLower, oLower);
    const double upper = std::min(hUpper, oUpper);
    const double perUnit = axis.core().relation();
    const double perSecond = xAxis_.getRelationX();
    auto px = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    int y1 = plot_.bottom() - px((upper - oLower) * perUnit);
    int y2 = plot_.bottom() - px((lower - oLower) * perUnit);
    const int x1 = plot_.left() + px((start - oStart) * perSecond);
    const int x2 = plot_.left() + px((end - oStart) * perSecond);
    if (y1 > y2)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void TDiag::zeichneZoomViereck(QPainter* painter) {
    if (!isOverview())
        return;
    const std::optional<QRect> band = viewBand();
    if (!band)
        return;
    if (!painter) {
        if (auto* doc = reports::print::MyVPE(); doc && printing_) {
            const int width = doc->Pen.width();
            doc->Pen.setWidth(3);
            doc->Pen.setColor(0);
            doc->Rectangle(band->left(), band->top(), band->right(), band->bottom());
            doc->Pen.setWidth(width);
        }
        return;
    }
    // Every row of the band inverted against 0x404040 over the overview's picture: a grey band over
    // the curves that the same drawing removes again.
    const QRect part = band->intersected(cache_.rect());
    if (part.isEmpty())
        return;
    QImage pixels = cache_.copy(part).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            row[x] ^= kBandXor;
    }
    painter->drawImage(part.topLeft(), pixels);
}

void TDiag::PreviewNow() {
    TDiaWithTop::PreviewNow();
    if (!isOverview())
        return;
    zeichneZoomViereck(nullptr);
    // Its layout was the paper's: the screen picture is made anew.
    EmbeddedBackground = true;
    repaintNeeded_ = true;
}

// ---- the overview over the host's picture -------------------------------------------------------

void TDiag::paintOverview(QPainter& painter) {
    TDiag* o = overview();
    if (!o || o->isHidden())
        return;
    const QRect strip = getRectForOverview().intersected(cache_.rect());
    if (strip.isEmpty())
        return;
    // The overview has no background of its own: it lies over the host's picture.
    const QImage under = cache_.copy(strip);
    if (o->repaintNeeded_ || o->EmbeddedBackground || under != overviewBackground_) {
        o->endLivePainter();
        o->cache_ = QImage(strip.bottomRight().x() + 1, strip.bottomRight().y() + 1, QImage::Format_RGB32);
        {
            QPainter b(&o->cache_);
            b.drawImage(strip.topLeft(), under);
            b.setFont(o->font());
            o->MyPaint(&b);
        }
        ++o->renders_;
        overviewBackground_ = under;
        o->repaintNeeded_ = false;
        o->EmbeddedBackground = false;
    }
    painter.drawImage(0, 0, o->cache_);
    o->zeichneZoomViereck(&painter);
    o->paintZoomFrame(painter);
}

void TDiag::BackUpLineList() {
    TDiaBasis::BackUpLineList();
    if (TDiag* o = overview())
        o->BackUpLineList();
}

void TDiag::restoreBackUpLines() {
    TDiaBasis::restoreBackUpLines();
    if (TDiag* o = overview())
        o->restoreBackUpLines();
}

void TDiag::destroyBackUp() {
    TDiaBasis::destroyBackUp();
    if (TDiag* o = overview())
        o->destroyBackUp();
}

}  // namespace diagrams::ui

// TDiag: layout, painting (the cached picture), printing and the printed information blocks.

#include "diagrams/layout_units.h"
#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "measuring/services.h"
#include "reports/print/ui/my_vpe.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace diagrams::ui {

namespace {

using reports::print::MyVPE;

// A null painter stands for the print document here and in the two helpers below. With neither, 15
// keeps the layout from working with a row height of zero.
int ytTextHeight(QPainter* painter) {
    if (painter)
        return painter->fontMetrics().height();
    return MyVPE() ? MyVPE()->TextHeight(QStringLiteral("WgEq")) : 15;
}

int ytTextWidth(QPainter* painter, const QString& text) {
    if (painter)
        return painter->fontMetrics().horizontalAdvance(text);
    return MyVPE() ? MyVPE()->TextWidth(text) : 0;
}

// Text with its top-left corner at (x, y) on the painter or the print document.
void ytText(QPainter* painter, int x, int y, const QString& text, const QColor& colour, bool bold,
            bool italic) {
    if (painter) {
        painter->save();
        QFont f = painter->font();
        f.setBold(bold);
        f.setItalic(italic);
        painter->setFont(f);
        painter->setPen(colour);
        painter->setBackgroundMode(Qt::TransparentMode);
        // drawText expects the baseline, so the ascent is added to the top: y 10 with an ascent of
        // 12 draws at 22.
        painter->drawText(QPoint(x, y + painter->fontMetrics().ascent()), text);
        painter->restore();
    } else if (auto* doc = MyVPE()) {
        // The document's font is shared by everything printed after this, so the style is put
        // back; the colour goes to 0, black, and not to its former value.
        const std::uint8_t style = doc->Font.style();
        doc->Font.setStyle(static_cast<std::uint8_t>((bold ? reports::print::fsBold : 0) |
                                                     (italic ? reports::print::fsItalic : 0)));
        // Red sits in the lowest byte and blue in the third: pure red gives 255, pure blue
        // 16711680.
        doc->Font.setColor(static_cast<reports::print::ColorRef>(colour.red() | (colour.green() << 8) |
                                                                 (colour.blue() << 16)));
        doc->TextOut(x, y, text);
        doc->Font.setStyle(style);
        doc->Font.setColor(0);
    }
}

// Negative units, such as the -1 of an axis that has taken no unit yet, give an empty name, and so
// does a missing name service.
QString ytUnitName(std::int32_t unit) {
    const auto& name = measuring::services().unitName;
    return unit >= 0 && name ? name(unit) : QString();
}

}  // namespace

// Asks for a full render at the next paint event. The partial rectangle is dropped because the
// whole window is repainted anyway; a flushDirty still in the queue then finds it empty.
void TDiag::invalidatePicture() {
    repaintNeeded_ = true;
    dirty_ = QRect();
    Invalidate();
}

void TDiag::resizeEvent(QResizeEvent* event) {
    // paintEvent would notice the new size by itself, but samples can arrive before it runs. The
    // flag makes canDrawIntoPicture refuse, so they are not drawn into a picture of the old size.
    repaintNeeded_ = true;
    TDiaWithTop::resizeEvent(event);
}

// The diagram is rendered into cache_ when the size or the flag calls for it; other paint events
// just copy it. Overview, cursors and zoom frame are drawn on the widget over the copy, so moving
// a cursor needs no new render.
void TDiag::paintEvent(QPaintEvent*) {
    if (gesperrt() || printing_ || autoEvaluation())
        return;
    ++paints_;
    const bool wasShown = HideFCRect();
    if (!frameDragging()) {
        if (cache_.size() != size() || repaintNeeded_) {
            // The shared painter must let go of the image before it is replaced or a second
            // painter opens on it.
            endLivePainter();
            if (cache_.size() != size())
                cache_ = QImage(size(), QImage::Format_RGB32);
            QPainter b(&cache_);
            // A painter on an image does not start with the widget's font, and MyPaint takes its
            // row heights from the painter's font.
            b.setFont(font());
            MyPaint(&b);
            ++renders_;
            placeOverview();
        }
        QPainter p(this);
        p.drawImage(0, 0, cache_);
        paintOverview(p);
        paintCursorState(p);
        paintZoomFrame(p);
        PaintOnCanvas(p);
    }
    ShowFCRect(wasShown);
}

// Used by the full render and by UpdateForAdded alike, so that a segment added later lands on the
// same scale as the curve. Axes are numbered from 1, yAxes_ from 0. The right and bottom edges are
// inclusive, as QRect counts them: left 50 and width 300 give right 349.
void TDiag::fillParams(const TDLine& line, DrawParams& p) const {
    const TNeueYAchse& axis = yAxes_[static_cast<std::size_t>(GetAchse(line) - 1)];
    p.left = plot_.left();
    p.top = plot_.top();
    p.right = plot_.right();
    p.bottom = plot_.bottom();
    p.toPrinter = printing_;
    p.zeroBased = getZeroBased();
    p.background = area_.backColor;
    p.xmin = xAxis_.GetAbzisse1();
    p.xmax = xAxis_.GetAbzisse2();
    p.xscale = xAxis_.getRelationX();
    p.ymin = axis.getOrdinata1();
    p.ymax = axis.getOrdinata2();
    p.yscale = axis.core().relation();
}

void TDiag::DrawLines(QPainter* painter) {
    std::optional<PainterTarget> target;
    if (painter) {
        // An empty clip rectangle means that no clip is set, so it must not count as missing the
        // plot.
        if (!painter->clipBoundingRect().isEmpty() && !painter->clipBoundingRect().intersects(plot_))
            return;
        target.emplace(*painter);
    }
    LinePainter linePainter;
    for (TDLine* line : GettDLineList()) {
        if (!line)
            continue;
        DrawParams p;
        // When printing without a painter the canvas stays null.
        p.canvas = target ? &*target : nullptr;
        fillParams(*line, p);
        DrawLine(linePainter, *line, p, drawCounters_.of(*line));
    }
}

void TDiag::DrawXEinheit(QPainter* painter, int x, int y) {
    const QString text = QStringLiteral("(") + xAxis_.getXAxisSet().format.toLower() + QStringLiteral(")");
    drawAxisUnit(painter, x, printing_ ? y : y - 2, text);
}

// x is the right end of the text, which grows to the left: with x 400 and a width of 30 it starts
// at 370 on the screen and at 360 in print.
void TDiag::drawAxisUnit(QPainter* painter, int x, int y, const QString& text) {
    const QColor colour = printing_ ? QColor(Qt::red) : QColor(128, 0, 0);
    int w = 0;
    if (painter) {
        // Measured in bold italic because ytText draws it so; the painter's current font could
        // give another width and shift the right end.
        QFont f = painter->font();
        f.setItalic(true);
        f.setBold(true);
        w = QFontMetrics(f).horizontalAdvance(text);
    } else {
        w = ytTextWidth(nullptr, text);
    }
    ytText(painter, (printing_ ? x - 10 : x) - w, y, text, colour, true, true);
}

// Compares the first ten characters of both formatted times: when equal they appear once,
// otherwise as a range. A zero-based axis shows its end time instead.
QString TDiag::dayChangeLabel() const {
    const TimeWindow w = window();
    auto& rlm = foundation::time::rlm();
    if (getZeroBased())
        return rlm.ReturnDateTimeStringZB(w.to);
    const QString d1 = rlm.ReturnDateTimeString(w.from).left(10);
    const QString d2 = rlm.ReturnDateTimeString(w.to).left(10);
    return d1 == d2 ? d1 : d1 + QStringLiteral(" - ") + d2;
}

void TDiag::DrawTagesWechsel(QPainter* painter) {
    if (!dayMarks_ || !LinesGotData())
        return;
    const TimeWindow w = window();
    const QString label = dayChangeLabel();
    const int h = textHeight_;
    // The label stands 1.5 text heights above the plot, 1.2 in print: a height of 15 gives 23 and
    // 18 pixels.
    const int top = plot_.top() - static_cast<int>(std::lround((printing_ ? 1.2 : 1.5) * h));
    const int right = plot_.right() - ytTextWidth(painter, QStringLiteral("A")) / 2;
    ytText(painter, right - ytTextWidth(painter, label), top, label, Qt::black, false, false);
    const double perSecond = xAxis_.getRelationX();
    // Rounds up to the next multiple of 86400 seconds: 100000 becomes 172800, while 86400 stays.
    // The sum is done in 64 bits so that a late start cannot overflow.
    std::int64_t t = (static_cast<std::int64_t>(w.from) + 86399) / 86400 * 86400;
    // Integer division cuts towards zero, which for negative times already rounds up: -100000
    // becomes -86400. The formula above would give 0 and lose that mark.
    if (w.from < 0)
        t = static_cast<std::int64_t>(w.from) / 86400 * 86400;
    for (; t < w.to; t += 86400) {
        if (t < w.from)
            continue;
        const int x = plot_.left() + static_cast<int>(std::nearbyint((t - w.from) * perSecond)) - 1;
        if (painter) {
            painter->setPen(Qt::black);
            painter->drawLine(x, plot_.top() - 2, x, plot_.top() - 7);
        } else if (auto* doc = MyVPE()) {
            doc->Line(x, plot_.top() - 2, x, plot_.top() - 7);
        }
    }
}

// Labels each used axis whose unit has a name, centred between the left edge of its band and the
// axis line: edges 20 and 60 with a name 16 wide start the text at 32. The colour is that of the
// first line on the axis with the same unit, so the default remains if no line matches.
void TDiag::paintUnitLabels(QPainter* painter, int y, const std::array<bool, 3>& used) {
    for (int a = 1; a <= 3; ++a) {
        if (!used[static_cast<std::size_t>(a - 1)])
            continue;
        TNeueYAchse& axis = getTYAchse(a);
        const QString name = ytUnitName(axis.getDimension());
        if (name.isEmpty())
            continue;
        QColor colour = printing_ ? QColor(Qt::red) : QColor(128, 0, 0);
        for (TDLine* line : GettDLineList()) {
            if (line && GetAchse(*line) == a && TDLineView(*line).getEinheit() == axis.getDimension()) {
                const auto c = static_cast<std::uint32_t>(TDLineView(*line).display().Farbe);
                colour = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
                break;
            }
        }
        const int left = axis.core().bandLeft();
        const int middle = (left + axis.core().axisX()) / 2;
        ytText(painter, middle - ytTextWidth(painter, name) / 2, y, name, colour, true, false);
    }
}

// Lays out and draws in one pass. The client rectangle r is cut down step by step, for overview,
// legend, unit row, buttons, and then the axes; what remains becomes plot_, which the drawing
// steps after it read. While painting_ is set, UpdateForAdded draws nothing, so it cannot touch a
// half-finished picture.
void TDiag::MyPaint(QPainter* painter) {
    painting_ = true;
    // The marks over the picture go with it: the cursor comes back below, the zoom rectangle at the
    // next move of the drag.
    if (!printing_) {
        forgetSingleCursor();
        zoomFrame_.reset();
    }
    TDiaWithTop::MyPaint(painter);
    // During a resize by dragging, layout and drawing are skipped unless DrawOnSizeing allows
    // them.
    const bool rubberBandResize = direction::isResize(direction()) && !DrawOnSizeing();
    if (!rubberBandResize) {
        textHeight_ = ytTextHeight(painter);
        const int h = textHeight_;
        const int gap = diaUnits().u3;
        QRect r = GetClientRect();
        // Printing overwrites these three fields with measures of the page; the screen values are
        // put back after the printed overview and legend are done.
        const int keptOverview = overviewHeight_;
        const int keptLegend = legendHeight_;
        const int keptUnitRowBottom = unitRowBottom_;
        if (printing_) {
            overviewHeight_ = r.height() / 5;
            legendHeight_ = legend_ ? printedLegendHeight() : r.height() / 5;
        }
        if (overview())
            r.setTop(r.top() + overviewHeight_);
        if (legend_) {
            if (!printing_)
                UpdateLegendePos();
            r.setBottom(r.bottom() - legendHeight_);
        }
        r = RectAnpassen(r, true);
        r.setTop(r.top() + h + gap);
        // Makes room on the left for the button column. A read-out has liveUpdate_ off and no
        // buttons, so its plot keeps the full width.
        if (!printing_ && measuring_ && liveUpdate_) {
            r.setLeft(r.left() + 25);
            placeMeasuringButtons(r.top());
        }
        // An overview without day-change marks has no line for the time unit (and draws none).
        const bool unitLine = !isOverview() || dayMarks_;
        if (unitLine)
            r.setBottom(r.bottom() - h);
        FuerZusatzControlsAnpassen(r);
        // The row of height h above the plot was set aside when the top was lowered by h and gap;
        // the unit names go there.
        const int unitRowY = r.top() - h;
        r.setRight(r.right() - 1);
        r.setBottom(r.bottom() - 1);
        if (unitLine)
            DrawXEinheit(painter, r.right(), r.bottom());
        xAxis_.ReturnCanvasRect(painter, r, printing_);
        std::array<bool, 3> used{};
        int lastUsed = 1;
        BelegeAchsen(used, lastUsed);
        // Copied before the Y axes take their bands, because drawAxes has to repeat the same walk
        // from the same start.
        QRect axesRect = r;
        for (int a = 1; a <= 3; ++a) {
            if (!used[static_cast<std::size_t>(a - 1)])
                continue;
            // The axes stand side by side and begin at the same top, so it is restored after each;
            // what the last used axis does to it stays and sets the top of the plot.
            const int top = r.top();
            getTYAchse(a).ReturnCanvasRect(painter, r, printing_);
            if (a != lastUsed)
                r.setTop(top);
        }
        paintUnitLabels(painter, unitRowY, used);
        unitRowBottom_ = unitRowY + gap;
        xAxis_.setBx(r.left());
        // If the X axis reports an overhang, everything moves right by it: with a left edge of 60
        // and an overhang of 8 the plot starts at 68. The used Y axes and axesRect move along, or
        // drawAxes would place the bands apart from the plot.
        if (const int over = xAxis_.getUeberhang(); over > 0) {
            for (int a = 1; a <= 3; ++a)
                if (used[static_cast<std::size_t>(a - 1)])
                    getTYAchse(a).setMove(over);
            r.setLeft(r.left() + over);
            axesRect.setLeft(axesRect.left() + over);
        }
        // Must be set before the drawing below: DrawTagesWechsel, fillParams and the axes read it.
        plot_ = r;
        area_.DrawDirect(painter, r, palette());
        // The axes lay themselves out again from the same rectangles when they draw.
        auto drawAxes = [&] {
            // Works on copies, so that the second call when printing starts from unchanged
            // rectangles.
            QRect t = r;
            xAxis_.DrawDirect(painter, t, printing_);
            QRect band = axesRect;
            for (int a = 1; a <= 3; ++a) {
                if (!used[static_cast<std::size_t>(a - 1)])
                    continue;
                TNeueYAchse& axis = getTYAchse(a);
                axis.plotRect = plot_;
                const int top = band.top();
                axis.DrawDirect(painter, band, printing_);
                if (a != lastUsed)
                    band.setTop(top);
            }
        };
        drawAxes();
        DrawTagesWechsel(painter);
        if (printing_) {
            if (TDiag* o = overview()) {
                // The overview takes its print branches from its own flag, which is set just for
                // this call and then put back.
                const bool wasPrinting = o->printing_;
                o->printing_ = true;
                o->PreviewNow();
                o->printing_ = wasPrinting;
            }
            if (legend_)
                DrawLegendeItems(GetClientRect());
            overviewHeight_ = keptOverview;
            legendHeight_ = keptLegend;
            unitRowBottom_ = keptUnitRowBottom;
        } else if (legend_ && painter) {
            legend_->viewport()->update();
            frameLegend(*painter);
        }
        HintergrundZeichnen(painter);
        // Drawn once more on paper, over whatever HintergrundZeichnen has put there.
        if (printing_)
            drawAxes();
        refreshMarker();
        // Lines stay out while updates are held back or a read-out runs; axes and background are
        // drawn regardless.
        if (UpdateCount() == 0 && liveUpdate_)
            DrawLines(painter);
        if (printing_)
            PrintDoAfterPaint();
        else if (painter)
            DoAfterPaint(painter);
    }
    // Outside the block, so that a skipped layout clears it too, and before DoCall, so that work
    // started there finds the painting finished.
    painting_ = false;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->DoCall();
}

// ---- printed information blocks ---------------------------------------------------------------

namespace {

// Prints at (x, y); the y below the text (the page's top when the text went to a new page).
int ytPrintAt(reports::print::tMyVPE& doc, int x, int y, const QString& text) {
    // An empty text still takes up one row, which keeps the rows of a block in step.
    if (text.isEmpty())
        return y + doc.TextHeight(QStringLiteral("WgEq"));
    const int below = doc.OutTextXy(x, y, text);
    // A result above the start is taken as a page change: y 2700 with a returned 150 continues at
    // the top of the page.
    return below < y ? doc.GetClientRect().top : below;
}

}  // namespace

int TDiag::PrintDiaTyp(int x, int y) {
    auto* doc = MyVPE();
    if (!doc)
        return y;
    using foundation::text::GetText;
    doc->Font.setSize(9);
    doc->Font.setStyle(0);
    const int c1 = x, c2 = c1 + doc->GPTW(13), c3 = c2 + doc->GPTW(2);
    // The heading moves y down first; the remaining cells form the row below it.
    y = ytPrintAt(*doc, c1, y, GetText(1085, QStringLiteral("StResDIAPAS2422")));
    ytPrintAt(*doc, c2, y, QStringLiteral(":"));
    ytPrintAt(*doc, c3, y,
              Kennung() == 1 ? GetText(1087, QStringLiteral("StResDIAPAS2426"))
                             : GetText(1088, QStringLiteral("StResDIAPAS2428")));
    return ytPrintAt(*doc, c1, y, GetText(1086, QStringLiteral("StResDIAPAS2423")));
}

int TDiag::PrintDiaGrundInfo(int x, int y) {
    auto* doc = MyVPE();
    if (!doc)
        return y;
    doc->Font.setSize(9);
    doc->Font.setStyle(0);
    const int c1 = x, c2 = c1 + doc->GPTW(13), c3 = c2 + doc->GPTW(2);
    // The results of these cells are ignored so that they share one y; the label in the first
    // column is printed last and gives the next row. The other blocks end their rows the same way.
    ytPrintAt(*doc, c2, y, QStringLiteral(":"));
    ytPrintAt(*doc, c3, y, GetHbText());
    return ytPrintAt(*doc, c1, y, foundation::text::GetText(1089, QStringLiteral("StResDIAPAS2448")));
}

int TDiag::PrintDiaZusatzInfo(int x, int y) {
    auto* doc = MyVPE();
    if (!doc)
        return y;
    using foundation::text::GetText;
    doc->Font.setSize(9);
    doc->Font.setStyle(0);
    const int c1 = x + 20, c2 = c1 + doc->GPTW(11), c3 = c2 + doc->GPTW(4), c4 = c3 + doc->GPTW(19),
              c5 = c4 + doc->GPTW(4), c6 = c5 + doc->GPTW(19);
    // One row for each axis that has lines, with lower limit, upper limit and unit. The row below
    // them gives the time window in the same columns.
    for (int a = 1; a <= 3; ++a) {
        if (!AchseHasLines(a))
            continue;
        TNeueYAchse& axis = getTYAchse(a);
        const std::int16_t format = axis.getYAxisSet().format;
        ytPrintAt(*doc, c2, y, GetText(1091, QStringLiteral("StResDIAPAS2497")));
        ytPrintAt(*doc, c3, y, formatAxisValue(axis.getOrdinata1(), format));
        ytPrintAt(*doc, c4, y, GetText(1092, QStringLiteral("StResDIAPAS2498")));
        ytPrintAt(*doc, c5, y, formatAxisValue(axis.getOrdinata2(), format));
        ytPrintAt(*doc, c6, y, ytUnitName(axis.getDimension()));
        y = ytPrintAt(
            *doc, c1, y,
            GetText(1090, QStringLiteral("StResDIAPAS2496")) + QLatin1Char(' ') + QString::number(a));
    }
    auto& rlm = foundation::time::rlm();
    const TimeWindow w = window();
    // Both ends use the same form, so a zero-based axis does not mix relative and absolute times.
    const bool zb = getZeroBased();
    ytPrintAt(*doc, c2, y, GetText(1095, QStringLiteral("StResDIAPAS2517")));
    ytPrintAt(*doc, c3, y, zb ? rlm.ReturnDateTimeStringZB(w.from) : rlm.ReturnDateTimeString(w.from));
    ytPrintAt(*doc, c4, y, GetText(1096, QStringLiteral("StResDIAPAS2519")));
    ytPrintAt(*doc, c5, y, zb ? rlm.ReturnDateTimeStringZB(w.to) : rlm.ReturnDateTimeString(w.to));
    ytPrintAt(*doc, c6, y, GetText(1093, QStringLiteral("StResDIAPAS2515")));
    return ytPrintAt(*doc, c1, y, GetText(1094, QStringLiteral("StResDIAPAS2516"))) + 10;
}

}  // namespace diagrams::ui

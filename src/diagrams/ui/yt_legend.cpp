// TDiag: the legend below the plot in the enlarged state (a row per line: a sample of the curve, the
// axis and the chosen text columns; in two-cursor mode a table of the values at both cursors).

#include "diagrams/plot/line_plotter.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/legend_layout.h"
#include "foundation/controls/ext_list_box.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/line_statistics.h"
#include "measuring/line/line_view.h"
#include "reports/print/ui/my_vpe.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

namespace diagrams::ui {

namespace {

using reports::print::MyVPE;

constexpr int kLegendRow = 16;
const QColor kLegendColour(236, 235, 232);

// The list's rows are drawn by the diagram.
class LegendRowDelegate final : public QStyledItemDelegate {
public:
    explicit LegendRowDelegate(TDiag& diagram) : QStyledItemDelegate(&diagram), diagram_(diagram) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        diagram_.LegendeListDrawItem(*painter, index.row(), option.rect,
                                     (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kLegendRow}; }

private:
    TDiag& diagram_;
};

reports::print::ColorRef colourRefOf(const QColor& c) {
    return static_cast<reports::print::ColorRef>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

// ---- the list

void TDiag::AddLegende() {
    if (legend_ || GettDLineList().empty())
        return;
    legend_ = new foundation::controls::TExtListBox(this);
    legend_->setFrameShape(QFrame::NoFrame);
    legend_->setSelectionMode(QAbstractItemView::SingleSelection);
    legend_->setUniformItemSizes(true);
    legend_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    legend_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = legend_->palette();
    pal.setColor(QPalette::Base, kLegendColour);
    legend_->setPalette(pal);
    legend_->setFont(font());
    legend_->SetTabvalues(QStringLiteral("17,34,72"));
    legend_->setItemDelegate(new LegendRowDelegate(*this));
    for (TDLine* line : GettDLineList())
        addLegendItem(line);
    UpdateLegendePos();
    // A child made while the window is hidden appears with it; one made later must be shown.
    if (isVisible())
        legend_->show();
}

void TDiag::addLegendItem(TDLine* line) {
    if (!legend_ || !line || legendRowOf(line) >= 0)
        return;
    auto* item = new QListWidgetItem(legend_);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(line)));
}

int TDiag::legendRowOf(const TDLine* line) const {
    if (!legend_)
        return -1;
    for (int i = 0; i < legend_->count(); ++i)
        if (legendLine(i) == line)
            return i;
    return -1;
}

TDLine* TDiag::legendLine(int row) const {
    if (!legend_ || row < 0 || row >= legend_->count())
        return nullptr;
    return static_cast<TDLine*>(legend_->item(row)->data(Qt::UserRole).value<void*>());
}

void TDiag::removeLegendItem(const TDLine* line) {
    if (const int row = legendRowOf(line); row >= 0)
        delete legend_->takeItem(row);
}

void TDiag::DelLegende() {
    delete legend_;
    legend_ = nullptr;
}

void TDiag::SetLegendeAn(bool on) {
    if (on != ShouldShowLegende) {
        legendHeight_ = height() / 5;
        ShouldShowLegende = on;
        if (enlarged_) {
            if (on)
                AddLegende();
            else
                DelLegende();
        }
        // The cursors show only with a legend; they come back at their times with it.
        for (QWidget* panel : {static_cast<QWidget*>(leftPanel_), static_cast<QWidget*>(rightPanel_)})
            if (panel)
                panel->setVisible(legend_ != nullptr);
    }
    SetNTS(true);
    invalidatePicture();
}

void TDiag::SetLegendeConfig(const std::array<std::uint8_t, 8>& configuration) {
    legendConfiguration = configuration;
    SetNTS(true);
    invalidatePicture();
}

void TDiag::switchNewLegende() {
    if (!legend_)
        return;
    DelLegende();
    legendHeight_ = height() / 5;
    AddLegende();
}

void TDiag::UpdateLegende() {
    if (legend_)
        legend_->viewport()->update();
}

LegendPlace TDiag::legendPlace() const {
    LegendGeometry g;
    g.windowWidth = width();
    g.windowHeight = height();
    const QRect client = GetClientRect();
    g.clientHeight = client.height();
    const QRect inner = RectAnpassen(client, true);
    g.innerBottom = inner.top() + inner.height();
    g.rowHeight = kLegendRow;
    g.lineCount = static_cast<int>(GettDLineList().size());
    g.twoCursors = twoCursors_;
    return calcLegendeRect(g);
}

void TDiag::UpdateLegendePos() {
    if (!legend_)
        return;
    const LegendPlace place = legendPlace();
    legendHeight_ = place.legendHeight;
    legend_->setGeometry(place.rect);
}

void TDiag::LegendeListDrawItem(QPainter& painter, int row, const QRect& rect, bool selected) {
    if (TDLine* line = legendLine(row))
        LowDrawLegendeItem(&painter, rect, *line, selected);
}

// ---- one row

int TDiag::legendAverageChar(QPainter* painter) const {
    if (painter)
        return averageCharWidth(painter->fontMetrics().horizontalAdvance(QStringLiteral("ERTLIGW")));
    return MyVPE() ? averageCharWidth(MyVPE()->TextWidth(QStringLiteral("ERTLIGW"))) : 7;
}

namespace {

// A text at (x, top of the row) on the painter, or on the print document cut from the end until it
// ends before the page's right edge.
void legendText(QPainter* painter, const QRect& row, int x, const QString& text, const QColor& colour) {
    if (text.isEmpty())
        return;
    if (painter) {
        painter->setPen(colour);
        painter->drawText(QRect(x, row.top(), 10000, row.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    auto* doc = MyVPE();
    if (!doc)
        return;
    const int right = doc->GetClientRect().right;
    QString cut = text;
    while (!cut.isEmpty() && x + doc->TextWidth(cut) > right)
        cut.chop(1);
    if (cut.isEmpty())
        return;
    doc->Font.setColor(colourRefOf(colour));
    doc->TextOut(x, row.top(), cut);
    doc->Font.setColor(0);
}

int legendTextWidth(QPainter* painter, const QString& text) {
    if (painter)
        return painter->fontMetrics().horizontalAdvance(text);
    return MyVPE() ? MyVPE()->TextWidth(text) : 0;
}

}  // namespace

QString TDiag::legendCellText(const TDLine& line, LegendCell cell, const TwoCursorValues& row,
                              LimitColour& colour) const {
    const TDLineView view(line);
    colour = LimitColour::normal;
    const int decimals = view.getNkStellen();
    switch (cell) {
        case LegendCell::device:
            return view.getErstelletext(1 | 2);
        case LegendCell::sensor:
            return view.getErstelletext(4);
        case LegendCell::unit:
            return view.getErstelletext(8);
        case LegendCell::description:
            return view.getErstelletext(16);
        case LegendCell::formula:
            return view.getErstelletext(32);
        case LegendCell::value: {
            if (measuring_) {
                measuring::line::TDisplayRecord last;
                view.getLastReceived(last);
                return legendValueText(last.value, decimals);
            }
            return legendValueText(valueAt(line, cursorTime_), decimals);
        }
        case LegendCell::valueLeft:
        case LegendCell::valueRight:
        case LegendCell::difference:
        case LegendCell::minimum:
        case LegendCell::maximum:
        case LegendCell::range:
        case LegendCell::mean:
            return twoCursorCellText(row, cell, colour);
        case LegendCell::none:
            break;
    }
    return {};
}

double TDiag::valueAt(const TDLine& line, std::int32_t time) const {
    if (time == foundation::time::kInvalidTime)
        return foundation::time::kNoValue;
    measuring::line::TWertAnZeitRecord r;
    TDLineView(line).getWertAnZeitZB(getZeroBased() ? 1 : 0, time, r);
    return r.value;
}

void TDiag::LowDrawLegendeItem(QPainter* painter, const QRect& rect, TDLine& line, bool selected) {
    const TDLineView view(line);
    const int a = legendAverageChar(painter);
    const bool screen = painter != nullptr;
    const int x = rect.left();
    const QColor text =
        screen ? palette().color(selected ? QPalette::HighlightedText : QPalette::Text) : QColor(Qt::black);
    if (screen)
        painter->fillRect(rect, selected ? palette().color(QPalette::Highlight) : kLegendColour);
    // The sample of the curve, in the line's colour, dash pattern and width.
    {
        std::optional<PainterTarget> target;
        if (screen)
            target.emplace(*painter);
        tDrawLineObject plotter;
        const auto& d = view.display();
        const int y = rect.top() + rect.height() / 2;
        const int from = x + (screen ? 10 : 30);
        const int to = x + (screen ? 60 : 170);
        plotter.PlotFenster(target ? &*target : nullptr, rect.left(), rect.top(), rect.right(),
                            rect.bottom());
        plotter.STLinestyle(dashPattern(d.LineStyle), d.LineDicke);
        plotter.NewLineCol(target ? &*target : nullptr, from, y, to, y, static_cast<std::uint32_t>(d.Farbe),
                           !screen);
        plotter.resetPlotFenster(target ? &*target : nullptr);
    }
    // The two-cursor table's values and statistics, once for the row.
    const TwoCursorValues row = twoCursors_ ? twoCursorValues(line) : TwoCursorValues{};
    int tx = x + (screen ? 70 : 210);
    legendText(painter, rect, tx, legendAxisText(&line == horizontalLine(), GetAchse(line)), text);
    tx += 4 * a + 10;
    const auto column = [&](const LegendColumn& col) {
        if (col.width == 0)
            return;
        LimitColour limit = LimitColour::normal;
        const QString s = legendCellText(line, col.cell, row, limit);
        QColor colour = text;
        if (limit == LimitColour::below)
            colour = QColor(0, 0, 255);
        else if (limit == LimitColour::above)
            colour = QColor(255, 0, 0);
        const int at =
            col.align == LegendAlign::right ? tx + col.width * a - legendTextWidth(painter, s) - a : tx;
        legendText(painter, rect, at, s, colour);
        tx += col.width * a;
    };
    if (twoCursors_) {
        for (int pos = 0; pos < kTwoCursorColumns; ++pos)
            column(twoCursorColumn(pos));
    } else {
        for (std::size_t pos = 0; pos < 7; ++pos)
            column(normalLegendColumn(legendConfiguration[pos], cursorOn_ && isYTDiaOrChild()));
    }
}

void TDiag::Draw2MarkerTabellenKopf(QPainter* painter, const QRect& row) {
    const int a = legendAverageChar(painter);
    int tx = row.left() + (painter ? 70 : 210) + 4 * a + 10;
    using foundation::text::GetText;
    for (int pos = 0; pos < kTwoCursorColumns; ++pos) {
        QString head;
        if (pos == 13) {
            head = GetText(1259, QStringLiteral("StResMax")) + QLatin1Char('-') +
                   GetText(1258, QStringLiteral("StResMin"));
        } else if (const HeadText h = twoCursorHead(pos); h.id != 0) {
            head = GetText(h.id, QString::fromLatin1(h.key));
        }
        // A heading wider than its value and unit columns would run into the next one: the span
        // heading is abbreviated ("Max-Min"), and only what still does not fit is cut at its end.
        const int room = (twoCursorColumn(pos).width + twoCursorColumn(pos + 1).width) * a - a / 2;
        if (pos == 13 && legendTextWidth(painter, head) > room)
            head = GetText(1259, QStringLiteral("StResMax")).left(3) + QLatin1Char('-') +
                   GetText(1258, QStringLiteral("StResMin")).left(3);
        while (!head.isEmpty() && legendTextWidth(painter, head) > room)
            head.chop(1);
        legendText(painter, row, tx, head, Qt::black);
        tx += twoCursorColumn(pos).width * a;
    }
}

// A one-pixel sunken frame one pixel outside the list (two at right and bottom).
void TDiag::frameLegend(QPainter& painter) {
    const QRect g = legend_->geometry();
    const int l = g.left() - 1, t = g.top() - 1, r = g.left() + g.width() + 1, b = g.top() + g.height() + 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(l, b, l, t);
    painter.drawLine(l, t, r, t);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r, t, r, b);
    painter.drawLine(r, b, l, b);
}

// ---- paper

void TDiag::PrintCalcLegendeHeightWithOutLegende(int& rowHeight, int& rows) const {
    auto* doc = MyVPE();
    rowHeight = doc ? doc->TextHeight(QStringLiteral("EqWg")) : kLegendRow;
    rows = 0;
    if (!legend_)
        return;
    rows = static_cast<int>(std::nearbyint(static_cast<double>(legend_->height()) / kLegendRow));
    rows = std::min(rows, legend_->count());
}

int TDiag::printedLegendHeight() const {
    int rowHeight = 0;
    int rows = 0;
    PrintCalcLegendeHeightWithOutLegende(rowHeight, rows);
    return rows * rowHeight + (twoCursors_ ? rowHeight : 0);
}

void TDiag::DrawLegendeItems(const QRect& area) {
    auto* doc = MyVPE();
    if (!doc || !legend_)
        return;
    doc->Font.setColor(0);
    int rowHeight = 0;
    int rows = 0;
    PrintCalcLegendeHeightWithOutLegende(rowHeight, rows);
    int y = area.bottom() + 1 - printedLegendHeight();
    if (twoCursors_) {
        Draw2MarkerTabellenKopf(nullptr, QRect(area.left(), y, area.width(), rowHeight));
        y += rowHeight;
    }
    const QModelIndex topIndex = legend_->indexAt(QPoint(1, 1));
    const int first = topIndex.isValid() ? topIndex.row() : 0;
    for (int i = first; i < legend_->count() && i < first + rows; ++i) {
        if (TDLine* line = legendLine(i))
            LowDrawLegendeItem(nullptr, QRect(area.left(), y, area.width(), rowHeight), *line, false);
        y += rowHeight;
    }
}

// ---- the enlarged state

void TDiag::OverViewDiaAnschalten(int h) {
    TDiag::TDiaWithTop::OverViewDiaAnschalten(h);
    overviewHeight_ = h / 5;
    legendHeight_ = h / 5;
    if (ShouldShowOverView)
        AddOverview(overviewHeight_);
    else
        DelOverView();
    if (ShouldShowLegende)
        AddLegende();
    else
        DelLegende();
    const bool was = enlarged_;
    enlarged_ = true;
    if (!was)
        invalidatePicture();
    if (OnSetOneLarge)
        OnSetOneLarge(*this);
}

void TDiag::OverViewDiaAbschalten() {
    TDiaWithTop::OverViewDiaAbschalten();
    DelOverView();
    DelLegende();
    freeCursorPanels();
    overviewHeight_ = 0;
    legendHeight_ = 0;
    if (enlarged_)
        invalidatePicture();
    enlarged_ = false;
}

void TDiag::DoAfterSetBounds() {
    TDiaWithTop::DoAfterSetBounds();
    UpdateLegendePos();
    placeOverview();
}

}  // namespace diagrams::ui

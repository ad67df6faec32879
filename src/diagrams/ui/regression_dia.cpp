/*
 * Runs a diagram whose two cursor times mark an interval, and turns that interval into value
 * texts, a fitted slope and a rating. On screen each paint ends in DoAfterPaint, which makes the
 * child panels if needed, places them, brings the cursor times into the window and then works out
 * results_. The result panels just draw the texts held there. Dragging a bar enters through
 * barMoved, which stores the new time and repaints at once, so the same path refreshes everything.
 * Printing borrows the cursor times and results_, writes to the print document and puts them back.
 */
#include "diagrams/ui/regression_dia.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/marker_panel.h"
#include "diagrams/ui/regression_dialogs.h"
#include "diagrams/yt/legend_layout.h"
#include "diagrams/yt/regression_record.h"
#include "diagrams/yt/slope_rating.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"
#include "reports/print/ui/my_vpe.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace diagrams::ui {

namespace {

using foundation::text::GetText;
using foundation::time::kInvalidTime;

// Two halves of a result panel, each text starting 2 pixels inside its half's top-left corner.
void drawHalfText(QPainter& painter, const QRect& half, const QString& text, const QColor& colour,
                  bool bold) {
    painter.save();
    // Text too long for its half is cut off at the edge and cannot run into the other half.
    painter.setClipRect(half);
    QFont f = painter.font();
    f.setBold(bold);
    painter.setFont(f);
    painter.setPen(colour);
    // drawText takes the baseline, not the top of the letters, so the font's ascent is added; it
    // is measured after the bold setting, which can change it.
    painter.drawText(QPoint(half.left() + 2, half.top() + 2 + painter.fontMetrics().ascent()), text);
    painter.restore();
}

QRect upperHalf(const QRect& r) {
    return QRect(r.left(), r.top(), r.width(), r.height() / 2);
}

// Takes the rest of the height, so an odd pixel is not lost: a height of 31 gives 15 above and 16
// below.
QRect lowerHalf(const QRect& r) {
    return QRect(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
}

// Draws a sunken one-pixel edge. QRect's right() and bottom() are the last pixels inside the
// rectangle, so the light lines stay within the panel.
void lowerBevel(QPainter& painter, const QWidget& panel) {
    const QRect r = panel.rect();
    const QPalette& palette = panel.palette();
    painter.fillRect(r.left(), r.top(), r.width(), 1, palette.color(QPalette::Dark));
    painter.fillRect(r.left(), r.top(), 1, r.height(), palette.color(QPalette::Dark));
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, palette.color(QPalette::Light));
    painter.fillRect(r.right(), r.top(), 1, r.height(), palette.color(QPalette::Light));
}

}  // namespace

// ---- title bar --------------------------------------------------------------------------------

tTopPanel::tTopPanel(QWidget* parent) : TCanvasPanel(parent) {
    // Without tracking, Qt sends moves only while a button is held, and the bar would not rise
    // when the mouse merely passes over it.
    setMouseTracking(true);
    setToolTip(GetText(1300, QStringLiteral("StResTopPanelHint")));
}

void tTopPanel::setBevel(Bevel bevel) {
    // Mouse moves call this again and again; leaving early when nothing changes avoids a repaint
    // for each of them.
    if (bevel == bevel_)
        return;
    bevel_ = bevel;
    update();
}

void tTopPanel::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void tTopPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QPalette& palette = this->palette();
    p.fillRect(r, palette.color(QPalette::Button));
    if (bevel_ != Bevel::None) {
        const QColor topLeft = palette.color(bevel_ == Bevel::Raised ? QPalette::Light : QPalette::Dark);
        const QColor bottomRight = palette.color(bevel_ == Bevel::Raised ? QPalette::Dark : QPalette::Light);
        p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    }
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette.color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter, caption_);
}

void tTopPanel::mouseMoveEvent(QMouseEvent* event) {
    // Taken here: passed on, the diagram's own move would flatten the bar again.
    if (!(event->buttons() & Qt::LeftButton))
        setBevel(Bevel::Raised);
    event->accept();
}

void tTopPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setBevel(Bevel::Lowered);
}

void tTopPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setBevel(Bevel::Raised);
    // Qt sends the release here even when the mouse has left the bar, so the position decides:
    // letting go outside cancels the click. The bevel is raised first because OnClick may open a
    // dialog and return late.
    if (rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

// ---- the diagram ------------------------------------------------------------------------------

tRegressionsDia::tRegressionsDia(QWidget* parent)
    : TDiag(parent), rightTime_(kInvalidTime), leftTime_(kInvalidTime) {
    ShouldShowLegende = false;
    ShouldShowOverView = false;
    SetHbText(StandardHeaderText(kind::kRegression));
    SetNTS(false);
    // The default choice can be replaced from outside; titleBarClicked does nothing when it is
    // empty.
    chooseFatClass = [](QWidget* owner, int current) { return openFatClassChoice(owner, current); };
}

std::int32_t tRegressionsDia::Kennung() const {
    return kind::kRegression;
}

void tRegressionsDia::SetBounds(int left, int top, int width, int height) {
    // placeBar sets this flag while it positions a bar, and a call arriving in that time must not
    // resize the diagram or mark it as changed.
    if (placingBars_)
        return;
    TDiag::SetBounds(left, top, width, height);
    SetNTS(true);
}

bool tRegressionsDia::AddALine(TDLine* line, int* count) {
    // Set before the base call, so that overrides reached from there already see the new line.
    line_ = line;
    const bool added = TDiag::AddALine(line, count);
    SetNTS(true);
    return added;
}

// Stores the times unchecked; the next paint passes them through placeBar, which fits them to the
// time window.
void tRegressionsDia::setCursorTimes(std::int32_t left, std::int32_t right) {
    leftTime_ = left;
    rightTime_ = right;
    invalidatePicture();
}

void tRegressionsDia::setFatClass(int fatClass) {
    // Out-of-range values are pulled to the nearest class, so -1 becomes 0; this also covers a
    // class read from a file.
    fatClass_ = std::clamp(fatClass, 0, kFatClassCount - 1);
    // Before the first paint there is no title bar; createPanels then gives it the caption from
    // fatClass_.
    if (titleBar_)
        titleBar_->setCaption(fatClassName(fatClass_));
    invalidatePicture();
}

void tRegressionsDia::Preparepopup(QMenu& menu) {
    TDiag::Preparepopup(menu);
    static const std::set<int> kKept{43, 44, 45, 46, 47, 50, 56, 59, 152};
    for (QAction* action : menu.actions()) {
        // Entries outside the set stay visible but disabled. An action without a number in its
        // data reads as 0, which is not in the set, so it is disabled too.
        if (!action->isSeparator() && !kKept.contains(action->data().toInt()))
            action->setEnabled(false);
    }
}

void tRegressionsDia::FuerZusatzControlsAnpassen(QRect& plot) {
    // Printed output reserves three times the screen's space: 51 units instead of 17 at the top
    // and 96 instead of 32 at the bottom. The 96 equals the height of the boxes in printResults.
    const int factor = printing() ? 3 : 1;
    plot.setTop(plot.top() + factor * kTitleBarHeight);
    plot.setBottom(plot.bottom() - factor * kResultPanelHeight);
}

void tRegressionsDia::SaveToFile(QIODevice& stream) {
    TDiag::SaveToFile(stream);
    // The tail follows directly after the base record, with the right time before the left one.
    // LoadFromFile reads in the same order, so both must change together.
    stream.write(encodeRegressionTail({rightTime_, leftTime_, static_cast<std::uint8_t>(fatClass_)}));
    SetNTS(false);
}

bool tRegressionsDia::LoadFromFile(QIODevice& stream) {
    if (!TDiag::LoadFromFile(stream))
        return false;
    const std::optional<RegressionTail> tail = readRegressionTail(stream);
    if (!tail) {
        // A cut tail: the cursor times and the class stay as they are.
        reportDamaged(QStringLiteral("regression diagram record"));
        return false;
    }
    rightTime_ = tail->rightTime;
    leftTime_ = tail->leftTime;
    // Goes through setFatClass, so that the value is clamped and an existing title bar gets its
    // new caption.
    setFatClass(tail->fatClass);
    invalidatePicture();
    repaint();
    SetNTS(true);
    return true;
}

// ---- panels and bars (at every paint) ----------------------------------------------------------

void tRegressionsDia::createPanels() {
    // The panels and bars are made together, so this one pointer tells whether they exist.
    if (valuePanel_)
        return;
    auto makeResultPanel = [this](void (tRegressionsDia::*paint)(QPainter&, const QRect&) const) {
        auto* panel = new foundation::controls::TCanvasPanel(this);
        panel->OnBeforePaint = [](foundation::controls::TCanvasPanel&) { return false; };
        panel->OnPaint = [this, paint](foundation::controls::TCanvasPanel& sender, QPainter& canvas) {
            canvas.fillRect(sender.rect(), sender.palette().color(QPalette::Button));
            (this->*paint)(canvas, sender.rect().adjusted(1, 1, -1, -1));
            lowerBevel(canvas, sender);
        };
        // A child added to a parent that is already visible stays hidden in Qt until it is shown
        // explicitly.
        panel->show();
        return panel;
    };
    valuePanel_ = makeResultPanel(&tRegressionsDia::paintValuePanel);
    slopePanel_ = makeResultPanel(&tRegressionsDia::paintSlopePanel);
    titleBar_ = new tTopPanel(this);
    titleBar_->setCaption(fatClassName(fatClass_));
    titleBar_->OnClick = [this] { titleBarClicked(); };
    titleBar_->show();
    auto makeBar = [this](bool left) {
        auto* bar = new TMarkerPanel(this);
        bar->OnGetTime = [this](TMarkerPanel& sender, std::int16_t& column) {
            // The column is passed by reference, so RtTime can move it to the sample it snapped
            // to; the bar's present time goes in as the one to keep.
            return RtTime(column, sender.markerTime);
        };
        bar->OnNewPos = [this, left](TMarkerPanel&, std::int32_t time) {
            // Hands over a reference to the member itself, so barMoved can serve both bars and
            // change the right cursor time.
            barMoved(left ? leftTime_ : rightTime_, time);
        };
        bar->show();
        return bar;
    };
    leftBar_ = makeBar(true);
    rightBar_ = makeBar(false);
}

void tRegressionsDia::placePanels() {
    const int w = width();
    const int h = height();
    // For a width of 406 each half is 200: the value panel covers 3 to 202 and the slope panel 204
    // to 403, leaving a one-pixel gap.
    const int half = (w - 6) / 2;
    valuePanel_->setGeometry(3, h - 34, half, kResultPanelHeight);
    slopePanel_->setGeometry(half + 4, h - 34, half, kResultPanelHeight);
    const int top = RectAnpassen(GetClientRect(), true).top() + 2;
    titleBar_->setGeometry(plotRect().left(), top, plotRect().width(), 20);
    titleBar_->setCaption(fatClassName(fatClass_));
}

void tRegressionsDia::placeBar(TMarkerPanel* bar, std::int32_t& time, bool left) {
    const TimeWindow w = window();
    // time refers to leftTime_ or rightTime_, so the adjusted value is kept, and workOutResults
    // later uses it. This also happens during a drag.
    time = left ? diagrams::leftCursorTime(time, w) : diagrams::rightCursorTime(time, w);
    // During a drag the bar already stands where the mouse put it; moving it from inside the paint
    // would interfere with the drag.
    if (barMoving_)
        return;
    const QRect plot = plotRect();
    const int column = diagrams::cursorColumn(time, plot.left(), timeAxis().getRelationX(), w.from);
    // Guards against SetBounds being reached while the bar is moved, which would otherwise lay out
    // the diagram again in the middle of a paint.
    placingBars_ = true;
    bar->RegSetBounds(column - 2, plot.top(), TMarkerPanel::barWidth(), plot.height());
    placingBars_ = false;
    bar->markerTime = time;
}

void tRegressionsDia::placeBars() {
    placeBar(leftBar_, leftTime_, true);
    placeBar(rightBar_, rightTime_, false);
}

void tRegressionsDia::barMoved(std::int32_t& time, std::int32_t newTime) {
    time = newTime;
    barMoving_ = true;
    invalidatePicture();
    // repaint() paints before it returns, so placeBar still sees barMoving_ set. With update() the
    // paint would come after the flag is cleared.
    repaint();
    barMoving_ = false;
    SetNTS(true);
}

void tRegressionsDia::titleBarClicked() {
    if (!chooseFatClass)
        return;
    const std::optional<int> chosen = chooseFatClass(this, fatClass_);
    // A cancelled choice gives no value, and neither the class nor the changed mark is touched.
    if (!chosen)
        return;
    setFatClass(*chosen);
    SetNTS(true);
}

void tRegressionsDia::mouseMoveEvent(QMouseEvent* event) {
    // tTopPanel accepts its own moves, so a move arriving here means the mouse is elsewhere on the
    // diagram and the bar can go flat.
    if (titleBar_)
        titleBar_->setBevel(tTopPanel::Bevel::None);
    TDiag::mouseMoveEvent(event);
}

void tRegressionsDia::DoAfterPaint(QPainter* painter) {
    // The order matters: the later steps use the panel pointers without a check, and
    // workOutResults needs the times that placeBars has adjusted. The panels are updated last, so
    // that they show the new texts.
    createPanels();
    placePanels();
    placeBars();
    workOutResults(painter);
    valuePanel_->update();
    slopePanel_->update();
}

void tRegressionsDia::PrintDoAfterPaint() {
    const TimeWindow w = window();
    // The paper shows the cursors where the screen has them; a missing time takes its default there
    // only, and the screen's results stay.
    const std::int32_t keptLeft = leftTime_;
    const std::int32_t keptRight = rightTime_;
    const Results keptResults = results_;
    leftTime_ = diagrams::leftCursorTime(leftTime_, w);
    rightTime_ = diagrams::rightCursorTime(rightTime_, w);
    // A null painter sends the fitted line to the paper instead of the screen.
    workOutResults(nullptr);
    printResults();
    leftTime_ = keptLeft;
    rightTime_ = keptRight;
    results_ = keptResults;
}

// ---- results -----------------------------------------------------------------------------------

void tRegressionsDia::workOutResults(QPainter* painter) {
    Results r;
    // The bars may be dragged past each other, so the times are sorted first: left 500 and right
    // 200 give earlier 200 and later 500, and the first value text belongs to 200.
    r.earlier = std::min(leftTime_, rightTime_);
    r.later = std::max(leftTime_, rightTime_);
    auto& rlm = foundation::time::rlm();
    r.values[0] = rlm.ReturnDateTimeString(r.earlier) + QStringLiteral(":  ") + valueText(r.earlier);
    r.values[1] = rlm.ReturnDateTimeString(r.later) + QStringLiteral(":  ") + valueText(r.later);
    // Two cursors at the same time span no interval to fit a line through, so slopeShown stays
    // false and the slope panel is left blank.
    if (r.earlier != r.later) {
        if (const std::optional<Fit> fit = fitBetween(r.earlier, r.later)) {
            drawFit(painter, *fit, r.earlier, r.later);
            r.slopeShown = true;
            r.fitStart = fit->start;
            r.fitEnd = fit->end;
            const QString unit = lineUnit();
            r.slopeText = GetText(1297, QStringLiteral("StResSteigung")) + QLatin1Char(' ') +
                          foundation::util::fixedText(fit->slope, 4) + QLatin1Char(' ') + unit +
                          QStringLiteral("/s");
            int category = -1;
            QString rating;
            GradientEvalStr(fatClass_, category, rating, fit->slope);
            // Only a category above zero is printed with its number; zero and the initial -1 both
            // lead to the text from GetText 1299 followed by the rating.
            r.ratingText = category > 0
                               ? GetText(1298, QStringLiteral("StResKategorie")) + QLatin1Char(' ') +
                                     QString::number(category) + QLatin1Char(' ') + rating
                               : GetText(1299, QStringLiteral("StResAusserhalb")) + QLatin1Char(' ') + rating;
        }
        SetNTS(true);
    }
    // Replaced as a whole, so that a paint without a fit leaves no slope or rating from an earlier
    // one.
    results_ = r;
}

void tRegressionsDia::paintValuePanel(QPainter& painter, const QRect& area) const {
    QFont f(QStringLiteral("Arial"), 9);
    painter.setFont(f);
    drawHalfText(painter, upperHalf(area), results_.values[0], Qt::black, false);
    drawHalfText(painter, lowerHalf(area), results_.values[1], Qt::black, false);
}

void tRegressionsDia::paintSlopePanel(QPainter& painter, const QRect& area) const {
    // The panel's OnPaint has already filled the background, so returning here shows an empty
    // panel.
    if (!results_.slopeShown)
        return;
    QFont f(QStringLiteral("Arial"), 9);
    painter.setFont(f);
    drawHalfText(painter, upperHalf(area), results_.slopeText, Qt::black, false);
    drawHalfText(painter, lowerHalf(area), results_.ratingText, Qt::red, false);
}

void tRegressionsDia::printResults() {
    auto* doc = reports::print::MyVPE();
    if (!doc)
        return;
    const QRect client = GetClientRect();
    // For a client width of 1818 each box is 900 wide: the first starts 9 units in and the second
    // begins where the first ends, so they share an edge.
    const int r = (client.width() - 18) / 2;
    const int top = client.bottom() - 102;
    const int bottom = client.bottom() - 6;
    const std::uint8_t keptStyle = doc->Font.style();
    const int keptSize = doc->Font.size();
    doc->Font.setName(QStringLiteral("Arial"));
    doc->Font.setSize(12);
    doc->Font.setStyle(0);
    doc->Font.setColor(0);
    auto box = [&](int left, const QString& first, const QString& second, bool secondRed) {
        doc->Rectangle(left, top, left + r, bottom);
        const int x = left + 6;
        const int y1 = top + 6;
        // The second text starts halfway down the box: with client.bottom() at 2000 the box runs
        // from 1898 to 1994, the first text sits at 1904 and the second at 1946.
        const int y2 = (top + 6 + bottom - 6) / 2;
        doc->TextOut(x, y1, first);
        if (secondRed) {
            // Red sits in the lowest byte of this colour number. Colour and style are reset after
            // the text, so the next box starts in plain black.
            doc->Font.setColor(0x0000FF);
            doc->Font.setStyle(reports::print::fsBold);
        }
        doc->TextOut(x, y2, second);
        doc->Font.setColor(0);
        doc->Font.setStyle(0);
    };
    box(client.left() + 9, results_.values[0], results_.values[1], false);
    // The box is drawn even without a fit, with empty texts, so the printed layout stays the same.
    box(client.left() + 9 + r, results_.slopeShown ? results_.slopeText : QString(),
        results_.slopeShown ? results_.ratingText : QString(), true);
    const QString title = fatClassName(fatClass_);
    // Bold is set before TextWidth is asked, since the centring over the plot needs the width in
    // the font that is printed.
    doc->Font.setStyle(reports::print::fsBold);
    const int titleTop = RectAnpassen(client, true).top() + 6;
    doc->TextOut(plotRect().left() + (plotRect().width() - doc->TextWidth(title)) / 2, titleTop, title);
    doc->Font.setStyle(keptStyle);
    doc->Font.setSize(keptSize);
}

void registerRegressionDiagram() {
    // The manager's table receives a function, not an instance, so each call makes a new diagram
    // under the parent it is given.
    registerDiagramKind(6, [](QWidget* parent) { return new tRegressionsDia(parent); });
}

}  // namespace diagrams::ui

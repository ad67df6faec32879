/*
 * Shows the newest sample of the panel's first line as centred text under a title, coloured by
 * limit state. Samples come in through `UpdateForAdded` while the panel is online, or through
 * `PrepareView` when a line is added or the configuration changes. Both end in `SetZahl`, which
 * formats the text, checks whether the present font sizes still fit and asks for a repaint.
 * Painting then fits the sizes itself, unless a container sizes the panel and hands them in
 * through `setsfh` and `setlfh`.
 */
#include "diagrams/ui/items/text_panel.h"

#include "diagrams/items/item_line.h"
#include "foundation/services.h"
#include "foundation/util/colorref.h"

#include <QMouseEvent>
#include <QPainter>

namespace diagrams::ui {

namespace {

namespace di = diagrams::items;
using foundation::time::kNoValue;

// Qt refuses point sizes of zero or below, and the panel's own sizes start at 0, hence the floor
// of 1.
QFont panelFont(const QFont& base, int pointSize, bool bold) {
    QFont f = base;
    f.setPointSize(std::max(1, pointSize));
    f.setBold(bold);
    return f;
}

}  // namespace

int PanelTextWidths::width(const QString& text, int pointSize, bool bold) const {
    auto key = std::make_tuple(text, pointSize, bold);
    if (const auto found = widths_.find(key); found != widths_.end())
        return found->second;
    // Clearing before the insert holds the map at 512 entries at most; texts still in use are
    // simply measured again.
    if (widths_.size() >= 512)  // a live value gives a new text at every sample
        widths_.clear();
    // Measured with the same `panelFont` that `DrawTextFelder` draws with, so that centring
    // matches the drawn text.
    const int w = QFontMetrics(panelFont(font_, pointSize, bold)).horizontalAdvance(text);
    widths_.emplace(std::move(key), w);
    return w;
}

// Called at each fit and each paint, so an unchanged font must return early or the stored widths
// would never be reused.
void PanelTextWidths::setFont(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    widths_.clear();
}

TSimpleDigiPanel::TSimpleDigiPanel(QWidget* parent) : TDiaBasis(parent, false) {
    resize(50, 50);
    SetMinWidth(10);
    SetMinHeight(10);
}

// The limit handlers capture `this`, and once the base destructor runs a virtual call no longer
// reaches this class's override.
TSimpleDigiPanel::~TSimpleDigiPanel() {
    // The lines leave here, while this class's deleteALine still takes its handler away.
    FreeListe();
}

// Only reports the sizes that fit; the caller decides whether to adopt them. The width cache takes
// the widget's current font first, or widths of an earlier font would be used.
void TSimpleDigiPanel::CalcTextWidths(int& titleSize, int& valueSize) const {
    widths_.setFont(font());
    const di::PanelFontSizes sizes = di::fitPanelFontSizes(size(), titleText_, valueText_, widths_);
    titleSize = sizes.title;
    valueSize = sizes.value;
}

void TSimpleDigiPanel::setsfh(int size) {
    if (size == titleSize_)
        return;
    titleSize_ = size;
    Invalidate();
}

void TSimpleDigiPanel::setlfh(int size) {
    if (size == valueSize_)
        return;
    valueSize_ = size;
    Invalidate();
}

void TSimpleDigiPanel::DoNeedsNewFontSizes() {
    if (needsNewFontSizes_)
        needsNewFontSizes_(*this);
}

// Asks for new sizes only when a text has become too large: with a title size of 12 in use, a fit
// of 10 sends the request, a fit of 14 does not. The sizes in use are not changed here.
void TSimpleDigiPanel::SetZahl(double value) {
    valueText_ = di::panelValueText(value, decimals_, unitText_);
    int title = 0, shown = 0;
    CalcTextWidths(title, shown);
    if (title < titleSize_ || shown < valueSize_)
        DoNeedsNewFontSizes();
    Invalidate();
}

TDLine* TSimpleDigiPanel::ReturnLine() const {
    const auto& lines = GettDLineList();
    return lines.empty() ? nullptr : lines.front();
}

void TSimpleDigiPanel::showNewest(TDLine& line) {
    const di::NewestSample newest = di::newestSample(line);
    if (!newest.present) {
        SetZahl(kNoValue);
        return;
    }
    limitState_ = newest.limitState;
    SetZahl(newest.value);
}

// Decimals, unit and title must be set before `showNewest`, because `SetZahl` formats and fits
// with them. Null, as passed by `RunConfChanged` on a panel without a line, leaves everything as
// it is.
void TSimpleDigiPanel::PrepareView(TDLine* line) {
    if (!line)
        return;
    const TDLineView view(*line);
    decimals_ = view.getNkStellen();
    unitText_ = diagrams::items::unitName(view.getEinheit()).trimmed();
    titleText_ = view.getErstelletext(3);
    showNewest(*line);
    SetNTS(true);
}

bool TSimpleDigiPanel::AddALine(TDLine* line, int* count) {
    const bool added = TDiaBasis::AddALine(line, count);
    if (added && line) {
        // Registered only once the base has accepted the line, under the key that `deleteALine`
        // uses to remove it. The handler stores the state without a repaint, so the colour shows
        // at the next one.
        di::addLimitStateHandler(*line, registrationKey(),
                                 [this](TDLine& l, std::uint8_t state) { GrenzwertVerletzung(l, state); });
        PrepareView(line);
    }
    SetNTS(true);
    return added;
}

void TSimpleDigiPanel::deleteALine(TDLine* line) {
    if (line)
        di::removeLimitStateHandler(*line, registrationKey());
    TDiaBasis::deleteALine(line);
    SetZahl(kNoValue);
    unitText_.clear();
}

// The arguments are ignored: whichever samples were added, the newest one of the first line is
// read again. Offline, that is after `StartSpLesen`, nothing is updated.
void TSimpleDigiPanel::UpdateForAdded(TDLine&, std::int32_t, std::int32_t) {
    if (!online_)
        return;
    if (TDLine* line = ReturnLine()) {
        const di::NewestSample newest = di::newestSample(*line);
        // The value's own limit state: the line's report of a changed state can come cycles later.
        limitState_ = newest.present ? newest.limitState : 0;
        SetZahl(newest.present ? newest.value : kNoValue);
    }
    SetNTS(true);
}

void TSimpleDigiPanel::StartMessung() {
    TDiaBasis::StartMessung();
    online_ = true;
    limitState_ = 0;
}

void TSimpleDigiPanel::StartSpLesen() {
    TDiaBasis::StartSpLesen();
    online_ = false;
}

void TSimpleDigiPanel::BeendeMessung() {
    TDiaBasis::BeendeMessung();
    online_ = true;
    limitState_ = 0;
    // Samples added while the panel was offline were skipped, so the newest is fetched now. A line
    // without data leaves the shown text alone.
    TDLine* line = ReturnLine();
    if (line && TDLineView(*line).HasDatas())
        showNewest(*line);
}

void TSimpleDigiPanel::DrawTextFelder(QPainter& painter) {
    painter.save();
    const QFont title = panelFont(font(), titleSize_, false);
    painter.setFont(title);
    painter.setPen(Qt::black);
    // `MyPaint` skips the fit for a panel sized by its container, so the cache may still hold
    // widths of an older font at this point.
    widths_.setFont(font());
    // Half the panel's width less half the text's: 100 wide with a 40 wide text starts at x = 30.
    // The rectangle drawn into is as large as the whole panel, so the text is not cut at its
    // measured width.
    titleAt_ =
        QPoint(width() / 2 - widths_.width(titleText_, titleSize_, false) / 2, di::panelTitleTop(height()));
    painter.drawText(QRect(titleAt_, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop, titleText_);
    const QFont value = panelFont(font(), valueSize_, true);
    painter.setFont(value);
    // Only states 1 to 4 have a limit colour; others, 0 included, are drawn black.
    painter.setPen(limitState_ >= 1 && limitState_ <= 4
                       ? foundation::util::fromColorRef(di::limitStateColour(limitState_))
                       : QColor(Qt::black));
    valueAt_ =
        QPoint(width() / 2 - widths_.width(valueText_, valueSize_, true) / 2, di::panelValueTop(height()));
    painter.drawText(QRect(valueAt_, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop, valueText_);
    painter.restore();
}

void TSimpleDigiPanel::MyPaint(QPainter* painter) {
    TDiaBasis::MyPaint(painter);
    if (!painter || (direction::isResize(direction()) && !DrawOnSizeing()))
        return;
    // A panel its container sizes keeps the font sizes it was given.
    if (!mouseMoveOff()) {
        int title = 0, value = 0;
        CalcTextWidths(title, value);
        titleSize_ = title;
        valueSize_ = value;
    }
    DrawTextFelder(*painter);
}

void TSimpleDigiPanel::mousePressEvent(QMouseEvent* event) {
    if (!foundation::SystemOffen())
        return;
    TDiaBasis::mousePressEvent(event);
    if (clicked)
        clicked(*this);
}

}  // namespace diagrams::ui

/*
 * Draws TAB-separated item text as aligned columns. Model signals only mark the measured widths as
 * stale; the next paint or size hint goes through columnLefts(), which measures again if needed.
 * Both use the same edges, so the width reported for a row fits what is drawn in it. The text is
 * split the same way when measuring and when painting.
 */
#include "foundation/controls/tab_columns.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace foundation::controls {

namespace {

// Rows measured for the columns: enough for any list a window fills, a bound for long ones.
constexpr int kRowsMeasured = 2000;

// Qt's common style insets item text by this same amount, so the fields start where plain text
// would.
int textMargin(const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

}  // namespace

// The view is the parent and so outlives the delegate that refers to it. The signals are connected
// to the model the view has now, so the model has to be set before the delegate is made.
TabColumnsDelegate::TabColumnsDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view), view_(view) {
    if (QAbstractItemModel* model = view.model()) {
        // Just sets a flag: filling in many rows one by one costs a single measurement at the next
        // use, not one per row.
        const auto stale = [this] { stale_ = true; };
        connect(model, &QAbstractItemModel::rowsInserted, this, stale);
        connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
        connect(model, &QAbstractItemModel::dataChanged, this, stale);
        connect(model, &QAbstractItemModel::modelReset, this, stale);
        connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    }
}

void TabColumnsDelegate::measure() const {
    if (!stale_)
        return;
    stale_ = false;
    std::vector<int> widths;
    const QAbstractItemModel* model = view_.model();
    const QFontMetrics metrics(view_.font());
    // Without a model no row is read. Rows past the limit are still painted but do not widen a
    // column.
    const int rows = model ? std::min(model->rowCount(), kRowsMeasured) : 0;
    for (int r = 0; r < rows; ++r) {
        const QStringList fields = model->index(r, 0).data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
        // Rows may differ in their number of fields; the list grows to the longest row measured.
        if (widths.size() < static_cast<std::size_t>(fields.size()))
            widths.resize(static_cast<std::size_t>(fields.size()), 0);
        for (qsizetype f = 0; f < fields.size(); ++f)
            widths[static_cast<std::size_t>(f)] =
                std::max(widths[static_cast<std::size_t>(f)], metrics.horizontalAdvance(fields[f]));
    }
    // Running sum of widths and gaps: widths 40 and 25 give 0, 52 and 89. The leading 0 is there
    // even without rows, so back() is valid for the callers.
    lefts_.assign(1, 0);
    for (const int w : widths)
        lefts_.push_back(lefts_.back() + w + kColumnGap);
}

// The reference is to the member that the next measurement rewrites, so its contents should not be
// relied on after the model changes.
const std::vector<int>& TabColumnsDelegate::columnLefts() const {
    measure();
    return lefts_;
}

void TabColumnsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStringList fields = opt.text.split(QLatin1Char('\t'));
    // Cleared so that the style does not draw the raw text with its TABs under the fields.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus as the style draws them; the fields on top, column by column.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const std::vector<int>& lefts = columnLefts();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The style's text rectangle leaves room for an icon or check box; without a valid one the
    // row's own left edge serves.
    const int left = (text.isValid() ? text.left() : opt.rect.left()) + textMargin(widget);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                             : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const auto column = static_cast<std::size_t>(f);
        // A row that was not measured can have more fields than there are edges; the surplus ones
        // start at the last edge.
        const int x = left + (column < lefts.size() ? lefts[column] : lefts.back());
        // QRect::right() is the last pixel inside, hence the + 1: in a row from 0 to 299 a field
        // at x = 60 gets 240 pixels.
        painter->drawText(QRect(x, opt.rect.top(), opt.rect.right() + 1 - x, opt.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[f]);
    }
    painter->restore();
}

QSize TabColumnsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width is the same for all rows, whatever their own text, and includes the gap after the
    // last column; the height stays that of the base class.
    size.setWidth(columnLefts().back() + 2 * textMargin(option.widget));
    return size;
}

void showTabFieldsInColumns(QAbstractItemView& view) {
    // setItemDelegate does not take ownership; the delegate is freed with the view because its
    // constructor makes the view its parent.
    view.setItemDelegate(new TabColumnsDelegate(view));
}

}  // namespace foundation::controls

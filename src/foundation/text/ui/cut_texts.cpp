#include "foundation/text/ui/cut_texts.h"

#include "foundation/controls/column_fit.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/controls/od_tree_view.h"
#include "foundation/controls/tab_columns.h"
#include "foundation/text/ui/shown_texts.h"
#include "foundation/text/ui/title_width.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace foundation::text::ui {
namespace {

// The rows of a list that are judged: enough to find a column cut for its contents.
constexpr int kRowsJudged = 200;
constexpr int kStyleMarginSlack = 2;
// The distance of the tab stops a view draws a TAB-separated text with (QTextOption's default).
constexpr int kDefaultTabStop = 80;
const QChar kEllipsis(0x2026);

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Mnemonic marks take no room.
QString shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(
        QLatin1Char('\x01'), QLatin1Char('&'));
}

bool elidedWithTip(const QString& text, const QString& tip) {
    return text.contains(kEllipsis) && !tip.isEmpty();
}

class Finder {
public:
    explicit Finder(std::vector<CutText>& out) : out_(out) {}

    void judge(const QWidget& w) {
        if (const auto* label = qobject_cast<const QLabel*>(&w))
            judgeLabel(*label);
        else if (const auto* tool = qobject_cast<const QToolButton*>(&w))
            judgeToolButton(*tool);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
            judgeButton(*button);
        else if (const auto* group = qobject_cast<const QGroupBox*>(&w))
            judgeGroup(*group);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(&w))
            judgeTabs(*tabs);
        else if (const auto* combo = qobject_cast<const QComboBox*>(&w))
            judgeCombo(*combo);
        else if (const auto* date = qobject_cast<const QDateTimeEdit*>(&w))
            judgeDate(*date);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(&w); edit && edit->isReadOnly())
            judgeField(edit->text(), edit->fontMetrics(), edit->contentsRect().width() - 4, w, edit->toolTip());
        if (const auto* view = qobject_cast<const QAbstractItemView*>(&w))
            judgeView(*view);
        else if (const auto* list = qobject_cast<const foundation::controls::TODCustomListView*>(&w))
            judgeOwnerDrawnList(*list);
    }

private:
    void report(const QWidget& w, const QString& what, const QString& text, int needed, int available) {
        if (needed > available)
            out_.push_back({objectLabel(w) + what, text, needed, available});
    }

    void judgeLabel(const QLabel& label) {
        if (label.wordWrap() || label.text().isEmpty() || label.textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label.text()) || elidedWithTip(label.text(), label.toolTip()))
            return;
        const int available = label.contentsRect().width() - 2 * label.margin() - std::max(label.indent(), 0);
        report(label, QString(), label.text(), widestLine(label.fontMetrics(), shown(label.text())), available);
    }

    void judgeButton(const QAbstractButton& button) {
        if (button.text().isEmpty())
            return;
        if (qobject_cast<const QPushButton*>(&button) != nullptr) {
            // A push button's size hint holds the style's least width; only its text has to fit.
            const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
            report(button, QString(), button.text(),
                   button.fontMetrics().horizontalAdvance(shown(button.text())) + icon + 4, button.width());
            return;
        }
        // A check or radio box: the style's size for its box and text beside what it was given.
        report(button, QString(), button.text(), button.sizeHint().width() - 4, button.width());
    }

    void judgeToolButton(const QToolButton& button) {
        if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly ||
            (!button.icon().isNull() && button.toolButtonStyle() == Qt::ToolButtonFollowStyle))
            return;
        report(button, QString(), button.text(), button.fontMetrics().horizontalAdvance(shown(button.text())),
               button.contentsRect().width());
    }

    void judgeGroup(const QGroupBox& group) {
        if (group.title().isEmpty())
            return;
        const int box = group.isCheckable() ? 20 : 0;
        report(group, QStringLiteral(" title"), group.title(),
               group.fontMetrics().horizontalAdvance(shown(group.title())) + box, group.width() - 8);
    }

    void judgeTabs(const QTabBar& tabs) {
        for (int i = 0; i < tabs.count(); ++i) {
            if (!tabs.isTabVisible(i))
                continue;
            const int icon = tabs.tabIcon(i).isNull() ? 0 : tabs.iconSize().width() + 4;
            report(tabs, QStringLiteral(" tab %1").arg(i), tabs.tabText(i),
                   tabs.fontMetrics().horizontalAdvance(shown(tabs.tabText(i))) + icon, tabs.tabRect(i).width() - 4);
        }
    }

    void judgeCombo(const QComboBox& combo) {
        if (combo.isEditable() && combo.lineEdit()) {
            judgeField(combo.currentText(), combo.fontMetrics(), combo.lineEdit()->width(), combo, combo.toolTip());
            return;
        }
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = false;
        const QRect text = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                         &combo);
        const int icon = combo.itemIcon(combo.currentIndex()).isNull() ? 0 : combo.iconSize().width() + 4;
        report(combo, QString(), combo.currentText(),
               combo.fontMetrics().horizontalAdvance(combo.currentText()) + icon, text.width());
    }

    void judgeDate(const QDateTimeEdit& date) {
        QStyleOptionSpinBox option;
        option.initFrom(&date);
        option.subControls = QStyle::SC_SpinBoxEditField;
        const QRect field =
            date.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &date);
        judgeField(date.text(), date.fontMetrics(), field.width() - 4, date, QString());
    }

    void judgeField(const QString& text, const QFontMetrics& metrics, int available, const QWidget& w,
                    const QString& tip) {
        if (text.isEmpty() || elidedWithTip(text, tip))
            return;
        report(w, QString(), text, metrics.horizontalAdvance(text), available);
    }

    // Where a TAB-separated field of a row starts: in the view's own columns, or else at the next of
    // the default tab stops after the field before it, where a long field pushes the rest out of line.
    static std::vector<int> fieldStarts(const QAbstractItemView& view, const QStringList& fields) {
        std::vector<int> starts;
        if (const auto* columns = qobject_cast<const foundation::controls::TabColumnsDelegate*>(view.itemDelegate())) {
            const std::vector<int>& lefts = columns->columnLefts();
            for (qsizetype f = 0; f < fields.size(); ++f)
                starts.push_back(lefts[std::min(static_cast<std::size_t>(f), lefts.size() - 1)]);
            return starts;
        }
        const QFontMetrics metrics = view.fontMetrics();
        int x = 0;
        for (const QString& field : fields) {
            starts.push_back(x);
            x += metrics.horizontalAdvance(field);
            x = (x / kDefaultTabStop + 1) * kDefaultTabStop;
        }
        return starts;
    }

    // A list whose rows are TAB-separated fields shows them in columns: a field that starts elsewhere
    // than the same field of the rows before it, or reaches into the next column, is out of line.
    void judgeTabRows(const QAbstractItemView& view) {
        const QAbstractItemModel* model = view.model();
        if (model == nullptr || model->columnCount() != 1)
            return;
        const QFontMetrics metrics = view.fontMetrics();
        const int rows = std::min(model->rowCount(), kRowsJudged);
        std::vector<int> columnStarts;
        for (int r = 0; r < rows; ++r) {
            const QString text = model->index(r, 0).data(Qt::DisplayRole).toString();
            if (!text.contains(QLatin1Char('\t')))
                continue;
            const QStringList fields = text.split(QLatin1Char('\t'));
            const std::vector<int> starts = fieldStarts(view, fields);
            for (std::size_t f = 0; f < starts.size(); ++f) {
                const int end = starts[f] + metrics.horizontalAdvance(fields[static_cast<qsizetype>(f)]);
                const bool known = f < columnStarts.size();
                const bool reachesOn = f + 1 < starts.size() && end > starts[f + 1];
                if ((known && starts[f] != columnStarts[f]) || reachesOn) {
                    // needed: where the field starts (or ends); available: where its column starts (or
                    // the next one does).
                    out_.push_back({objectLabel(view) + QStringLiteral(" row %1 field %2").arg(r).arg(f),
                                    QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')),
                                    reachesOn ? end : starts[f], reachesOn ? starts[f + 1] : columnStarts[f]});
                    return;  // one row tells that the list is out of line
                }
                if (!known)
                    columnStarts.push_back(starts[f]);
            }
        }
    }

    void judgeView(const QAbstractItemView& view) {
        judgeTabRows(view);
        const QAbstractItemModel* model = view.model();
        const auto* header = view.findChild<QHeaderView*>(QString(), Qt::FindDirectChildrenOnly);
        if (model == nullptr || header == nullptr || header->orientation() != Qt::Horizontal)
            return;
        const QFontMetrics headings = header->fontMetrics();
        // The rows the view shows: those under its root (a file dialog's folder), not the model's top.
        const QModelIndex root = view.rootIndex();
        const int rows = std::min(model->rowCount(root), kRowsJudged);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
                continue;
            const int width = header->sectionSize(c);
            if (!header->isHidden()) {
                const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                report(view, QStringLiteral(" column %1 heading").arg(c), heading,
                       widestLine(headings, heading) + 8, width);
            }
            for (int r = 0; r < rows; ++r) {
                const QModelIndex index = model->index(r, c, root);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (elidedWithTip(text, index.data(Qt::ToolTipRole).toString()))
                    continue;
                // Styles leave six to eight pixels around a cell's text: the cell is cut only when the
                // text needs more than the least of them.
                const int needed = foundation::controls::cellWidth(view, index) - kStyleMarginSlack;
                if (needed > width) {
                    report(view, QStringLiteral(" column %1 row %2").arg(c).arg(r), text, needed, width);
                    break;  // one row tells that the column is too narrow
                }
            }
        }
    }

    // A cell's label as the view draws it: its text between six pixels on either side. Measured as
    // the painter draws it, not as the list sizes its columns: the check must not share a list's error.
    static int drawnLabelWidth(const foundation::controls::TODCustomListView& list, int row, int column) {
        const QStringView text = foundation::controls::cellText(list.Items().Strings(row), column);
        return text.isEmpty() ? 12 : list.drawnTextWidth(text) + 12;
    }

    // The first column holds every part of a row (a tree's levels and image, the label), each as wide as
    // the view draws it; a tree measures its label as it draws it, a list's label is measured here.
    static int firstCellWidth(const foundation::controls::TODCustomListView& list, int row) {
        const auto& parts = list.drawParts();
        const bool tree = qobject_cast<const foundation::controls::TODCustomTreeView*>(&list) != nullptr;
        const std::size_t measured = tree || parts.empty() ? parts.size() : parts.size() - 1;
        int width = 0;
        for (std::size_t i = 0; i < measured; ++i)
            width += parts[i]->GetWidth(row, 0);
        return width + (measured < parts.size() ? drawnLabelWidth(list, row, 0) : 0);
    }

    // The owner-drawn lists cut a cell's text at its column with "..." and show no tool tip; the
    // columns right of the visible room are cut unless the list scrolls to them.
    void judgeOwnerDrawnList(const foundation::controls::TODCustomListView& list) {
        const auto& columns = list.Columns();
        const bool scrolls = list.horizontalScrollBar()->maximum() > 0;
        const int room = list.viewport()->width();
        const bool headings = list.has(foundation::controls::TODListViewOption::loShowHeader);
        const QFontMetrics metrics(list.font());
        const int rows = std::min(list.Items().Count(), kRowsJudged);
        int left = 0;
        for (int c = 0; c < columns.Count(); ++c) {
            const int width = columns.Items(c).Width;
            const int shownWidth = scrolls ? width : std::min(width, std::max(room - left, 0));
            if (headings && !columns.Items(c).Name.isEmpty())
                report(list, QStringLiteral(" column %1 heading").arg(c), columns.Items(c).Name,
                       metrics.horizontalAdvance(columns.Items(c).Name) + 12, shownWidth);
            for (int r = 0; r < rows; ++r) {
                const int needed = c == 0 ? firstCellWidth(list, r) : drawnLabelWidth(list, r, c);
                if (needed > shownWidth && needed > 12) {
                    report(list, QStringLiteral(" column %1 row %2").arg(c).arg(r),
                           foundation::controls::cellText(list.Items().Strings(r), c).toString(),
                           needed, shownWidth);
                    break;
                }
            }
            left += width;
        }
    }

    std::vector<CutText>& out_;
};

void judgeTitle(const QWidget& window, std::vector<CutText>& out) {
    if (!window.isWindow() || window.windowTitle().isEmpty())
        return;
    const int needed = widthForTitle(window);
    if (needed > window.width())
        out.push_back({objectLabel(window) + QStringLiteral(" title"), window.windowTitle(), needed, window.width()});
}

}  // namespace

std::vector<CutText> cutTexts(const QWidget& window) {
    std::vector<CutText> out;
    Finder finder(out);
    if (window.isVisible()) {
        judgeTitle(window, out);
        finder.judge(window);
    }
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isVisible() && w->width() > 0 && w->window() == &window)
            finder.judge(*w);
    }
    return out;
}

}  // namespace foundation::text::ui

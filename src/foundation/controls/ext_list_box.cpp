/*
 * Shows rows whose TAB characters jump to settable column edges. SetTabvalues parses the stops
 * into tabStops_, and at each paint the delegate asks tabPixels for their positions in the current
 * font, so a font change needs no recalculation. Clicks and SetItemIndex both end in Change, which
 * raises OnChange.
 */
#include "foundation/controls/ext_list_box.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace foundation::controls {

namespace {

// A quarter of the average width of the letters, as the forms measure their units.
double tabUnitPixels(const QFont& font) {
    // The integer steps halve the 52-letter width with rounding: 338 pixels give 338 / 26 = 13,
    // (13 + 1) / 2 = 7 pixels a letter, so a unit is 1.75 pixels. Only the last division keeps its
    // fraction.
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return ((letters / 26 + 1) / 2) / 4.0;
}

// Paints the rows with the list box's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(TExtListBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text taken out, the style draws just the background, selection and icon; the
        // text follows below with the tab stops, and would otherwise appear twice.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) {
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        }
        const QRect area =
            style ? style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget) : item.rect;

        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        // One stop is needed for each TAB in the row, so a row without any gets an empty list.
        const std::vector<int> stops = box_->tabPixels(text.count(QLatin1Char('\t')));
        QList<QTextOption::Tab> tabs;
        for (const int x : stops) {
            tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
        }
        layout.setTabs(tabs);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, text, layout);
        painter->restore();
    }

private:
    TExtListBox* box_;
};

}  // namespace

TExtListBox::TExtListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TabStopDelegate(this));
    // OnClick runs before OnChange, and a click on the row that is already current raises both
    // again.
    connect(this, &QListWidget::clicked, this, [this] {
        if (OnClick) {
            OnClick(*this);
        }
        Change();
    });
}

bool TExtListBox::parseTabValues(const QString& text, std::vector<std::int32_t>& values) {
    values.clear();
    if (text.isEmpty()) {
        return true;
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const std::int32_t value = part.toInt(&ok);
        if (!ok) {
            values.clear();
            return false;
        }
        // Parts past the limit are dropped but still checked, so a bad 51st part makes the whole
        // text fail.
        if (values.size() < static_cast<std::size_t>(kMaxTabStops)) {
            values.push_back(value);
        }
    }
    return true;
}

void TExtListBox::SetTabvalues(const QString& text) {
    tabValues_ = text.left(kMaxText);
    if (!parseTabValues(tabValues_, tabStops_)) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Achtung"),
                        QStringLiteral("Fehler in TabValues\nEingabebeispiel: 1,34,40,60"), QMessageBox::Ok,
                        this);
        box.exec();
    }
    // Repaints after a failure too, since parsing has then emptied tabStops_ and the rows fall
    // back to the default stops.
    viewport()->update();
}

std::vector<int> TExtListBox::tabPixels(int count) const {
    const double unit = tabUnitPixels(font());
    std::vector<int> pixels;
    // units holds the previous stop, which the default distance builds on: "17,34,72" continues
    // with 104 and 136, a single 10 gives 10, 20, 30, and no values give 32, 64. 64 bits keep the
    // product of a large stop and its number from overflowing.
    std::int64_t units = 0;
    for (int i = 0; i < count; ++i) {
        if (tabStops_.size() == 1) {
            units = static_cast<std::int64_t>(tabStops_[0]) * (i + 1);
        } else if (static_cast<std::size_t>(i) < tabStops_.size()) {
            units = tabStops_[static_cast<std::size_t>(i)];
        } else {
            units += kDefaultTabUnits;
        }
        // Each position is cut from the full unit sum, so rounding does not add up: at 1.75 pixels
        // a unit, 17, 34 and 72 land on 29, 59 and 126.
        pixels.push_back(static_cast<int>(units * unit));
    }
    return pixels;
}

void TExtListBox::SetTabString(const QString& text) {
    testString_ = text.left(kMaxText);
    if (testString_.isEmpty()) {
        clear();
    } else {
        // Works on a copy, so TestString still returns the text with its semicolons.
        addItem(QString(testString_).replace(QLatin1Char(';'), QLatin1Char('\t')));
    }
    viewport()->update();
}

void TExtListBox::SetItemIndex(int index) {
    if (index != currentRow()) {
        setCurrentRow(index);
    }
    Change();
}

void TExtListBox::Change() {
    if (OnChange) {
        OnChange(*this);
    }
}

}  // namespace foundation::controls

/*
 * Shows the activated measuring lines as rows of five columns and translates between rows, line
 * objects and row texts. refill stores two things with each row: the line's handle, from which
 * lineAt finds the line again, and the full row text, by which a selection can be saved and
 * restored. Its callers must expect rows whose line is no longer found.
 */
#include "measuring/ui/editors/source_line_list.h"

#include "foundation/controls/column_fit.h"
#include "foundation/text/ui/widget_texts.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <QHeaderView>

namespace measuring::editors {

namespace {

// Device and channel, sensor, formula name, unit and description, separated by tabs.
constexpr std::int32_t kRowTextMask = 0x0200 | 0x03 | 0x04 | 0x2000;
constexpr int kColumnWidths[] = {50, 33, 75, 50, 250};
constexpr int kHandleRole = Qt::UserRole;

}  // namespace

SourceLineList::SourceLineList(list::tMultiLine& lines, QWidget* parent)
    : QTreeWidget(parent), lines_(lines) {
    setColumnCount(5);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
    // The rows are the lines' own texts and the heading is hidden: nothing here is translated.
    setHeaderLabels(QStringList(5, QString()));
    setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    for (int c = 0; c < 5; ++c)
        setColumnWidth(c, kColumnWidths[c]);
    // The widths are the least; a line's text is never cut.
    foundation::controls::keepColumnsWideEnough(*this);
}

// Rebuilds the rows, which also drops the selection. The callback, if given, runs once, for the
// first row only: with line A not activated and B and C activated, it receives B.
void SourceLineList::refill(const std::function<void(line::TDLine& first)>& first) {
    clear();
    lines_.eNumerate_Lines(kRowTextMask, [&](line::TDLine& line, const QString& text, std::int32_t) {
        if (!line.IstKanalAktiviert(1))
            return;
        auto* item = new QTreeWidgetItem(text.split(QLatin1Char('\t')));
        item->setData(0, kHandleRole, line.identity().LineHandle.load());
        // The unsplit text, tabs included, is kept in column 1 under the same role as the handle
        // in column 0. selectTexts compares with exactly this text.
        item->setData(1, kHandleRole, text);
        addTopLevelItem(item);
        if (topLevelItemCount() == 1 && first)
            first(line);
    });
}

line::TDLine* SourceLineList::lineAt(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? lines_.FindALineByHandle(item->data(0, kHandleRole).toInt()) : nullptr;
}

QString SourceLineList::rowText(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(1, kHandleRole).toString() : QString();
}

// Returned in row order. A selected row whose handle finds no line is skipped, so the result can
// be shorter than selectedTexts.
std::vector<line::TDLine*> SourceLineList::selectedLines() const {
    std::vector<line::TDLine*> out;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (topLevelItem(r)->isSelected()) {
            if (line::TDLine* line = lineAt(r))
                out.push_back(line);
        }
    }
    return out;
}

QStringList SourceLineList::selectedTexts() const {
    QStringList out;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (topLevelItem(r)->isSelected())
            out.append(rowText(r));
    }
    return out;
}

// Replaces the present selection. Texts without a matching row are ignored, and rows with equal
// texts are all selected.
void SourceLineList::selectTexts(const QStringList& texts) {
    clearSelection();
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (texts.contains(rowText(r)))
            topLevelItem(r)->setSelected(true);
    }
}

int SourceLineList::currentRowIndex() const {
    return currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
}

// Makes the row both current and selected, so that currentRowIndex and selectedLines agree. A row
// out of range only clears the selection.
void SourceLineList::selectOnly(int row) {
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

}  // namespace measuring::editors

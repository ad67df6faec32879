/*
 * Assembles the line selection list from a toolbar, a tree view and a model, and carries events
 * between them. Toolbar commands end in methods of the list, which act on the model or the tree's
 * selection; clicks in the tree come back as rows, which lineEvent turns into lines for the public
 * handlers. Those handlers are looked up when an event happens, so they may be set after
 * construction. Toolbar and headings take their texts from DoGetText.
 */
#include "measuring/ui/lineselect/line_select_list.h"

#include "foundation/controls/column_fit.h"
#include "measuring/lineselect/line_columns.h"
#include "measuring/ui/lineselect/line_select_header_layout.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace measuring::lineselect {

TVNLineSelectList::TVNLineSelectList(QWidget* parent)
    : QFrame(parent),
      model_(new LineSelectModel(this)),
      toolbar_(new TVNToolbar(this)),
      tree_(new QTreeView(this)),
      style_(new LineListStyle),
      glyphs_(std::make_unique<TCustomListGlyphs>(*toolbar_)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(tree_, 1);

    // The hooks capture this, and the destructor empties them because the model outlives the
    // list's own members.
    LineSelectModel::Hooks& hooks = model_->hooks();
    // An unset OnCouldCheckIt or OnFilter counts as yes, so without handlers no line is refused
    // here.
    hooks.couldCheck = [this](TDLine& line) { return !OnCouldCheckIt || OnCouldCheckIt(*this, line); };
    hooks.filter = [this](TDLine& line) { return !OnFilter || OnFilter(*this, line); };
    hooks.checked = [this](TDLine& line, bool checked) {
        if (OnOnelineChecked)
            OnOnelineChecked(*this, line, checked);
    };
    hooks.destChanged = [this] {
        if (DestChanged)
            DestChanged(*this);
    };

    buildTree();
    wireToolbar();
    relabelColumns();
    // The object name is part of the layout key and is usually set only after construction, so the
    // key has to follow it.
    connect(this, &QObject::objectNameChanged, this, [this] { updateLayoutKey(); });
    updateLayoutKey();
    registerWithLayoutStore();
}

void TVNLineSelectList::buildTree() {
    // The style lives as long as the list; the tree goes first, as a child made before it.
    style_->setParent(this);
    tree_->setStyle(style_);
    // A style set on a widget does not pass to its children, so the header needs it separately.
    tree_->header()->setStyle(style_);
    // Must come before the header and selection code below: the header takes its sections from the
    // model, and setModel installs the selection model whose signal is connected at the end.
    tree_->setModel(model_);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    // Lets the view measure one row for all, which holds only while all rows have the same height.
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view must not sort by itself on a heading click; headingClicked leaves that to the
    // model.
    tree_->setSortingEnabled(false);
    tree_->setAutoScroll(false);

    QHeaderView* header = tree_->header();
    QFont headerFont(QStringLiteral("MS Sans Serif"));
    headerFont.setPixelSize(11);
    SetHeaderFont(headerFont);
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);  // no sort column at start
    for (int c = 0; c < kColumnCount; ++c)
        header->resizeSection(c, lineColumns()[static_cast<std::size_t>(c)].width);
    // The set and stored widths are the least: a column grows to its widest text ("IX291 M101").
    foundation::controls::keepColumnsWideEnough(*tree_);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { headingClicked(section); });

    connect(tree_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { lineEvent(OnOneLineClicked, index.row()); });
    connect(tree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { lineEvent(OnOneLineDblClicked, index.row()); });
    // Reports moves of the current row by mouse, keyboard or code. SelectAll silences this and
    // sends its own single event.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!selectingAll_)
                    lineEvent(OnOneLineChanged, current.row());
            });
}

QFont TVNLineSelectList::HeaderFont() const {
    return tree_->header()->font();
}

void TVNLineSelectList::SetHeaderFont(const QFont& font) {
    tree_->header()->setFont(font);
}

QColor TVNLineSelectList::ToolbarColor() const {
    return toolbar_->palette().color(QPalette::Button);
}

void TVNLineSelectList::SetToolbarColor(const QColor& color) {
    // Changes one role in a copy of the palette, so the toolbar's other colours stay as they are.
    QPalette palette = toolbar_->palette();
    palette.setColor(QPalette::Button, color);
    toolbar_->setPalette(palette);
}

void TVNLineSelectList::SetCheckImageKind(CheckImage kind) {
    style_->checkImage = kind;
    // Setting the field paints nothing by itself; the viewport is the part that shows the check
    // boxes.
    tree_->viewport()->update();
}

void TVNLineSelectList::SetColumnHeaderStyle(HeaderStyle style) {
    style_->headerStyle = style;
    tree_->header()->viewport()->update();
}

void TVNLineSelectList::wireToolbar() {
    // Goes through DoGetText instead of passing on the current handler, so one installed later is
    // used as well.
    toolbar_->SetOnGetText([this](int id, const QString& name) { return DoGetText(id, name); });
    toolbar_->resampleAllText();
    toolbar_->SetOnShowHeader([this] { ShowHeaderClick(); });
    toolbar_->SetOnSelectAll([this] { SelectAll(); });
    toolbar_->SetOnAsStandard([this] { SetAsStandard(); });
    toolbar_->SetOnResetToStandard([this] { ResetToStandard(); });
    toolbar_->SetOnResetSorting([this] { ResetSorting(); });
    toolbar_->SetOnCheckAllSelected([this] { CheckAllSelected(); });
    toolbar_->SetOnUnCheckAllSelected([this] { UnCheckAllSelected(); });
}

void TVNLineSelectList::lineEvent(const LineEvent& event, int row) {
    // Nothing is sent when the model has no line at this row or no handler is set.
    if (TDLine* line = model_->lineAt(row); line && event)
        event(*this, *line);
}

// --- texts ---

void TVNLineSelectList::SetOnGetText(GetTextEvent handler) {
    onGetText_ = std::move(handler);
    // Toolbar and headings hold texts fetched through the previous handler, so both fetch them
    // again.
    toolbar_->resampleAllText();
    relabelColumns();
}

void TVNLineSelectList::Language(foundation::text::ui::TLanguageWizard&, foundation::text::ui::WizardMode mode) {
    // Its texts are the catalogue's own entries, looked up by the text event: nothing to collect.
    if (mode != foundation::text::ui::WizardMode::Translate)
        return;
    toolbar_->resampleAllText();
    relabelColumns();
}

QString TVNLineSelectList::DoGetText(int id, const QString& name) const {
    // Without a handler the name itself serves as the text.
    return onGetText_ ? onGetText_(id, name) : name;
}

// Headings are looked up with id 0, so the handler has to go by the name. Their order is that of
// lineColumns(), which also gives each section its starting width.
void TVNLineSelectList::relabelColumns() {
    QStringList headings;
    for (const LineColumn& column : lineColumns())
        headings.append(DoGetText(0, QString::fromLatin1(column.heading)));
    model_->setHeadings(headings);
}

// --- batches ---

void TVNLineSelectList::DoDestchanged(bool changed) {
    model_->DoDestchanged(changed);
}

void TVNLineSelectList::BeginUpdate() {
    model_->BeginUpdate();
    // Painting stops for the whole batch, so every BeginUpdate needs its EndUpdate or the tree
    // stays frozen.
    tree_->setUpdatesEnabled(false);
}

void TVNLineSelectList::EndUpdate() {
    model_->EndUpdate();
    // Batches can nest: going from depth 2 to 1 keeps painting off, and only the outermost end
    // switches it on again. The model has to count down first.
    if (model_->updateDepth() == 0)
        tree_->setUpdatesEnabled(true);
}

// --- properties ---

void TVNLineSelectList::SetItemHeight(int height) {
    model_->setItemHeight(height);
}

void TVNLineSelectList::SetMultiSelect(bool on) {
    multiSelect_ = on;
    tree_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Selecting all makes no sense with single selection, so its button follows the mode.
    toolbar_->SetSelectAllBtnEnabled(on);
}

bool TVNLineSelectList::ListHeaderVisible() const {
    // isHidden reports the header's own setting, even while the list itself is not on screen;
    // isVisible would not.
    return !tree_->header()->isHidden();
}

void TVNLineSelectList::SetListHeaderVisible(bool on) {
    tree_->header()->setHidden(!on);
}

// --- commands ---

void TVNLineSelectList::ShowHeaderClick() {
    // A toggle that arrives while loadLayout is restoring the header is ignored, so it cannot
    // change the layout halfway.
    if (!loadingLayout_)
        SetListHeaderVisible(!ListHeaderVisible());
}

void TVNLineSelectList::SelectAll() {
    const int rows = model_->rowCount();
    // With no rows, the last row used below would be -1.
    if (rows == 0)
        return;
    selectingAll_ = true;
    tree_->selectAll();
    // NoUpdate moves the current row without touching the selection just made. With five rows, row
    // 4 becomes current and OnOneLineChanged is sent once, for that row.
    tree_->selectionModel()->setCurrentIndex(model_->index(rows - 1, 0), QItemSelectionModel::NoUpdate);
    selectingAll_ = false;
    lineEvent(OnOneLineChanged, rows - 1);
}

std::vector<int> TVNLineSelectList::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model lists rows in no promised order; sorted, rows picked as 4 and then 1 are
    // returned as 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TVNLineSelectList::checkSelected(bool checked) {
    // The batch holds back painting until all selected rows are done.
    BeginUpdate();
    model_->setCheckedRows(selectedRows(), checked);
    EndUpdate();
}

void TVNLineSelectList::CheckAllSelected() {
    checkSelected(true);
}

void TVNLineSelectList::UnCheckAllSelected() {
    checkSelected(false);
}

void TVNLineSelectList::ResetSorting() {
    model_->ResetSorting();
    // The arrow is part of the header state that the layout store saves. If it stayed,
    // sortAsHeaderSays would bring the sorting back at a later load.
    tree_->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

// The model decides the column and direction, and the header only shows them; a sort column of -1
// clears the arrow.
void TVNLineSelectList::headingClicked(int section) {
    model_->headingClicked(section);
    // The header flips its arrow by its own rule first; the model's rule is the one shown.
    tree_->header()->setSortIndicator(model_->sortColumn(), model_->sortOrder());
}

}  // namespace measuring::lineselect

/*
 * Keeps a three-branch tree in a QStandardItemModel whose items carry their kind and object
 * address in data roles. rebuild() makes the whole tree through addRoot() and addChild(); later
 * changes arrive as numeric codes in diagramChanged() and windowChanged(), which translate them
 * for applyChange(). Those methods and setNodesEnabled() hold programChange_ while they touch the
 * model, because the model reports an item change the same way whoever caused it. itemChanged()
 * uses that flag to pass on only what the user did.
 */
#include "mainwindow/ui/views/views_tree.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>

#include <iterator>

namespace mainwindow::ui {

namespace {

// QStandardItem::setData() without a role also writes Qt::UserRole + 1, so a call that leaves the
// role out would overwrite the node's kind.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kObjectRole = Qt::UserRole + 2;
constexpr int kTextLimit = 255;
constexpr int kFontPixels = 12;

// The report kinds 3 to 5 have no case of their own and take the default file icon.
QIcon iconOfKind(const QStyle& style, int kind) {
    using namespace views_node;
    switch (kind) {
        case kDiagram:
            return style.standardIcon(QStyle::SP_FileDialogContentsView);
        case kWindow:
            return style.standardIcon(QStyle::SP_TitleBarNormalButton);
        case kDiagramsRoot:
        case kReportsRoot:
        case kWindowsRoot:
            return style.standardIcon(QStyle::SP_DirIcon);
        default:
            return style.standardIcon(QStyle::SP_FileIcon);
    }
}

}  // namespace

// The model is a child of the tree, so Qt deletes it with the tree. The font must be set before
// the first addRoot(), which derives its bold font from font().
TViewsTree::TViewsTree(QWidget* parent) : QTreeView(parent), model_(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("ViewsTree"));
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // This stops text editing only; the check boxes still react to clicks.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click belongs to onDoubleClicked, so it must not fold or unfold the node as well.
    setExpandsOnDoubleClick(false);
    QFont shown(QStringLiteral("Arial"));
    shown.setPixelSize(kFontPixels);
    setFont(shown);
    // The style makes an icon anew on every call: each kind's is made once.
    for (int kind :
         {views_node::kDiagramsRoot, views_node::kDiagram, views_node::kReportsRoot, views_node::kFirstReport,
          4, views_node::kLastReport, views_node::kWindowsRoot, views_node::kWindow})
        icons_[kind] = iconOfKind(*style(), kind);
    // Fires for a change of text, hint, enabled state or check state alike, which is why
    // itemChanged() has to filter.
    connect(model_, &QStandardItemModel::itemChanged, this, &TViewsTree::itemChanged);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        const QStandardItem* node = model_->itemFromIndex(index);
        // The handler is tested at each double click, so it may be set after construction or left
        // empty.
        if (node && node->isEnabled() && onDoubleClicked)
            onDoubleClicked(*node);
    });
}

// Deletes the nodes, so pointers got from root() or nodeOf() dangle afterwards. Until the next
// rebuild() there is no root, and applyChange() drops additions.
void TViewsTree::clear() {
    model_->clear();
}

QStandardItem* TViewsTree::addRoot(int kind, const QString& text) {
    // at() throws for a kind without an icon, so a new kind also needs an entry in the
    // constructor's list.
    auto* node = new QStandardItem(icons_.at(kind), QString());
    setNodeText(*node, text);
    node->setData(kind, kKindRole);
    node->setEditable(false);
    QFont bold = font();
    bold.setBold(true);
    node->setFont(bold);
    // The node is filled before it joins the model, because an item outside a model sends no
    // change signal.
    model_->appendRow(node);
    return node;
}

QStandardItem* TViewsTree::addChild(QStandardItem& root, int kind, const ViewsEntry& entry, bool checkable) {
    auto* node = new QStandardItem(icons_.at(kind), QString());
    setNodeText(*node, entry.text);
    node->setData(kind, kKindRole);
    // Only the address is stored, as a number; the node neither owns the object nor reads through
    // it.
    node->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry.object)), kObjectRole);
    node->setEditable(false);
    // Report nodes come with checkable false and get no check state at all, so itemChanged()
    // ignores them.
    if (checkable) {
        node->setCheckable(true);
        node->setCheckState(entry.visible ? Qt::Checked : Qt::Unchecked);
    }
    root.appendRow(node);
    return node;
}

void TViewsTree::rebuild(const std::vector<ViewsEntry>& diagrams, const std::vector<ViewsEntry>& windows,
                         const ViewsTexts& texts) {
    using namespace views_node;
    // Stays set until the tree is complete, so nothing done here reaches onChecked.
    programChange_ = true;
    setUpdatesEnabled(false);
    model_->clear();
    QStandardItem* diagramRoot = addRoot(kDiagramsRoot, texts.diagrams);
    for (const ViewsEntry& entry : diagrams)
        addChild(*diagramRoot, kDiagram, entry, true);
    QStandardItem* windowRoot = addRoot(kWindowsRoot, texts.windows);
    for (const ViewsEntry& entry : windows)
        addChild(*windowRoot, kWindow, entry, true);
    QStandardItem* reportRoot = addRoot(kReportsRoot, texts.reports);
    // Gives the kinds 3, 4 and 5, matching the three texts. Their object is null, so nodeOf()
    // cannot find a report.
    for (int i = 0; i < 3; ++i)
        addChild(*reportRoot, kFirstReport + i, ViewsEntry{nullptr, texts.report[i], false}, false);
    // Clearing the model also lost which nodes were open, so each rebuild opens them again.
    expandAll();
    setUpdatesEnabled(true);
    programChange_ = false;
}

// Looks for the kind and not the row, since the two differ: the windows root is kind 8 but stands
// in row 1.
QStandardItem* TViewsTree::root(int kind) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStandardItem* node = model_->item(row);
        if (kindOf(*node) == kind)
            return node;
    }
    return nullptr;
}

QStandardItem* TViewsTree::nodeOf(const void* object) const {
    // Roots and reports hold no address and read back as null, so a search for null would match
    // the first report.
    if (!object)
        return nullptr;
    for (int row = 0; row < model_->rowCount(); ++row) {
        QStandardItem* parent = model_->item(row);
        for (int child = 0; child < parent->rowCount(); ++child) {
            QStandardItem* node = parent->child(child);
            if (objectOf(*node) == object)
                return node;
        }
    }
    return nullptr;
}

// An item without the role reads as 0, which equals kDiagramsRoot; addRoot() and addChild()
// therefore set the kind on every node.
int TViewsTree::kindOf(const QStandardItem& node) {
    return node.data(kKindRole).toInt();
}

const void* TViewsTree::objectOf(const QStandardItem& node) {
    return reinterpret_cast<const void*>(node.data(kObjectRole).value<quintptr>());
}

// Raises the same signal as a user's click, so the caller must hold programChange_.
void TViewsTree::setChecked(QStandardItem& node, bool checked) {
    node.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TViewsTree::setNodeText(QStandardItem& node, const QString& text) {
    // The text is the node's hint too.
    node.setText(text.left(kTextLimit));
    // Taken from the node and not from the argument, so the hint is cut too: a text of 300
    // characters gives 255 in both.
    node.setToolTip(node.text());
}

// Changes one node in place. Adding an object that already has a node leaves that node as it is,
// text and check included; removing, renaming or showing an unknown object does nothing.
void TViewsTree::applyChange(int rootKind, int nodeKind, const void* object, NodeChange change,
                             const QString& text, bool visible) {
    programChange_ = true;
    QStandardItem* node = nodeOf(object);
    switch (change) {
        case NodeChange::Added:
            if (QStandardItem* parent = root(rootKind); parent && !node) {
                addChild(*parent, nodeKind, ViewsEntry{object, text, visible}, true);
                // Shows the new node even when the user had folded the root.
                expand(parent->index());
            }
            break;
        case NodeChange::Removed:
            // The parent is never null here, since nodeOf() returns only children of roots.
            // Removing the row deletes the node.
            if (node)
                node->parent()->removeRow(node->row());
            break;
        case NodeChange::Visibility:
            if (node)
                setChecked(*node, visible);
            break;
        case NodeChange::Renamed:
            if (node)
                setNodeText(*node, text);
            break;
    }
    programChange_ = false;
}

void TViewsTree::diagramChanged(const void* diagram, std::uint8_t change, const QString& text, bool visible) {
    static constexpr NodeChange kChanges[] = {NodeChange::Added, NodeChange::Removed, NodeChange::Visibility,
                                              NodeChange::Renamed};
    // The code is an index into the table, so 4 and above are ignored.
    if (change < std::size(kChanges))
        applyChange(views_node::kDiagramsRoot, views_node::kDiagram, diagram, kChanges[change], text,
                    visible);
}

// Codes 1 and 2 share the Visibility entry and differ only in the last argument, change != 2: code
// 1 checks the node, code 2 unchecks it. Code 0 adds a checked node; for 3 and 4 the flag is not
// used.
void TViewsTree::windowChanged(const void* window, std::uint8_t change, const QString& text) {
    // A registered window shows; 1 shown, 2 hidden.
    static constexpr NodeChange kChanges[] = {NodeChange::Added, NodeChange::Visibility,
                                              NodeChange::Visibility, NodeChange::Removed,
                                              NodeChange::Renamed};
    if (change < std::size(kChanges))
        applyChange(views_node::kWindowsRoot, views_node::kWindow, window, kChanges[change], text,
                    change != 2);
}

void TViewsTree::setNodesEnabled(bool enabled, bool reportsEnabled) {
    // Enabling a checkable node raises itemChanged(), which would otherwise report it as a click.
    programChange_ = true;
    // Only the children are switched; the roots and the window nodes keep their state.
    if (QStandardItem* diagramRoot = root(views_node::kDiagramsRoot)) {
        for (int row = 0; row < diagramRoot->rowCount(); ++row)
            diagramRoot->child(row)->setEnabled(enabled);
    }
    if (QStandardItem* reportRoot = root(views_node::kReportsRoot)) {
        for (int row = 0; row < reportRoot->rowCount(); ++row)
            reportRoot->child(row)->setEnabled(reportsEnabled);
    }
    programChange_ = false;
}

// Calls onChecked with the state after the change. rebuilding_ is the owner's switch, set through
// setRebuilding(), while programChange_ covers this class's own updates.
void TViewsTree::itemChanged(QStandardItem* item) {
    if (programChange_ || rebuilding_ || !item || !item->isCheckable() || !onChecked)
        return;
    onChecked(kindOf(*item), objectOf(*item), item->checkState() == Qt::Checked);
}

}  // namespace mainwindow::ui

/*
 * Keeps a linked tree of nodes and the flat rows of the list view in step: a node that is Visible
 * has one row, whose object value is the node's pointer. A root of Level 0 holds the top-level
 * nodes, has no row and counts as expanded. Attaching, expanding, collapsing and deleting change
 * the links and the rows, then call UpdateVisible to renumber the rows and fit the column. Inside
 * an update that last step is put off until SetUpdateState ends it. Meanwhile the stored
 * VisibleIndex may be stale, so the code that edits rows counts them afresh with
 * ItemToVisibleIndex.
 */
#include "foundation/controls/od_tree_view.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace foundation::controls {

// A node stores only its first child, so this walks all siblings, and appending to a long list of
// children costs that walk. Gives null if there are none.
TODTreeViewItem* TODTreeViewItem::LastChild() const {
    TODTreeViewItem* c = FirstChild;
    while (c && c->NextSibling) {
        c = c->NextSibling;
    }
    return c;
}

int TODTreeViewItem::ChildCount() const {
    int n = 0;
    for (TODTreeViewItem* c = FirstChild; c; c = c->NextSibling) {
        ++n;
    }
    return n;
}

TODCustomTreeView::TODCustomTreeView(QWidget* parent)
    : TODCustomListView(parent),
      treeOptions_(topt(TODTreeViewOption::toShowImages) | topt(TODTreeViewOption::toThumbTracking) |
                   topt(TODTreeViewOption::toShowTree)) {
    SetOptions(opt(TODListViewOption::loThumbTracking));
    // The single column starts at width 0 and gets its width from UpdateVisible, not from the
    // user.
    Columns().Add(QString(), 0, TODSortMode::None).Sizeable = false;
    root_ = CreateNode();
    // With the root expanded, AttachItem gives top-level nodes their rows at once.
    root_->Expanded = true;
    InitParts();
    rebuildImages();
    levelWidth_ = CalcLevelWidth();
}

TODCustomTreeView::~TODCustomTreeView() {
    // The base class's list still exists at this point, which deleteSubtree needs to remove the
    // rows.
    deleteSubtree(root_);
}

void TODCustomTreeView::deleteSubtree(TODTreeViewItem* node) {
    // Each child unlinks itself, which moves FirstChild on and ends the loop.
    while (node->FirstChild) {
        TODTreeViewItem* child = node->FirstChild;
        deleteSubtree(child);
    }
    if (node->Visible) {
        // The row has to go while the node is still linked, since it is found by walking the tree.
        const int row = ItemToVisibleIndex(node);
        if (row >= 0) {
            Items().Delete(row);
        }
    }
    unlink(node);
    delete node;
}

// Leaves the node's own FirstChild alone, so its children must be gone before, or they would keep
// a Parent that is about to be deleted.
void TODCustomTreeView::unlink(TODTreeViewItem* node) {
    if (node->Parent && node->Parent->FirstChild == node) {
        node->Parent->FirstChild = node->NextSibling;
    }
    if (node->PrevSibling) {
        node->PrevSibling->NextSibling = node->NextSibling;
    }
    if (node->NextSibling) {
        node->NextSibling->PrevSibling = node->PrevSibling;
    }
    node->Parent = node->PrevSibling = node->NextSibling = nullptr;
}

// Links the new node first and only then looks for its row, because the row number is counted
// through the links. A null node stands for the root. Under a collapsed parent the item gets no
// row until expandOne adds it.
TODTreeViewItem* TODCustomTreeView::AttachItem(TODTreeViewItem* node, const QString& text, int mode) {
    if (!node) {
        node = root_;
    }
    if (node == root_ && (mode == 0 || mode == 1 || mode == 4)) {
        mode = mode == 1 ? 3 : 2;  // the root has no siblings
    }
    TODTreeViewItem* item = CreateNode();
    item->Text = text;
    item->VisibleIndex = -1;
    TODTreeViewItem* parent = (mode == 2 || mode == 3) ? node : node->Parent;
    const bool firstChild = parent->FirstChild == nullptr;
    item->Parent = parent;
    item->Level = parent->Level + 1;
    switch (mode) {
        case 1:
        case 3:
            item->NextSibling = parent->FirstChild;
            if (parent->FirstChild) {
                parent->FirstChild->PrevSibling = item;
            }
            parent->FirstChild = item;
            break;
        case 4:
            item->PrevSibling = node;
            item->NextSibling = node->NextSibling;
            if (node->NextSibling) {
                node->NextSibling->PrevSibling = item;
            }
            node->NextSibling = item;
            break;
        default:
            // Modes 0 and 2 both append here; they differ only in which parent was chosen above.
            if (TODTreeViewItem* last = parent->LastChild()) {
                last->NextSibling = item;
                item->PrevSibling = last;
            } else {
                parent->FirstChild = item;
            }
            break;
    }
    // A first child turns the parent from a leaf into a branch, with another image and an expand
    // button, so its row is repainted.
    if (firstChild && parent != root_ && parent->Visible) {
        InvalidateItem(ItemToVisibleIndex(parent));
    }
    if (parent->Expanded) {
        // Counts the rows before the item. If A is expanded with children A1 and A2 and is
        // followed by B, a new last child of A gets row 3 and B moves to row 4.
        const int row = ItemToVisibleIndex(item);
        if (row >= Items().Count()) {
            Items().Add(text, reinterpret_cast<quintptr>(item));
        } else {
            Items().Insert(row, text, reinterpret_cast<quintptr>(item));
        }
        item->Visible = true;
    }
    UpdateVisible();
    return item;
}

void TODCustomTreeView::DeleteItem(TODTreeViewItem* node) {
    if (!node) {
        return;
    }
    BeginUpdate();
    // Deleting the root only empties it: the node itself stays, and pointers from Root() remain
    // valid.
    if (node == root_) {
        while (root_->FirstChild) {
            deleteSubtree(root_->FirstChild);
        }
    } else {
        deleteSubtree(node);
    }
    UpdateVisible();
    EndUpdate();
}

void TODCustomTreeView::Clear() {
    BeginUpdate();
    // Unlike DeleteItem on the root, this replaces the root node, so pointers from Root() must be
    // fetched again.
    deleteSubtree(root_);
    root_ = CreateNode();
    root_->Expanded = true;
    UpdateVisible();
    EndUpdate();
}

// Walks the tree in display order and counts the visible nodes before the given one, so the cost
// grows with the number of rows. Null, the root and nodes below a collapsed parent give -1.
int TODCustomTreeView::ItemToVisibleIndex(const TODTreeViewItem* node) const {
    if (!node || node == root_) {
        return -1;
    }
    int count = 0;
    bool found = false;
    std::function<void(const TODTreeViewItem*)> walk = [&](const TODTreeViewItem* n) {
        for (const TODTreeViewItem* c = n->FirstChild; c && !found; c = c->NextSibling) {
            // Compared before Visible is checked, so that AttachItem can ask for the row of a node
            // that is not shown yet.
            if (c == node) {
                found = true;
                return;
            }
            if (!c->Visible) {
                continue;
            }
            ++count;
            if (c->Expanded) {
                walk(c);
            }
        }
    };
    walk(root_);
    return found ? count : -1;
}

TODTreeViewItem* TODCustomTreeView::VisibleIndexToItem(int row) const {
    if (row < 0 || row >= Items().Count()) {
        return nullptr;
    }
    return reinterpret_cast<TODTreeViewItem*>(Items().Objects(row));
}

TODTreeViewItem* TODCustomTreeView::GetCurrentItem() const {
    return VisibleIndexToItem(ItemIndex());
}

void TODCustomTreeView::DoOnExpand(TODTreeViewItem* node) {
    if (OnExpand) {
        OnExpand(*this, node);
    }
}

void TODCustomTreeView::DoOnCollapse(TODTreeViewItem* node) {
    if (OnCollapse) {
        OnCollapse(*this, node);
    }
}

void TODCustomTreeView::expandOne(TODTreeViewItem* node) {
    if (!node || node->Expanded) {
        return;
    }
    if (node != root_ && node->HasChildren()) {
        // The handler runs while Expanded is still false, so children it attaches get no row in
        // AttachItem and are picked up by the loop below. It may also remove the children, hence
        // the second HasChildren test.
        DoOnExpand(node);
    }
    if (!node->HasChildren()) {
        return;
    }
    int row = ItemToVisibleIndex(node);
    // Only direct children need rows, as those below them are still collapsed. A node on row 4
    // with three children fills rows 5, 6 and 7.
    for (TODTreeViewItem* c = node->FirstChild; c; c = c->NextSibling) {
        ++row;
        if (row >= Items().Count()) {
            Items().Add(c->Text, reinterpret_cast<quintptr>(c));
        } else {
            Items().Insert(row, c->Text, reinterpret_cast<quintptr>(c));
        }
        c->Visible = true;
    }
    node->Expanded = true;
}

void TODCustomTreeView::fullExpandFrom(TODTreeViewItem* node) {
    // The parent goes first, because a child's own children are placed below the child's row.
    expandOne(node);
    for (TODTreeViewItem* c = node->FirstChild; c; c = c->NextSibling) {
        fullExpandFrom(c);
    }
}

void TODCustomTreeView::Expand(TODTreeViewItem* node) {
    if (!node) {
        return;
    }
    BeginUpdate();
    // Hidden ancestors get their rows top-down, as expanding the nearest visible one would.
    std::vector<TODTreeViewItem*> path;
    for (TODTreeViewItem* a = node->Parent; a && a != root_; a = a->Parent) {
        path.push_back(a);
    }
    // The path was gathered from the bottom up and is run backwards, so each ancestor has its row
    // before its children are added below it. Ancestors already expanded are left as they are.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        expandOne(*it);
    }
    expandOne(node);
    UpdateVisible();
    EndUpdate();
}

void TODCustomTreeView::FullExpand(TODTreeViewItem* node) {
    if (!node) {
        return;
    }
    BeginUpdate();
    // Opens the ancestors as well, which fullExpandFrom does not do.
    Expand(node);
    fullExpandFrom(node);
    UpdateVisible();
    EndUpdate();
}

void TODCustomTreeView::collapseOne(TODTreeViewItem* node) {
    // Deepest nodes collapse first, so by the time node's own rows are removed each child takes up
    // exactly one row. OnCollapse is therefore raised for expanded descendants before it is raised
    // for the node.
    for (TODTreeViewItem* c = node->FirstChild; c; c = c->NextSibling) {
        collapseOne(c);
    }
    if (!node->Expanded || node == root_) {
        return;  // the hidden root always keeps its children's rows
    }
    if (node->HasChildren()) {
        DoOnCollapse(node);
    }
    const int row = ItemToVisibleIndex(node);
    for (TODTreeViewItem* c = node->FirstChild; c; c = c->NextSibling) {
        // Later rows move up after each deletion, so the same index is used every time: with the
        // node on row 2 and three children, row 3 is deleted three times.
        Items().Delete(row + 1);
        c->Visible = false;
        c->VisibleIndex = -1;
    }
    node->Expanded = false;
}

void TODCustomTreeView::Collapse(TODTreeViewItem* node) {
    if (!node) {
        return;
    }
    BeginUpdate();
    collapseOne(node);
    // Selects whichever row the list now has as its index; if there is none, the null node is
    // ignored.
    SetCurrentItem(VisibleIndexToItem(ItemIndex()));
    UpdateVisible();
    EndUpdate();
}

void TODCustomTreeView::toggleNode(TODTreeViewItem* node) {
    if (!node) {
        return;
    }
    if (node->Expanded) {
        Collapse(node);
    } else {
        Expand(node);
    }
}

void TODCustomTreeView::SetCurrentItem(TODTreeViewItem* node) {
    if (!node || node == root_) {
        return;
    }
    // A hidden node has no row to select, so its parent is expanded first, and with it all
    // ancestors above.
    if (!node->Visible) {
        BeginUpdate();
        Expand(node->Parent);
        EndUpdate();
    }
    SetItemSelection(ItemToVisibleIndex(node), TODSelectMode::Single);
    UpdateVisible();
}

// Renumbers all rows and measures each through the drawing parts, which is slow for many changes
// in a row; during an update a call is only noted and done once at the end.
void TODCustomTreeView::UpdateVisible() {
    if (treeUpdating_) {
        visiblePending_ = true;
        return;
    }
    int widest = 0;
    for (int row = 0; row < Items().Count(); ++row) {
        VisibleIndexToItem(row)->VisibleIndex = row;
        if (autoWidth_) {
            int w = 0;
            // The parts' widths add up to the row's: at Level 2 with a level width of 19, an image
            // and a text 40 wide, that is 38 + 19 + 42 = 99.
            for (const auto& part : drawParts()) {
                w += part->GetWidth(row, 0);
            }
            widest = std::max(widest, w);
        }
    }
    if (autoWidth_ && Columns().Count() > 0 && Columns().Items(0).Width != std::max(widest, 16)) {
        Columns().SetWidth(0, widest);
    }
}

void TODCustomTreeView::SetUpdateState(bool updating) {
    // Must be cleared before UpdateVisible is called below, or that call would only put itself off
    // again. The base class comes last, so it ends its update with the rows numbered and the
    // column fitted.
    treeUpdating_ = updating;
    if (!updating && visiblePending_) {
        visiblePending_ = false;
        UpdateVisible();
    }
    TODCustomListView::SetUpdateState(updating);
}

void TODCustomTreeView::SetTreeOptions(TODTreeViewOptions options) {
    const unsigned shapes = topt(TODTreeViewOption::toShowImages) | topt(TODTreeViewOption::toShowTree);
    // The xor leaves the options that changed, and only images and lines alter a row's shape. From
    // 7 to 3 leaves 4, the lines, and updates; from 7 to 5 leaves 2, which is just stored.
    const bool reshape = ((options ^ treeOptions_) & shapes) != 0;
    treeOptions_ = options;
    if (reshape) {
        UpdateVisible();
        viewport()->update();
    }
}

// Widths under 4 are ignored. A width set here lasts until an image is changed, when rebuildImages
// computes it again.
void TODCustomTreeView::SetLevelWidth(int width) {
    if (width < 4 || width == levelWidth_) {
        return;
    }
    levelWidth_ = width;
    UpdateVisible();
    viewport()->update();
}

int TODCustomTreeView::CalcLevelWidth() const {
    const int base = std::max(16, images_[0].width());
    // 120 percent of the image width, rounded to the nearest pixel: 16 gives 19, and 24 gives 29.
    return (base * 120 + 50) / 100;
}

void TODCustomTreeView::SetBranchImage(const QImage& image) {
    branchImage_ = image;
    rebuildImages();
}

void TODCustomTreeView::SetLeafImage(const QImage& image) {
    leafImage_ = image;
    rebuildImages();
}

void TODCustomTreeView::rebuildImages() {
    // A null image brings the built-in one back.
    const QImage branch = branchImage_.isNull() ? defaultBranch() : branchImage_;
    const QImage leaf = leafImage_.isNull() ? defaultLeaf() : leafImage_;
    const QSize cell(std::max(branch.width(), leaf.width()), std::max(branch.height(), leaf.height()));
    const QImage* sources[2] = {&branch, &leaf};
    for (int i = 0; i < 2; ++i) {
        QImage img(cell, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        // Both images get the same cell size so that rows line up. With a branch of 16 by 16 and a
        // leaf of 24 by 20, the branch is drawn at 4, 2 in a cell of 24 by 20.
        p.drawImage(cell.width() / 2 - sources[i]->width() / 2, cell.height() / 2 - sources[i]->height() / 2,
                    *sources[i]);
        images_[i] = img;
    }
    levelWidth_ = CalcLevelWidth();
    UpdateVisible();
    viewport()->update();
}

QImage TODCustomTreeView::defaultBranch() {
    // A closed folder.
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 214, 80));
    // The outline reaches one pixel past the given size, so the body covers columns 1 to 14 and
    // rows 4 to 13.
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
    p.setPen(QColor(255, 240, 170));
    p.drawLine(2, 5, 13, 5);
    return img;
}

QImage TODCustomTreeView::defaultLeaf() {
    // A page with a folded corner.
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    const QPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
    p.drawPolygon(page, 5);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    p.setPen(QColor(0, 0, 160));
    for (int y = 6; y <= 12; y += 2) {
        p.drawLine(5, y, 11, y);
    }
    return img;
}

TODCustomTreeView::PaintTools& TODCustomTreeView::paintTools() {
    const QPalette& pal = palette();
    const auto keep = [](QPen& pen, const QColor& colour, Qt::PenStyle style) {
        if (pen.color() != colour || pen.style() != style) {
            // A pen of width 0 is cosmetic: it stays one pixel wide under any scaling.
            pen = QPen(colour, 0, style);
        }
    };
    keep(tools_.line, pal.color(QPalette::Text), Qt::SolidLine);
    keep(tools_.black, Qt::black, Qt::SolidLine);
    keep(tools_.text, pal.color(QPalette::Text), Qt::SolidLine);
    keep(tools_.highlightText, pal.color(QPalette::HighlightedText), Qt::SolidLine);
    keep(tools_.focus, pal.color(QPalette::Text), Qt::DotLine);
    if (tools_.white.color() != Qt::white) {
        tools_.white = QBrush(Qt::white);
    }
    if (tools_.highlight.color() != pal.color(QPalette::Highlight)) {
        tools_.highlight = QBrush(pal.color(QPalette::Highlight));
    }
    tools_.label.setFont(font());
    return tools_;
}

void TODCustomTreeView::PaintDetail(QPainter& p) {
    // The parts read tools() while drawing, which refreshes nothing, so a new palette or font is
    // taken over here, once per paint.
    paintTools();
    TODCustomListView::PaintDetail(p);
}

void TODCustomTreeView::DrawBackground(QPainter& p, int, const QRect& rect, TODDrawItemState) {
    // The state is ignored, since the label part alone shows selection and focus.
    fillBackground(p, rect, Color());
}

void TODCustomTreeView::DblClick() {
    if (TODTreeViewItem* node = GetCurrentItem()) {
        toggleNode(node);
    }
    TODCustomListView::DblClick();
}

void TODCustomTreeView::KeyDown(int key, Qt::KeyboardModifiers shift) {
    TODTreeViewItem* node = GetCurrentItem();
    if (node && (key == Qt::Key_Asterisk || key == Qt::Key_Plus || key == Qt::Key_Minus) &&
        (shift & Qt::KeypadModifier)) {
        if (key == Qt::Key_Asterisk) {
            FullExpand(node);
        } else if (key == Qt::Key_Plus) {
            Expand(node);
        } else {
            Collapse(node);
        }
        return;
    }
    // The keypad flag is removed so that the base class treats keypad keys like their main
    // counterparts.
    TODCustomListView::KeyDown(key, shift & ~Qt::KeypadModifier);
}

QRect TODCustomTreeView::buttonHitBox(int partRight, const QRect& rowRect) const {
    const int mid = rowRect.top() + rowRect.height() / 2;
    // Mirrors the place where the tree part draws the button, with two extra pixels on every side.
    // For a right edge of 38 and a level width of 19, the button spans x 24 to 32 and the hit box
    // 22 to 34.
    return QRect(partRight - levelWidth_ / 2 - 5, mid - 4, 9, 9).adjusted(-2, -2, 2, 2);
}

}  // namespace foundation::controls

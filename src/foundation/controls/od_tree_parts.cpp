// The tree's drawing parts: the lines with their expand buttons, the branch or leaf image, the label.

#include "foundation/controls/od_tree_view.h"

#include <QPainter>

namespace foundation::controls {

namespace {

// A horizontal or vertical line without its end point.
void treeLineTo(QPainter& p, int x1, int y1, int x2, int y2) {
    // Equal end points must give nothing; drawLine would still paint one pixel for them.
    if (x1 == x2 && y1 == y2) {
        return;
    }
    // drawLine paints both ends, so the far end is pulled back by one: from x 10 to 14 covers 10
    // to 13, and pieces that join do not overlap.
    p.drawLine(x1, y1, x2 - (x2 > x1 ? 1 : (x2 < x1 ? -1 : 0)), y2 - (y2 > y1 ? 1 : (y2 < y1 ? -1 : 0)));
}

class TreePartBase : public TODDrawPart {
public:
    TreePartBase(TODCustomTreeView& tree) : TODDrawPart(tree), tree_(tree) {}

protected:
    // Null for a row outside the list. The GetWidth methods that use the node allow for that,
    // while Draw counts on a valid row.
    TODTreeViewItem* node(int row) const { return tree_.VisibleIndexToItem(row); }
    TODCustomTreeView& tree_;
};

class TTVTreePart : public TreePartBase {
public:
    using TreePartBase::TreePartBase;
    void Draw(QPainter& p, int row, int, TODDrawItemState, QRect& cell) override {
        TODTreeViewItem* n = node(row);
        const int lw = tree_.LevelWidth();
        // Without lines the top level, which has Level 1, is not indented: at a level width of 19
        // a node of Level 3 starts 38 pixels in.
        if (!tree_.hasTree(TODTreeViewOption::toShowTree)) {
            cell.setLeft(cell.left() + (n->Level - 1) * lw);
            return;
        }
        const TODCustomTreeView::PaintTools& tools = tree_.tools();
        p.setPen(tools.line);
        p.setBrush(Qt::NoBrush);
        const int top = cell.top(), bottom = cell.top() + cell.height();
        const int mid = top + cell.height() / 2;
        TODTreeViewItem* ancestor = n->Parent;  // at level k - 1 while k walks down
        TODTreeViewItem* atLevel = n;           // the node's ancestor at level k
        // Goes from the node's own column leftwards: for Level 3 and a level width of 19, x is 38,
        // 19, then 0. At k = 1 ancestor is the root, and it turns null only after that last pass.
        for (int k = n->Level; k >= 1; --k) {
            const int x = cell.left() + (k - 1) * lw;
            const int cx = x + lw / 2;
            const TODTreeViewItem* lastChild = ancestor->LastChild();
            // This is the number stored by the last UpdateVisible, so the lines come out right
            // only if that ran after the tree changed.
            const int last = lastChild ? lastChild->VisibleIndex : -1;
            if (k == n->Level && n->HasChildren()) {
                // The button covers cx - 4 to cx + 4 and the same around mid, so the lines start
                // or stop just outside it. Row 0 gets no line upwards and a last sibling none
                // downwards.
                drawButton(p, tools, cx, mid, n->Expanded);
                treeLineTo(p, cx + 5, mid, x + lw, mid);
                if (row != 0) {
                    treeLineTo(p, cx, top, cx, mid - 4);
                }
                if (row != last) {
                    treeLineTo(p, cx, mid + 5, cx, bottom);
                }
            } else if (k == n->Level) {
                // For a last sibling the vertical line ends just above mid, and the horizontal
                // one, which starts at mid, fills the corner.
                treeLineTo(p, cx, row == 0 ? mid : top, cx, row == last ? mid : bottom);
                treeLineTo(p, cx, mid, x + lw, mid);
            } else if (row <= last && atLevel != lastChild) {
                // An ancestor's column is continued only if that ancestor has a later sibling
                // further down; below a last child it stays empty.
                treeLineTo(p, cx, row == 0 ? mid : top, cx, bottom);
            }
            atLevel = ancestor;
            ancestor = ancestor->Parent;
        }
        cell.setLeft(cell.left() + n->Level * lw);
    }
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, bool, QPoint pos,
                   const QRect& part) override {
        if (button != Qt::LeftButton || !tree_.hasTree(TODTreeViewOption::toShowTree)) {
            return;
        }
        TODTreeViewItem* n = node(tree_.ItemAtPos(pos));
        // The node's own column is the rightmost of the part, so the hit box is measured back from
        // the part's right edge.
        if (n && n->HasChildren() && tree_.buttonHitBox(part.left() + part.width(), part).contains(pos)) {
            tree_.toggleNode(n);
        }
    }
    // Has to agree with the distance Draw moves cell's left edge, because UpdateVisible fits the
    // column to these widths.
    int GetWidth(int row, int) override {
        const TODTreeViewItem* n = node(row);
        const int level = n ? n->Level : 1;
        return tree_.hasTree(TODTreeViewOption::toShowTree) ? level * tree_.LevelWidth()
                                                            : (level - 1) * tree_.LevelWidth();
    }

private:
    static void drawButton(QPainter& p, const TODCustomTreeView::PaintTools& tools, int cx, int mid,
                           bool expanded) {
        // The caller goes on drawing lines after the button, so its pen and brush are put back at
        // the end.
        const QPen pen = p.pen();
        const QBrush brush = p.brush();
        p.setPen(tools.black);
        p.setBrush(tools.white);
        p.drawRect(cx - 4, mid - 4, 8, 8);
        // Draws a minus five pixels wide, from cx - 2 to cx + 2; a collapsed node gets the upright
        // stroke too, which makes it a plus.
        treeLineTo(p, cx - 2, mid, cx + 3, mid);
        if (!expanded) {
            treeLineTo(p, cx, mid - 2, cx, mid + 3);
        }
        p.setPen(pen);
        p.setBrush(brush);
    }
};

class TTVImagePart : public TreePartBase {
public:
    using TreePartBase::TreePartBase;
    void Draw(QPainter& p, int row, int, TODDrawItemState, QRect& cell) override {
        if (!tree_.hasTree(TODTreeViewOption::toShowImages)) {
            return;
        }
        const QImage& image = tree_.defaultImage(node(row)->HasChildren() ? 0 : 1);
        const int lw = tree_.LevelWidth();
        const int mid = cell.top() + cell.height() / 2;
        const QPoint at(cell.left() + lw / 2 - image.width() / 2, mid - image.height() / 2);
        if (tree_.hasTree(TODTreeViewOption::toShowTree)) {
            p.setPen(tree_.tools().line);
            // Carries the row's horizontal line on from the tree part to the image's left edge.
            treeLineTo(p, cell.left(), mid, at.x(), mid);
        }
        p.drawImage(at, image);
        cell.setLeft(cell.left() + lw);
    }
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, bool dbl, QPoint pos,
                   const QRect&) override {
        pressLabelOrImage(tree_, button, dbl, pos);
    }
    int GetWidth(int, int) override {
        return tree_.hasTree(TODTreeViewOption::toShowImages) ? tree_.LevelWidth() : 0;
    }

    // Shared with the label part, so that a press on the image or on the text has the same effect.
    static void pressLabelOrImage(TODCustomTreeView& tree, Qt::MouseButton button, bool dbl, QPoint pos) {
        if (button != Qt::LeftButton) {
            return;
        }
        if (dbl) {
            // DblClick acts on the current item and not on pos, so it counts on an earlier press
            // having selected the row.
            tree.DblClick();
            return;
        }
        // Selecting first lets a click handler see the new current item. If no node is found, the
        // selection stays as it is but the click is still raised.
        tree.SetCurrentItem(tree.VisibleIndexToItem(tree.ItemAtPos(pos)));
        tree.raiseClick();
    }
};

class TTVLabelPart : public TreePartBase {
public:
    using TreePartBase::TreePartBase;
    // The text is drawn as a glyph run of the tree font from cached pens and brushes: a row costs
    // no allocation.
    void Draw(QPainter& p, int row, int, TODDrawItemState state, QRect& cell) override {
        TODCustomTreeView::PaintTools& tools = tree_.tools();
        const QString& text = node(row)->Text;
        // The 2 is a margin of one pixel on each side of the text; GetWidth adds the same.
        const QRect box(cell.left(), cell.top(), tools.label.width(text) + 2, cell.height());
        if (state & diSelected) {
            p.fillRect(box, tools.highlight);
            p.setPen(tools.highlightText);
        } else {
            p.setPen(tools.text);
        }
        const QRect inner = box.adjusted(1, 0, -1, 0);
        // Centres the text's height in the row: with a row of 20, a text height of 15 and an
        // ascent of 12, the baseline is 2 + 12 = 14 below the top.
        const qreal baseline =
            inner.top() + (inner.height() - tools.label.height()) / 2 + tools.label.ascent();
        tools.label.draw(p, QPointF(inner.left(), baseline), text);
        if (state & diFocused) {
            p.setPen(tools.focus);
            p.setBrush(Qt::NoBrush);
            // drawRect's outline reaches one pixel past the given size, so the frame is made one
            // smaller to stay inside the box.
            p.drawRect(box.adjusted(0, 0, -1, -1));
        }
        cell.setLeft(box.right() + 1);
    }
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, bool dbl, QPoint pos,
                   const QRect&) override {
        TTVImagePart::pressLabelOrImage(tree_, button, dbl, pos);
    }
    int GetWidth(int row, int) override {
        const TODTreeViewItem* n = node(row);
        // Calls paintTools and not tools, because AttachItem can lead to measuring before anything
        // was painted, when the label font is not yet set.
        return n ? tree_.paintTools().label.width(n->Text) + 2 : 2;
    }
};

}  // namespace

void TODCustomTreeView::InitParts() {
    // The order is that of the row from left to right, as each Draw moves cell's left edge past
    // its own area. Clearing first keeps a repeated call from doubling the parts.
    parts_.clear();
    parts_.push_back(std::make_unique<TTVTreePart>(*this));
    parts_.push_back(std::make_unique<TTVImagePart>(*this));
    parts_.push_back(std::make_unique<TTVLabelPart>(*this));
}

}  // namespace foundation::controls

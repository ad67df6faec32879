#pragma once
// A tree on the owner-drawn list view: every visible node is one row, in tree order; the drawing
// parts are the tree lines with their expand buttons, a branch or leaf image and the label.

#include "foundation/controls/od_list_view.h"
#include "foundation/controls/od_text_painter.h"

#include <QBrush>
#include <QImage>
#include <QPen>

#include <cstdint>
#include <functional>

namespace foundation::controls {

class TODCustomTreeView;

class TODTreeViewItem {
public:
    QString Text;
    std::int32_t Data = 0;
    std::int32_t Level = 0;
    bool Expanded = false;
    bool Visible = false;
    std::int32_t VisibleIndex = -1;
    TODTreeViewItem* Parent = nullptr;
    TODTreeViewItem* NextSibling = nullptr;
    TODTreeViewItem* PrevSibling = nullptr;
    TODTreeViewItem* FirstChild = nullptr;

    bool HasChildren() const { return FirstChild != nullptr; }
    TODTreeViewItem* LastChild() const;
    int ChildCount() const;
};

enum class TODTreeViewOption { toShowImages = 1, toThumbTracking = 2, toShowTree = 4 };
using TODTreeViewOptions = unsigned;
constexpr unsigned topt(TODTreeViewOption o) {
    return static_cast<unsigned>(o);
}

class TODCustomTreeView : public TODCustomListView {
    Q_OBJECT
public:
    using TreeNotifyEvent = std::function<void(TODCustomTreeView& sender, TODTreeViewItem* item)>;

    explicit TODCustomTreeView(QWidget* parent = nullptr);
    ~TODCustomTreeView() override;

    TODTreeViewItem* Root() const { return root_; }
    TODTreeViewItem* AddItem(TODTreeViewItem* parent, const QString& text) {
        return AttachItem(parent, text, 2);
    }
    // Modes: 0 last sibling, 1 first sibling, 2 last child, 3 first child, 4 sibling right after node.
    TODTreeViewItem* AttachItem(TODTreeViewItem* node, const QString& text, int mode);
    void DeleteItem(TODTreeViewItem* node);
    void Clear();
    virtual void Expand(TODTreeViewItem* node);
    virtual void FullExpand(TODTreeViewItem* node);
    virtual void Collapse(TODTreeViewItem* node);
    TODTreeViewItem* GetCurrentItem() const;
    virtual void SetCurrentItem(TODTreeViewItem* node);
    int ItemToVisibleIndex(const TODTreeViewItem* node) const;
    int QuickItemToVisibleIndex(const TODTreeViewItem* node) const { return node ? node->VisibleIndex : -1; }
    TODTreeViewItem* VisibleIndexToItem(int row) const;
    virtual void UpdateVisible();

    TODTreeViewOptions TreeOptions() const { return treeOptions_; }
    void SetTreeOptions(TODTreeViewOptions options);
    bool hasTree(TODTreeViewOption o) const { return (treeOptions_ & topt(o)) != 0; }
    int LevelWidth() const { return levelWidth_; }
    void SetLevelWidth(int width);
    int CalcLevelWidth() const;
    const QImage& BranchImage() const { return branchImage_; }
    void SetBranchImage(const QImage& image);
    const QImage& LeafImage() const { return leafImage_; }
    void SetLeafImage(const QImage& image);
    // Image 0 (branch) and 1 (leaf), each centred in a cell of the larger size of the two.
    const QImage& defaultImage(int index) const { return images_[index]; }
    bool AutoWidth() const { return autoWidth_; }

    TreeNotifyEvent OnExpand;
    TreeNotifyEvent OnCollapse;

    // What the drawing parts paint with, kept between paints: setting a pen or brush made from a
    // colour, or drawing text through the painter's layout, would allocate for every row.
    struct PaintTools {
        QPen line, black, text, highlightText, focus;
        QBrush white, highlight;
        TODTextPainter label;
    };
    // The tools for the current palette and font; tools() as the last paint or measurement left them.
    PaintTools& paintTools();
    PaintTools& tools() { return tools_; }

    // The expand button's hit box of a row whose tree part ends at partRight.
    QRect buttonHitBox(int partRight, const QRect& rowRect) const;
    void toggleNode(TODTreeViewItem* node);

protected:
    virtual TODTreeViewItem* CreateNode() { return new TODTreeViewItem; }
    virtual void DoOnExpand(TODTreeViewItem* node);
    virtual void DoOnCollapse(TODTreeViewItem* node);
    void InitParts() override;
    void PaintDetail(QPainter& p) override;
    void DrawBackground(QPainter& p, int row, const QRect& rect, TODDrawItemState state) override;
    void DrawFocus(QPainter&, int, const QRect&, TODDrawItemState) override {}
    void SetUpdateState(bool updating) override;
    void KeyDown(int key, Qt::KeyboardModifiers shift) override;

public:
    void DblClick() override;
    void BackgroundMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, bool, QPoint) override {}

private:
    void expandOne(TODTreeViewItem* node);
    void fullExpandFrom(TODTreeViewItem* node);
    void collapseOne(TODTreeViewItem* node);
    void deleteSubtree(TODTreeViewItem* node);
    void unlink(TODTreeViewItem* node);
    void rebuildImages();
    static QImage defaultBranch();
    static QImage defaultLeaf();

    TODTreeViewItem* root_ = nullptr;
    TODTreeViewOptions treeOptions_;
    int levelWidth_ = 19;
    QImage branchImage_, leafImage_;
    QImage images_[2];
    bool autoWidth_ = true;
    bool treeUpdating_ = false;
    bool visiblePending_ = false;
    PaintTools tools_;
};

class TODTreeView : public TODCustomTreeView {
    Q_OBJECT
public:
    using TODCustomTreeView::TODCustomTreeView;
};

}  // namespace foundation::controls

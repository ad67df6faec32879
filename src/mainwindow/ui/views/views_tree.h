#pragma once
// `ViewsTree`: the tree of the views panel. Three roots (bold, always expanded): the diagrams with one
// checkable node per diagram, the open windows of the window list with one checkable node per window,
// and the three evaluation reports. A node keeps its kind and the address of its diagram or window;
// the address only identifies the node (the panel checks that the object still exists before it
// touches it). Changes by the program never reach the check handler; only the user's clicks do.
//
// Main thread only.

#include <QIcon>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QStandardItem;
class QStandardItemModel;

namespace mainwindow::ui {

// Node kinds (`TViewsNodeData.kind`).
namespace views_node {
inline constexpr int kDiagramsRoot = 0;
inline constexpr int kDiagram = 1;
inline constexpr int kReportsRoot = 2;
inline constexpr int kFirstReport = 3;
inline constexpr int kLastReport = 5;
inline constexpr int kWindowsRoot = 8;
inline constexpr int kWindow = 9;
}  // namespace views_node

// A checkable node of a diagram or a window.
struct ViewsEntry {
    const void* object = nullptr;
    QString text;
    bool visible = true;
};

// The roots' and reports' texts (1827 to 1832).
struct ViewsTexts {
    QString diagrams;
    QString windows;
    QString reports;
    QString report[3];
};

class TViewsTree : public QTreeView {
    Q_OBJECT
public:
    explicit TViewsTree(QWidget* parent = nullptr);

    // Empties the tree and builds it again (in one batch; the notifications it causes meanwhile are
    // ignored while `rebuilding()`).
    void rebuild(const std::vector<ViewsEntry>& diagrams, const std::vector<ViewsEntry>& windows,
                 const ViewsTexts& texts);
    void clear();
    bool rebuilding() const { return rebuilding_; }
    void setRebuilding(bool on) { rebuilding_ = on; }

    // `DiaStatusChanged`: 0 added, 1 removed, 2 visibility, 3 renamed.
    void diagramChanged(const void* diagram, std::uint8_t change, const QString& text, bool visible);
    // `allWindowListChanged`: 0 registered, 1 shown, 2 hidden, 3 removed, 4 caption changed.
    void windowChanged(const void* window, std::uint8_t change, const QString& text);
    // `EnabledDiagrammNodes`: the diagram nodes follow enabled, the report nodes reportsEnabled.
    void setNodesEnabled(bool enabled, bool reportsEnabled);

    // What the tree shows, for the panel and its tests.
    QStandardItem* root(int kind) const;
    QStandardItem* nodeOf(const void* object) const;
    static int kindOf(const QStandardItem& node);
    static const void* objectOf(const QStandardItem& node);

    // The user's check click on a diagram or window node, and a double click on any node.
    std::function<void(int kind, const void* object, bool checked)> onChecked;
    std::function<void(const QStandardItem& node)> onDoubleClicked;

private:
    QStandardItem* addRoot(int kind, const QString& text);
    QStandardItem* addChild(QStandardItem& root, int kind, const ViewsEntry& entry, bool checkable);
    enum class NodeChange { Added, Removed, Visibility, Renamed };
    void applyChange(int rootKind, int nodeKind, const void* object, NodeChange change, const QString& text,
                     bool visible);
    void setChecked(QStandardItem& node, bool checked);
    static void setNodeText(QStandardItem& node, const QString& text);
    void itemChanged(QStandardItem* item);

    QStandardItemModel* model_;
    std::map<int, QIcon> icons_;
    bool rebuilding_ = false;
    bool programChange_ = false;
};

}  // namespace mainwindow::ui

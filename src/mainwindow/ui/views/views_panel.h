#pragma once
// `Panel2`, the views panel at the left of the diagram page: the header "Ansichten" with the buttons
// that load and save a layout and fold the panel, and the views tree, which lists the diagrams, the
// windows of the window list and the three reports. Checking a node shows its diagram or window,
// unchecking hides it; a double click brings it forward or runs the report. The tree follows the
// diagrams' status changes (the notification hub) and the window list's changes between rebuilds;
// in a job instance it stays empty. The panel's width is [SYSTEM] VIEWSIZE (1 folded, 0 read as 1);
// with the WendrikVariant there is no panel at all.
//
// Main thread only.

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QObject;
class QSplitter;
class QStandardItem;
class QToolButton;

namespace diagrams::ui {
class TMultiDia;
}

namespace mainwindow::ui {

class TViewsTree;

// What the panel asks of the program.
struct ViewsPanelHooks {
    std::function<void()> openLayout;    // "Gespeicherte Ansichten laden..."
    std::function<void()> saveLayout;    // "Aktuelle Ansicht speichern..."
    std::function<void()> widthChanged;  // the diagrams re-arrange, the background follows
    std::function<void(int kind)> runReport;
    std::function<bool()> measuring;
};

class TViewsPanel : public QWidget {
    Q_OBJECT
public:
    // splitter: `Splitter1`, which holds the panel first and the diagrams second.
    TViewsPanel(diagrams::ui::TMultiDia& multi, QSplitter& splitter, ViewsPanelHooks hooks,
                QWidget* parent = nullptr);

    // (Re)builds the panel's width and the tree; nothing in a job instance.
    void InitVirtualTreeAndPanel();
    // Stores VIEWSIZE and empties the tree.
    void DoneVirtualTreeAndPanel();
    // At every menu refresh: diagram nodes and the layout buttons follow enabled; the report nodes
    // need besides some line and no measurement.
    void EnabledDiagrammNodes(bool enabled);
    // The hub's diagram-status handler and the window list's change handler.
    void DiaStatusChanged(QObject* diagram, std::uint8_t change, const QString& text, bool flag);
    void allWindowListChanged(QWidget* window, const QString& text, std::uint8_t change);
    // Frees every open report window (their nodes go with them).
    void FensterListeNeu();
    // Folds the panel (width 1).
    void SpeedButton1Click();
    // The splitter was moved: the width is stored.
    void Splitter1Moved();

    TViewsTree& tree() const { return *ViewsTree; }
    QToolButton* openButton() const { return SpeedButton3; }
    QToolButton* saveButton() const { return SpeedButton2; }

private:
    void setPanelWidth(int width);
    void checked(int kind, const void* object, bool on);
    void doubleClicked(const QStandardItem& node);
    void diagramCheckedChanged(const void* object, bool on);
    QWidget* listedWindow(const void* object) const;
    int diagramIndex(const void* object) const;

    diagrams::ui::TMultiDia& multi_;
    QSplitter& splitter_;
    ViewsPanelHooks hooks_;
    bool hidden_ = false;  // WendrikVariant: no panel

    QLabel* Label1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    TViewsTree* ViewsTree;
};

}  // namespace mainwindow::ui

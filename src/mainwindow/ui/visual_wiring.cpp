/*
 * Builds the visualisation project from widgets of the main window and connects it to documents
 * and program services through function hooks. attachVisualisation() finds the widgets, adds the
 * missing ones, creates the project and then sets the hooks, whose lambdas hold a plain pointer to
 * it. detachVisualisation() empties the block and service hooks before it deletes the project.
 */
#include "mainwindow/ui/visual_wiring.h"

#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/controls/od_tree_view.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/main_window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace mainwindow::ui {

namespace {

constexpr int kProjectTreeHeight = 120;

// A QPointer turns null by itself when the project is deleted, whoever deletes it, so
// visualProject() then returns null.
QPointer<diagrams::ui::tVisualPrj> g_project;

}  // namespace

diagrams::ui::tVisualPrj* visualProject() {
    return g_project.data();
}

void attachVisualisation(TfrmMain& window, TDocuments& documents) {
    auto* box = window.findChild<QScrollArea*>(QStringLiteral("PictureScreenBox"));
    auto* caption = window.findChild<QLabel*>(QStringLiteral("Panel3"));
    // Without both widgets nothing is created and no hook is set, and visualProject() stays null.
    if (!box || !caption)
        return;
    // Made without a parent because setWidget() below hands it to the scroll box, which then owns
    // it.
    auto* itemPanel = new QWidget;
    itemPanel->setObjectName(QStringLiteral("PictureScreenItems"));
    // The panel keeps its own size, so the box scrolls when the panel is larger.
    box->setWidgetResizable(false);
    box->setWidget(itemPanel);
    auto* picture = new QLabel(itemPanel);
    picture->setObjectName(QStringLiteral("PictureScreenPicture"));
    auto* tree = new foundation::controls::TODCustomTreeView(window.pictureScreenPanel());
    tree->setObjectName(QStringLiteral("PictureScreenTree"));
    tree->setMaximumHeight(kProjectTreeHeight);
    // Index 0 puts the tree before the widgets already in the layout. Another kind of layout
    // leaves the tree a plain child of the panel.
    if (auto* layout = qobject_cast<QBoxLayout*>(window.pictureScreenPanel()->layout()))
        layout->insertWidget(0, tree);
    // `ShowProjectCaption`: the caption of the shown screen on the project panel.
    g_project = new diagrams::ui::tVisualPrj(
        *box, *picture, *itemPanel, *tree, [caption](const QString& text) { caption->setText(text); },
        &window);
    diagrams::ui::tVisualPrj* project = g_project.data();
    project->itemMenu = window.itemPopup();
    project->tempItemMenu = window.tempItemPopup();
    project->OnItemPopup = [&window](diagrams::ui::TDiaBasis& item, QMenu& menu) {
        window.svPopupPopup(item, menu);
    };

    DocumentBlockHooks& blocks = documentBlockHooks();
    blocks.saveVisualisation = [project](QIODevice& stream) { return project->SaveToFile(stream); };
    blocks.loadVisualisation = [project](QIODevice& stream) { return project->LoadFromFile(stream); };

    DocumentPeers& docs = documents.peers();
    // The capture copies the handler set so far before the assignment replaces it, so both run,
    // the earlier one first.
    docs.freeDiagrams = [project, previous = docs.freeDiagrams] {
        if (previous)
            previous();
        project->Neu();
    };
    // Either side can report a change; the project is asked only when the earlier handler is
    // absent or says no.
    docs.diagramsChanged = [project, previous = docs.diagramsChanged] {
        return (previous && previous()) || project->NeedToSave();
    };
    docs.partlyRead = [project, previous = docs.partlyRead] {
        return (previous && previous()) || project->partlyRead();
    };
    MainServices& s = mainServices();
    // WM_USER+142 closes an item's window by its diagram handle.
    s.windows.diagramClosed = [project](std::int32_t handle) { project->DeleteView(handle); };
    s.jobs.documents.emptyVisualisation = [project] { project->ClearAll(); };
}

void detachVisualisation() {
    // These hooks go first, so none of them can call into the project once it is deleted.
    DocumentBlockHooks& blocks = documentBlockHooks();
    blocks.saveVisualisation = {};
    blocks.loadVisualisation = {};
    MainServices& s = mainServices();
    s.windows.diagramClosed = {};
    s.jobs.documents.emptyVisualisation = {};
    // Deleting null does nothing, so this also holds when attachVisualisation() returned early.
    delete g_project.data();
}

}  // namespace mainwindow::ui

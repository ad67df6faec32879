/*
 * Builds the side panel's header and tree and passes actions between the tree, the diagrams and
 * the window list. InitVirtualTreeAndPanel gathers both lists into entries and rebuilds the tree;
 * later status notices alter single nodes and are dropped while a rebuild runs. In the other
 * direction the tree hands back a node's kind and an untyped address, which is looked up in the
 * current lists before anything is shown, hidden or focused. The panel width is stored on folding,
 * on splitter moves and at the end. InitVirtualTreeAndPanel also sets hidden_, which keeps the
 * last two from storing the width of a panel that is not shown.
 */
#include "mainwindow/ui/views/views_panel.h"

#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/named_widget.h"
#include "foundation/text/lang.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/ui/views/views_tree.h"
#include "reports/tables/ui/report_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStandardItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace mainwindow::ui {

namespace {

constexpr int kButtonSize = 18;
const QColor kHeaderColour(0xFF, 0xFF, 0xE1);  // light yellow

using foundation::controls::named;

QToolButton* headerButton(const char* name, const QString& hint, QStyle::StandardPixmap icon,
                          QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    return button;
}

foundation::app::ui::TWindowList& windowList() {
    return foundation::app::ui::AllWindowList();
}

// The cast checks nothing, so the address must have been taken from a TDiaBasis pointer, as the
// entries and DiaStatusChanged do. An address taken from a pointer to another base class could
// differ.
const diagrams::ui::TDiaBasis* asDiagram(const void* object) {
    return static_cast<const diagrams::ui::TDiaBasis*>(object);
}

}  // namespace

// Leaves the tree empty; InitVirtualTreeAndPanel fills it. Both references are kept, so the
// diagrams and the splitter must outlive the panel.
TViewsPanel::TViewsPanel(diagrams::ui::TMultiDia& multi, QSplitter& splitter, ViewsPanelHooks hooks,
                         QWidget* parent)
    : QWidget(parent), multi_(multi), splitter_(splitter), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("Panel2"));
    // Folded, the panel is one pixel wide.
    setMinimumWidth(1);
    auto* header = named(new QWidget(this), "Panel2Header");
    header->setAutoFillBackground(true);
    QPalette p = header->palette();
    p.setColor(QPalette::Window, kHeaderColour);
    header->setPalette(p);
    Label1 = named(new QLabel(QStringLiteral("Ansichten"), header), "Label1");
    SpeedButton3 = headerButton("SpeedButton3", QStringLiteral("Gespeicherte Ansichten laden..."),
                                QStyle::SP_DialogOpenButton, header);
    SpeedButton2 = headerButton("SpeedButton2", QStringLiteral("Aktuelle Ansicht speichern..."),
                                QStyle::SP_DialogSaveButton, header);
    SpeedButton1 = headerButton("SpeedButton1", QStringLiteral("Ansichtenleiste verbergen"),
                                QStyle::SP_ArrowLeft, header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 1, 1, 1);
    headerLayout->setSpacing(1);
    headerLayout->addWidget(Label1, 1);
    headerLayout->addWidget(SpeedButton3);
    headerLayout->addWidget(SpeedButton2);
    headerLayout->addWidget(SpeedButton1);

    ViewsTree = new TViewsTree(this);
    ViewsTree->setMinimumWidth(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(ViewsTree, 1);

    // Hooks may be left unset, and calling an empty std::function throws, so each one is tested
    // before use.
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        if (hooks_.openLayout)
            hooks_.openLayout();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (hooks_.saveLayout)
            hooks_.saveLayout();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TViewsPanel::SpeedButton1Click);
    foundation::app::markUsableWhileLocked(*SpeedButton1);  // folding the panel only changes the view
    connect(&splitter_, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
    ViewsTree->onChecked = [this](int kind, const void* object, bool on) { checked(kind, object, on); };
    ViewsTree->onDoubleClicked = [this](const QStandardItem& node) { doubleClicked(node); };
}

// The total is at least the wanted width, so the second size cannot become negative when the
// splitter is still narrow. A splitter of 1000 and a width of 200 give 200 and 800; a splitter of
// 100 gives 200 and 0, which QSplitter then fits to the real space.
void TViewsPanel::setPanelWidth(int width) {
    const int total = std::max(splitter_.width(), width);
    splitter_.setSizes({width, total - width});
}

void TViewsPanel::InitVirtualTreeAndPanel() {
    if (jobInstance())
        return;
    // From here to the matching call at the end, DiaStatusChanged and allWindowListChanged ignore
    // their notices, so showing the panel or reading the lists cannot alter nodes about to be
    // replaced. If the flag stayed set, the tree would stop following changes.
    ViewsTree->setRebuilding(true);
    hidden_ = readInstallationOptions().wendrikVariant;
    if (hidden_) {
        hide();
        // The splitter handle would otherwise remain as a strip that can be dragged although there
        // is no panel beside it.
        splitter_.setHandleWidth(0);
    } else {
        show();
        setPanelWidth(std::max<int>(1, readViewSize()));
    }
    // Each entry carries the address of its diagram or window. That address is the key by which
    // later notices find the node and by which a click finds the object again.
    std::vector<ViewsEntry> diagrams;
    multi_.Iterate([&diagrams](diagrams::ui::TDiaBasis& diagram) {
        diagrams.push_back(ViewsEntry{&diagram, diagram.GetHbText(), diagram.isVisibleFlag()});
    });
    std::vector<ViewsEntry> windows;
    for (int i = 0; i < windowList().GetCount(); ++i) {
        // Places of the list that yield no window get no node.
        if (QWidget* window = windowList().GetObject(i))
            windows.push_back(ViewsEntry{window, windowList().caption(i), window->isVisible()});
    }
    using foundation::text::GetText;
    const ViewsTexts texts{
        GetText(1827, QStringLiteral("StResViewsTree1")),
        GetText(1828, QStringLiteral("StResViewsTree2")),
        GetText(1829, QStringLiteral("StResViewsTree3")),
        {GetText(1830, QStringLiteral("StResViewsTree4")), GetText(1831, QStringLiteral("StResViewsTree5")),
         GetText(1832, QStringLiteral("StResViewsTree6"))}};
    ViewsTree->rebuild(diagrams, windows, texts);
    ViewsTree->setRebuilding(false);
}

// With a hidden panel or in a job instance the stored width is left as it is. The tree is emptied
// in every case, also when storing fails with a std::exception.
void TViewsPanel::DoneVirtualTreeAndPanel() {
    if (!jobInstance() && !hidden_) {
        try {
            writeViewSize(static_cast<std::int16_t>(std::max(1, width())));
        } catch (const std::exception&) {
            // Runs as the window goes: a read-only settings file keeps the old width.
        }
    }
    ViewsTree->clear();
}

void TViewsPanel::EnabledDiagrammNodes(bool enabled) {
    if (jobInstance())
        return;
    // Asked anew at each refresh. With enabled true and lines present, a running measurement turns
    // off only the report nodes; the two layout buttons stay on, and their commands check for a
    // measurement themselves.
    const bool measuring = hooks_.measuring && hooks_.measuring();
    ViewsTree->setNodesEnabled(enabled, enabled && multi_.GetHasLines() && !measuring);
    SpeedButton2->setEnabled(enabled);
    SpeedButton3->setEnabled(enabled);
}

void TViewsPanel::DiaStatusChanged(QObject* diagram, std::uint8_t change, const QString& text, bool flag) {
    if (jobInstance() || ViewsTree->rebuilding() || !diagram)
        return;
    // The node is keyed by the diagram's own address (also while it is made or goes, when it is a
    // diagram window and nothing more).
    const auto* basis = qobject_cast<const diagrams::ui::TDiaBasis*>(diagram);
    if (!basis)
        return;
    // Change 2 brings the new visibility in flag, so the diagram is not asked for it. With any
    // other change flag is not used and the diagram's own state counts.
    const bool visible = change == 2 ? flag : basis->isVisibleFlag();
    ViewsTree->diagramChanged(basis, change, text, visible);
}

void TViewsPanel::allWindowListChanged(QWidget* window, const QString& text, std::uint8_t change) {
    if (jobInstance() || ViewsTree->rebuilding())
        return;
    ViewsTree->windowChanged(window, change, text);
}

void TViewsPanel::FensterListeNeu() {
    // Freeing a report window takes it out of the window list, which deletes its node.
    for (;;) {
        // The search starts again at the first entry after each deletion, because the list has
        // become shorter and its indices have shifted.
        QWidget* report = nullptr;
        for (int i = 0; i < windowList().GetCount() && !report; ++i) {
            QWidget* window = windowList().GetObject(i);
            if (window && ViewsTree->nodeOf(window) && reports::tables::ui::isReportWindow(window))
                report = window;
        }
        if (!report)
            return;
        // Deleted at once and not with deleteLater: the window has to be off the list before the
        // next search, or the same one would be found again without end.
        delete report;
    }
}

// QSplitter does not emit splitterMoved for setSizes, so Splitter1Moved is not reached from here;
// storing the width and telling the diagrams have to be done in this method as well.
void TViewsPanel::SpeedButton1Click() {
    setPanelWidth(1);
    writeViewSize(1);
    if (hooks_.widthChanged)
        hooks_.widthChanged();
}

void TViewsPanel::Splitter1Moved() {
    if (hidden_)
        return;
    // At least 1 is stored: sizes of 0 and 900 give 1, and so does an empty size list, for which
    // value(0) answers 0.
    writeViewSize(static_cast<std::int16_t>(std::max(1, splitter_.sizes().value(0))));
    if (hooks_.widthChanged)
        hooks_.widthChanged();
}

// Callers take a negative result as not found and then leave the diagrams alone.
int TViewsPanel::diagramIndex(const void* object) const {
    return multi_.GetDiaByPointer(asDiagram(object));
}

// The node's address is only compared, not followed, so a node whose window has left the list
// gives null and the click has no effect. The returned pointer comes from the list itself.
QWidget* TViewsPanel::listedWindow(const void* object) const {
    for (int i = 0; i < windowList().GetCount(); ++i) {
        QWidget* window = windowList().GetObject(i);
        if (window && window == object)
            return window;
    }
    return nullptr;
}

// Only diagram and window nodes act on their check mark; any other kind, the reports included, is
// ignored.
void TViewsPanel::checked(int kind, const void* object, bool on) {
    if (kind == views_node::kDiagram) {
        diagramCheckedChanged(object, on);
    } else if (kind == views_node::kWindow) {
        if (QWidget* window = listedWindow(object))
            window->setVisible(on);
    }
}

void TViewsPanel::diagramCheckedChanged(const void* object, bool on) {
    const int index = diagramIndex(object);
    // The index is tested before GetDia is called, and the diagram used from here on is the one
    // multi_ returns, not the address kept in the node.
    diagrams::ui::TDiaBasis* diagram = index >= 0 ? multi_.GetDia(static_cast<std::int16_t>(index)) : nullptr;
    if (!diagram)
        return;
    diagram->SetisVisible(on);
    // The state is read back instead of relying on the wanted value, so the focus follows what
    // SetisVisible really did. GetDia and ExternalFocusDia take 16-bit indices, hence the casts.
    if (diagram->isVisibleFlag())
        multi_.ExternalFocusDia(static_cast<std::int16_t>(index));
    else
        multi_.externalNextDia(*diagram);
}

// Leaves the check marks alone: a diagram gets the focus, a listed window is brought up through
// the window list, and a report is run.
void TViewsPanel::doubleClicked(const QStandardItem& node) {
    const int kind = TViewsTree::kindOf(node);
    if (kind == views_node::kDiagram) {
        const int index = diagramIndex(TViewsTree::objectOf(node));
        if (index >= 0)
            multi_.ExternalFocusDia(static_cast<std::int16_t>(index));
    } else if (kind >= views_node::kFirstReport && kind <= views_node::kLastReport) {
        // The report kinds form one unbroken range, and the kind itself tells the hook which
        // report to run. The measurement is asked about at the moment of the click, so the check
        // does not rest on the node's enabled state, which may date from the last menu refresh.
        if (!(hooks_.measuring && hooks_.measuring()) && hooks_.runReport)
            hooks_.runReport(kind);
    } else if (kind == views_node::kWindow) {
        if (QWidget* window = listedWindow(TViewsTree::objectOf(node)))
            windowList().ShowItem(window);
    }
}

}  // namespace mainwindow::ui

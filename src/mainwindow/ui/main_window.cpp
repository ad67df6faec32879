/*
 * Builds the main window and connects it to the rest of the program. The constructor creates the
 * widgets first, then the menu and its commands, then the core, which holds the program logic and
 * calls back through the host methods at the end. Qt's show, resize, close and drop events are
 * passed on to that core. Other parts reach the window through function slots in shared objects
 * (window services, document blocks, message target), which capture this window or its diagram
 * manager. The destructor must therefore empty every such slot before the manager is deleted.
 */
#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/util/colorref.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/hot_keys/hot_key_registry.h"
#include "mainwindow/program/help_map.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/diagram_commands_wiring.h"
#include "mainwindow/ui/diagram_wiring.h"
#include "mainwindow/ui/help_viewer.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/views/dia_tabs.h"
#include "mainwindow/ui/views/views_panel.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

VRG_REGISTER_FORM("mainwindow", mainwindow::ui::TfrmMain)

namespace mainwindow::ui {

namespace {

// In milliseconds, so a hint stays for up to ten seconds.
constexpr int kHintHideMs = 10000;
// Pixels added to the text's width: a text 60 pixels wide makes the user panel 74 wide.
constexpr int kUserPanelPadding = 14;
// A COLORREF, which keeps red in the lowest byte: red 0x41, green 0x5C, blue 0x9C.
constexpr std::uint32_t kDiagramAreaColour = 0x009C5C41;

using foundation::controls::named;

}  // namespace

// The order of the steps matters. The central area supplies the widgets that the wiring uses, and
// own lists and hot keys need core_, so they follow its creation. FormCreate comes only when
// handlers, pop-ups and commands are in place.
TfrmMain::TfrmMain(const QStringList& parameters, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Corvada"));
    // The manager before the area: as the first child it goes first and frees its diagrams while the
    // area still exists.
    MultiDia = new diagrams::ui::TMultiDia(this);
    buildCentralArea();
    wireDiagramManager();
    // Alarm windows open over the diagrams, below the menu and the tool bar, which stay usable.
    events::alarms::setAlarmWindowArea([area = QPointer<QWidget>(Splitter2)] {
        // The area is read at each call, in screen coordinates. The guarded pointer turns null
        // when the splitter is destroyed; then, and while the splitter is hidden, the answer is an
        // empty rectangle.
        return area && area->isVisible() ? QRect(area->mapToGlobal(QPoint(0, 0)), area->size()) : QRect();
    });
    buildStatusPanel();
    buildMenu();
    installOwnCommands();
    wireSpeedBar();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmMain"));
    // Runs after the menu and panels are built, because the translation replaces the designed
    // captions of what exists by then.
    wizard->Loaded();
    // Until this line core_ is null; resizeEvent tests for that, since a resize may come during
    // construction.
    core_ = std::make_unique<TMainCore>(*this, parameters);
    wireOwnLists();
    registerHotKeyProcs();
    buildItemPopups();
    installSpeedBarCommands();
    core_->FormCreate();
    Panel2->InitVirtualTreeAndPanel();
    // The caption comes from the program's texts at every refresh, not from the form's entry.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this,
            [this, wizard] { LanguageWizard1AfterChange(wizard->GetCurrentLanguage()); });
}

// Undoes the constructor's wiring while all members still exist. Whoever adds a callback that
// captures the window or MultiDia has to clear it here too, or the shared object would keep
// calling into a destroyed window.
TfrmMain::~TfrmMain() {
    // The registry saves its file and lets the keys go; its pressed handler points here.
    releaseCVHotKeyProcs();
    events::alarms::setAlarmWindowArea({});
    Panel2->DoneVirtualTreeAndPanel();
    core_->FormDestroy();
    if (auto* hub = foundation::app::GlobalNotify())
        hub->SetChangeDiaStatus({});
    WindowServices& windows = mainServices().windows;
    windows.windowListChanged = {};
    windows.diagramsClosing = {};
    windows.diagramsHeightChanged = {};
    windows.diagramsAllVisible = {};
    windows.valueListOpen = {};
    windows.valueListWindow = {};
    windows.limitListOpen = {};
    // These are the three messages for which wireOwnLists installed handlers; an empty handler
    // takes each one back.
    for (const int message : {measuring::cycle::kLockValueTables, measuring::cycle::kUnlockValueTables,
                              foundation::main_messages::kValueListsAdapt})
        core_->target().setHandler(message, {});
    DocumentBlockHooks& blocks = documentBlockHooks();
    blocks.saveDiagramList = {};
    blocks.saveDiagramListPart = {};
    blocks.loadDiagramList = {};
    detachDiagramCallers(*MultiDia);
    // The toolbar is a child widget and is destroyed later than the manager, so the manager lets
    // go of it first.
    MultiDia->setToolbar(nullptr);
    // Cleared only if it still points to this window's manager, so that a manager registered by
    // someone else stays in place.
    if (foundation::services().diagrams == MultiDia)
        foundation::services().diagrams = nullptr;
    // Deleted here rather than by Qt's clean-up of children, so that the diagram area still
    // exists. A QObject leaves its parent's list when deleted, so it is not freed twice.
    delete MultiDia;
    // Qt ignores the request if installApplicationHandlers never installed the filter.
    qApp->removeEventFilter(this);
    foundation::dialogs::setHelpViewer({});
}

// Nests the widgets from the inside out. Splitter2 holds the picture panel on the left and the
// diagram side on the right; the diagram side stacks two pages above the tab bar, and the first
// page is Splitter1 with the views panel beside the diagrams. The widgets are made without a
// parent and get one from the layout, splitter or stack they are put into.
void TfrmMain::buildCentralArea() {
    Splitter2 = named(new QSplitter(Qt::Horizontal), "Splitter2");
    PictureScreenPanel = named(new QWidget, "PictureScreenPanel");
    Panel3 = named(new QLabel, "Panel3");
    Panel3->setFrameShape(QFrame::Panel);
    PictureScreenBox = named(new QScrollArea, "PictureScreenBox");
    auto* panelLayout = new QVBoxLayout(PictureScreenPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(Panel3);
    panelLayout->addStretch(1);

    auto* diagramSide = named(new QWidget, "DiagramSide");
    mDiaTabs = new TDiaTabBar;
    mDiaNote = named(new QStackedWidget, "mDiaNote");
    // The diagram page: the views panel beside the diagrams.
    Splitter1 = named(new QSplitter(Qt::Horizontal), "Splitter1");
    DiaScroll1 = new diagrams::ui::TDiaScroll;
    DiaScroll1->setColour(kDiagramAreaColour);
    buildViews(Splitter1);
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(DiaScroll1);
    // Index 1 is the diagram area, which takes the width gained when the window grows; index 0 is
    // the views panel, which the user can narrow but not drag shut.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setCollapsible(0, false);
    mDiaNote->addWidget(Splitter1);
    auto* picturePage = named(new QWidget, "PictureScreenPage");
    buildPictureScreenPage(picturePage);
    mDiaNote->addWidget(picturePage);
    // The tabs are added in the order of mDiaNote's pages, so tab 0 belongs to the diagrams and
    // tab 1 to the picture page.
    mDiaTabs->addTab(QStringLiteral("Diagramme"));
    mDiaTabs->addTab(QStringLiteral("Projekt-Visualisierung"));
    // Connected after the tabs are added: a tab bar reports currentChanged for its first tab,
    // which would otherwise call mDiaTabsClick in the middle of construction.
    connect(mDiaTabs, &QTabBar::currentChanged, this, &TfrmMain::mDiaTabsClick);
    auto* sideLayout = new QVBoxLayout(diagramSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    sideLayout->addWidget(mDiaNote, 1);
    sideLayout->addWidget(mDiaTabs);

    Splitter2->addWidget(PictureScreenPanel);
    Splitter2->addWidget(diagramSide);
    Splitter2->setStretchFactor(1, 1);

    // The diagram toolbar stands over the whole width, above the panels.
    auto* central = named(new QWidget, "MainArea");
    DiaSpeedBar1 = new diagrams::ui::TDiaSpeedBar;
    DiaSpeedBar1->setObjectName(QStringLiteral("DiaSpeedBar1"));
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(DiaSpeedBar1);
    centralLayout->addWidget(Splitter2, 1);
    // Hands the whole tree to the window, which owns and destroys it from here on.
    setCentralWidget(central);
}

// Lets other parts reach the diagrams through function slots without knowing the window. The
// lambdas hold the plain MultiDia pointer, so they are valid only until the destructor clears
// them.
void TfrmMain::wireDiagramManager() {
    MultiDia->setDiaScroll(DiaScroll1);
    foundation::services().diagrams = MultiDia;
    WindowServices& windows = mainServices().windows;
    windows.diagramsClosing = [multi = MultiDia](bool value) { multi->setClosing(value); };
    windows.diagramsHeightChanged = [multi = MultiDia] { multi->HeightChanged(); };
    windows.diagramsAllVisible = [multi = MultiDia] { multi->AllVisible(); };
    // The documents keep the diagram list as their third block.
    DocumentBlockHooks& blocks = documentBlockHooks();
    blocks.saveDiagramList = [multi = MultiDia](QIODevice& stream) { return multi->SaveToFile(stream); };
    blocks.saveDiagramListPart = [multi = MultiDia](QIODevice& stream, std::int32_t from, std::int32_t to) {
        return multi->SavePartToFile(stream, from, to);
    };
    blocks.loadDiagramList = [multi = MultiDia](QIODevice& stream) { return multi->LoadFromFile(stream); };
    attachDiagramCallers(*MultiDia);
    wireDiagramCommands(*MultiDia, this);
}

// Creates the windows for the value and limit lists and makes them follow the measurement's
// messages. It needs core_ for the message target.
void TfrmMain::wireOwnLists() {
    ownLists_ = std::make_unique<OwnListWindows>(
        [] {
            // The list windows receive plain pointers that own nothing; they are good only as long
            // as the lines themselves exist, so the vector is built afresh on every request.
            std::vector<measuring::line::TDLine*> lines;
            for (const auto& line : measuring::list::MultiLine().snapshot())
                lines.push_back(line.get());
            return lines;
        },
        this);
    platform::MessageTarget& target = core_->target();
    // Locking and unlocking reach the window's own lists and the diagrams' lists alike; a change
    // to one side needs its counterpart in the other handler.
    target.setHandler(measuring::cycle::kLockValueTables, [this](platform::WParam, platform::LParam) {
        ownLists_->setLock(true);
        MultiDia->SetLockValueList(true);
        return platform::LResult{0};
    });
    target.setHandler(measuring::cycle::kUnlockValueTables, [this](platform::WParam, platform::LParam) {
        ownLists_->setLock(false);
        MultiDia->SetLockValueList(false);
        return platform::LResult{0};
    });
    target.setHandler(foundation::main_messages::kValueListsAdapt,
                      [this](platform::WParam, platform::LParam) {
                          ownLists_->adaptToTimes();
                          MultiDia->MessdatenlistenZeitenanpassen();
                          return platform::LResult{0};
                      });
    WindowServices& windows = mainServices().windows;
    // These ask ownLists_ at each call, so they follow lists being opened and closed;
    // valueListWindow returns null while no value list is open.
    windows.valueListOpen = [this] { return ownLists_->valueList() != nullptr; };
    windows.limitListOpen = [this] { return ownLists_->limitList() != nullptr; };
    windows.valueListWindow = [this]() -> QWidget* { return ownLists_->valueList(); };
}

void TfrmMain::buildStatusPanel() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    MeterCaption = named(new QLabel, "MeterCaption");
    Meter = named(new QProgressBar, "MeterPanel");
    Meter->setRange(0, 100);
    Hinweis = named(new QLabel, "Hinweis");
    Zeit = named(new QLabel, "Zeit");
    AktZeit = named(new QLabel, "AktZeit");
    UserPanel = named(new QLabel, "UserPanel");
    ZAStatusPanel = named(new QLabel, "ZAStatusPanel");
    // The meter stands in front and reaches to the right end while it is shown.
    bar->addWidget(MeterCaption);
    // Meter and hint both claim the free width, but installProgressBar hides the hint while the
    // meter shows, so they do not share it.
    bar->addWidget(Meter, 1);
    bar->addWidget(Hinweis, 1);
    bar->addPermanentWidget(Zeit);
    bar->addPermanentWidget(AktZeit);
    bar->addPermanentWidget(UserPanel);
    bar->addPermanentWidget(ZAStatusPanel);
    // Width 0 keeps the panel out of sight until setUserPanel gets a text.
    UserPanel->setFixedWidth(0);
    MeterCaption->hide();
    Meter->hide();
    // Without this the bar would not paint its palette's window colour, and SetPanelColor would
    // have no dependable effect.
    bar->setAutoFillBackground(true);
}

void TfrmMain::showMaximisedOnScreen() {
    // Without a window manager nobody acts on the maximised state: the window takes the screen's
    // available area itself first.
    if (const QScreen* shown = screen())
        setGeometry(shown->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        // Set before FormShow, so that a further show event raised from within it does not run the
        // first-time steps again. Later shows, such as after hiding, skip them too.
        shown_ = true;
        core_->FormShow();
        // Now that the splitter has its width, the panel takes its own.
        Panel2->InitVirtualTreeAndPanel();
    }
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (core_)
        core_->FormResize();
}

// FormCloseQuery may refuse; the event is then ignored and the window stays open with nothing shut
// down. FormClose runs only after consent.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!core_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    core_->FormClose();
    event->accept();
    // The program ends with its main window. Qt ends the event loop only when no other window of the
    // program is left on screen and every one agrees to close; the alarm windows have no parent and
    // refuse to close until acknowledged, so they kept the program running without its main window.
    // They go with it (the active-alarm client destroys them when the program ends).
    for (QWidget* other : QApplication::topLevelWidgets()) {
        // Windows with a parent are left alone here, as are those already hidden.
        if (other != this && !other->parentWidget() && other->isVisible())
            other->hide();
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop. Any URL is admitted at this point; dropEvent
    // sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // The Shift key is read at the moment of the drop and passed on with the files.
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    core_->dropFiles(files, shift);
    event->acceptProposedAction();
}

// Installed on the application, so it sees the events of all its objects but acts on tool tips
// only. Returning true swallows the event: either nothing is shown, because hints are off, or the
// hint has been shown here.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return QMainWindow::eventFilter(watched, event);
        // The program's hints show only while the main window's hints are on, with "\n" as line breaks.
        if (!core_->hintsOn())
            return true;
        const QString hint = widget->toolTip();
        // A widget without a hint of its own keeps Qt's handling. Menus depend on this, since
        // their tool tips belong to the actions and not to the menu widget.
        if (hint.isEmpty())
            return QMainWindow::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        // The hint texts hold a backslash followed by an n as two characters; they are turned into
        // a real line break here, on a copy, so the widget's own text stays as it is.
        QToolTip::showText(help->globalPos(),
                           QString(hint).replace(QStringLiteral("\\n"), QStringLiteral("\n")), widget,
                           QRect(), kHintHideMs);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- MainWindowHost --------------------------------------------------------------------------------

void TfrmMain::setDiagramAreaColour(std::uint32_t colorref) {
    DiaScroll1->setColour(colorref);
}

void TfrmMain::installApplicationHandlers() {
    // On activation the last modal window of the program comes to the front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
    });
    qApp->installEventFilter(this);
}

void TfrmMain::registerWindowListHandler() {
    foundation::app::ui::AllWindowList().Setchanged(
        [](foundation::app::ui::TWindowList*, QWidget* window, const QString& caption, std::uint8_t kind) {
            // The slot is looked up at each change and may be empty. The lambda captures nothing,
            // so it does not depend on this window being alive.
            if (const auto& changed = mainServices().windows.windowListChanged)
                changed(window, caption, kind);
        });
}

void TfrmMain::removeWindowListHandler() {
    foundation::app::ui::AllWindowList().Setchanged({});
}

void TfrmMain::acceptDrops() {
    setAcceptDrops(true);
}

void TfrmMain::installHelpHandler() {
    // The help file is asked for at each call, so a change of language takes effect without
    // installing the viewer again.
    foundation::dialogs::setHelpViewer(
        [this](std::int32_t context) { showHelpContext(context, core_->helpFile()); });
}

void TfrmMain::setBackgroundVisible(bool) {
    // The diagram area shows its colour; the program has no background pictures of its own.
}

void TfrmMain::setHintsShown(bool on) {
    if (QAction* hints = menuAction(QStringLiteral("Kurzhilfen1")))
        hints->setChecked(on);
}

void TfrmMain::minimise() {
    // Adding the flag keeps a maximised state, so the window returns maximised when it is
    // restored.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TfrmMain::layoutForShow(std::int16_t splitPos) {
    PictureScreenBox->setFrameShape(QFrame::Box);
    PictureScreenBox->setLineWidth(1);
    const int total = Splitter2->width();
    // The left panel gets splitPos and the diagrams the rest: at a width of 1200 a position of 300
    // gives 300 and 900. The bound keeps the second size from going negative when the position
    // exceeds the width.
    Splitter2->setSizes({splitPos, std::max(0, total - splitPos)});
}

void TfrmMain::layoutForResize() {
    mDiaNote->setMinimumWidth(0);
}

std::int16_t TfrmMain::pictureScreenPanelWidth(std::int16_t) const {
    // The width has to fit into 16 bits, that is up to 32767 pixels; the argument is not used.
    return static_cast<std::int16_t>(PictureScreenPanel->width());
}

void TfrmMain::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TfrmMain::setUserPanel(const QString& text) {
    UserPanel->setText(text);
    // The width is fixed to the measured text plus padding; an empty text gives 0 and makes the
    // panel vanish.
    UserPanel->setFixedWidth(
        text.isEmpty() ? 0 : UserPanel->fontMetrics().horizontalAdvance(text) + kUserPanelPadding);
}

void TfrmMain::setEventBlink(bool on) {
    SetPanelColor(on ? QColor(Qt::red) : palette().color(QPalette::Button));
}

void TfrmMain::SetPanelColor(const QColor& colour) {
    QPalette p = statusBar()->palette();
    p.setColor(QPalette::Window, colour);
    statusBar()->setPalette(p);
    // Repaints at once instead of waiting for the event loop, so the colour change shows even
    // while the program is busy.
    statusBar()->repaint();
}

// Swaps the hint for the meter and its caption. setOverrideCursor puts the wait cursor on a stack
// from which deinstallProgressBar takes one, so the two calls must come in pairs.
void TfrmMain::installProgressBar(const QString& caption) {
    MeterCaption->setText(caption);
    MeterCaption->show();
    Meter->show();
    Hinweis->hide();
    meterShown_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmMain::showProgress(int percent) {
    // The bar's range is 0 to 100; QProgressBar ignores a value outside it.
    Meter->setValue(percent);
}

void TfrmMain::deinstallProgressBar() {
    Meter->hide();
    MeterCaption->hide();
    // The hint belongs to the measurement's panels: it comes back only while they show (a progress
    // after the end of measuring must not bring back the last cycle's hint without its time).
    Hinweis->setVisible(!Zeit->isHidden());
    // Only a cursor that was set is taken back, so calling this without a progress bar leaves the
    // cursor stack alone.
    if (meterShown_)
        QApplication::restoreOverrideCursor();
    meterShown_ = false;
}

void TfrmMain::warning(const QString& text, bool beep) {
    namespace fd = foundation::dialogs;
    fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::OK, beep, 0);
}

bool TfrmMain::warningYesNo(const QString& text) {
    namespace fd = foundation::dialogs;
    // Only an explicit Yes counts as consent; every other result is taken as no.
    return fd::ShowMessageBox(text, fd::mt::Warning, fd::mb::Yes | fd::mb::No, false, 0) == fd::mr::Yes;
}

void TfrmMain::notice(const QString& text) {
    namespace fd = foundation::dialogs;
    QApplication::beep();
    // Returns without waiting for the user, unlike warning.
    fd::ShowMessageBoxWithoutWaiting(text, fd::mt::Warning);
}

void TfrmMain::releaseSplash() {
    // The callback is dropped after its first use, so further calls do nothing.
    if (releaseSplash_) {
        releaseSplash_();
        releaseSplash_ = nullptr;
    }
}

void TfrmMain::closeForJob(int exitCode) {
    // After the job's message handler has returned: the window closes and the event loop ends with
    // the job's result.
    QTimer::singleShot(0, this, [this, exitCode] {
        close();
        endedWith_ = exitCode;
        // Ends the event loop with the job's code even if closeEvent has refused the close. The
        // timer is bound to this window and does not fire once it is destroyed.
        QCoreApplication::exit(exitCode);
    });
}

void TfrmMain::raiseWindow() {
    // Only the minimised flag is removed, so a window that was maximised before comes back
    // maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace mainwindow::ui

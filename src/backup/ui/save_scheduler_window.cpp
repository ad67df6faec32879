/*
 * Builds the queue window in code and keeps it in step with the SaveScheduler in both directions.
 * Signals from the scheduler rebuild the list, switch the start and stop controls, change the
 * folder label and drive the meter, while the operator's commands go back to it through guarded,
 * which turns an exception into an error box. The controls must exist before the position is read,
 * the signals are connected and the language wizard runs, as the handlers use their pointers
 * unchecked. The list is a copy of the queue in which row i stands for job i, and the double click
 * relies on that.
 */
#include "backup/ui/save_scheduler_window.h"

#include "backup/save_scheduler.h"
#include "backup/ui/job_list_delegate.h"
#include "backup/ui/status_light.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace backup::ui {
namespace dlg = foundation::dialogs;
using foundation::text::GetText;

namespace {

const QString kFormClass = QStringLiteral("TfrmSaveScheduler");

// Objects whose texts come from the program, not from their designed captions.
void keepTexts(QObject* object) {
    object->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

// The scheduler is held by reference and must outlive the window. Its connections name this window
// or the light as receiver, so Qt drops them when the window is destroyed.
TfrmSaveScheduler::TfrmSaveScheduler(SaveScheduler& scheduler, bool mayClose, QWidget* parent)
    : QMainWindow(parent), scheduler_(scheduler), mayClose_(mayClose) {
    setObjectName(QStringLiteral("frmSaveScheduler"));
    setWindowTitle(QStringLiteral("Backupmodul"));
    // Without a close button unless the window may close.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowMaximizeButtonHint;
    // CustomizeWindowHint switches off the default title bar hints, so a close button appears only
    // when it is asked for here.
    if (mayClose_) {
        flags |= Qt::WindowCloseButtonHint;
    }
    // Qt hides a visible window when its flags change, so they are set before the first show.
    setWindowFlags(flags);
    // The default size comes before ReadFormPosition, so that it cannot overwrite anything read
    // from the settings.
    resize(560, 340);
    buildControls();
    foundation::settings::ReadFormPosition(this, kFormClass, false, false);

    connect(&scheduler_, &SaveScheduler::jobsChanged, this, &TfrmSaveScheduler::RefreshList);
    // Resuming only allows painting again. The rows themselves are rebuilt by the next
    // jobsChanged, because RefreshList does nothing while updates are suspended.
    connect(&scheduler_, &SaveScheduler::updatesSuspendedChanged, this,
            [this](bool suspended) { list_->setUpdatesEnabled(!suspended); });
    connect(&scheduler_, &SaveScheduler::stoppedChanged, this, &TfrmSaveScheduler::showStopped);
    connect(&scheduler_, &SaveScheduler::folderChanged, this,
            [this] { folderLabel_->setText(scheduler_.backupFolder()); });
    // Each blink flips the light without a look at the stopped state, so a steady red depends on
    // no blink arriving while copying is stopped.
    connect(&scheduler_, &SaveScheduler::blink, light_, &StatusLight::toggle);
    connect(&scheduler_, &SaveScheduler::copyStarted, this, &TfrmSaveScheduler::CopyStarted);
    connect(&scheduler_, &SaveScheduler::copyProgress, this, &TfrmSaveScheduler::CopyProgress);
    connect(&scheduler_, &SaveScheduler::copyFinished, this, &TfrmSaveScheduler::CopyFinished);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, kFormClass);
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this, &TfrmSaveScheduler::relabel);
    wizard->Loaded();
    // Needed even if Loaded emits nothing: until now the start/stop item has no text, both buttons
    // are shown and the folder label is empty.
    relabel();
    RefreshList();
}

TfrmSaveScheduler::~TfrmSaveScheduler() {
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        foundation::settings::WriteFormPosition(this, kFormClass);
    } catch (const std::exception&) {
        // A settings file that cannot be written costs the position, nothing else.
    }
}

// Runs once, from the constructor. Every widget gets a Qt parent, which deletes it, so the member
// pointers own nothing.
void TfrmSaveScheduler::buildControls() {
    auto* menu = menuBar()->addMenu(QStringLiteral("Einstellungen"));
    menu->setObjectName(QStringLiteral("Einstellungen1"));
    // Returns the action for a caller that must change it later. The handlers take no argument; Qt
    // drops the checked flag that triggered carries.
    const auto item = [this, menu](const char* name, const QString& text,
                                   void (TfrmSaveScheduler::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item("Sicherungspfadwhlen1", QStringLiteral("Sicherungspfad wählen..."),
         &TfrmSaveScheduler::ChooseFolderClick);
    item("AlleAuftrgelschen1", QStringLiteral("Alle Aufträge löschen"), &TfrmSaveScheduler::DeleteAllClick);
    item("AbgebrocheneAuftrgereaktivieren1", QStringLiteral("Abgebrochene Aufträge reaktivieren"),
         &TfrmSaveScheduler::ReactivateClick);
    // Created without a text because showStopped writes it, according to the state and the current
    // language.
    startStopItem_ = item("Kopiervorgngeanhalten1", QString(), &TfrmSaveScheduler::StartStopClick);
    keepTexts(startStopItem_);

    // The folder chooser's caption, translated with the window.
    browseCaption_ = new QAction(QStringLiteral("Verzeichnis wählen"), this);
    // This action sits in no menu and has no handler. It only carries the text that
    // ChooseFolderClick reads as its dialog title.
    browseCaption_->setObjectName(QStringLiteral("BrowseDir1"));
    browseCaption_->setProperty(foundation::text::ui::kCatalogueClassProperty,
                                QStringLiteral("TBrowseDirDlg"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(central);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    startBtn_ = toolButton(toolbar, "StartBtn", QStringLiteral("Kopiervorgänge starten"));
    stopBtn_ = toolButton(toolbar, "StopBtn", QStringLiteral("Kopiervorgänge stoppen"));
    auto* deleteBtn = toolButton(toolbar, "DeleteBtn", QStringLiteral("Alle Aufträge löschen"));
    auto* pathBtn = toolButton(toolbar, "PathBtn", QStringLiteral("Sicherungspfad wählen..."));
    auto* reactivateBtn =
        toolButton(toolbar, "ReactivateBtn", QStringLiteral("Abgebrochene Aufträge reaktivieren"));
    for (QToolButton* button : {startBtn_, stopBtn_, deleteBtn, pathBtn, reactivateBtn}) {
        tools->addWidget(button);
    }
    tools->addStretch();
    light_ = new StatusLight(toolbar);
    light_->setObjectName(QStringLiteral("Lamp1"));
    tools->addWidget(light_);
    // Both buttons run the same toggle. showStopped leaves just one of them visible, the one that
    // fits the current state.
    connect(startBtn_, &QToolButton::clicked, this, &TfrmSaveScheduler::StartStopClick);
    connect(stopBtn_, &QToolButton::clicked, this, &TfrmSaveScheduler::StartStopClick);
    connect(deleteBtn, &QToolButton::clicked, this, &TfrmSaveScheduler::DeleteAllClick);
    connect(pathBtn, &QToolButton::clicked, this, &TfrmSaveScheduler::ChooseFolderClick);
    connect(reactivateBtn, &QToolButton::clicked, this, &TfrmSaveScheduler::ReactivateClick);
    layout->addWidget(toolbar);

    auto* header = new QWidget(central);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Dark);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 3, 6, 3);
    auto* title = new QLabel(QStringLiteral("  Sicherungsaufträge"), header);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setForegroundRole(QPalette::BrightText);
    version_ = new QLabel(header);
    version_->setObjectName(QStringLiteral("VersionLabel"));
    version_->setForegroundRole(QPalette::BrightText);
    keepTexts(version_);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(version_);
    layout->addWidget(header);

    list_ = new QListWidget(central);
    list_->setObjectName(QStringLiteral("ListBox1"));
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted.
    list_->setItemDelegate(new JobListDelegate(list_));
    list_->setToolTip(QStringLiteral(
        "Dopelklicken Sie auf einen Fehler-Eintrag, um genauere Fehlerinformationen zu bekommem."));
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmSaveScheduler::ListBox1DblClick);
    layout->addWidget(list_, 1);

    auto* bottom = new QWidget(central);
    bottom->setObjectName(QStringLiteral("Panel2"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 2, 4, 2);
    folderLabel_ = new QLabel(bottom);
    folderLabel_->setObjectName(QStringLiteral("PathLabel"));
    keepTexts(folderLabel_);
    meter_ = new QProgressBar(bottom);
    meter_->setObjectName(QStringLiteral("ProgressBar1"));
    // A fixed percentage range, because QProgressBar counts in int while the byte counts are
    // qint64. CopyProgress does the scaling.
    meter_->setRange(0, 100);
    meter_->setFormat(QStringLiteral("%p %"));
    meter_->setVisible(false);
    // Label and meter have the same stretch and are shown in turn. A hidden widget takes no room
    // in the layout, so the visible one gets the full width.
    bottomLayout->addWidget(folderLabel_, 1);
    bottomLayout->addWidget(meter_, 1);
    layout->addWidget(bottom);

    setCentralWidget(central);
}

template <typename Command>
void TfrmSaveScheduler::guarded(Command&& command) {
    // Exceptions must not travel from a slot into Qt's event loop. Only those derived from
    // std::exception are caught here, so a command has to throw nothing else.
    try {
        command();
    } catch (const std::exception& e) {
        dlg::ShowExceptionBox(e);
    }
}

void TfrmSaveScheduler::ShowWindow() {
    // Clears just the minimised bit, so a maximised window comes back maximised.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void TfrmSaveScheduler::RefreshList() {
    if (scheduler_.updatesSuspended()) {
        return;
    }
    // clear() loses the selection, so the row is remembered as a number, not as a job. With row 2
    // selected and the first job gone, row 2 is selected again but now shows the job that was in
    // row 3.
    const int current = list_->currentRow();
    list_->clear();
    const JobQueue& queue = scheduler_.queue();
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // Passing the list to the constructor appends the entry and hands over its ownership,
        // which keeps the rows in queue order.
        auto* entry = new QListWidgetItem(queue.at(i).fileName, list_);
        entry->setData(kJobStateRole, queue.at(i).state);
    }
    // With nothing selected current is -1, and after a shrink it can lie past the end, such as row
    // 4 with three entries left. Neither is restored.
    if (current >= 0 && current < list_->count()) {
        list_->setCurrentRow(current);
    }
    list_->update();
}

// The menu text names what a click will do, not the present state: the start text while stopped,
// the stop text while running.
void TfrmSaveScheduler::showStopped(bool stopped) {
    startStopItem_->setText(stopped ? GetText(0, QStringLiteral("StResKopyStart"))
                                    : GetText(0, QStringLiteral("StResKopyStop")));
    // The button that goes is hidden first: with both shown for a moment the tool bar's minimum width
    // would widen the window for good, pushing the light and the version off the screen.
    (stopped ? stopBtn_ : startBtn_)->setVisible(false);
    (stopped ? startBtn_ : stopBtn_)->setVisible(true);
    // Stopped: steady red. Running: green, blinking with the timer.
    light_->setColor(stopped ? Qt::red : Qt::green);
    // A running light therefore begins dark and lights up with the next blink.
    light_->setLit(stopped);
}

// Runs at the end of construction and after each language change, since the text of the start/stop
// item is fetched by GetText and not translated with the form.
void TfrmSaveScheduler::relabel() {
    showStopped(scheduler_.stopped());
    folderLabel_->setText(scheduler_.backupFolder());
}

void TfrmSaveScheduler::StartStopClick() {
    // Nothing on the window is changed here. The controls follow when the scheduler reports back
    // through stoppedChanged.
    guarded([this] { scheduler_.toggleStartStop(true); });
}

void TfrmSaveScheduler::DeleteAllClick() {
    // The question belongs to the window alone. The bus method DeleteAllEntries calls the same
    // RemoveIdleJobs without asking.
    if (dlg::ShowMessageBox(GetText(0, QStringLiteral("StResShouldTheyBeDeleted")), dlg::mt::Confirmation,
                            dlg::mb::Yes | dlg::mb::No, false, 0) == dlg::mr::Yes) {
        guarded([this] { scheduler_.RemoveIdleJobs(); });
    }
}

void TfrmSaveScheduler::ChooseFolderClick() {
    QFileDialog dialog(this, browseCaption_->text(), scheduler_.backupFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Preset with the current folder, so a cancelled dialog still calls takeChosenFolder, with the
    // folder that is already set.
    QString choice = scheduler_.backupFolder();
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        choice = dialog.selectedFiles().constFirst();
    }
    guarded([this, &choice] { scheduler_.takeChosenFolder(choice); });
}

void TfrmSaveScheduler::ReactivateClick() {
    guarded([this] { scheduler_.Reactivate(); });
}

void TfrmSaveScheduler::ListBox1DblClick() {
    const int row = list_->currentRow();
    // The list can lag behind the queue, because RefreshList skips its work while updates are
    // suspended. A row past the end of the queue is ignored.
    if (row < 0 || row >= static_cast<int>(scheduler_.queue().size())) {
        return;
    }
    const TBackupJob& job = scheduler_.queue().at(static_cast<std::size_t>(row));
    if (job.isError()) {
        dlg::ShowMessageBox(job.text, dlg::mt::Error, dlg::mb::OK, false, 0);
    }
}

void TfrmSaveScheduler::CopyStarted(qint64 total) {
    meter_->setValue(0);
    folderLabel_->setVisible(false);
    meter_->setVisible(true);
    meterActive_ = true;
    // Kept as the divisor for CopyProgress. A total of zero leaves the meter standing at 0.
    total_ = total;
}

void TfrmSaveScheduler::CopyProgress(qint64 bytes) {
    // Drops progress that arrives outside a copy and prevents a division by zero.
    if (!meterActive_ || total_ <= 0) {
        return;
    }
    // Bytes beyond the announced total are capped: with a total of 200, 50 bytes give 25 and 210
    // bytes give 100. In the default rounding mode halves go to the even number, so 25 bytes, or
    // 12.5 percent, show as 12.
    const double share = static_cast<double>(std::min(bytes, total_)) / static_cast<double>(total_);
    meter_->setValue(static_cast<int>(std::nearbyint(share * 100.0)));
}

void TfrmSaveScheduler::CopyFinished() {
    meter_->setVisible(false);
    // total_ keeps its old value, and this flag stops CopyProgress from using it until the next
    // CopyStarted.
    meterActive_ = false;
    folderLabel_->setVisible(true);
}

void TfrmSaveScheduler::closeEvent(QCloseEvent* event) {
    // The missing close button does not stop every close request, for example one from the
    // keyboard, so the refusal is made here as well.
    if (mayClose_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TfrmSaveScheduler::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restoring the window sends the same event type, so isMinimized is needed to tell the two
    // apart. It also ends the chain when the timer below clears the state.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // Minimised, the window goes out of sight instead (it lives on without a taskbar entry).
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, after the state change has been handled. The minimised bit
            // is cleared before hiding so that a later show() does not bring up a minimised
            // window.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
    }
}

void TfrmSaveScheduler::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The version is held in tenths: a kVersion of 25 would show as 2.5. Dividing by 10.0 keeps
    // the decimal that an integer division would lose.
    version_->setText(QString::number(SaveScheduler::kVersion / 10.0, 'f', 1));
}

}  // namespace backup::ui

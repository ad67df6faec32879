/*
 * Builds the folder, settings and simulated logger line the demo runs on, and gives the rows the
 * moves of a user: menu entries, dialogs, logon, measuring, alarm windows. DemoRig does its work
 * in the constructor and leaves the first failure in error_, where it stops. setRig publishes the
 * rig through one global pointer that rig() dereferences unchecked, so it has to be set before a
 * row asks. Moves that open a dialog arm a poll or an answerer first, then trigger the command,
 * then let waitFor run until the result shows.
 */
#include "program_rig.h"

#include "acceptance_row.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "events/alarms/ui/alert_message.h"
#include "events/users/ui/hr_passwort.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/text/ui/cut_texts.h"
#include "logger/logger_settings.h"
#include "mainwindow/readout/memory_readout.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/readout_wiring.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"
#include "support/test_paths_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace acceptance {

namespace {

DemoRig* theRig = nullptr;

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copyInto(const QString& file, const QString& folder) {
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    // QFile::copy refuses an existing target, so an older file of that name is removed first.
    QFile::remove(target);
    return QFile::copy(file, target);
}

// Polls for the first modal window shown while it lives and hands it to the action once.
class ModalTaker {
public:
    explicit ModalTaker(std::function<void(QWidget*)> action) : state_(std::make_shared<State>()) {
        state_->action = std::move(action);
        poll(state_);
    }
    ~ModalTaker() { state_->alive = false; }
    bool taken() const { return state_->taken; }

private:
    struct State {
        std::function<void(QWidget*)> action;
        bool alive = true;
        bool taken = false;
    };
    static void poll(const std::shared_ptr<State>& state) {
        // The shot fires inside the dialog's own event loop while the command that opened it is
        // still blocked, so a taker has to exist before the command is triggered.
        QTimer::singleShot(5, [state] {
            if (!state->alive || state->taken)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                state->taken = true;
                state->action(modal);
                // No further shot is armed, so a second dialog opened by the same command is left
                // to others.
                return;
            }
            poll(state);
        });
    }
    std::shared_ptr<State> state_;
};

}  // namespace

// Members are destroyed in reverse order: the simulator goes first, then the temporary folder is
// removed.
struct DemoRig::Parts {
    QTemporaryDir program;
    std::unique_ptr<ixonsim::testing::SimulatorProcess> simulator;
};

DemoRig::DemoRig() : parts_(std::make_unique<Parts>()) {
    const QString folder = parts_->program.path();
    const QString demo = testpaths::qBinary("/demo/");
    if (!QDir(folder).mkpath("Data") || !QDir(folder).mkpath("run")) {
        error_ = "no program folder";
        return;
    }
    // This folder becomes XDG_RUNTIME_DIR below, which must be open to its owner only (mode 0700).
    QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool copied = copyInto(testpaths::qBinary("/bin/LSWITCH.DBF"), folder) &&
                  copyInto(demo + "Demo.VRG", folder + "/Data");
    // The && skips the remaining copies once one has failed, so a single check after the loop
    // covers all five files.
    for (const char* table : {"DefSens.Dat", "VRGFUEHL.DAT", "VRGEINH.DAT"})
        copied = copied && copyInto(demo + table, folder);
    if (!copied) {
        error_ = "the demo's files are missing under " + demo;
        return;
    }
    // Started before the settings are written, because the path of its pseudo terminal is known
    // only then and replaces @COM@ in them.
    parts_->simulator = std::make_unique<ixonsim::testing::SimulatorProcess>(
        ixonsim::testing::Route::SocatPty,
        ixonsim::testing::SimulatorSetup{fileBytes(demo + "network.json"), {}, {"--turnaround-ms", "2"}});
    if (!parts_->simulator->ok()) {
        error_ = parts_->simulator->error();
        return;
    }
    QFile settings(folder + "/VRG7.INI");
    if (!settings.open(QIODevice::WriteOnly)) {
        error_ = "cannot write the settings";
        return;
    }
    settings.write(fileBytes(testpaths::qSource("/data/demo/VRG7.INI"))
                       .replace("@COM@", QFile::encodeName(parts_->simulator->ptyPath())));
    // The rows press buttons and trigger menu entries without input events and wait for cycles,
    // so the demo's minute of open system without user activity would lock the program between
    // rows. The rows that lock it do so by "Verriegeln".
    settings.write("\n[Zeit]\nSystem=240\n");
    // Closing writes out what is still buffered, so the program finds the complete settings when
    // it starts.
    settings.close();
    // Set last, so a rig that failed earlier leaves the environment as it was. Child processes
    // inherit both values, which leads a job copy to the same folder.
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder + "/run"));  // this program is the only instance
}

// Defined here because the unique_ptr can delete Parts only where that type is complete.
DemoRig::~DemoRig() = default;

QString DemoRig::folder() const {
    return parts_->program.path();
}

QString DemoRig::document() const {
    return folder() + "/Data/Demo.VRG";
}

// Without a simulator, as after a failed copy, the log is empty.
std::vector<ixonsim::LogEntry> DemoRig::simulatorLog() const {
    return parts_->simulator ? parts_->simulator->log() : std::vector<ixonsim::LogEntry>{};
}

void DemoRig::setSimulatorFaults(const QByteArray& script) {
    if (parts_->simulator)
        parts_->simulator->setFaults(script);
}

DemoRig& rig() {
    return *theRig;
}

// The pointer is not owned: whoever made the rig keeps it alive while rows use it.
void setRig(DemoRig* made) {
    theRig = made;
}

mainwindow::ui::TfrmMain* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<mainwindow::ui::TfrmMain*>(w))
            return main;
    return nullptr;
}

QAction* entry(const QString& name) {
    mainwindow::ui::TfrmMain* window = mainWindow();
    if (!window)
        return nullptr;
    // The user clicks into the menu bar on the way to the entry: user activity keeps the system open.
    QMenuBar* bar = window->menuBar();
    // The point is two pixels from the right end at half height, (798, 12) for a bar of 800 by 24.
    // Menu titles are laid out from the left, so the click lands beside them.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    // Done before the action is handed out, because callers test isEnabled() at once.
    window->core().wmUpdateMenuItems();
    return window->menuAction(name);
}

// Uses EXPECT because a fatal ASSERT is allowed only in functions returning void. The row is
// marked failed here, but the caller has to return by itself on null.
QAction* enabledEntry(const Row& row) {
    QAction* action = entry(QString::fromLatin1(row.entry));
    EXPECT_NE(action, nullptr) << row.entry;
    if (action) {
        EXPECT_TRUE(action->isEnabled()) << row.entry << " is disabled";
    }
    return action && action->isEnabled() ? action : nullptr;
}

// A failed ASSERT leaves only this function; the calling row goes on unless it checks for the
// failure.
void startFromTheToolBar(const char* answer) {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    entry(QStringLiteral("Messungstarten"));  // the way to the button
    ASSERT_TRUE(start->isEnabled());
    // Lives to the end of the function, so it also answers a question that comes up during the
    // wait below.
    dialogs_test::BoxAnswerer answerer(answer);
    start->click();
    ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

void stopFromTheMenu() {
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    dialogs_test::BoxAnswerer yes("YES");
    stop->trigger();
    ASSERT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

events::users::TfrmHRPasswort* logonWindow() {
    events::users::TfrmHRPasswort* logon = nullptr;
    waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((logon = qobject_cast<events::users::TfrmHRPasswort*>(w)) && logon->isVisible())
                return true;
        return false;
    });
    // After a timeout the variable holds whatever the last cast gave, null or a hidden window, so
    // visibility is tested once more.
    return logon && logon->isVisible() ? logon : nullptr;
}

void logOnAsMaster() {
    events::users::TfrmHRPasswort* logon = logonWindow();
    ASSERT_NE(logon, nullptr) << "no logon window";
    screenshot(logon, QStringLiteral("logon_window"));
    logon->userList()->setCurrentText(QString::fromLatin1(kMasterName));
    logon->passwordEdit()->setText(QString::fromLatin1(kMasterPassword));
    // No question is expected here. Should one come, it is dismissed and the count below fails the
    // row, instead of the run hanging in the box.
    dialogs_test::BoxAnswerer notNow(QStringList{"CANCEL", "NO"});
    logon->OKBtnClick();
    EXPECT_EQ(notNow.count(), 0) << "a new installation's master logs on without a question";
    EXPECT_TRUE(foundation::SystemOffen());
    EXPECT_EQ(foundation::AktiverBenutzer(), QString::fromLatin1(kMasterName));
}

bool waitFor(const std::function<bool()>& done, int limitMs) {
    return testsupport::pumpUntil(done, limitMs);
}

void clickButton(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(button && button->isEnabled()) << window->objectName().toStdString() << " has no " << name;
    if (button && button->isEnabled())
        button->click();
}

// The name is captured as a bare pointer, so it has to stay valid as long as this object lives; a
// string literal does.
ModalAnswer::ModalAnswer(const char* name, std::function<void(QWidget*)> handle) {
    QObject::connect(&timer_, &QTimer::timeout, [this, name, handle = std::move(handle)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_ || modal->objectName() != QLatin1String(name) || !modal->isVisible())
            return;
        // Marked before handle runs: the timer repeats, and a handle with its own event loop would
        // otherwise be given the same window at the next tick.
        handled_ = modal;
        ++count_;
        handle(modal);
    });
    timer_.start(10);
}

// Every window the rows take a picture of is read for cut texts as well: each one found fails the row
// and is named in <build>/acceptance/cut_texts.txt with the picture it was found in.
void recordCutTexts(const QWidget& window, const QString& shot) {
    static bool fresh = true;
    QFile list(testpaths::qBinary("/acceptance/cut_texts.txt"));
    if (!list.open(fresh ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append))
        return;
    // Cleared only once the file is open, so the first successful call of a run empties the old
    // list and the later ones append.
    fresh = false;
    for (const foundation::text::ui::CutText& cut : foundation::text::ui::cutTexts(window)) {
        ADD_FAILURE() << shot.toStdString() << ": " << cut.where.toStdString() << " cuts \""
                      << cut.text.toStdString() << "\" (" << cut.needed << " of " << cut.available << " px)";
        list.write(QStringLiteral("%1\t%2\t%3\t%4 of %5 px\n")
                       .arg(shot, cut.where, cut.text)
                       .arg(cut.needed)
                       .arg(cut.available)
                       .toUtf8());
    }
}

QString screenshot(QWidget* widget, const QString& name) {
    const QString path = dialogs_test::saveScreenshot(widget, name, testpaths::qBinary("/acceptance"));
    // The whole window is read, even if the picture shows just one child of it, so a cut text
    // outside the picture fails the row too.
    recordCutTexts(*widget->window(), name);
    return path;
}

Opened openModal(QAction* action, const QString& shot, const std::function<void(QWidget*)>& handle) {
    Opened opened;
    // Armed before the trigger. For a dialog with its own loop this handler runs inside trigger(),
    // and the dialog must be closed in it, by handle or by close(), or trigger() does not return.
    ModalTaker taker([&](QWidget* modal) {
        // Taken down before handle runs, since the window may be gone afterwards.
        opened = {modal->objectName(), QString::fromLatin1(modal->metaObject()->className()),
                  modal->isVisible()};
        screenshot(modal, shot);
        if (handle)
            handle(modal);
        else
            modal->close();
    });
    if (action)
        action->trigger();
    // Needed for a command that returns before its dialog shows. If no dialog comes, the wait ends
    // at its limit and an empty Opened goes back.
    waitFor([&] { return taker.taken(); });
    // The dialog's own loop ends with the next events.
    waitFor([] { return QApplication::activeModalWidget() == nullptr; });
    return opened;
}

// For windows whose command returns at once: the search starts only after trigger() is done, so a
// modal dialog would block here.
Opened openWindow(const std::function<void()>& trigger, const QString& name, const QString& shot) {
    trigger();
    QWidget* found = nullptr;
    waitFor([&] {
        // Searches all widgets, not just the top-level ones, because the window may be embedded in
        // the main window.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible()) {
                found = w;
                return true;
            }
        return false;
    });
    Opened opened;
    if (!found)
        return opened;
    opened = {found->objectName(), QString::fromLatin1(found->metaObject()->className()), true};
    // An embedded window is pictured alone, without the main window around it; a separate one is
    // pictured as its whole top-level window.
    screenshot(found->window() == mainWindow() ? found : found->window(), shot);
    found->close();
    return opened;
}

std::vector<QWidget*> programWindows() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Leaves out the other top-level types, such as popups (open menus, combo box lists), tool
        // tips and splash screens.
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            out.push_back(w);
    }
    return out;
}

void answerDiagramSetup(QWidget* setup) {
    auto* lines = setup->findChild<foundation::controls::TODListView*>(QStringLiteral("All_Lines"));
    auto* add = setup->findChild<QAbstractButton*>(QStringLiteral("AddBtn"));
    if (lines && add) {
        for (int time = 0; time < 2; ++time) {
            // Set again before each click, as adding a line may move the selection.
            lines->SetItemIndex(0);
            add->click();
        }
    }
    // If the button is missing the window is closed instead, so that openModal does not wait for
    // its end up to the limit.
    if (auto* ok = setup->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
        ok->click();
    else
        setup->close();
}

// Qt does not promise an order for topLevelWidgets(), so the result says nothing about which alarm
// came first.
std::vector<events::alarms::TfrmAlertMessage*> shownAlarmWindows() {
    std::vector<events::alarms::TfrmAlertMessage*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* alarm = qobject_cast<events::alarms::TfrmAlertMessage*>(w); alarm && alarm->isVisible())
            out.push_back(alarm);
    return out;
}

bool acknowledgeAlarmWindows() {
    const std::vector<events::alarms::TfrmAlertMessage*> windows = shownAlarmWindows();
    if (windows.empty())
        return true;
    // One window serves for all, as its box for acknowledging everything is checked. The wait
    // below confirms it: the answer is false if a window is still shown at the limit, and true at
    // once when none was open.
    events::alarms::TfrmAlertMessage* window = windows.back();
    window->ackAllBox()->setChecked(true);
    window->userTextEdit()->insert(QStringLiteral("Abnahme"));
    QTest::mouseClick(window->quitButton(), Qt::LeftButton);
    return waitFor([] { return shownAlarmWindows().empty(); });
}

void acknowledgeAllAlarms() {
    EXPECT_TRUE(acknowledgeAlarmWindows()) << "alarm windows left";
}

void runScheduledReadOutWithExport() {
    logger::writeAutoReadoutAscii(true);
    // Runs on the early returns of the ASSERTs below as well, so later rows do not export. It
    // writes false whatever the setting was before.
    const auto off = qScopeGuard([] { logger::writeAutoReadoutAscii(false); });
    mainwindow::TMemoryReadout* readout = mainwindow::ui::programReadout();
    ASSERT_NE(readout, nullptr);
    ASSERT_TRUE(readout->startScheduler());
    readout->AutoAuslesen(true);
    readout->AutoStopped();
}

}  // namespace acceptance

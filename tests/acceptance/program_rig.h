#pragma once
// The running program as the acceptance rows meet it: the demo's program folder (as ./x run lays it
// out), the simulated logger network on a socat pseudo-terminal, and VRG7 itself, run in this process
// through its own entry. The rows drive the main window as a user does and look at what they get.

#include "ixonsim/frame_log.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;

namespace events::alarms {
class TfrmAlertMessage;
}

namespace events::users {
class TfrmHRPasswort;
}

namespace mainwindow::ui {
class TfrmMain;
}

namespace acceptance {

// The built-in master account and its initial password (the program asks for a new one at logon).
constexpr char kMasterName[] = "Brannor";
constexpr char kMasterPassword[] = "pelam";

// Generous: the rows wait for events, and only a broken row ever reaches this.
constexpr int kPatienceMs = 60000;

// The program folder, the simulator and the paths the rows look at. Made once, before the program.
class DemoRig {
public:
    DemoRig();
    ~DemoRig();
    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString folder() const;
    QString document() const;  // the demo document the program opens
    std::vector<ixonsim::LogEntry> simulatorLog() const;
    // The simulator's fault script from now on (tools/ixonsim/faults.h), e.g. measured values shifted.
    void setSimulatorFaults(const QByteArray& script);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QString error_;
};

DemoRig& rig();
void setRig(DemoRig* made);

// The program's main window (its one TfrmMain); null before it is shown.
mainwindow::ui::TfrmMain* mainWindow();
// The menu entry or toolbar item by its object name, enabled as the menu shows it now (after a click
// into the menu bar, as a user's way to it).
QAction* entry(const QString& name);

// The tool bar's Start as the user presses it. The question about the samples the lines hold, when it
// comes, gets `answer`: "YES" appends to them, "NO" begins afresh without them. Measuring afterwards.
void startFromTheToolBar(const char* answer);
// "Messung beenden!", its question answered "YES"; not measuring afterwards.
void stopFromTheMenu();

// The logon window the program shows after its start screen while the system starts locked; null
// when none shows within kPatienceMs.
events::users::TfrmHRPasswort* logonWindow();
// In the logon window the master logs on with the initial password (new, so no question follows;
// one that came would be declined); the window's screenshot goes to
// <build>/acceptance/logon_window.png. Checks that the system is open for the master afterwards.
void logOnAsMaster();

// What a command opened: the object name of its window and whether it was shown.
struct Opened {
    QString name;
    QString className;
    bool shown = false;
};

// Triggers the action as a click does and takes the modal dialog it opens: screenshot into
// <build>/acceptance/<shot>.png, then the dialog is closed (or handled by `handle`, which closes it).
Opened openModal(QAction* action, const QString& shot, const std::function<void(QWidget*)>& handle = {});
// Runs the trigger and waits for a window named `name` (not modal) to be visible; screenshot, then closed.
Opened openWindow(const std::function<void()>& trigger, const QString& name, const QString& shot);

// Saves what the widget shows into <build>/acceptance/<name>.png; returns the path.
QString screenshot(QWidget* widget, const QString& name);

// Runs the event loop until done() holds or kPatienceMs passed.
bool waitFor(const std::function<bool()>& done, int limitMs = kPatienceMs);

// Clicks the window's button of that object name, checked to be there and enabled.
void clickButton(QWidget* window, const char* name);

// While it lives, the modal window named `name` is handed to `handle` each time it shows (one timer
// for each window, so that a handler may run the next window's loop).
class ModalAnswer {
public:
    ModalAnswer(const char* name, std::function<void(QWidget*)> handle);
    int count() const { return count_; }

private:
    QTimer timer_;
    QWidget* handled_ = nullptr;
    int count_ = 0;
};

// The program's shown windows, dialogs and tool windows (not its menus or tool tips).
std::vector<QWidget*> programWindows();

// The set-up a new diagram asks with: the first line assigned twice, then "OK".
void answerDiagramSetup(QWidget* setup);

// The alarm windows shown now.
std::vector<events::alarms::TfrmAlertMessage*> shownAlarmWindows();
// Every alarm window acknowledged at once ("Alle Alarme quittieren", with a description), as the user
// does; answers whether none is left afterwards.
bool acknowledgeAlarmWindows();
// The same, as a row's check: none may be left afterwards.
void acknowledgeAllAlarms();

// The scheduled read-out as it runs when its time comes, with "Export bei automatischer Abfrage" on
// for this run alone.
void runScheduledReadOutWithExport();

}  // namespace acceptance

#pragma once
// `tMainListProcessStarter`: starts the second copy of the program that shows a filtered value list
// and tells every value-list window when it started and when it ended (the windows disable their
// filter buttons meanwhile, so at most one such copy runs). At program end a copy still running is
// asked to close (SIGTERM), and ended when it does not. Main thread only.

#include <QObject>
#include <QString>

#include <vector>

class QProcess;

namespace mainwindow::valuelist {

class MainListStarterObserver {
public:
    virtual ~MainListStarterObserver() = default;
    virtual void mainListProcessStarted() = 0;
    virtual void mainListProcessEnded() = 0;
};

class tMainListProcessStarter : public QObject {
    Q_OBJECT
public:
    explicit tMainListProcessStarter(QObject* parent = nullptr);
    ~tMainListProcessStarter() override;

    // A window is added once; observers are not owned.
    void AddObServer(MainListStarterObserver* observer);
    void delObserver(MainListStarterObserver* observer);

    // Starts the command line (a program and its arguments, quoted where they hold blanks) and tells
    // every observer; false when it did not start (then every observer hears of the end at once, so
    // no filter button stays disabled). Nothing is shown to the user.
    bool Run(const QString& commandLine);
    bool running() const;
    // Process id of the running copy; 0 when none runs.
    qint64 processId() const;

    // Asks a running copy to close and waits up to closeWaitMs for it; ends it when it does not close.
    void closeRunning(int closeWaitMs = 3000);

private:
    void ended();

    QProcess* process_;
    std::vector<MainListStarterObserver*> observers_;
};

// The one starter, made on first use; FreeMainListProcessStarter (program end) closes a running copy.
tMainListProcessStarter& MainListProcessStarter();
void FreeMainListProcessStarter();

}  // namespace mainwindow::valuelist

#pragma once
// The main window's logic without widgets, for the tests: a host that records what the window would
// show, and a fresh program (program folder, program-wide objects) around each test.

#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/program/main_core.h"
#include "mainwindow/program/main_window_host.h"
#include "mainwindow/program/program_objects.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

namespace mainwindow_test {

struct HostCall {
    QString what;  // "warning", "menu", "caption", "userPanel", "raise", "minimise", ...
    QString text;
    bool flag = false;
    QThread* thread = nullptr;
};

class RecordingHost : public mainwindow::MainWindowHost {
public:
    std::vector<HostCall> calls;
    int count(const QString& what) const;
    std::vector<HostCall> only(const QString& what) const;

    void minimise() override { add("minimise", {}, false); }
    void applyMenuState(const mainwindow::MenuState&, bool) override { add("menu", {}, false); }
    void setCaption(const QString& caption) override { add("caption", caption, false); }
    void setUserPanel(const QString& text) override { add("userPanel", text, false); }
    void warning(const QString& text, bool beep) override { add("warning", text, beep); }
    // The answer to a Yes/No warning.
    bool yes = false;
    bool warningYesNo(const QString& text) override {
        add("yesNo", text, yes);
        return yes;
    }
    void setEventBlink(bool on) override { add("blink", {}, on); }
    void releaseSplash() override { add("releaseSplash", {}, false); }
    void raiseWindow() override { add("raise", {}, false); }
    void closeForJob(int exitCode) override { add("closeForJob", QString::number(exitCode), false); }
    void notice(const QString& text) override { add("notice", text, false); }

private:
    void add(const QString& what, const QString& text, bool flag) {
        calls.push_back(HostCall{what, text, flag, QThread::currentThread()});
    }
};

// A temporary program folder and the program-wide objects of a command line.
class ProgramTest : public ProgramDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the program-wide objects and the main window's logic; runs FormCreate and its first
    // messages.
    void start(const QStringList& parameters = {});
    // Ends the window's logic and frees the program-wide objects.
    void stop();
    // Runs the main thread's events for a moment.
    static void pump();

    RecordingHost host;
    std::unique_ptr<mainwindow::ProgramObjects> objects;
    std::unique_ptr<mainwindow::TMainCore> core;
};

}  // namespace mainwindow_test

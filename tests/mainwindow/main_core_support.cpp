/*
 * Gives each test a fresh program: services and flags are reset around it, start builds the shared
 * objects before the core, and stop takes them down in reverse.
 */
#include "mainwindow/main_core_support.h"

#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "platform/qt_test_app.h"

#include <QCoreApplication>

namespace mainwindow_test {

int RecordingHost::count(const QString& what) const {
    return static_cast<int>(only(what).size());
}

std::vector<HostCall> RecordingHost::only(const QString& what) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

void ProgramTest::SetUp() {
    ProgramDirTest::SetUp();
    withoutUserAccounts();
    testsupport::coreApp();
    mainwindow::mainServices() = mainwindow::MainServices{};
}

void ProgramTest::TearDown() {
    // Comes first so that FormDestroy still runs with the services the test set.
    stop();
    mainwindow::mainServices() = mainwindow::MainServices{};
    mainwindow::setClosing(false);
    mainwindow::setJobInstance(false);
    ProgramDirTest::TearDown();
}

void ProgramTest::start(const QStringList& parameters) {
    objects = std::make_unique<mainwindow::ProgramObjects>(parameters);
    // A failure returns from start alone, before core is made; the calling test runs on.
    ASSERT_TRUE(objects->eventStoreConnected());
    core = std::make_unique<mainwindow::TMainCore>(host, parameters);
    core->FormCreate();
    pump();
}

void ProgramTest::stop() {
    // Null before start or after an earlier stop, so TearDown may follow a test's own stop.
    if (core)
        core->FormDestroy();
    core.reset();
    objects.reset();
}

void ProgramTest::pump() {
    // Later passes serve events posted by earlier ones; none waits for a timer not yet due.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace mainwindow_test

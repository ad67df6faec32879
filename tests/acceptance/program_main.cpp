#include "program_main.h"

#include "backup_bus.h"
#include "foundation/app/crash_report.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/program/command_line.h"
#include "mainwindow/ui/program_entry.h"
#include "program_rig.h"
#include "program_run.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace acceptance {

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool isJobCommandLine(const QStringList& arguments) {
    return mainwindow::scanForMainWindow(mainwindow::parseCommandLine(arguments), {})
        .isSecondCopyForEvaluation();
}

// The user at the job copy's screen: a report the copy shows in its preview (the MKT report) is
// printed there ("Drucken") and the preview closed, as the user does; its picture is kept as
// <build>/acceptance/job_<switch>_preview.png. A job copy that prints without preview meets nothing.
class JobCopyUser {
public:
    explicit JobCopyUser(const QString& shot) {
        QObject::connect(&poll_, &QTimer::timeout, [this, shot] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("PreviewForm") || !w->isVisible() || w == answered_)
                    continue;
                answered_ = w;
                screenshot(w, shot);
                if (auto* print = w->findChild<QAction*>(QStringLiteral("actPrint")))
                    print->trigger();
                if (auto* close = w->findChild<QAction*>(QStringLiteral("actClose")))
                    close->trigger();
            }
        });
        poll_.start(50);
    }

private:
    QTimer poll_;
    QPointer<QWidget> answered_;
};

// As VRG7's own main runs it.
int runJobCopy(const QStringList& arguments) {
    const JobCopyUser user(QStringLiteral("job_") + arguments.value(0).mid(1) + QStringLiteral("_preview"));
    const int exitCode = mainwindow::ui::runProgram(arguments);
    logger::connect::FreeConnectionManager();
    return exitCode;
}

}  // namespace

int acceptanceMain(int argc, char** argv, const FolderAddition& addition) {
    if (const std::optional<int> code = foundation::app::runCrashZipHelper(argc, argv))
        return *code;
    const QStringList arguments = argumentsOf(argc, argv);
    if (isJobCommandLine(arguments)) {
        QApplication app(argc, argv);
        return runJobCopy(arguments);
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    DemoRig demo;
    if (!demo.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(demo.error()));
        return 1;
    }
    setRig(&demo);
    QString error;
    const std::shared_ptr<void> added = addition ? addition(demo, &error) : nullptr;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(error));
        return 1;
    }
    const BackupBus backups;  // the session bus the program starts the backup module on
    if (!backups.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(backups.error()));
        return 1;
    }
    return runProgramWithRows(demo);
}

}  // namespace acceptance

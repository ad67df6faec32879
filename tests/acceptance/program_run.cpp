#include "program_run.h"

#include "logger/connect/connection_manager.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_entry.h"
#include "program_end.h"
#include "program_rig.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace acceptance {

int runProgramWithRows(const DemoRig& demo) {
    int rowsResult = 1;
    bool windowSeen = false;
    // The rows start from the program's own event loop (not from the splash's processing while the
    // window is built) once the main window shows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* window = mainWindow();
        if (!window || !window->isVisible() || QThread::currentThread()->loopLevel() != 1)
            return;
        watch.stop();
        windowSeen = true;
        rowsResult = RUN_ALL_TESTS();
        if (!endAsTheUser())
            QCoreApplication::exit(1);
    });
    watch.start(20);
    // A row that hangs is mostly a window nobody answers: it is named every ten seconds.
    QTimer waitingWindow;
    QObject::connect(&waitingWindow, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QStringList texts;
            for (const QLabel* label : modal->findChildren<QLabel*>())
                texts << label->text();
            std::fprintf(stderr, "acceptance: waiting window %s (%s): %s\n", qPrintable(modal->objectName()),
                         modal->metaObject()->className(), qPrintable(texts.join('|')));
        }
    });
    waitingWindow.start(10000);
    const int programResult = mainwindow::ui::runProgram({demo.document()});
    logger::connect::FreeConnectionManager();
    if (!windowSeen)
        std::fprintf(stderr, "acceptance: the main window never showed\n");
    return rowsResult != 0 ? rowsResult : programResult;
}

}  // namespace acceptance

#include "program_run.h"

#include "events/alarms/ui/alert_message.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_entry.h"
#include "program_rig.h"

#include <QAction>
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
        // An alarm window left open, as measuring leaves one: it refuses to close until acknowledged,
        // and the program ends all the same.
        auto* alarm = new events::alarms::TfrmAlertMessage;
        alarm->show();
        // "Datei > Beenden", a changed document not saved: the program ends by itself, with 0; one
        // that keeps running without its window fails the run after the limit.
        // Armed first: a box that refuses the end waits inside the command.
        QTimer::singleShot(60000, [] {
            std::fprintf(stderr, "acceptance: the program kept running after Datei > Beenden\n");
            QCoreApplication::exit(1);
        });
        dialogs_test::BoxAnswerer no("NO");
        if (QAction* quit = entry(QStringLiteral("Beenden")))
            quit->trigger();
        waitFor([] { return !mainWindow() || !mainWindow()->isVisible(); }, 20000);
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

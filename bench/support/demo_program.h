#pragma once
// VRG7 run through its own entry (`runProgram`) by a benchmark, in a program folder laid out as
// ./x run lays out the demo's: the language database, the demo's sensor and unit tables, the settings
// under this program's own name (no logger port: /dev/null; the system starts open, [GWL]
// PWSaveStart=0, so that the program is ended through "Datei > Beenden" without a logon) and the
// documents in Data. Needs VRG_BINARY_DIR and the targets demo_document and catalogue built.

#include "foundation/settings/program_folder.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_entry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace bench {

struct DemoProgramFolder {
    QTemporaryDir dir;
    bool ready = false;

    DemoProgramFolder() {
        const QString demo = QStringLiteral(VRG_BINARY_DIR "/demo/");
        const QString folder = dir.path();
        ready = QDir(folder).mkpath("Data") && QDir(folder).mkpath("run") &&
                copyInto(QStringLiteral(VRG_BINARY_DIR "/bin/LSWITCH.DBF"), folder);
        for (const char* table : {"DefSens.Dat", "VRGFUEHL.DAT", "VRGEINH.DAT"})
            ready = ready && copyInto(demo + table, folder);
        QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder + "/run"));
        QFile settings(QDir(folder).filePath(foundation::settings::exeBaseName() + ".INI"));
        ready = ready && settings.open(QIODevice::WriteOnly);
        settings.write("[COMSETTINGS]\r\nCom=/dev/null\r\nTCPIP=0\r\n[GWL]\r\nPWSaveStart=0\r\n");
    }

    QString document(const QString& name) const { return dir.path() + "/Data/" + name; }

    // Every file of the folder and of Data read whole (the reference of the benchmarks); the bytes read.
    qint64 readPlainly() const {
        qint64 bytes = 0;
        for (const QString& sub : {QString(), QStringLiteral("Data")}) {
            const QDir d(dir.path() + "/" + sub);
            for (const QString& name : d.entryList(QDir::Files)) {
                QFile f(d.filePath(name));
                if (f.open(QIODevice::ReadOnly))
                    bytes += f.readAll().size();
            }
        }
        return bytes;
    }

    static bool copyInto(const QString& file, const QString& folder) {
        return QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
    }
};

inline mainwindow::ui::TfrmMain* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<mainwindow::ui::TfrmMain*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// Runs the program on document until reached(main window) holds in the program's own event loop,
// then ends it through "Datei > Beenden". The seconds from the call to reached, or -1 when it was not
// reached within limitMs (the program is ended then too).
inline double runProgramUntil(const QString& document,
                              const std::function<bool(mainwindow::ui::TfrmMain&)>& reached,
                              int limitMs = 600'000) {
    using Clock = std::chrono::steady_clock;
    double seconds = -1;
    const Clock::time_point start = Clock::now();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        mainwindow::ui::TfrmMain* window = shownMainWindow();
        if (!window || QThread::currentThread()->loopLevel() != 1 || !reached(*window))
            return;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        watch.stop();
        window->core().wmUpdateMenuItems();
        if (QAction* quit = window->menuAction(QStringLiteral("Beenden")); quit && quit->isEnabled())
            quit->trigger();
        QTimer::singleShot(2000, [] { QCoreApplication::exit(0); });  // a question would keep it open
    });
    watch.start(1);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        if (seconds < 0)
            QCoreApplication::exit(0);
    });
    giveUp.start(limitMs);
    mainwindow::ui::runProgram({document});
    return seconds;
}

// The loop of a benchmark of the program: each iteration runs the program on document until reached,
// then reads the folder plainly; sets the counters "plain_ms" and "ratio" (the program's time over the
// plain reading's). When reached does not hold, the run is skipped with notReached.
inline void timeProgramAgainstPlainReading(benchmark::State& state, const DemoProgramFolder& folder,
                                           const QString& document,
                                           const std::function<bool(mainwindow::ui::TfrmMain&)>& reached,
                                           const char* notReached) {
    using Clock = std::chrono::steady_clock;
    double program = 0;
    double plain = 0;
    for (auto _ : state) {
        const double seconds = runProgramUntil(document, reached);
        if (seconds < 0) {
            state.SkipWithError(notReached);
            return;
        }
        program += seconds;
        const Clock::time_point t = Clock::now();
        benchmark::DoNotOptimize(folder.readPlainly());
        plain += std::chrono::duration<double>(Clock::now() - t).count();
        state.SetIterationTime(seconds);
    }
    state.counters["plain_ms"] = 1000.0 * plain / double(state.iterations());
    state.counters["ratio"] = plain > 0 ? program / plain : 0;
}

}  // namespace bench

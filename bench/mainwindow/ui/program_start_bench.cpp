// The program's start as ./x run gives it: VRG7 run through its own entry (`runProgram`) on the demo's
// program folder, from the call to its main window shown with the demo document, against reading the
// same files plainly (QFile::readAll of every file of the folder) in the same run: "ratio" is the
// start's time over the plain reading's. The system starts open here ([GWL] PWSaveStart=0) so that the
// benchmark ends the program through "Datei > Beenden" without a logon; no simulator is needed until
// a measurement starts.

#include "foundation/settings/program_folder.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/program_entry.h"
#include "support/offscreen_app.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

bool copyInto(const QString& file, const QString& folder) {
    return QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
}

mainwindow::ui::TfrmMain* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<mainwindow::ui::TfrmMain*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// The demo's program folder as ./x run lays it out, its settings under this program's own name.
struct DemoFolder {
    QTemporaryDir dir;
    bool ready = false;
    DemoFolder() {
        const QString demo = QStringLiteral(VRG_BINARY_DIR "/demo/");
        const QString folder = dir.path();
        ready = QDir(folder).mkpath("Data") && QDir(folder).mkpath("run") &&
                copyInto(QStringLiteral(VRG_BINARY_DIR "/bin/LSWITCH.DBF"), folder) &&
                copyInto(demo + "Demo.VRG", folder + "/Data");
        for (const char* table : {"DefSens.Dat", "VRGFUEHL.DAT", "VRGEINH.DAT"})
            ready = ready && copyInto(demo + table, folder);
        QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder + "/run"));
        QFile settings(QDir(folder).filePath(foundation::settings::exeBaseName() + ".INI"));
        ready = ready && settings.open(QIODevice::WriteOnly);
        settings.write("[COMSETTINGS]\r\nCom=/dev/null\r\nTCPIP=0\r\n[GWL]\r\nPWSaveStart=0\r\n");
    }
    QString document() const { return dir.path() + "/Data/Demo.VRG"; }
    // Every file of the folder read whole; the bytes read.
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
};

// One start: the seconds from the call to the window shown.
double startToFirstWindow(const DemoFolder& folder) {
    double seconds = -1;
    const Clock::time_point start = Clock::now();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        mainwindow::ui::TfrmMain* window = shownMainWindow();
        if (!window || QThread::currentThread()->loopLevel() != 1)
            return;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        watch.stop();
        window->core().wmUpdateMenuItems();
        if (QAction* quit = window->menuAction(QStringLiteral("Beenden")); quit && quit->isEnabled())
            quit->trigger();
        QTimer::singleShot(2000, [] { QCoreApplication::exit(0); });  // a question would keep it open
    });
    watch.start(1);
    mainwindow::ui::runProgram({folder.document()});
    return seconds;
}

void BM_StartToFirstWindow(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    const DemoFolder folder;
    if (!folder.ready) {
        state.SkipWithError("the demo's files are missing (build demo_document)");
        return;
    }
    double started = 0;
    double plain = 0;
    for (auto _ : state) {
        const double seconds = startToFirstWindow(folder);
        if (seconds < 0) {
            state.SkipWithError("the main window did not show");
            return;
        }
        started += seconds;
        const Clock::time_point t = Clock::now();
        benchmark::DoNotOptimize(folder.readPlainly());
        plain += std::chrono::duration<double>(Clock::now() - t).count();
        state.SetIterationTime(seconds);
    }
    logger::connect::FreeConnectionManager();
    state.counters["plain_ms"] = 1000.0 * plain / double(state.iterations());
    state.counters["ratio"] = plain > 0 ? started / plain : 0;
}
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The program's start as ./x run gives it: VRG7 run through its own entry (`runProgram`) on the demo's
// program folder, from the call to its main window shown with the demo document, against reading the
// same files plainly (QFile::readAll of every file of the folder) in the same run: "ratio" is the
// start's time over the plain reading's. No simulator is needed until a measurement starts.

#include "logger/connect/connection_manager.h"
#include "support/demo_program.h"
#include "support/offscreen_app.h"

namespace {

void BM_StartToFirstWindow(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    const bench::DemoProgramFolder folder;
    const QString document = folder.document(QStringLiteral("Demo.VRG"));
    if (!folder.ready || !bench::DemoProgramFolder::copyInto(QStringLiteral(VRG_BINARY_DIR "/demo/Demo.VRG"),
                                                             folder.dir.path() + "/Data")) {
        state.SkipWithError("the demo's files are missing (build demo_document)");
        return;
    }
    bench::timeProgramAgainstPlainReading(
        state, folder, document, [](mainwindow::ui::TfrmMain&) { return true; },
        "the main window did not show");
    logger::connect::FreeConnectionManager();
}
BENCHMARK(BM_StartToFirstWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

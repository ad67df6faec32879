// A large measurement document opened in the program as a user opens it: VRG7 run through its own
// entry (`runProgram`) with a document of 10 lines of 1,000,000 samples each (one second apart) and a
// Y/t diagram of the ten lines that shows with the document, over all its data. Timed from the call
// to the diagram painted (its first full render) in the main window, against reading the same files
// plainly (QFile::readAll of every file of the program folder) in the same run: "ratio" is the
// program's time over the plain reading's. The document is written once, before the first run,
// through the program's own block writers and diagram manager.

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/document_blocks.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"
#include "support/demo_program.h"
#include "support/offscreen_app.h"

#include <QFileInfo>

namespace {

constexpr int kLines = 10;
constexpr std::int32_t kSamples = 1'000'000;
constexpr int kLoggers = kLines / 2;  // two-channel loggers

std::int32_t firstSampleTime() {
    return foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2026);
}

// Five two-channel loggers in one table, each channel's line holding kSamples samples, and a visible
// Y/t diagram of the ten lines over all of them, saved as `document`. Leaves the program-wide set-up
// empty again. False with error set when the document could not be written.
bool writeLargeDocument(const QString& document, QString* error) {
    measuring::list::LoggerLineList lineList(measuring::list::MultiLine());
    logger::loggerServices().lineList = &lineList;
    diagrams::MultiLineLookups diagramLines;
    diagrams::services().lines = &diagramLines;
    diagrams::ui::registerYtDiagram();
    // The set-up first: it binds itself to the tables when first asked for, and tables that list
    // their loggers before that make no channels.
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t table = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
    for (int device = 1; device <= kLoggers; ++device) {
        auto image = logger::images::createImageForTypeCode(1);
        for (int n = 1; n <= 2; ++n) {
            image->getKanal(n)->setLoggingModus(1);
            image->getKanal(n)->setSpeicherModus(1);
            image->getKanal(n)->setDarstellungsgroesse_min(0.0f);
            image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
        }
        tables.addCanID(table, device, 1);
        tables.SetEEPromData(device, *image);
    }
    tables.IterateEntrys();
    setup.createLines();
    const std::int32_t t0 = firstSampleTime();
    int filled = 0;
    QWidget owner;
    bool ok = false;
    {
        diagrams::ui::TMultiDia multi(&owner);
        diagrams::ui::TDiaWithTop* yt = multi.AddDia(0, true, false);
        for (const auto& line : measuring::list::MultiLine().snapshot()) {
            if (line->getKanalNumber() > 100)
                continue;  // the minimum and maximum series of a channel that stores only its values
            for (std::int32_t i = 0; i < kSamples; ++i) {
                measuring::line::TWertRecord r;
                measuring::line::BelegeWertRecord(r, t0 + i, 0, (i % 1000) / 10.0 + filled);
                line->AddDatenNoAction(i + 1, r);
            }
            if (yt)
                yt->AddALine(line.get());
            ++filled;
        }
        if (auto* diagram = dynamic_cast<diagrams::ui::TDiag*>(yt)) {
            diagram->SetisVisible(true);
            diagram->MySetBounds(0, 0, 1000, 700);
            diagram->setAbzissen(t0, t0 + kSamples);
        }
        mainwindow::documentBlockHooks().saveDiagramList = [&multi](QIODevice& stream) {
            return multi.SaveToFile(stream);
        };
        if (filled != kLines || !yt)
            *error = QStringLiteral("the set-up gave %1 lines with samples, not %2").arg(filled).arg(kLines);
        else
            ok = mainwindow::writeDocumentFile(document, mainwindow::DocumentLayout::Whole,
                                               foundation::time::kInvalidTime, foundation::time::kInvalidTime,
                                               false, error);
        mainwindow::documentBlockHooks().saveDiagramList = {};
    }
    diagrams::services() = diagrams::DiagramServices{};
    logger::loggerServices().lineList = nullptr;
    measuring::list::MultiLine().FreeListe();
    setup.Neu();
    tables.Neu();
    return ok;
}

// The Y/t diagram of the opened document once it has been rendered with all its lines.
const diagrams::ui::TDiag* paintedDiagram(const mainwindow::ui::TfrmMain& window) {
    for (const auto* diagram : window.findChildren<diagrams::ui::TDiag*>())
        if (diagram->isVisible() && diagram->GetLineCount() == kLines && diagram->renderCount() > 0)
            return diagram;
    return nullptr;
}

void BM_OpenLargeDocumentWithYtDiagram(benchmark::State& state) {
    bench::ensureOffscreenApp<QApplication>();
    const bench::DemoProgramFolder folder;
    const QString document = folder.document(QStringLiteral("Large.VRG"));
    QString error =
        folder.ready ? QString() : QStringLiteral("the demo's files are missing (build demo_document)");
    if (!folder.ready || !writeLargeDocument(document, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    std::int32_t span = 0;
    bench::timeProgramAgainstPlainReading(
        state, folder, document,
        [&span](mainwindow::ui::TfrmMain& window) {
            const diagrams::ui::TDiag* diagram = paintedDiagram(window);
            if (!diagram)
                return false;
            std::int32_t from = 0;
            diagram->getAbzissen(from, span);
            span -= from;
            return true;
        },
        "the document's Y/t diagram was not painted");
    logger::connect::FreeConnectionManager();
    state.counters["document_MB"] = double(QFileInfo(document).size()) / 1e6;
    state.counters["shown_samples"] = span;
}
BENCHMARK(BM_OpenLargeDocumentWithYtDiagram)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

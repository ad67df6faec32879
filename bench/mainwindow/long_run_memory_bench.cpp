// Memory over a long run, with the time compressed: measuring cycles through the line list's measuring
// path (the simulated loggers in process: poll, store, compute, the steps before and after the cycle)
// while web clients fetch the pages every cycle without keeping a cookie, as a browser or a monitoring
// script does in a long unattended run.
//
// BM_HeapGrowthPerThousandCycles: the heap in use (glibc's count of allocated bytes, one arena for all
// threads) after a warm-up and after 3000 more cycles, per 1000 cycles ("heap_per_1000"), against the
// same run's reference: what the samples of 1000 cycles take when they are added straight to lines of
// the same kind ("samples_per_1000"). "beyond_samples_per_1000", the difference, is the figure to keep
// near 0: what a long run holds beyond the samples it measured. The warm-up is longer than the web
// sessions' cap (1000), which a client without cookies fills first. Run without the page fetches
// ("pages:0") and with them ("pages:1"), so that a growth shows which side holds it.
#include "foundation/time/rlm.h"
#include "logger/tables/ixon_array.h"
#include "mainwindow/web/web_server.h"
#include "mainwindow/web/web_snapshot.h"
#include "measuring/line/value_record.h"
#include "sim_line_support.h"
#include "support/kept_alive.h"
#include "support/offscreen_app.h"
#include "support/online_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>

namespace {

using namespace mainwindow::web;

constexpr int kWarmUpCycles = 1500;
constexpr int kMeasuredCycles = 3000;
constexpr std::int32_t kCycleSeconds = 2;

// Three two-channel loggers and an eight-channel logger's channel, every channel with its minimum,
// maximum and mean.
const char* kNetwork = R"({"devices": [
  {"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
  {"canId": 2, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
  {"canId": 3, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
  {"canId": 291, "type": 10, "channels": [
    {"channel": 3, "loggingMode": 1, "storageMode": 7, "min": 10, "max": 30, "value": 20}]}]})";

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The network's lines over its images.
void addLines(bench::Lines& lines, logger::tables::tIxonArray* net) {
    const auto two = bench::image(1, {1, 2});
    const auto eight = bench::image(10, {3});
    for (std::int16_t id : {1, 2, 3}) {
        lines.add(two, id, 1);
        lines.add(two, id, 2);
        if (net)
            net->addCanID(id, 1);
    }
    lines.add(eight, 291, 3);
    if (net)
        net->addCanID(291, 10);
}

void BM_HeapGrowthPerThousandCycles(benchmark::State& state) {
    // Before any thread starts: every thread allocates from the one arena that mallinfo2 counts.
    mallopt(M_ARENA_MAX, 1);
    const bool withPages = state.range(0) != 0;
    bench::ensureOffscreenApp<QCoreApplication>();
    QTemporaryDir programDir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir.path()));
    QDir(programDir.path()).mkdir(QStringLiteral("Web"));

    logger::protocol::TTransfer engine;
    // The simulator keeps no frame log: it would grow with every query.
    logger::protocol::testing::SimLine simLine(engine, kNetwork, logger::protocol::testing::SimLine::Kind::Serial,
                                               false);
    bench::Lines lines;
    logger::tables::tIxonArray net;
    addLines(lines, &net);
    const bench::EngineCycleHooks hooks(engine);

    WebSnapshotBoard board;
    THttpServer::Hooks web;
    web.snapshot = [&board] { return board.current(); };
    web.valuesAscii = [&lines] { return lines.list.BuildValuesForHTTP(); };
    web.proofArt = [](const QString&, const QString&) { return true; };
    THttpServer server(programDir.path() + QStringLiteral("/Web"), web);
    if (!server.Start(QStringLiteral("127.0.0.1"), 0)) {
        state.SkipWithError("the web server did not start");
        return;
    }

    std::int32_t time = 1000000;
    bool pagesServed = true;
    const auto cycle = [&] {
        foundation::time::rlm().Set_GMD(time += kCycleSeconds);
        lines.list.BeforeCycle();
        lines.list.MesseAlleIxon(net);
        lines.list.BerechnungenNachZyklus();
        lines.list.AfterCycle();
        // The main thread's turn: what the cycle posted to it (the new-sample notices) is handled.
        QCoreApplication::processEvents();
        auto snapshot = std::make_shared<WebSnapshot>();
        snapshot->documentName = QStringLiteral("Halle.VRG");
        snapshot->measuring = true;
        snapshot->cycleTime = QStringLiteral("00:00:02");
        snapshot->valueListOpen = true;
        board.publish(snapshot);
        if (!withPages)
            return;
        // A new connection without a cookie for each fetch: each one opens a session.
        bench::KeptAlive client(server.port());
        pagesServed = pagesServed && !client.get("/Messwertliste").empty() && !client.get("/Info").empty() &&
                      !client.get("/valuesascii").empty();
    };

    double measured = 0;
    double reference = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUpCycles; ++i)
            cycle();
        const std::size_t before = heapInUse();
        for (int i = 0; i < kMeasuredCycles; ++i)
            cycle();
        const std::size_t after = heapInUse();
        measured = (double(after) - double(before)) * 1000.0 / kMeasuredCycles;

        // The same samples straight into lines of the same kind.
        bench::Lines plain;
        addLines(plain, nullptr);
        const auto all = plain.list.snapshot();
        measuring::line::TWertRecord r;
        for (int i = 0; i < kWarmUpCycles; ++i) {
            for (const auto& line : all) {
                measuring::line::BelegeWertRecord(r, 1000000 + i * kCycleSeconds, 0, 20.0);
                line->AddDatenNoAction(line->getAnzahl() + 1, r);
            }
        }
        const std::size_t plainBefore = heapInUse();
        for (int i = 0; i < kMeasuredCycles; ++i) {
            for (const auto& line : all) {
                measuring::line::BelegeWertRecord(r, 1000000 + (kWarmUpCycles + i) * kCycleSeconds, 0, 20.0);
                line->AddDatenNoAction(line->getAnzahl() + 1, r);
            }
        }
        reference = (double(heapInUse()) - double(plainBefore)) * 1000.0 / kMeasuredCycles;
    }
    server.Stop();
    qunsetenv("VRG_PROGRAM_DIR");
    if (!pagesServed) {
        state.SkipWithError("a page was not served");
        return;
    }
    state.counters["heap_per_1000"] = measured;
    state.counters["samples_per_1000"] = reference;
    state.counters["beyond_samples_per_1000"] = measured - reference;
}

BENCHMARK(BM_HeapGrowthPerThousandCycles)->ArgName("pages")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

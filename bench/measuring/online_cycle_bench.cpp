// The online cycle of the line list.
//
// BM_OnlineCycleThroughSer2net: one cycle (poll and commit) of a two-channel logger (both channels
// with minimum, maximum and mean: 8 bytes out, 25 back) and an eight-channel logger channel (the
// same three values: 8 out, 15 back) through ser2net at 9600 baud, against the wire time of those
// frames: 56 bytes x 10 bits / 9600 baud = 58.3 ms. Run once from a cycle thread of its own and once
// from the benchmark's main thread; "ratio" is the figure to keep close to 1, and the difference of
// the two runs' per-cycle times is what the cycle thread costs beyond the main thread.
//
// BM_CommitCostPerLine: the CPU time per line of polling, decoding and committing 1000 lines (500
// two-channel loggers) over the in-process simulated line, as a fraction of one line's share of the
// wire time of its logger's query (34.4 ms / 2).
#include "foundation/time/rlm.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "measuring/list/cycle_hooks.h"
#include "measuring/list/multi_line.h"
#include "sim_line_support.h"
#include "support/offscreen_app.h"
#include "support/online_lines.h"
#include "support/ser2net_logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <thread>

namespace {

constexpr double kCycleWireMs = 56 * 10 * 1000.0 / 9600;
constexpr double kLineWireMs = 33 * 10 * 1000.0 / 9600 / 2;

const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]},
  {"canId": 291, "type": 10, "channels": [
    {"channel": 3, "loggingMode": 1, "storageMode": 7, "min": 10, "max": 30, "value": 20}]}]})";

void BM_OnlineCycleThroughSer2net(benchmark::State& state) {
    const bool cycleThread = state.range(0) != 0;
    bench::Ser2netLogger network(kNetwork);
    logger::protocol::TTransfer& engine = network.engine();
    if (!network.open()) {
        state.SkipWithError("the connection did not open");
        return;
    }
    const auto two = bench::image(1, {1, 2});
    const auto eight = bench::image(10, {3});
    bench::Lines lines;
    lines.add(two, 1, 1);
    lines.add(two, 1, 2);
    lines.add(eight, 291, 3);
    logger::tables::tIxonArray net;
    net.addCanID(1, 1);
    net.addCanID(291, 10);
    const bench::EngineCycleHooks hooks(engine);

    std::int32_t time = 1000000;
    const auto cycle = [&] {
        foundation::time::rlm().Set_GMD(time += 2);
        lines.list.MesseAlleIxon(net);
        lines.list.BerechnungenNachZyklus();
    };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (cycleThread) {
            std::thread t(cycle);
            t.join();
        } else {
            cycle();
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["wire_ms"] = kCycleWireMs;
    state.counters["cycle_ms"] = ms / double(state.iterations());
    state.counters["ratio"] = ms / double(state.iterations()) / kCycleWireMs;
}

BENCHMARK(BM_OnlineCycleThroughSer2net)
    ->ArgName("cycle_thread")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_CommitCostPerLine(benchmark::State& state) {
    bench::ensureOffscreenApp<QCoreApplication>();
    QTemporaryDir programDir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(programDir.path()));
    constexpr int kLoggers = 500;
    QByteArray json = R"({"devices": [)";
    for (int id = 1; id <= kLoggers; ++id) {
        json +=
            (id > 1 ? "," : "") + QByteArray(R"({"canId": )") + QByteArray::number(id) +
            R"(, "type": 1, "channels": [{"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 1, "max": 3, "value": 2},
                   {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 4, "max": 6, "value": 5}]})";
    }
    json += "]}";
    logger::protocol::TTransfer engine;
    logger::protocol::testing::SimLine simLine(engine, json.constData());
    const auto two = bench::image(1, {1, 2});
    bench::Lines lines;
    logger::tables::tIxonArray net;
    for (int id = 1; id <= kLoggers; ++id) {
        net.addCanID(id, 1);
        for (int ch : {1, 2}) {
            measuring::TKanalRecord& r = lines.records.emplace_back();
            r.setDevice(static_cast<std::int16_t>(id));
            r.setChannel(static_cast<std::int16_t>(ch));
            r.setInUse(1);
            r.setChannelObject(std::shared_ptr<const measuring::ChannelObject>(two, two->getKanal(ch)));
            lines.list.Add(&r);
        }
    }
    const bench::EngineCycleHooks hooks(engine);
    std::int32_t time = 1000000;
    const double cpu0 = cpuSeconds();
    for (auto _ : state) {
        foundation::time::rlm().Set_GMD(time += 2);
        lines.list.MesseAlleIxon(net);
        lines.list.BerechnungenNachZyklus();
    }
    const double perLineMs = (cpuSeconds() - cpu0) * 1000.0 / double(state.iterations()) / (2 * kLoggers);
    state.counters["cpu_per_line_ms"] = perLineMs;
    state.counters["fraction_of_line_wire_time"] = perLineMs / kLineWireMs;
    qunsetenv("VRG_PROGRAM_DIR");
}

BENCHMARK(BM_CommitCostPerLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

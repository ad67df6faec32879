// A channel memory read-out of 1000 blocks of 128 bytes through ser2net at 9600 baud, against the
// wire time of its bytes (each block 128 bytes from the logger and a 5-byte acknowledgement back,
// 10 bits a byte) plus one tick per block: the pause the protocol itself makes before each
// acknowledgement. The ratio is the figure to keep close to 1; above it lie the engine, the I/O
// thread and ser2net. The simulator answers without turnaround of its own.
#include "foundation/time/rlm.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer.h"
#include "support/ser2net_logger.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kBlocks = 1000;
constexpr int kBlockBytes = 128;
constexpr double kTickMs = 55.0;
constexpr double kWireMs = kBlocks * (kBlockBytes + 5) * 10 * 1000.0 / 9600 + kBlocks * kTickMs;

const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "memoryBlocks": 1000}]}]})";

void BM_MemoryReadoutThroughSer2net(benchmark::State& state) {
    bench::Ser2netLogger network(kNetwork);
    logger::protocol::TTransfer& engine = network.engine();
    if (!network.open()) {
        state.SkipWithError("the connection did not open");
        return;
    }
    double ms = 0;
    for (auto _ : state) {
        logger::protocol::createMemStream();
        if (!engine.SpVorbereiten(1, 1)) {
            state.SkipWithError("the logger refused the read");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = engine.SpTimeSenden(1, foundation::time::kInvalidTime);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool complete = logger::protocol::getMemStream().size() == kBlocks * (kBlockBytes - 2);
        logger::protocol::DestroyMemStream();
        if (!ok || !complete) {
            state.SkipWithError("the read-out failed");
            break;
        }
    }
    state.counters["wire_ms"] = kWireMs;
    state.counters["ratio"] = ms / double(state.iterations()) / kWireMs;
}

BENCHMARK(BM_MemoryReadoutThroughSer2net)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

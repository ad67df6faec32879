// Time per measurement query of a fully set-up two-channel logger (both channels with minimum,
// maximum and mean: 8 bytes out, 25 back) through ser2net at 9600 baud, against the wire time of
// those bytes: 33 bytes x 10 bits / 9600 baud = 34.4 ms. The ratio is the figure to keep close to 1;
// what lies above it is the engine, the connection, ser2net and the wake-up every three seconds.
// The simulator answers without turnaround of its own.
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "support/ser2net_logger.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kWireMs = 33 * 10 * 1000.0 / 9600;

const char* kNetwork = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200},
    {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000}]}]})";

void BM_MeasurementQueryThroughSer2net(benchmark::State& state) {
    bench::Ser2netLogger network(kNetwork);
    logger::protocol::TTransfer& engine = network.engine();
    if (!network.open()) {
        state.SkipWithError("the connection did not open");
        return;
    }
    auto image = logger::images::createImageForTypeCode(1);
    for (int ch : {1, 2}) {
        image->getKanal(ch)->setLoggingModus(1);
        image->getKanal(ch)->setSpeicherModus(7);
    }

    logger::protocol::MeasurementRecord record;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.IxonCycle(1, 1, image->getKanal(1), image->getKanal(2), record);
        if (!record.measured() || record.timedOut() || record.checksumFailed()) {
            state.SkipWithError("a query failed");
            break;
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["wire_ms"] = kWireMs;
    state.counters["ratio"] = ms / double(state.iterations()) / kWireMs;
}

BENCHMARK(BM_MeasurementQueryThroughSer2net)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

}  // namespace

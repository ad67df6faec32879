// Loading the head of a measurement document: the configuration block with 1000 channel records and
// the system-table block of one table with 100 two-channel loggers (their images, and every channel
// bound to its image again), against a plain read of the same bytes from the same file. The counter
// "times_plain_read" is the ratio.
#include "foundation/time/markers.h"
#include "logger/images/image_factory.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using logger::setup::DArudezo;

constexpr int kDevices = 100;
constexpr int kChannels = 1000;

// Writes the document once in its constructor and then serves both benchmarks. dir stands first,
// so the folder exists before anything uses it and is removed last. Units and sensors are shared
// by the saving setup and every loading one.
struct Document {
    QTemporaryDir dir;
    QString path;
    logger::setup::TEinheitDat units{QString()};
    logger::setup::TFuehlerDat sensors{QString()};
    bool ok = false;

    Document() {
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
        path = dir.path() + "/document.vrg";
        logger::tables::TSystemtabelle tables;
        logger::setup::TZyklus cycle;
        DArudezo setup(tables, cycle, dir.path() + "/VRG7IXON.DAT", units, sensors);
        // Must be set before the channels are reconnected: nothing else here puts the loggers'
        // channels into the setup, whose count the filling loop then starts from.
        tables.setChannelRegistrar(&setup);
        tables.Add("Anlage");
        const std::int32_t handle = tables.GetHandle(0);
        for (int id = 1; id <= kDevices; ++id) {
            auto image = logger::images::createImageForTypeCode(1);
            image->Setkennung(static_cast<std::uint16_t>(id));
            for (int n : {1, 2}) {
                image->getKanal(n)->setLoggingModus(1);
                image->getKanal(n)->setSpeicherModus(7);
            }
            tables.addCanID(handle, id, 1);
            tables.SetEEPromData(id, *image);
        }
        tables.ReconnectChannels();  // channels n, n+100, n+200 of every logger
        // Fills up with formula channels from whatever count the loggers gave; from 600, for
        // instance, it would add 400. The formula number is asked for anew on each pass, because
        // the list has grown since.
        for (int k = setup.channelCount(); k < kChannels; ++k) {
            setup.AddToKanalListe(-1, setup.FindeErsteFormelNummer(), 0, 0, 0, 1, foundation::time::kNoValue,
                                  foundation::time::kNoValue, 0, "F", "", "Formel", "IX01M01*2", 0);
        }
        QFile file(path);
        // The count is checked first, so a setup of the wrong size writes no file and leaves ok
        // false.
        ok = setup.channelCount() == kChannels && file.open(QIODevice::WriteOnly) && setup.SaveToFile(file);
    }

    QByteArray plainRead() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds new tables and a new setup each time, so no load meets channels from the one before;
    // building them is part of the measured time. The counts are compared only after a successful
    // load, and a document that loads incompletely also gives false.
    bool load() const {
        logger::tables::TSystemtabelle tables;
        logger::setup::TZyklus cycle;
        DArudezo setup(tables, cycle, dir.path() + "/VRG7IXON.DAT", units, sensors);
        tables.setChannelRegistrar(&setup);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && setup.LoadFromFile(file) &&
               setup.channelCount() == kChannels && tables.master()->GetCount() == kDevices;
    }
};

// Built on the first call and kept until the program ends. Both benchmarks call it before their
// loops, so writing the document is not timed.
Document& document() {
    static Document d;
    return d;
}

void BM_PlainReadOfDocumentHead(benchmark::State& state) {
    const Document& d = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.plainRead());
}
BENCHMARK(BM_PlainReadOfDocumentHead)->Unit(benchmark::kMicrosecond);

void BM_LoadDocumentHead(benchmark::State& state) {
    const Document& d = document();
    // An error set before the loop makes the library run no iterations.
    if (!d.ok)
        state.SkipWithError("could not write the document");
    double loadSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        // Keeps the plain read out of the benchmark's own time; the ratio comes from the two
        // separate timers. Reading in the same iteration puts both under like conditions.
        state.PauseTiming();  // the plain read of the same bytes, for the ratio
        QElapsedTimer plain;
        plain.start();
        benchmark::DoNotOptimize(d.plainRead());
        plainSeconds += plain.nsecsElapsed() / 1e9;
        state.ResumeTiming();

        QElapsedTimer load;
        load.start();
        if (!d.load())
            state.SkipWithError("load failed");
        loadSeconds += load.nsecsElapsed() / 1e9;
    }
    // Without iterations plainSeconds stays 0, and the counter then shows 0 instead of dividing by
    // it. Otherwise 4 ms of loading against 0.1 ms of reading gives 40.
    state.counters["times_plain_read"] = plainSeconds > 0 ? loadSeconds / plainSeconds : 0;
    // One item is one channel, so the rate shown is channels loaded per second.
    state.SetItemsProcessed(state.iterations() * kChannels);
}
BENCHMARK(BM_LoadDocumentHead)->Unit(benchmark::kMicrosecond);

}  // namespace

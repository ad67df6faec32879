// Saving and loading the line-list block of a document of 10 device lines with 1,000,000 samples each
// (200 MB of sample blocks), each against the plain file operation on the same bytes measured in the
// same run: "ratio" is the time of the document operation over that of the plain one, the figure to
// keep close to 1.
//
// BM_SaveDocument: SaveListe into a file against writing the saved bytes with one write call. Each
// write starts with nothing dirty from the one before, so that none pays for another's write-back.
// BM_LoadDocument: LoadListe from that file into an empty list against reading the file whole.

#include "measuring/list/multi_line.h"
#include "support/range_channel.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>

#include <unistd.h>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kLines = 10;
constexpr int kSamples = 1'000'000;

struct Document {
    bench::RangeChannel channel{0.0f, 65520.0f, 0, {}};
    std::deque<TKanalRecord> records;
    list::tMultiLine lines;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("doc.bin"));
    QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    QByteArray bytes;

    Document() {
        list::documentHooks().findChannel = [this](std::int16_t device,
                                                   std::int16_t number) -> TKanalRecord* {
            for (TKanalRecord& r : records) {
                if (r.device() == device && r.channel() == number) {
                    return &r;
                }
            }
            return nullptr;
        };
        for (int l = 1; l <= kLines; ++l) {
            TKanalRecord& r = records.emplace_back();
            r.setDevice(5);
            r.setChannel(static_cast<std::int16_t>(l));
            r.setInUse(1);
            r.setChannelObject(std::shared_ptr<const ChannelObject>(std::shared_ptr<const void>(), &channel));
            lines.Add(&r);
            TDLine& line = *lines.FindALineByDeviceAndChannel(5, static_cast<std::int16_t>(l));
            SampleEntry e;
            e.setFlag2(1);
            for (int i = 1; i <= kSamples; ++i) {
                e.setWord(static_cast<std::uint16_t>(i % 65000));
                e.setZeit(-1'000'000'000 + i);
                line.IxonAddDatenNoAction(i, e);
            }
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        lines.SaveListe(f);
        f.close();
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
};

Document& document() {
    static Document d;
    return d;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void SaveDocument(benchmark::State& state) {
    Document& d = document();
    double subject = 0;
    double reference = 0;
    for (auto _ : state) {
        ::sync();
        const auto t0 = Clock::now();
        {
            QFile f(d.path);
            f.open(QIODevice::WriteOnly);
            benchmark::DoNotOptimize(d.lines.SaveListe(f));
        }
        const auto t1 = Clock::now();
        ::sync();
        const auto t2 = Clock::now();
        {
            QFile f(d.plainPath);
            f.open(QIODevice::WriteOnly);
            benchmark::DoNotOptimize(f.write(d.bytes));
        }
        const auto t3 = Clock::now();
        subject += seconds(t0, t1);
        reference += seconds(t2, t3);
    }
    state.counters["ratio"] = subject / reference;
    state.counters["save_ms"] = subject * 1e3 / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = reference * 1e3 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
BENCHMARK(SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void LoadDocument(benchmark::State& state) {
    Document& d = document();
    double subject = 0;
    double reference = 0;
    for (auto _ : state) {
        list::tMultiLine loaded;
        const auto t0 = Clock::now();
        {
            QFile f(d.path);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(loaded.LoadListe(f));
        }
        const auto t1 = Clock::now();
        loaded.FreeListe();
        const auto t2 = Clock::now();
        {
            QFile f(d.path);
            f.open(QIODevice::ReadOnly);
            const QByteArray all = f.readAll();
            benchmark::DoNotOptimize(all.size());
        }
        const auto t3 = Clock::now();
        subject += seconds(t0, t1);
        reference += seconds(t2, t3);
    }
    state.counters["ratio"] = subject / reference;
    state.SetBytesProcessed(state.iterations() * d.bytes.size());
}
BENCHMARK(LoadDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

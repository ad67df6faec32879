// The extended text export against a plain buffered write of the same bytes: an offline run over
// 10 lines of 100,000 samples each (one row per second, every line a value in every row) into one
// text file, and the same rows written with QFile. The export looks every value up by time and
// formats it, so it should cost a small multiple of writing the bytes.

#include "foundation/app/global_notify.h"
#include "foundation/settings/folders.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "measuring/line/dline.h"
#include "measuring/services.h"
#include "reports/exports/export_file_collection.h"
#include "reports/exports/export_lines.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::line;

namespace {

constexpr int kLines = 10;
constexpr int kSamples = 100000;

// The lines of the run; every run starts from "nothing exported yet".
class BenchExportLines final : public reports::exports::ExportLineSource {
public:
    BenchExportLines() {
        services().needToSave = nullptr;
        services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        const std::int32_t from = foundation::time::rlm().ConvertDateTimeToSecs(1, 1, 0, 0, 0, 2026);
        for (int l = 0; l < kLines; ++l) {
            TKanalRecord& r = records_.emplace_back();
            r.setDevice(-1);
            r.setChannel(static_cast<std::int16_t>(-1 - l));
            r.setUnitIndex(1);
            r.setInUse(1);
            r.setDecimals(2);
            r.setLowerLimit(foundation::time::kNoValue);
            r.setUpperLimit(foundation::time::kNoValue);
            auto& line = lines_.emplace_back(std::make_unique<TDLine>(&r));
            for (std::int32_t i = 0; i < kSamples; ++i) {
                TWertRecord w;
                BelegeWertRecord(w, from + i, 0, (i % 1000) / 10.0 + l);
                line->AddDaten(i + 1, w);
            }
        }
        last_ = from + kSamples - 1;
    }
    std::vector<TDLineView> lines() const override {
        std::vector<TDLineView> out;
        for (const auto& l : lines_)
            out.emplace_back(*l);
        return out;
    }
    std::optional<TDLineView> FindALineByHandle(std::int32_t handle) const override {
        for (const auto& l : lines_) {
            if (TDLineView(*l).LineHandle() == handle)
                return TDLineView(*l);
        }
        return std::nullopt;
    }
    std::vector<reports::exports::ExportNetwork> networks() const override { return {}; }
    std::int32_t GetLastExportedTime() const override { return foundation::time::kInvalidTime; }
    std::int32_t GetLastTimeToExport() const override { return last_; }
    void SetLastExportTime(std::int32_t) override {}
    TStatistics statistics(TDLineView line, std::int32_t first, std::int32_t last) override {
        for (const auto& l : lines_) {
            if (TDLineView(*l) == line) {
                l->setLow(0, first);
                l->setHigh(0, last);
                TStatistics out{};
                l->GetStatistics(0, out);
                return out;
            }
        }
        return {};
    }

private:
    std::deque<TKanalRecord> records_;
    std::vector<std::unique_ptr<TDLine>> lines_;
    std::int32_t last_ = 0;
};

// A program folder of its own, with the hub naming the data file "bench.VRG".
struct BenchProgram {
    BenchProgram() {
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("bench.VRG"));
    }
    QString exportFile() const { return foundation::settings::welcherPfad(3, true) + QStringLiteral("/bench.txt"); }

    QTemporaryDir dir;
    BenchExportLines lines;
};

BenchProgram& program() {
    static BenchProgram p;
    return p;
}

// A collection owns its source; every run's collection borrows the one set of lines.
class BorrowedLines final : public reports::exports::ExportLineSource {
public:
    explicit BorrowedLines(ExportLineSource& lines) : lines_(lines) {}
    std::vector<TDLineView> lines() const override { return lines_.lines(); }
    std::optional<TDLineView> FindALineByHandle(std::int32_t h) const override { return lines_.FindALineByHandle(h); }
    std::vector<reports::exports::ExportNetwork> networks() const override { return {}; }
    std::int32_t GetLastExportedTime() const override { return lines_.GetLastExportedTime(); }
    std::int32_t GetLastTimeToExport() const override { return lines_.GetLastTimeToExport(); }
    void SetLastExportTime(std::int32_t time) override { lines_.SetLastExportTime(time); }
    TStatistics statistics(TDLineView line, std::int32_t first, std::int32_t last) override {
        return lines_.statistics(line, first, last);
    }

private:
    ExportLineSource& lines_;
};

std::unique_ptr<reports::exports::TExpFileCollection> collection() {
    reports::exports::ExportRunHooks hooks;
    hooks.pendingEvents = [] {};
    auto c = std::make_unique<reports::exports::TExpFileCollection>(
        std::make_unique<BorrowedLines>(program().lines), hooks);
    c->Prepare(false);
    return c;
}

void OfflineTextExport(benchmark::State& state) {
    const QString file = program().exportFile();
    for (auto _ : state) {
        QFile::remove(file);
        collection()->Run();
    }
    state.counters["rows"] = kSamples;
    state.counters["bytes"] = static_cast<double>(QFile(file).size());
}
BENCHMARK(OfflineTextExport)->Unit(benchmark::kMillisecond);

// The reference: the rows the export wrote, written again one by one through a buffered QFile.
void PlainBufferedWriteOfTheSameBytes(benchmark::State& state) {
    const QString file = program().exportFile();
    if (!QFile::exists(file))
        collection()->Run();
    QFile source(file);
    source.open(QIODevice::ReadOnly);
    QByteArrayList rows = source.readAll().split('\n');
    source.close();
    const QString copy = file + QStringLiteral(".plain");
    for (auto _ : state) {
        QFile out(copy);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QByteArray& row : rows) {
            out.write(row);
            out.write("\n", 1);
        }
        out.close();
    }
    state.counters["bytes"] = static_cast<double>(QFile(copy).size());
}
BENCHMARK(PlainBufferedWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

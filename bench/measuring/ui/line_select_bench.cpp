// Filling the line selection list with 5,000 lines and sorting it by a column, against filling and
// sorting a plain QStandardItemModel with the same texts (check boxes in the same column), measured
// in the same run: "ratio" is the list's time over the plain model's. The list keeps no texts: it
// reads them from the lines whenever it shows or sorts, so the ratio is the price of that.

#include "measuring/line/dline.h"
#include "measuring/lineselect/line_columns.h"
#include "measuring/lineselect/line_select_model.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"

#include <QGuiApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::lineselect;

namespace {

constexpr int kLines = 5000;

// Sum lines whose names, units and sensors the services give; names in a scrambled order, so that
// sorting moves rows.
struct SelectLines {
    std::vector<QString> names, units, sensors;
    std::vector<std::unique_ptr<TKanalRecord>> records;
    std::vector<std::unique_ptr<line::TDLine>> owned;
    LineList lines;

    SelectLines() {
        for (int i = 0; i < kLines; ++i) {
            names.push_back(QStringLiteral("L%1").arg((i * 7919) % kLines, 5, 10, QLatin1Char('0')));
            units.push_back(i % 3 == 0 ? QStringLiteral("°C") : QStringLiteral("%H"));
            sensors.push_back(QStringLiteral("Sensor %1").arg(i % 17));
        }
        LineServices& s = services();
        s.unitName = [this](std::int32_t i) { return units[static_cast<std::size_t>(i)]; };
        s.derivedSensorName = [this](std::int32_t i) { return sensors[static_cast<std::size_t>(i)]; };
        for (int i = 0; i < kLines; ++i) {
            auto r = std::make_unique<TKanalRecord>();
            r->setDevice(-5);
            r->setChannel(-1);
            r->setUnitIndex(i);
            r->setSensorIndex(i);
            r->setLowerLimit(foundation::time::kNoValue);
            r->setUpperLimit(foundation::time::kNoValue);
            r->setDescription(names[static_cast<std::size_t>(i)]);
            owned.push_back(std::make_unique<line::TDLine>(r.get()));
            records.push_back(std::move(r));
            lines.push_back(owned.back().get());
        }
    }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The list: built from the source list with its check boxes, then sorted by the description.
double fillAndSortList(const SelectLines& data, LineList& chosen) {
    const auto start = std::chrono::steady_clock::now();
    LineSelectModel model;
    model.SetSourceLineList(&data.lines);
    model.SetDestLineList(&chosen);
    model.headingClicked(3);
    benchmark::DoNotOptimize(model.lineAt(0));
    return secondsSince(start);
}

// The plain model: the same texts as items, a check box in the same column, sorted the same way.
double fillAndSortPlain(const std::vector<std::array<QString, kColumnCount>>& texts) {
    const auto start = std::chrono::steady_clock::now();
    QStandardItemModel model(0, kColumnCount);
    for (const auto& row : texts) {
        QList<QStandardItem*> items;
        for (int c = 0; c < kColumnCount; ++c) {
            auto* item = new QStandardItem(row[static_cast<std::size_t>(c)]);
            if (c == kMainColumn) {
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
            }
            items.append(item);
        }
        model.appendRow(items);
    }
    model.sort(3);
    benchmark::DoNotOptimize(model.item(0));
    return secondsSince(start);
}

void BM_FillAndSort5000Lines(benchmark::State& state) {
    bench::ensureOffscreenApp<QGuiApplication>();
    SelectLines data;
    std::vector<std::array<QString, kColumnCount>> texts;
    for (const line::TDLine* l : data.lines) {
        std::array<QString, kColumnCount> row;
        for (int c = 0; c < kColumnCount; ++c)
            row[static_cast<std::size_t>(c)] = cellText(*l, c);
        texts.push_back(row);
    }
    LineList chosen(data.lines.begin(), data.lines.begin() + 100);
    double list = 0;
    double plain = 0;
    for (auto _ : state) {
        list += fillAndSortList(data, chosen);
        plain += fillAndSortPlain(texts);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["list_ms"] = list / runs * 1e3;
    state.counters["plain_ms"] = plain / runs * 1e3;
    state.counters["ratio"] = list / plain;
}
BENCHMARK(BM_FillAndSort5000Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

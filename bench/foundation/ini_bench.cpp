// Reads of one key from a program INI file of 200 lines: every read opens and parses the file, so
// this is the price of the settings reads the cycle thread makes.
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString makeFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath("BENCH.INI");
    foundation::settings::IniFile ini(path);
    ini.update([](foundation::settings::IniDocument& doc) {
        for (int line = 0; line < 180; ++line) {
            doc.setValue(QStringLiteral("SECTION%1").arg(line / 20), QStringLiteral("Key%1").arg(line),
                         QStringLiteral("value %1").arg(line));
        }
    });
    return path;
}

void ReadLastKey(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::settings::fReadIniLongInt(path, "section8", "KEY179", 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadLastKey);

void WriteOneKey(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    int n = 0;
    for (auto _ : state) {
        foundation::settings::fWriteIniLongInt(path, "SECTION4", "Key90", ++n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteOneKey);

}  // namespace

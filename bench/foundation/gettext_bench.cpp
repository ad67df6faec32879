// Catalogue lookups per second: every window caption, label and message goes through GetText.

#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_database.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace foundation::text;

namespace {

constexpr int kTexts = 3000;  // about the size of the full catalogue

QString nameOf(int i) {
    return QStringLiteral("StResBench%1").arg(i);
}

// A database of kTexts texts, open in a live translator, as while the program runs.
struct OpenCatalogue {
    OpenCatalogue() {
        std::vector<LanguageRecord> records;
        for (int i = 0; i < kTexts; ++i) {
            records.push_back(makeLanguageRecord(nameOf(i), {QStringLiteral("Prüftext %1 mit %1%").arg(i),
                                                             QStringLiteral("Test text %1").arg(i)}));
        }
        const QString path = dir.filePath("LSWITCH.DBF");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(languageDatabaseImage(records));
        f.close();
        user = std::make_unique<CatalogueUser>(QStringLiteral("frmBench"), nullptr);
        user->switcher().SetFileName(path);
        user->switcher().Open();
    }
    QTemporaryDir dir;
    std::unique_ptr<CatalogueUser> user;
};

std::unique_ptr<OpenCatalogue> catalogue;

void BM_GetTextFromTheDatabase(benchmark::State& state) {
    // One catalogue for all threads; the loop starts when every thread has reached it.
    if (state.thread_index() == 0) {
        catalogue = std::make_unique<OpenCatalogue>();
    }
    int i = static_cast<int>(state.thread_index());
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetText(0, nameOf(i)));
        i = (i + 7) % kTexts;
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        catalogue.reset();
    }
}
BENCHMARK(BM_GetTextFromTheDatabase)->ThreadRange(1, 4)->UseRealTime();

void BM_GetTextBuiltIn(benchmark::State& state) {
    const QString name = QStringLiteral("StResMsgdlgConfirm");
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetText(1189, name));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetTextBuiltIn);

}  // namespace

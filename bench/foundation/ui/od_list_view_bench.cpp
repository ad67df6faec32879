// The owner-drawn list scrolled page by page through 100,000 rows and rendered offscreen, against a
// plain QListView over a QStringListModel of the same rows. Heap allocations are counted per page:
// painting takes every cell's text as a view on its row, so the count does not grow with the rows.

#include "foundation/controls/od_list_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Raised by the replacement operator new at the end of the file, so it counts global new from
// every thread and library in the program. Memory that code takes straight from malloc does not
// show up in it.
std::atomic<long long> allocations{0};

constexpr int kRows = 100000;

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

QString rowText(int i) {
    return QStringLiteral("Line %1\t%2\tChannel %3\t%4 °C").arg(i).arg(i % 17).arg(i % 8).arg(i % 50);
}

void BM_OwnerDrawnListPageByPage(benchmark::State& state) {
    app();
    foundation::controls::TODListView view;
    view.resize(600, 400);
    for (int c = 0; c < 4; ++c) {
        view.Columns().Add(QStringLiteral("Column %1").arg(c), 120);
    }
    view.Items().reserve(kRows);
    view.BeginUpdate();
    for (int i = 0; i < kRows; ++i) {
        view.Items().Add(rowText(i));
    }
    view.EndUpdate();
    view.show();
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    // Taken after resize and show, when the view has its final size. It must be above 0, because
    // it is the step of the scroll loop and a divisor in the last counter.
    const int page = view.GetItemsShown();
    // What rendering the same area costs without rows: the render call itself and the header.
    foundation::controls::TODListView empty;
    empty.resize(view.size());
    for (int c = 0; c < 4; ++c) {
        empty.Columns().Add(QStringLiteral("Column %1").arg(c), 120);
    }
    empty.show();
    long long baseline = 0;
    // Only the third count is kept: each pass overwrites baseline, so allocations made once, on
    // the first paint, drop out of it.
    for (int i = 0; i < 3; ++i) {
        const long long before = allocations.load();
        empty.viewport()->render(&target);
        baseline = allocations.load() - before;
    }
    long long pages = 0;
    long long counted = 0;
    for (auto _ : state) {
        view.SetTopItem(0);
        for (int top = 0; top < kRows; top += page) {
            view.SetTopItem(top);
            // Read after SetTopItem, so that the count covers the painting of the page and not the
            // scrolling to it.
            const long long before = allocations.load();
            view.viewport()->render(&target);
            counted += allocations.load() - before;
            ++pages;
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["allocs_per_page"] = static_cast<double>(counted) / static_cast<double>(pages);
    state.counters["allocs_empty_page"] = static_cast<double>(baseline);
    // The cost of an empty page is taken off before dividing by rows. With 70 allocations per
    // page, 50 on an empty one and 20 rows to a page, the result is (70 - 50) / 20 = 1.
    state.counters["allocs_per_row"] =
        static_cast<double>(counted - baseline * pages) / static_cast<double>(pages * page);
}

void BM_PlainQListViewPageByPage(benchmark::State& state) {
    app();
    QStringList rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows << rowText(i);
    }
    QStringListModel model(rows);
    QListView view;
    // Lets the view measure one item and use its size for all; otherwise the layout would ask for
    // the size of each of the 100,000 rows.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    long long pages = 0;
    long long counted = 0;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(0);
        QScrollBar* bar = view.verticalScrollBar();
        // The bar's maximum is the top position of the last page, not the row count, so the number
        // of pages can differ from the owner-drawn run. Compare the counts per page, not the
        // totals.
        for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
            bar->setValue(v);
            const long long before = allocations.load();
            view.viewport()->render(&target);
            counted += allocations.load() - before;
            ++pages;
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["allocs_per_page"] = static_cast<double>(counted) / static_cast<double>(pages);
}

BENCHMARK(BM_OwnerDrawnListPageByPage)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainQListViewPageByPage)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Replaces global new for the whole program that this file is linked into. Relaxed order is
// enough, since only the total matters. A request for 0 bytes becomes 1, because malloc(0) may
// return null and would then be taken for lack of memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: the memory comes from malloc and must go back
// through free.
void operator delete(void* p) noexcept {
    std::free(p);
}

// The sized form, which the compiler may call where it knows the type; it must free the same way.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The cycle thread adds samples while the main thread paints the lines and lists them: the readers
// read through the view and hear of new samples through the sample notices, so nothing races (run
// also under the thread sanitizer) and every sample reaches the list and the drawing once.

#include "diagrams/line_refs.h"
#include "diagrams/plot/line_drawing.h"
#include "mainwindow/valuelist/value_list_fixture.h"
#include "measuring/line/sample_notices.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <deque>
#include <thread>

namespace mainwindow::valuelist {
namespace {

using measuring::line::TDLine;

// A screen that only counts what it is asked to draw.
struct CountingScreen final : diagrams::ScreenTarget {
    int strokes = 0;
    void setPen(std::uint32_t, int) override {}
    void polyline(std::span<const diagrams::PlotPoint>) override { ++strokes; }
    void line(int, int, int, int) override { ++strokes; }
    void clipTo(int, int, int, int) override {}
    void unclip() override {}
};

TEST(LineReaders, TheCycleThreadAddsWhileTheMainThreadPaintsAndLists) {
    constexpr int kLines = 4;
    constexpr std::int32_t kSamples = 1500;
    testsupport::coreApp();
    testing::prepareListTexts();
    measuring::testing::ScopedServices scoped;
    measuring::line::SampleNotices notices;
    diagrams::services().notices = &notices;
    const std::int32_t t0 = testing::listBaseTime();
    std::deque<testing::ListLine> lines;
    for (int i = 1; i <= kLines; ++i)
        lines.emplace_back(static_cast<std::int16_t>(i));

    MainListTable table;
    table.setSampleNotices(&notices);
    std::vector<TDLine*> shown;
    for (auto& l : lines)
        shown.push_back(l.get());
    table.SettDLineList(shown);

    // A diagram's lines: each notice draws the new segments.
    CountingScreen screen;
    diagrams::DrawParams params;
    params.canvas = &screen;
    params.right = 1000;
    params.bottom = 500;
    params.xmin = t0;
    params.xmax = t0 + kSamples;
    params.ymin = -50;
    params.ymax = 150;
    params.yscale = 2.5;
    diagrams::DrawCounters counters;
    std::vector<std::int32_t> drawnUpTo(kLines, 0);
    diagrams::DiaLineRefs refs({[&](TDLine& line, std::int32_t first, std::int32_t last) {
                                    for (int i = 0; i < kLines; ++i)
                                        if (shown[static_cast<std::size_t>(i)] == &line) {
                                            EXPECT_EQ(first, drawnUpTo[static_cast<std::size_t>(i)] + 1);
                                            drawnUpTo[static_cast<std::size_t>(i)] = last;
                                        }
                                    diagrams::DrawLast(line, params, counters.of(line), first, last);
                                },
                                {},
                                {},
                                {}});
    for (TDLine* line : shown)
        refs.add(line);

    std::atomic<bool> done{false};
    std::thread cycle([&] {
        for (std::int32_t s = 0; s < kSamples; ++s)
            for (auto& l : lines)
                l.add(t0 + s, (s % 100) * 1.0);
        done = true;
    });
    // The main thread meanwhile: notices, whole paints and the list's texts.
    diagrams::LinePainter painter;
    while (!done) {
        QCoreApplication::sendPostedEvents();
        for (TDLine* line : shown)
            diagrams::DrawLine(painter, *line, params, counters.of(*line));
        (void)table.cellText(table.RowLimit() - 4, MainListTable::kFirstLineColumn);
    }
    cycle.join();
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(table.rowEntryCount(), kSamples);
    EXPECT_EQ(drawnUpTo, std::vector<std::int32_t>(kLines, kSamples));
    EXPECT_GT(screen.strokes, 0);
    refs.clear();
    diagrams::services().notices = nullptr;
}

}  // namespace
}  // namespace mainwindow::valuelist

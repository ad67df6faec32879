// The line plotter: dash pattern, window, buffer, thinning and the two targets.
#include "diagrams/plot/line_plotter.h"
#include "diagrams/plot/poly_simplify.h"
#include "foundation/app/global_notify.h"
#include "plot_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace diagrams;
using diagrams::testing::Polyline;
using diagrams::testing::RecordingPaper;
using diagrams::testing::RecordingScreen;

namespace {

using diagrams::testing::kNoThinning;
constexpr DpSettings kThinning{true, true, 1.0, 1.0};

struct PaperScope {
    RecordingPaper paper;
    PaperScope() {
        setPaperTargetProvider([this] { return &paper; });
    }
    ~PaperScope() { setPaperTargetProvider({}); }
};

Polyline hline(int y, std::initializer_list<int> xs) {
    Polyline p;
    for (int x : xs) {
        p.push_back({x, y});
    }
    return p;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels the emitted polylines cover. Without thinning each of their segments must be a row run,
// a column run or a step to a neighbouring pixel, which every rasteriser draws alike.
PixelSet coveredPixels(const std::vector<Polyline>& lines) {
    PixelSet covered;
    for (const Polyline& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const PlotPoint from = line[i == 0 ? 0 : i - 1];
            const int dx = line[i].x - from.x;
            const int dy = line[i].y - from.y;
            EXPECT_TRUE(dx == 0 || dy == 0 || (std::abs(dx) == 1 && std::abs(dy) == 1))
                << "slanted segment " << from.x << "," << from.y << " -> " << line[i].x << "," << line[i].y;
            const int steps = std::max(std::abs(dx), std::abs(dy));
            for (int k = 0; k <= steps; ++k) {
                covered.insert(
                    {from.x + (steps == 0 ? 0 : dx * k / steps), from.y + (steps == 0 ? 0 : dy * k / steps)});
            }
        }
    }
    return covered;
}

}  // namespace

// The cases of the plotter, each on a fresh plotter over the window (-1, -1, 200, 200) unless it
// says otherwise; `emitted` is every polyline that reached the screen, `buffered` what was left.
TEST(LinePlotter, SegmentCases) {
    struct Case {
        const char* name;
        std::int32_t pattern;
        std::array<int, 4> window;
        std::vector<PlotPoint> points;  // one DrawPoly call
        DpSettings dp;
        std::vector<Polyline> emitted;
        int buffered;
    };
    Polyline column;
    for (int y = 1; y <= 9; ++y) {
        column.push_back({5, y});
    }
    std::vector<PlotPoint> steep;
    for (int y = 1; y <= 101; y += 100) {
        steep.push_back({5, y});
    }
    const std::vector<Case> cases = {
        // Runs of four: 0-3 and 8-11 leave when the first skipped pixel comes; 16-19 wait.
        {"dashed 20 px",
         0x0F0F0F0F,
         {-1, -1, 200, 200},
         {{0, 10}, {19, 10}},
         kNoThinning,
         {hline(10, {0, 3}), hline(10, {8, 11})},
         2},
        // The border itself is never drawn; entering from far left and leaving right costs no walk.
        {"border", -1, {0, 0, 10, 10}, {{-1000000, 5}, {1000000, 5}}, kNoThinning, {hline(5, {1, 9})}, 0},
        {"border vertical", -1, {0, 0, 10, 10}, {{5, 0}, {5, 10}}, kNoThinning, {column}, 0},
        // 101 pixels in one column: a polyline of 100 points, the 101st starts the next one.
        {"101 vertical", -1, {0, 0, 10, 200}, steep, kNoThinning, {}, 1},
        // 100 pixels on a diagonal fill the buffer; thinning keeps its two ends.
        {"45 degrees", -1, {0, 0, 200, 200}, {{1, 1}, {100, 100}}, kThinning, {{{1, 1}, {100, 100}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScreen screen;
        tDrawLineObject plotter;
        plotter.setDpSettings(c.dp);
        plotter.PlotFenster(&screen, c.window[0], c.window[1], c.window[2], c.window[3]);
        plotter.STLinestyle(c.pattern, 1);
        plotter.DrawPoly(&screen, c.points, false, 0x0000FF);
        if (std::string(c.name) == "101 vertical") {
            ASSERT_EQ(screen.polylines.size(), 1u);
            EXPECT_EQ(screen.polylines[0].size(), 100u);
            EXPECT_EQ(screen.polylines[0].front(), (PlotPoint{5, 1}));
            EXPECT_EQ(screen.polylines[0].back(), (PlotPoint{5, 100}));
        } else {
            EXPECT_EQ(screen.polylines, c.emitted);
        }
        EXPECT_EQ(plotter.bufferedCount(), c.buffered);
        plotter.resetPlotFenster(&screen);
        EXPECT_EQ(screen.unclips, 1);
        EXPECT_EQ(screen.clips.size(), 1u);
    }
}

TEST(LinePlotter, BorderPixelsAreNeverDrawn) {
    RecordingScreen screen;
    tDrawLineObject plotter;
    plotter.setDpSettings(kNoThinning);
    std::vector<PlotPoint> drawn;
    plotter.setPixelProbe([&](int x, int y) { drawn.push_back({x, y}); });
    plotter.PlotFenster(&screen, 0, 0, 10, 10);
    plotter.STLinestyle(-1, 1);
    // The square along the border and one diagonal through the corners.
    const std::vector<PlotPoint> path = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 10}};
    plotter.DrawPoly(&screen, path, false, 0);
    plotter.resetPlotFenster(&screen);
    ASSERT_EQ(drawn.size(), 9u);
    for (const PlotPoint& p : drawn) {
        EXPECT_TRUE(p.x > 0 && p.x < 10 && p.y > 0 && p.y < 10) << p.x << "," << p.y;
    }
    ASSERT_EQ(screen.polylines.size(), 1u);
    EXPECT_EQ(screen.polylines[0], drawn);
}

// A shared end point is plotted once, so the pattern moves once for it: seven distinct pixels leave
// the position at 7. When the shared pixel took bit 31 the position is 0 and does not step back.
TEST(LinePlotter, SharedEndPointAdvancesThePatternOnce) {
    struct Case {
        std::uint32_t pattern;
        int start;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{0x7FFFFFFF, 0, 7}, {0xFFFFFFFE, 27, 3}}) {
        RecordingScreen screen;
        tDrawLineObject plotter;
        plotter.setDpSettings(kNoThinning);
        plotter.PlotFenster(&screen, -1, -1, 100, 100);
        plotter.STLinestyle(static_cast<std::int32_t>(c.pattern), 1);
        plotter.StCounter(c.start);
        plotter.DrawPoly(&screen, std::vector<PlotPoint>{{0, 10}, {3, 10}, {6, 10}}, false, 0);
        EXPECT_EQ(plotter.RtCounter(), c.expected) << c.start;
        plotter.resetPlotFenster(&screen);
    }
}

TEST(LinePlotter, DrawPolyCountsAndStatusCalls) {
    foundation::app::CreateGlobalNotify();
    int status = 0;
    foundation::app::GlobalNotify()->SetOnStatus([&](std::uint16_t code) { status += code == 2; });
    RecordingScreen screen;
    tDrawLineObject plotter;
    plotter.setDpSettings(kNoThinning);
    plotter.PlotFenster(&screen, -1, -1, 1000, 1000);
    tDrawLineObject::DrawPoints points{};
    for (int i = 0; i < 50; ++i) {
        points[i] = {i * 3, (i % 2) * 20};
    }
    plotter.DrawPoly(&screen, 1, false, 0x123456, points);
    EXPECT_EQ(screen.pens, (std::vector<std::pair<std::uint32_t, int>>{{0x123456, 1}}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(plotter.bufferedCount(), 0);
    plotter.DrawPoly(&screen, 50, false, 0x123456, points);
    EXPECT_EQ(status, 49);
    plotter.resetPlotFenster(&screen);
    foundation::app::GlobalNotify()->SetOnStatus({});
}

// Paper: every polyline is opened for its points, gets them in order and then (-1, -1); a solid
// single segment goes straight to the engine's line.
TEST(LinePlotter, PaperGetsTheClosingPointAfterEveryPolyline) {
    PaperScope scope;
    tDrawLineObject plotter;
    plotter.setDpSettings(kNoThinning);
    plotter.PlotFenster(nullptr, -1, -1, 200, 200);
    plotter.STLinestyle(0x0F0F0F0F, 2);
    plotter.DrawPoly(nullptr, std::vector<PlotPoint>{{0, 10}, {19, 10}}, true, 0xFF);
    plotter.resetPlotFenster(nullptr);
    plotter.STLinestyle(-1, 1);
    plotter.NewLineCol(nullptr, 1, 2, 3, 4, 0xAA, true);
    using C = RecordingPaper::Call;
    const std::vector<C> expected = {
        {'S', 0xFF, 2, 0},                                                          //
        {'P', 2, 0, 0},    {'A', 0, 0, 10},    {'A', 0, 3, 10},  {'A', 0, -1, -1},  //
        {'P', 2, 1, 0},    {'A', 1, 8, 10},    {'A', 1, 11, 10}, {'A', 1, -1, -1},  //
        {'P', 2, 2, 0},    {'A', 2, 16, 10},   {'A', 2, 19, 10}, {'A', 2, -1, -1},  //
        {'S', 0xAA, 1, 0}, {'L', 1, 2, 30004},
    };
    EXPECT_EQ(scope.paper.calls, expected);
}

// The walk jumps over the pixels outside the window; what it draws and where the pattern ends must
// be what a pixel-by-pixel walk gives, for every direction and for far-away ends.
TEST(LinePlotter, SkippingMatchesThePixelWalk) {
    struct Ref {
        std::vector<PlotPoint> pixels;
        int position;
    };
    const int l = 10, t = 20, r = 110, b = 90;
    const std::uint32_t pattern = 0x23C4788F;
    auto reference = [&](std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int pos) {
        Ref out{{}, pos};
        auto plot = [&](std::int64_t x, std::int64_t y) {
            const bool on = (pattern >> out.position) & 1U;
            out.position = (out.position + 1) & 31;
            if (on && l < x && x < r && t < y && y < b) {
                out.pixels.push_back({int(x), int(y)});
            }
        };
        const std::int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
        const int sx = x1 <= x2 ? 1 : -1, sy = y1 <= y2 ? 1 : -1;
        std::int64_t x = x1, y = y1;
        if (dy <= dx) {
            std::int64_t e = 2 * dy - dx;
            while (x <= r) {
                plot(x, y);
                if (x == x2)
                    break;
                x += sx;
                if (e < 0)
                    e += 2 * dy;
                else {
                    y += sy;
                    e += 2 * dy - 2 * dx;
                }
            }
        } else {
            std::int64_t e = 2 * dx - dy;
            while (x <= r) {
                plot(x, y);
                if (y == y2)
                    break;
                y += sy;
                if (e < 0)
                    e += 2 * dx;
                else {
                    x += sx;
                    e += 2 * dx - 2 * dy;
                }
            }
        }
        return out;
    };
    std::mt19937 rng(7);
    auto coord = [&](int lo, int hi) {
        const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
        if (pick == 0)
            return std::uniform_int_distribution<int>(-2000000, 2000000)(rng);
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int n = 0; n < 3000; ++n) {
        const int x1 = coord(-300, 400), y1 = coord(-300, 400), x2 = coord(-300, 400), y2 = coord(-300, 400);
        const int pos = n % 32;
        RecordingScreen screen;
        tDrawLineObject plotter;
        std::vector<PlotPoint> drawn;
        plotter.setPixelProbe([&](int x, int y) { drawn.push_back({x, y}); });
        plotter.PlotFenster(&screen, l, t, r, b);
        plotter.STLinestyle(static_cast<std::int32_t>(pattern), 1);
        plotter.StCounter(pos);
        plotter.NewLineCol(&screen, x1, y1, x2, y2, 0, false);
        const Ref ref = reference(x1, y1, x2, y2, pos);
        ASSERT_EQ(drawn, ref.pixels) << x1 << "," << y1 << " -> " << x2 << "," << y2;
        ASSERT_EQ(plotter.RtCounter(), ref.position) << x1 << "," << y1 << " -> " << x2 << "," << y2;
        plotter.resetPlotFenster(&screen);
    }
}

// Merged vertical runs (the painter's dense columns) jump over the pixels of a vertical segment: the
// walk still tells each pixel in order, exactly as without merging, with far fewer points drawn.
TEST(LinePlotter, MergedVerticalRunsWalkThePixelsOfTheFullWalk) {
    std::mt19937 rng(11);
    for (int n = 0; n < 300; ++n) {
        // Columns of a dense curve: a few points a column, now and then a step over a few columns and
        // a point beyond the window.
        std::vector<PlotPoint> points;
        int x = std::uniform_int_distribution<int>(-5, 20)(rng);
        for (int k = 0; k < 40; ++k) {
            x += std::uniform_int_distribution<int>(0, 5)(rng) / 3;
            points.push_back({x, std::uniform_int_distribution<int>(-40, 240)(rng)});
        }
        std::vector<PlotPoint> walked[2];
        std::size_t emitted[2] = {0, 0};
        for (const bool merge : {false, true}) {
            RecordingScreen screen;
            tDrawLineObject plotter;
            plotter.setDpSettings(kNoThinning);
            plotter.setMergeVerticalRuns(merge);
            plotter.setPixelProbe([&walked, merge](int px, int py) { walked[merge].push_back({px, py}); });
            plotter.PlotFenster(&screen, 0, 0, 200, 200);
            plotter.STLinestyle(-1, 1);
            plotter.DrawPoly(&screen, points, false, 0x0000FF);
            plotter.resetPlotFenster(&screen);
            for (const Polyline& line : screen.polylines)
                emitted[merge] += line.size();
        }
        ASSERT_EQ(walked[true], walked[false]) << "polyline " << n;
        ASSERT_LT(emitted[true], emitted[false] / 4) << "polyline " << n;
    }
}

// A diagram shows the pixels of the walk: without thinning the emitted polylines cover exactly the
// walked pixels, with vertical runs merged or not, also where the chain leaves and re-enters the
// window. The last point of a run that turns (into a row, a column or back) is a corner and stays.
TEST(LinePlotter, PolylinesCoverThePixelsOfTheWalk) {
    std::vector<std::vector<PlotPoint>> chains = {
        {{4, -28}, {4, 8}, {5, 8}, {5, 23}},            // a column in from above turns into a row
        {{0, 55}, {0, 53}, {1, 42}, {2, 42}, {2, 40}},  // steep in over the corner, a row, a column
        {{4, 28}, {5, 34}, {6, 34}, {7, -19}, {7, -18}, {8, 59}},  // columns out and in through both edges
        {{-5, 10}, {20, 10}, {12, 10}, {12, 30}},            // a row in from the left turns back on itself
        {{-3, -3}, {10, 10}, {30, 10}, {30, 60}, {31, 40}},  // a diagonal into a row, a column out below
        {{20, 30}, {20, 70}, {21, 10}, {22, 10}},            // a column out below, back up, into a row
    };
    // Random chains of dense columns with steps, some points far beyond the window.
    std::mt19937 rng(23);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 3000; ++n) {
        std::vector<PlotPoint> chain;
        int x = pick(-5, 20);
        for (int k = 0, count = 2 + n % 30; k < count; ++k) {
            x += pick(-1, 5) / 3 + (n % 11 == 0 && k % 3 == 0 ? pick(-3, 40) : 0);
            chain.push_back({x, n % 7 == 0 && k % 5 == 0 ? pick(-2000000, 2000000) : pick(-40, 60)});
        }
        chains.push_back(std::move(chain));
    }
    for (std::size_t n = 0; n < chains.size(); ++n) {
        for (const bool merge : {false, true}) {
            RecordingScreen screen;
            tDrawLineObject plotter;
            plotter.setDpSettings(kNoThinning);
            plotter.setMergeVerticalRuns(merge);
            PixelSet walked;
            plotter.setPixelProbe([&walked](int px, int py) { walked.insert({px, py}); });
            plotter.PlotFenster(&screen, 0, 0, 50, 50);
            plotter.STLinestyle(-1, 1);
            plotter.DrawPoly(&screen, chains[n], false, 0x0000FF);
            plotter.resetPlotFenster(&screen);
            ASSERT_EQ(coveredPixels(screen.polylines), walked) << "chain " << n << (merge ? ", merged" : "");
        }
    }
}

TEST(PolySimplify, KeepsFarPointsInOrder) {
    const std::vector<PlotPoint> zigzag = {{0, 0}, {5, 1}, {10, 0}, {15, 8}, {20, 0}};
    std::vector<PlotPoint> kept(zigzag.size());
    struct Case {
        double tolerance;
        std::vector<PlotPoint> expected;
    };
    for (const Case& c : std::vector<Case>{{1.0, {{0, 0}, {10, 0}, {15, 8}, {20, 0}}},
                                           {0.5, {{0, 0}, {5, 1}, {10, 0}, {15, 8}, {20, 0}}},
                                           {9.0, {{0, 0}, {20, 0}}}}) {
        const int n = PolySimplifyInt2D(zigzag, kept, c.tolerance);
        EXPECT_EQ(std::vector<PlotPoint>(kept.begin(), kept.begin() + n), c.expected) << c.tolerance;
    }
    EXPECT_EQ(PolySimplifyInt2D(std::vector<PlotPoint>{{1, 1}}, kept, 1.0), 0);
    // Tolerance 0 drops a point only when it is its chord's rounded nearest point.
    struct Exact {
        std::vector<PlotPoint> points;
        std::vector<PlotPoint> expected;
    };
    for (const Exact& c : std::vector<Exact>{{{{0, 0}, {1, 1}, {2, 2}, {3, 2}}, {{0, 0}, {3, 2}}},
                                             {{{0, 0}, {1, 0}, {2, 2}}, {{0, 0}, {1, 0}, {2, 2}}}}) {
        const int n = PolySimplifyInt2D(c.points, kept, 0.0);
        EXPECT_EQ(std::vector<PlotPoint>(kept.begin(), kept.begin() + n), c.expected);
    }
}

namespace {

// The thinning rule written plainly: every point of a span is measured against the chord's nearest
// point (rounded, halves to even); the farthest (the first of equals) stays when it lies beyond the
// tolerance, and both halves are thinned in turn.
void plainThinning(const std::vector<PlotPoint>& p, int i, int j, double t2, std::vector<char>& keep) {
    if (j <= i + 1) {
        return;
    }
    const double ux = p[j].x - p[i].x;
    const double uy = p[j].y - p[i].y;
    const double cu = ux * ux + uy * uy;
    int best = i;
    double bestDist = 0;
    for (int k = i + 1; k < j; ++k) {
        const double wx = p[k].x - p[i].x;
        const double wy = p[k].y - p[i].y;
        const double cw = wx * ux + wy * uy;
        double nx = p[j].x;
        double ny = p[j].y;
        if (cw <= 0) {
            nx = p[i].x;
            ny = p[i].y;
        } else if (cw <= cu) {
            const double b = cw / cu;
            nx = std::nearbyint(p[i].x + b * ux);
            ny = std::nearbyint(p[i].y + b * uy);
        }
        const double d = (p[k].x - nx) * (p[k].x - nx) + (p[k].y - ny) * (p[k].y - ny);
        if (d > bestDist) {
            bestDist = d;
            best = k;
        }
    }
    if (bestDist > t2) {
        keep[best] = 1;
        plainThinning(p, i, best, t2, keep);
        plainThinning(p, best, j, t2, keep);
    }
}

}  // namespace

TEST(PolySimplify, KeepsWhatThePlainRuleKeeps) {
    std::mt19937 rng(34);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Shapes of the plotter's buffers: columns of vertical runs up and down (a dense curve), small
    // random steps, and scattered points far apart.
    const auto zigzagColumns = [&] {
        std::vector<PlotPoint> p{{pick(0, 50), pick(0, 50)}};
        while (p.size() < 100) {
            const PlotPoint last = p.back();
            const int x = last.x + (pick(0, 3) == 0 ? 1 : 0);
            const int target = last.y + pick(-9, 9);
            for (int y = last.y; y != target && p.size() < 100;) {
                y += target > y ? 1 : -1;
                p.push_back({x, y});
            }
            if (p.back().x != x && p.size() < 100) {
                p.push_back({x, p.back().y});
            }
        }
        return p;
    };
    const auto smallSteps = [&] {
        std::vector<PlotPoint> p{{0, 0}};
        for (int n = pick(2, 99); static_cast<int>(p.size()) < n;) {
            p.push_back({p.back().x + pick(-3, 3), p.back().y + pick(-3, 3)});
        }
        return p;
    };
    const auto scattered = [&] {
        std::vector<PlotPoint> p(static_cast<std::size_t>(pick(2, 60)));
        for (PlotPoint& q : p) {
            q = {pick(-100000, 100000), pick(-100000, 100000)};
        }
        return p;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::vector<PlotPoint> points = round % 3 == 0   ? zigzagColumns()
                                              : round % 3 == 1 ? smallSteps()
                                                               : scattered();
        const double tolerance = std::array{0.0, 0.5, 1.0, 2.5}[static_cast<std::size_t>(round % 4)];
        std::vector<char> keep(points.size(), 0);
        keep.front() = keep.back() = 1;
        plainThinning(points, 0, static_cast<int>(points.size()) - 1, tolerance * tolerance, keep);
        std::vector<PlotPoint> expected;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (keep[k]) {
                expected.push_back(points[k]);
            }
        }
        std::vector<PlotPoint> kept(points.size());
        const int n = PolySimplifyInt2D(points, kept, tolerance);
        ASSERT_EQ(std::vector<PlotPoint>(kept.begin(), kept.begin() + n), expected)
            << "round " << round << ", tolerance " << tolerance;
    }
}

TEST(LinePlotter, DashTable) {
    const std::vector<std::uint32_t> expected = {0xFFFFFFFF, 0x3CFF3CFF, 0x0F0F0F0F, 0x03030303, 0x1C1C1C1C,
                                                 0x37373737, 0x00FF00FF, 0x183F183F, 0x33333333, 0x23C4788F};
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(static_cast<std::uint32_t>(dashPattern(s)), expected[s - 1]) << s;
    }
    EXPECT_EQ(dashPattern(0), -1);
    EXPECT_EQ(dashPattern(11), -1);
}

// Curves of dense columns: with vertical runs merged the buffer keeps only the corners of a column's
// path, and a buffer of such spans (more than two points per column) is not thinned: the thinning
// would drop the one-row overshoot. Without merging every vertical pixel is a point; sparse or steep
// buffers are thinned as always.
TEST(LinePlotter, MergedVerticalRuns) {
    struct Case {
        const char* name;
        bool merge;
        DpSettings dp;
        std::vector<PlotPoint> points;
        std::vector<Polyline> emitted;
    };
    Polyline everyPixel;
    for (int y = 10; y <= 20; ++y) {
        everyPixel.push_back({5, y});
    }
    everyPixel.push_back({5, 19});
    const std::vector<PlotPoint> overshoot = {{5, 10}, {5, 20}, {5, 19}};
    const std::vector<Case> cases = {
        {"merged, not thinned", true, kThinning, overshoot, {{{5, 10}, {5, 20}, {5, 19}}}},
        {"merged, no thinning asked", true, kNoThinning, overshoot, {{{5, 10}, {5, 20}, {5, 19}}}},
        {"every pixel, thinned", false, kThinning, overshoot, {{{5, 10}, {5, 19}}}},
        {"every pixel, no thinning", false, kNoThinning, overshoot, {everyPixel}},
        {"sparse diagonal is thinned", true, kThinning, {{1, 1}, {60, 60}}, {{{1, 1}, {60, 60}}}},
        {"steep step over three columns is thinned", true, kThinning, {{1, 1}, {3, 40}}, {{{1, 1}, {3, 40}}}},
        {"two columns down, up and down",
         true,
         kThinning,
         {{5, 10}, {5, 30}, {5, 20}, {6, 21}, {6, 5}},
         {{{5, 10}, {5, 30}, {5, 20}, {6, 21}, {6, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScreen screen;
        tDrawLineObject plotter;
        plotter.setDpSettings(c.dp);
        plotter.setMergeVerticalRuns(c.merge);
        plotter.PlotFenster(&screen, 0, 0, 200, 200);
        plotter.STLinestyle(-1, 1);
        plotter.DrawPoly(&screen, c.points, false, 0x0000FF);
        plotter.resetPlotFenster(&screen);
        EXPECT_EQ(screen.polylines, c.emitted);
    }
}

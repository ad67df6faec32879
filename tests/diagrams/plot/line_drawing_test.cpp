// How a data line draws its curves through the plotter, and the per-column thinning of long curves.
#include "diagrams/plot/line_drawing.h"
#include "measuring/line/line_fixture.h"
#include "measuring/line/value_record.h"
#include "plot_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace diagrams;
using diagrams::testing::RecordingScreen;
using measuring::line::SampleEntry;
using measuring::line::TDLine;
using measuring::testing::WordScaleLine;

namespace {

using diagrams::testing::kNoThinning;
constexpr std::int32_t kT0 = 100000000;

SampleEntry sample(std::int32_t time, std::uint16_t word, std::uint8_t flag2 = 1) {
    SampleEntry e;
    e.setZeit(time);
    e.setWord(word);
    e.setMinWord(word);
    e.setMaxWord(word);
    e.setFlag2(flag2);
    return e;
}

void put(TDLine& line, const std::vector<SampleEntry>& entries) {
    for (const SampleEntry& e : entries) {
        line.IxonAddDatenNoAction(line.getAnzahl() + 1, e);
    }
}

// A plot of 0..1000 s from kT0 on 1000 x 500 pixels, values 0..65520 on 500 rows.
DrawParams params(RecordingScreen& screen) {
    DrawParams p;
    p.canvas = &screen;
    p.left = 0;
    p.top = 0;
    p.right = 1000;
    p.bottom = 500;
    p.xmin = kT0;
    p.xmax = kT0 + 1000;
    p.xscale = 1.0;
    p.ymin = 0;
    p.ymax = 65520;
    p.yscale = 500.0 / 65520;
    p.background = 0xFFFFFF;
    return p;
}

struct Drawn {
    std::vector<std::vector<PlotPoint>> polys;  // what went to the plotter
    std::set<std::pair<int, int>> pixels;       // what the plotter drew
    RecordingScreen screen;
};

void draw(TDLine& line, DrawParams p, Drawn& out, bool decimate = true) {
    p.canvas = &out.screen;
    LinePainter painter;
    painter.decimate = decimate;
    painter.plotter.setDpSettings(kNoThinning);
    painter.onPoly = [&](std::span<const PlotPoint> pts) { out.polys.emplace_back(pts.begin(), pts.end()); };
    painter.plotter.setPixelProbe([&](int x, int y) { out.pixels.insert({x, y}); });
    std::int16_t drawCounter = 0;
    DrawLine(painter, line, p, drawCounter);
}

// The lowest and highest row handed to the plotter in each column.
std::map<int, std::pair<int, int>> columnSpans(const Drawn& d) {
    std::map<int, std::pair<int, int>> spans;
    for (const auto& poly : d.polys) {
        for (const PlotPoint& pt : poly) {
            auto [it, fresh] = spans.try_emplace(pt.x, pt.y, pt.y);
            if (!fresh) {
                it->second.first = std::min(it->second.first, pt.y);
                it->second.second = std::max(it->second.second, pt.y);
            }
        }
    }
    return spans;
}

}  // namespace

// 120 distinct points go to the plotter as 50, 50 and 22 points, each batch starting with the last
// point of the one before.
TEST(LineDrawing, BatchesOfFiftyShareTheirEnds) {
    WordScaleLine w;
    std::vector<SampleEntry> entries;
    for (int i = 0; i < 120; ++i) {
        entries.push_back(sample(kT0 + 5 * i, static_cast<std::uint16_t>(100 * (i % 7))));
    }
    put(w.line, entries);
    RecordingScreen screen;
    Drawn d;
    draw(w.line, params(screen), d);
    ASSERT_EQ(d.polys.size(), 3u);
    EXPECT_EQ(d.polys[0].size(), 50u);
    EXPECT_EQ(d.polys[1].size(), 50u);
    EXPECT_EQ(d.polys[2].size(), 22u);
    EXPECT_EQ(d.polys[1].front(), d.polys[0].back());
    EXPECT_EQ(d.polys[2].front(), d.polys[1].back());
    EXPECT_EQ(d.polys[0].front(), (PlotPoint{0, 500}));
}

// The cases of one short curve; each names what reaches the plotter.
TEST(LineDrawing, CurveCases) {
    struct Case {
        const char* name;
        std::vector<SampleEntry> samples;
        std::function<void(TDLine&, DrawParams&)> setup;
        std::vector<std::vector<PlotPoint>> polys;
        int lines;  // single segments drawn directly (solid limit lines go straight to the canvas)
    };
    auto none = [](TDLine&, DrawParams&) {};
    SampleEntry ms = sample(kT0 + 10, 0);
    ms.setZeitTag(measuring::line::kZeitTagMilliseconds);
    ms.setZeit2(500);
    const std::vector<Case> cases = {
        {"marker splits the curve",
         {sample(kT0, 0), sample(kT0 + 10, 0), sample(kT0 + 20, 0xFFF3), sample(kT0 + 30, 0),
          sample(kT0 + 40, 0)},
         none,
         {{{0, 500}, {10, 500}}, {{30, 500}, {40, 500}}},
         0},
        {"flag2 clear splits too",
         {sample(kT0, 0), sample(kT0 + 10, 0), sample(kT0 + 20, 0, 0), sample(kT0 + 30, 0)},
         none,
         {{{0, 500}, {10, 500}}, {{30, 500}}},
         0},
        {"colour equal to the background",
         {sample(kT0, 0), sample(kT0 + 10, 0)},
         [](TDLine& l, DrawParams&) { l.display().Farbe = 0xFFFFFF; },
         {},
         0},
        {"500 ms at 2 px/s is one pixel right",
         {sample(kT0, 0), ms},
         [](TDLine&, DrawParams& p) { p.xscale = 2; },
         {{{0, 500}, {21, 500}}},
         0},
        {"window after the newest sample",
         {sample(kT0, 0), sample(kT0 + 10, 0)},
         [](TDLine&, DrawParams& p) {
             p.xmin = kT0 + 20;
             p.xmax = kT0 + 30;
         },
         {},
         0},
        {"window before the oldest sample",
         {sample(kT0, 0), sample(kT0 + 10, 0)},
         [](TDLine&, DrawParams& p) {
             p.xmin = kT0 - 30;
             p.xmax = kT0 - 20;
         },
         {},
         0},
        {"entering and leaving at the window's edges",
         {sample(kT0 - 100, 0), sample(kT0 + 500, 0), sample(kT0 + 2000, 0)},
         none,
         {{{-100, 500}, {500, 500}, {2000, 500}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordScaleLine w;
        put(w.line, c.samples);
        RecordingScreen screen;
        DrawParams p = params(screen);
        c.setup(w.line, p);
        Drawn d;
        draw(w.line, p, d);
        EXPECT_EQ(d.polys, c.polys);
        EXPECT_EQ(static_cast<int>(d.screen.lines.size()), c.lines);
    }
}

// Limit lines come before the sample test: a line with one sample, even one drawn in the background
// colour, shows its limits (dashed 8 on, 8 off) and no curve.
TEST(LineDrawing, SingleSampleDrawsOnlyItsLimitLines) {
    WordScaleLine w;
    w.record.setLowerLimit(10000);
    w.record.setUpperLimit(70000);  // above ymax: not drawn
    w.line.display().ShowLV = 1;
    w.line.display().Farbe = 0xFFFFFF;
    put(w.line, {sample(kT0, 0)});
    RecordingScreen screen;
    Drawn d;
    draw(w.line, params(screen), d);
    EXPECT_TRUE(d.polys.empty());
    const int row = 500 - static_cast<int>(std::nearbyint(10000 * 500.0 / 65520));
    ASSERT_FALSE(d.pixels.empty());
    for (const auto& [x, y] : d.pixels) {
        EXPECT_EQ(y, row);
        EXPECT_EQ(x % 16 < 8, true) << x;  // the pattern 0x00FF00FF from position 0 at pixel 0
    }
    EXPECT_EQ(d.pixels.size(), 8u * 62 + 7);  // pixels 1..999 whose position is on
}

TEST(LineDrawing, ComplementaryColours) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = {
        {0x000000, 0xFFFFFF}, {0x000080, 0xFFFF00}, {0x0000FF, 0x808000},
        {0x008000, 0xFF00FF}, {0x008080, 0xFF0000}, {0x00FF00, 0x800080},
        {0x00FFFF, 0x800000}, {0x808080, 0xC0C0C0}, {0x123456, 0xEDCBA9},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(GetComplementairColor(a), b) << std::hex << a;
        if (a != 0x123456) {
            EXPECT_EQ(GetComplementairColor(b), a) << std::hex << b;
        }
    }
}

// A spike far off the axis is held far outside the plot instead of wrapping round.
TEST(LineDrawing, FarValuesStayFarOutside) {
    RecordingScreen screen;
    DrawParams p = params(screen);
    p.ymax = 100;
    p.yscale = 5;
    EXPECT_LT(pixelY(p, 1e20), -1000000);
    EXPECT_GT(pixelY(p, -1e20), 1000000);
    EXPECT_LT(pixelX(p, -1e300), -1000000);
}

// A dense column is drawn first, then its lowest and highest rows from the end nearer the first
// sample, then last: the walk retraces as little as it can.
TEST(LineDrawing, DenseColumnStartsAtItsNearerEnd) {
    struct Case {
        const char* name;
        std::array<std::uint16_t, 4> words;  // four samples in the column of second 10
        std::vector<int> rows;               // the rows handed on for that column
    };
    // Rows of the words: 60000 -> 42, 1000 -> 492, 65000 -> 4, 50000 -> 118, 5000 -> 462.
    const std::vector<Case> cases = {
        {"first near the highest", {60000, 1000, 65000, 50000}, {42, 4, 492, 118}},
        {"first near the lowest", {5000, 1000, 65000, 60000}, {462, 492, 4, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordScaleLine w;
        std::vector<SampleEntry> entries{sample(kT0, 32760)};
        for (std::uint16_t word : c.words) {
            entries.push_back(sample(kT0 + 10, word));
        }
        entries.push_back(sample(kT0 + 20, 32760));
        put(w.line, entries);
        RecordingScreen screen;
        Drawn d;
        draw(w.line, params(screen), d);
        std::vector<PlotPoint> expected{{0, 250}};
        for (int row : c.rows) {
            expected.push_back({10, row});
        }
        expected.push_back({20, 250});
        EXPECT_EQ(d.polys, std::vector<std::vector<PlotPoint>>{expected});
    }
}

// With thinning of the polylines off, the thinned path of a long random line draws exactly the
// pixels of the full path (solid style), whatever the column width and wherever the window starts;
// the dashed minimum and maximum curves reach the same rows in every column.
TEST(LineDrawing, ColumnThinningDrawsThePixelsOfTheFullPath) {
    struct Config {
        double secondsPerPixel;
        bool minMax;
        bool millis;
    };
    for (const Config& cfg : std::vector<Config>{{0.4, false, true},
                                                 {40, true, true},
                                                 {1500, false, true},
                                                 {1500, true, false},
                                                 {6500, false, false}}) {
        SCOPED_TRACE(cfg.secondsPerPixel);
        std::mt19937 rng(static_cast<unsigned>(cfg.secondsPerPixel * 10) + cfg.minMax);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        WordScaleLine w;
        w.line.display().ShowMinMax = cfg.minMax ? 1 : 0;
        std::int32_t t = kT0;
        double level = 30000;
        for (int i = 0; i < 100000; ++i) {
            t += pick(4);  // several samples may share a second
            level = std::clamp(level + std::normal_distribution<double>(0, 300)(rng), 0.0, 65520.0);
            SampleEntry e = sample(t, static_cast<std::uint16_t>(level));
            e.setMinWord(static_cast<std::uint16_t>(level * 0.9));
            e.setMaxWord(static_cast<std::uint16_t>(std::min(65520.0, level * 1.1)));
            const int r = pick(2000);
            if (r == 0) {
                e.setWord(0xFFF3);
            } else if (r == 1) {
                e.setFlag2(0);
            } else if (r == 2) {
                e.setZeit(foundation::time::kInvalidTime);
            } else if (r == 3) {
                e.setMinWord(0xFFF5);
            }
            if (cfg.millis && pick(50) == 0) {
                e.setZeitTag(measuring::line::kZeitTagMilliseconds);
                e.setZeit2(pick(1000));
            }
            w.line.IxonAddDatenNoAction(i + 1, e);
        }
        const double span = t - kT0;
        for (int k = 0; k < 3; ++k) {
            RecordingScreen screen;
            DrawParams p = params(screen);
            p.right = 300;
            p.xscale = 1.0 / cfg.secondsPerPixel;
            p.xmin = kT0 + std::floor(span * pick(40) / 100.0) + 0.0;
            p.xmax = p.xmin + 299 * cfg.secondsPerPixel;
            Drawn thinned;
            Drawn full;
            draw(w.line, p, thinned, true);
            draw(w.line, p, full, false);
            ASSERT_FALSE(full.pixels.empty());
            if (!cfg.minMax) {
                EXPECT_EQ(thinned.pixels, full.pixels) << "window from " << p.xmin - kT0;
            }
            // Every curve, dashed ones too, reaches the same rows in every column.
            EXPECT_EQ(columnSpans(thinned), columnSpans(full)) << "window from " << p.xmin - kT0;
            std::size_t pointsThinned = 0;
            std::size_t pointsFull = 0;
            for (const auto& poly : thinned.polys)
                pointsThinned += poly.size();
            for (const auto& poly : full.polys)
                pointsFull += poly.size();
            if (cfg.secondsPerPixel > 10) {
                EXPECT_LT(pointsThinned * 3, pointsFull);
            }
        }
    }
}

// X/Y: each sample of the Y line meets the X line's sample of exactly its time; a sample without
// such a partner is a gap, which ends the batch but not the polyline.
TEST(LineDrawing, XYPairsByEqualTimes) {
    WordScaleLine x;
    WordScaleLine y;
    put(x.line, {sample(10, 1), sample(20, 2), sample(20, 9), sample(30, 3), sample(35, 0xFFF3)});
    put(y.line, {sample(10, 100), sample(15, 150), sample(20, 200), sample(30, 300), sample(35, 350)});
    RecordingScreen screen;
    DrawParams p = params(screen);
    p.xmin = 0;
    p.xscale = 10;
    p.yscale = 1;
    p.bottom = 1000;
    p.right = 1000;
    LinePainter painter;
    std::vector<std::vector<PlotPoint>> polys;
    painter.onPoly = [&](std::span<const PlotPoint> pts) { polys.emplace_back(pts.begin(), pts.end()); };
    painter.plotter.setDpSettings(kNoThinning);
    std::int16_t drawCounter = 0;
    DrawXYLine(painter, y.line, x.line, p, drawCounter);
    EXPECT_EQ(polys, (std::vector<std::vector<PlotPoint>>{{{10, 900}}, {{20, 800}, {30, 700}}}));
    // The newest pair has no valid partner (the X value at 35 is a marker): nothing; a pair with
    // partners is one segment, drawn directly in the solid style.
    DrawXYLast(y.line, x.line, p, drawCounter);
    EXPECT_TRUE(screen.lines.empty());
    WordScaleLine y2;
    put(y2.line, {sample(10, 100), sample(20, 200)});
    DrawXYLast(y2.line, x.line, p, drawCounter);
    EXPECT_EQ(screen.lines, (std::vector<std::array<int, 4>>{{10, 900, 20, 800}}));
}

namespace {

// After a notice of new samples, DrawLast draws the segments that end at the notice's samples, each
// once, skipping gaps; without a range it draws the newest segment. The dash pattern goes on from the
// counter the painting diagram keeps, so a batch draws what the samples drawn one by one would.
TEST(LineDrawing, NewSegmentsOfANoticeAreDrawnOnceAndContinueTheDashPattern) {
    WordScaleLine w;
    put(w.line, {sample(kT0, 100), sample(kT0 + 100, 6000), sample(kT0 + 200, 100), sample(kT0 + 300, 0, 0),
                 sample(kT0 + 400, 6000), sample(kT0 + 500, 100)});
    // The solid segments as straight lines; the pieces of a dashed one as lines and polylines.
    struct Screen {
        std::vector<std::array<int, 4>> lines;
        std::vector<diagrams::testing::Polyline> pieces;
    };
    const auto draw = [&](std::uint8_t style, std::int32_t first, std::int32_t last, std::int16_t& counter) {
        w.line.display().LineStyle = style;
        RecordingScreen screen;
        DrawLast(w.line, params(screen), counter, first, last);
        return Screen{screen.lines, screen.polylines};
    };
    const auto segments = [&](std::uint8_t style, std::int32_t first, std::int32_t last,
                              std::int16_t& counter) { return draw(style, first, last, counter).lines; };
    std::int16_t counter = 0;
    const auto all = segments(1, 1, 99, counter);
    // 1-2, 2-3, 5-6: the segments into and out of the gap sample 4 are left out.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0][0], 0);
    EXPECT_EQ(all[1][0], 100);
    EXPECT_EQ(all[2][0], 400);
    using Lines = std::vector<std::array<int, 4>>;
    EXPECT_EQ(segments(1, 6, 6, counter), Lines{all[2]});
    {
        RecordingScreen screen;
        DrawLast(w.line, params(screen), counter);
        EXPECT_EQ(screen.lines, Lines{all[2]}) << "the newest segment";
    }

    // Dashed: the batch 2..3 equals 2 and then 3, the counter carried between them.
    std::int16_t batchCounter = 0;
    const Screen batch = draw(2, 2, 3, batchCounter);
    std::int16_t oneByOne = 0;
    Screen single = draw(2, 2, 2, oneByOne);
    const Screen second = draw(2, 3, 3, oneByOne);
    single.lines.insert(single.lines.end(), second.lines.begin(), second.lines.end());
    single.pieces.insert(single.pieces.end(), second.pieces.begin(), second.pieces.end());
    EXPECT_GT(batch.lines.size() + batch.pieces.size(), 2u) << "a dashed segment is drawn in pieces";
    EXPECT_EQ(batch.lines, single.lines);
    EXPECT_EQ(batch.pieces, single.pieces);
    std::int16_t fresh = 0;
    const Screen restarted = draw(2, 3, 3, fresh);
    EXPECT_TRUE(restarted.lines != second.lines || restarted.pieces != second.pieces)
        << "segment 3 goes on with the pattern where segment 2 left it";
    EXPECT_EQ(batchCounter, oneByOne);
}

}  // namespace

namespace {

// A seeded random line for the X/Y pairing: a random walk of values with duplicate seconds,
// millisecond parts, markers and samples whose Flag2 is clear.
std::vector<SampleEntry> xyRandomSamples(std::mt19937& random, std::int32_t start, int count) {
    std::vector<SampleEntry> out;
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> stepOf(-120, 120);
    std::int32_t time = start;
    int word = 30000;
    for (int i = 0; i < count; ++i) {
        const int roll = percent(random);
        time += roll < 8 ? 0 : (roll < 98 ? 1 : 2);
        word = std::clamp(word + (percent(random) < 20 ? 0 : stepOf(random)), 0, 65000);
        SampleEntry e = sample(time, static_cast<std::uint16_t>(word));
        const int kind = percent(random);
        if (kind < 1)
            e.setWord(foundation::time::kWordNoValue);
        else if (kind < 2)
            e.setFlag2(0);
        if (percent(random) < 30) {
            e.setZeitTag(measuring::line::kZeitTagMilliseconds);
            e.setZeit2(percent(random) * 10);
        }
        out.push_back(e);
    }
    return out;
}

// The point lists of the curve rules, found with a binary search of the X line for every Y sample.
std::vector<std::vector<PlotPoint>> xyReferencePolylines(TDLine& x, TDLine& y, const DrawParams& p) {
    std::vector<measuring::line::TWertRecord> xs(static_cast<std::size_t>(x.getAnzahl()));
    for (std::size_t i = 0; i < xs.size(); ++i)
        x.getDaten(static_cast<std::int32_t>(i) + 1, xs[i]);
    std::vector<std::vector<PlotPoint>> polys;
    std::vector<PlotPoint> current;
    PlotPoint previous{-1, -1};
    const auto end = [&] {
        if (!current.empty())
            polys.push_back(current);
        current.clear();
    };
    for (std::int32_t i = 1; i <= y.getAnzahl(); ++i) {
        measuring::line::TWertRecord r;
        y.getDaten(i, r);
        const auto partner = std::lower_bound(xs.begin(), xs.end(), r.Zeit,
                                              [](const auto& s, std::int32_t t) { return s.Zeit < t; });
        const bool usable = !foundation::time::compWrongData(r.Wert) && r.Flag2 != 0 && partner != xs.end() &&
                            partner->Zeit == r.Zeit && partner->Flag2 != 0 &&
                            !foundation::time::compWrongData(partner->Wert);
        if (!usable) {
            end();
            continue;
        }
        const PlotPoint pt{p.left + static_cast<int>(std::nearbyint((partner->Wert - p.xmin) * p.xscale)),
                           p.bottom - static_cast<int>(std::nearbyint((r.Wert - p.ymin) * p.yscale))};
        if (pt == previous)
            continue;
        previous = pt;
        current.push_back(pt);
        if (current.size() == 50) {
            polys.push_back(current);
            current = {pt};
        }
    }
    end();
    return polys;
}

}  // namespace

// Seeded random lines: each Y sample meets the first X sample of its second (a Y line that starts
// before the X line has no partners there); equal neighbours are dropped and polylines of at most 50
// points share their ends. The fixture is checked to reach every rule.
TEST(LineDrawing, XYPointsAreThoseOfABinarySearchPerSample) {
    for (const unsigned seed : {56u, 5601u, 77u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        WordScaleLine x;
        WordScaleLine y;
        put(x.line, xyRandomSamples(random, kT0, 6000));
        put(y.line, xyRandomSamples(random, kT0 - 20, 6000));
        RecordingScreen screen;
        DrawParams p = params(screen);
        p.xmin = 0;
        p.xscale = 1000.0 / 65520;
        p.yscale = 500.0 / 65520;
        LinePainter painter;
        std::vector<std::vector<PlotPoint>> polys;
        painter.onPoly = [&](std::span<const PlotPoint> pts) { polys.emplace_back(pts.begin(), pts.end()); };
        painter.plotter.setDpSettings(kNoThinning);
        std::int16_t drawCounter = 0;
        DrawXYLine(painter, y.line, x.line, p, drawCounter);
        const auto expected = xyReferencePolylines(x.line, y.line, p);
        ASSERT_EQ(polys, expected);
        const auto full = std::count_if(expected.begin(), expected.end(), [](const auto& l) { return l.size() == 50; });
        EXPECT_GT(full, 0) << "some polylines are full";
        EXPECT_GT(expected.size(), 20u) << "gaps end polylines";
    }
    // A line in the background colour draws nothing.
    WordScaleLine only;
    put(only.line, {sample(kT0, 100), sample(kT0 + 1, 200)});
    RecordingScreen screen;
    DrawParams p = params(screen);
    p.xmin = 0;
    p.xscale = 1;
    only.line.display().Farbe = static_cast<std::int32_t>(p.background);
    LinePainter painter;
    int handed = 0;
    painter.onPoly = [&](std::span<const PlotPoint>) { ++handed; };
    std::int16_t drawCounter = 0;
    DrawXYLine(painter, only.line, only.line, p, drawCounter);
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(screen.lines.empty());
}

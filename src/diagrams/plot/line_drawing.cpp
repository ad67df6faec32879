#include "diagrams/plot/line_drawing.h"

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/sample_store.h"
#include "measuring/line/word_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace ft = foundation::time;
using measuring::line::Quantity;
using measuring::line::SampleStore;
using measuring::line::TWertRecord;
namespace ef = measuring::line::entry_flags;

namespace diagrams {

namespace {

constexpr double kFar = 1073741824.0;  // 2^30 pixels: far outside any plot, far from wrapping

StatisticsWindowHook& statisticsHook() {
    static StatisticsWindowHook hook;
    return hook;
}

std::int32_t toPixel(double base, double offset) {
    const double v = std::nearbyint(offset);
    if (!(v == v)) {
        return static_cast<std::int32_t>(base);
    }
    return static_cast<std::int32_t>(std::clamp(base + v, -kFar, kFar));
}

enum class Kind { Value = 0, Minimum = 1, Maximum = 2 };

double valueOf(const TWertRecord& r, Kind kind) {
    switch (kind) {
        case Kind::Minimum:
            return r.Min;
        case Kind::Maximum:
            return r.Max;
        default:
            return r.Wert;
    }
}

std::uint8_t specialFlag(Kind kind) {
    switch (kind) {
        case Kind::Minimum:
            return ef::kMinSpecial;
        case Kind::Maximum:
            return ef::kMaxSpecial;
        default:
            return ef::kValueSpecial;
    }
}

bool isGap(const TWertRecord& r, double value) {
    return ft::compWrongData(value) || !std::isfinite(value) || r.Flag2 == 0 || r.Zeit == ft::kInvalidTime;
}

std::int32_t msPart(const TWertRecord& r) {
    return r.ZeitTag == measuring::line::kZeitTagMilliseconds ? r.Zeit2 : 0;
}

// The sample at the time or the last one before it (before = true, 0 when none), or the first one at
// or after it (count + 1 when none).
std::int32_t findIndex(TDLineView line, std::int32_t time, bool before) {
    const std::int32_t i = line.findIndexAtOrAfter(time);
    if (!before || line.store().timeAt(i) == time) {
        return i;
    }
    return i - 1;
}

// One step of a curve: a point or a gap.
struct Step {
    bool gap;
    PlotPoint point;
};

// The steps of one chunk read under the line's lock: up to 256, and the four of the last column.
struct Steps {
    static constexpr std::size_t kChunk = 256;
    std::array<Step, kChunk + 4> items;
    std::size_t size = 0;
    void push(Step s) { items[size++] = s; }
    std::span<const Step> taken() const { return {items.data(), size}; }
};

void prologue(LinePainter& painter, TDLineView line, const DrawParams& p) {
    painter.plotter.PlotFenster(p.canvas, p.left, p.top, p.right, p.bottom);
    painter.plotter.STLinestyle(dashPattern(line.display().LineStyle), line.display().LineDicke);
    painter.plotter.StCounter(0);
    painter.n = 1;
    painter.previous = {-1, -1};
    painter.plotter.setMergeVerticalRuns(false);
}

void epilogue(LinePainter& painter, const DrawParams& p, std::int16_t& drawCounter) {
    drawCounter = static_cast<std::int16_t>(painter.plotter.RtCounter());
    painter.plotter.resetPlotFenster(p.canvas);
}

void drawBuffered(LinePainter& painter, TDLineView line, const DrawParams& p, int count) {
    if (painter.onPoly) {
        painter.onPoly(std::span<const PlotPoint>(painter.points.data(), static_cast<std::size_t>(count)));
    }
    painter.plotter.DrawPoly(p.canvas, count, p.toPrinter, static_cast<std::uint32_t>(line.display().Farbe),
                             painter.points);
}

// Points and gaps as the curve rules take them: equal neighbours dropped, batches of 50 that share
// their end points; a gap draws what is buffered (and, when flush is set, ends the polyline).
void takeStep(LinePainter& painter, TDLineView line, const DrawParams& p, const Step& s, bool flush) {
    if (s.gap) {
        if (painter.n > 1) {
            drawBuffered(painter, line, p, painter.n - 1);
            if (flush) {
                painter.plotter.PutLineTilNow();
            }
            painter.n = 1;
        }
        return;
    }
    if (s.point == painter.previous) {
        return;
    }
    painter.points[painter.n - 1] = s.point;
    ++painter.n;
    painter.previous = s.point;
    if (painter.n > tDrawLineObject::kPolyPoints) {
        drawBuffered(painter, line, p, tDrawLineObject::kPolyPoints);
        painter.points[0] = s.point;
        painter.n = 2;
    }
}

void finish(LinePainter& painter, TDLineView line, const DrawParams& p) {
    if (painter.n > 1) {
        drawBuffered(painter, line, p, painter.n - 1);
    }
}

// Reads the samples first..last of one curve kind and turns them into steps, a chunk at a time under
// the line's lock. A run of samples in one pixel column that needs no closer look (no gap, no
// milliseconds, no interval time) becomes first, lowest, highest and last.
class CurveReader {
public:
    CurveReader(TDLineView line, const DrawParams& p, Kind kind, std::int32_t first, std::int32_t last,
                std::int32_t offset, bool decimate)
        : line_(line),
          store_(line.store()),
          p_(p),
          kind_(kind),
          next_(first),
          last_(last),
          offset_(offset),
          dirty_(ef::kGap | ef::kMillis | ef::kIntervalEnd | specialFlag(kind)),
          decimate_(decimate && p.xscale > 0 && std::isfinite(p.xscale)) {}

    bool done() const { return next_ > last_; }

    // Fills steps with the next chunk.
    void read(Steps& steps) {
        steps.size = 0;
        std::lock_guard guard(line_.Lock());
        const measuring::line::TWordRange range = line_.wordRange();
        scale_ = measuring::line::WordScale(range.low, range.high);
        // The runs read the store under the lock taken here, not once a read.
        const SampleStore::HeldReads store(store_, guard);
        int walked = 0;
        while (next_ <= last_ && steps.size < Steps::kChunk && walked < 1000) {
            if (decimate_ && runFrom(store, steps)) {
                continue;
            }
            single(next_, steps);
            ++next_;
            ++walked;
        }
    }

private:
    std::int32_t xOfTime(std::int64_t time) const {
        return toPixel(p_.left, p_.xscale * (static_cast<double>(time - offset_) - p_.xmin));
    }

    void single(std::int32_t index, Steps& steps) const {
        TWertRecord r;
        line_.getDaten(index, r);
        const double v = valueOf(r, kind_);
        if (isGap(r, v)) {
            steps.push({true, {}});
            return;
        }
        std::int32_t x = xOfTime(r.Zeit);
        const std::int32_t ms = msPart(r);
        if (ms > 0) {
            x = toPixel(x, ms * 0.001 * p_.xscale);
        }
        steps.push({false, {x, pixelY(p_, v)}});
    }

    // The stored quantity the curve's kind shows.
    Quantity quantity() const {
        return kind_ == Kind::Minimum   ? Quantity::Min
               : kind_ == Kind::Maximum ? Quantity::Max
                                        : Quantity::Value;
    }

    // The value of a stored word of a run (no marker), as reading the sample gives it.
    double wordValue(std::uint16_t word) const { return scale_.measured(word); }

    double quantityValue(float q) const {
        if (store_.encoding() == SampleStore::Encoding::Floats) {
            return q;
        }
        return wordValue(static_cast<std::uint16_t>(q));
    }

    // The value of the curve's kind at a sample of a run (which holds no marker).
    double runValue(const SampleStore::HeldReads& store, std::int32_t index) const {
        if (store_.encoding() == SampleStore::Encoding::Words) {
            const measuring::line::SampleEntry e = store.get(index);
            return wordValue(kind_ == Kind::Value     ? e.word()
                             : kind_ == Kind::Minimum ? e.minWord()
                                                      : e.maxWord());
        }
        TWertRecord r;
        line_.getDaten(index, r);
        return valueOf(r, kind_);
    }

    // A run of more than two samples in the column of the sample at next_; false when there is none.
    bool runFrom(const SampleStore::HeldReads& store, Steps& steps) {
        const std::int32_t i = next_;
        const std::int64_t t = store.timeAt(i);
        const std::int32_t column = xOfTime(t);
        if (column < p_.left || column > p_.right) {
            return false;
        }
        // The first second that lies in a later column: solved, then settled on the exact rounding.
        const double edge = (column - p_.left + 0.5) / p_.xscale + offset_ + p_.xmin;
        std::int64_t tNext = std::max<std::int64_t>(
            t + 1, static_cast<std::int64_t>(std::ceil(std::clamp(edge, -4e12, 4e12))));
        while (tNext > t + 1 && xOfTime(tNext - 1) > column) {
            --tNext;
        }
        while (xOfTime(tNext) <= column) {
            ++tNext;
        }
        // Fewer than three samples in this column: told by the third sample's time, unless the column
        // before was a run (then the search below tells it as well, and is needed anyway).
        const bool afterRun = afterRun_;
        afterRun_ = false;
        if (i + 2 > last_ || (!afterRun && store.timeAt(i + 2) >= tNext)) {
            return false;
        }
        std::int32_t end = last_;
        if (tNext <= INT32_MAX) {
            // Neighbouring columns hold about as many samples: the last run's length is the guess.
            end = std::min(
                end, store.findFirstAtOrAfter(static_cast<std::int32_t>(tNext), i + 1, i + runLength_) - 1);
        }
        if (end - i + 1 <= 2) {
            return false;
        }
        measuring::line::RunSummary s = store.summarize(i, end, quantity());
        if ((s.flags & dirty_) != 0) {
            // The sample itself, or one in the run, needs a closer look: the run ends before it.
            end = store.firstFlagged(i, end, dirty_) - 1;
            if (end - i + 1 <= 2) {
                return false;
            }
            s = store.summarize(i, end, quantity());
        }
        if (store.timeAt(end) >= tNext) {
            // A sample without time misled the search; i..end is clean and so in time order.
            std::int32_t low = i + 1;
            std::int32_t high = end;
            while (low < high) {
                const std::int32_t middle = low + (high - low) / 2;
                if (store.timeAt(middle) < tNext) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            end = low - 1;
            if (end - i + 1 <= 2) {
                return false;
            }
            s = store.summarize(i, end, quantity());
        }
        const std::size_t q = static_cast<std::size_t>(kind_);
        const std::int32_t ya = pixelY(p_, quantityValue(s.low[q]));
        const std::int32_t yb = pixelY(p_, quantityValue(s.high[q]));
        const std::int32_t yFirst = pixelY(p_, runValue(store, i));
        const std::int32_t yLast = pixelY(p_, runValue(store, end));
        // The column's span is drawn from the end nearer the first sample, so that the walk
        // retraces as few pixels as it can; the column's pixels are the same either way.
        std::int32_t near = std::min(ya, yb);
        std::int32_t far = std::max(ya, yb);
        if (std::abs(yFirst - far) + std::abs(near - yLast) <
            std::abs(yFirst - near) + std::abs(far - yLast)) {
            std::swap(near, far);
        }
        steps.push({false, {column, yFirst}});
        steps.push({false, {column, near}});
        steps.push({false, {column, far}});
        steps.push({false, {column, yLast}});
        runLength_ = end - i + 1;
        next_ = end + 1;
        afterRun_ = true;
        return true;
    }

    TDLineView line_;
    const SampleStore& store_;
    const DrawParams& p_;
    const Kind kind_;
    std::int32_t next_;
    const std::int32_t last_;
    const std::int32_t offset_;
    const std::uint8_t dirty_;
    const bool decimate_;
    measuring::line::WordScale scale_{0, 0};
    std::int32_t runLength_ = 0;
    bool afterRun_ = false;
};

void drawLimit(LinePainter& painter, TDLineView line, const DrawParams& p, double limit) {
    if (ft::compWrongData(limit) || !(p.ymin < limit && limit < p.ymax)) {
        return;
    }
    const auto& d = line.display();
    painter.plotter.STLinestyle(kLimitLinePattern, d.LineDicke);
    const std::int32_t y = pixelY(p, limit);
    const std::int32_t x2 = toPixel(p.left, p.xscale * p.xmax - p.xscale * p.xmin);
    painter.plotter.NewLineCol(p.canvas, p.left, y, x2, y, static_cast<std::uint32_t>(d.Farbe), p.toPrinter);
    painter.plotter.STLinestyle(dashPattern(d.LineStyle), d.LineDicke);
}

void drawCurve(LinePainter& painter, TDLineView line, const DrawParams& p, Kind kind,
               std::int16_t& drawCounter) {
    prologue(painter, line, p);
    if (kind != Kind::Value) {
        painter.plotter.STLinestyle(kMinMaxPattern, 1);
    } else if (line.display().ShowLV != 0) {
        double lower = ft::kNoValue;
        double upper = ft::kNoValue;
        line.getLVRecord(lower, upper);
        drawLimit(painter, line, p, lower);
        drawLimit(painter, line, p, upper);
    }
    const std::int32_t count = line.getAnzahl();
    if (count < 2 || static_cast<std::uint32_t>(line.display().Farbe) == p.background) {
        epilogue(painter, p, drawCounter);
        return;
    }
    const std::int32_t offset = line.GetOffset(p.zeroBased);
    const auto window = [&](double t) {
        return static_cast<std::int32_t>(std::clamp<double>(t + offset, INT32_MIN, INT32_MAX));
    };
    std::int32_t first = findIndex(line, window(std::floor(p.xmin)), true);
    std::int32_t last = findIndex(line, window(std::ceil(p.xmax)), false);
    if ((first == count && last == count + 1) || (first == 0 && last == 1)) {
        epilogue(painter, p, drawCounter);
        return;
    }
    first = std::max(first, 1);
    last = std::min(last, count);
    if (auto& hook = statisticsHook()) {
        hook(line.line(), p.zeroBased, static_cast<std::int32_t>(p.xmin), static_cast<std::int32_t>(p.xmax));
    }
    painter.plotter.setMergeVerticalRuns(painter.decimate);
    CurveReader reader(line, p, kind, first, last, offset, painter.decimate);
    Steps steps;
    while (!reader.done()) {
        reader.read(steps);
        for (const Step& s : steps.taken()) {
            takeStep(painter, line, p, s, true);
        }
    }
    finish(painter, line, p);
    epilogue(painter, p, drawCounter);
}

struct Segment {
    PlotPoint a;
    PlotPoint b;
};

void drawSegment(std::int16_t& drawCounter, const DrawParams& p, std::int32_t pattern, int width,
                 std::uint32_t colour, const Segment& s) {
    tDrawLineObject plotter;
    plotter.PlotFenster(p.canvas, p.left, p.top, p.right, p.bottom);
    plotter.STLinestyle(pattern, static_cast<std::uint8_t>(width));
    plotter.StCounter(drawCounter);
    plotter.NewLineCol(p.canvas, s.a.x, s.a.y, s.b.x, s.b.y, colour, p.toPrinter);
    drawCounter = static_cast<std::int16_t>(plotter.RtCounter());
    plotter.resetPlotFenster(p.canvas);
}

// The X line's value at exactly a time, found by walking forward through its samples (the Y line's
// times rise, so one walk serves the whole curve); a step back in time searches again. The samples
// are read a chunk at a time, a small one first, so that the newest segment reads few.
class XMatcher {
public:
    explicit XMatcher(TDLineView x) : x_(x) {}
    // False when no valid, measured sample of the X line has exactly that time.
    bool valueAt(std::int32_t time, double& value) {
        const TWertRecord* r = nullptr;
        if (fresh_ || time < lastTime_) {
            index_ = x_.findIndexAtOrAfter(time);
            fresh_ = false;
            r = at(index_);
        } else {
            while ((r = at(index_)) != nullptr && r->Zeit < time) {
                ++index_;
            }
        }
        lastTime_ = time;
        if (r == nullptr || r->Zeit != time) {
            return false;
        }
        value = r->Wert;
        return !ft::compWrongData(r->Wert) && r->Flag2 != 0;
    }

private:
    static constexpr std::int32_t kLargestChunk = 1024;

    // The sample at an index as stored (its stored time), nullptr past the last one.
    const TWertRecord* at(std::int32_t index) {
        const std::int32_t held = static_cast<std::int32_t>(records_.size());
        if (index < first_ || index >= first_ + held) {
            const std::int32_t count = x_.getAnzahl();
            if (index < 1 || index > count) {
                return nullptr;
            }
            records_.resize(static_cast<std::size_t>(std::min(chunk_, count - index + 1)));
            chunk_ = std::min(chunk_ * 2, kLargestChunk);
            x_.getDatenRange(index, records_, true);
            first_ = index;
        }
        return &records_[static_cast<std::size_t>(index - first_)];
    }

    const TDLineView x_;
    std::int32_t index_ = 1;
    std::int32_t lastTime_ = INT32_MIN;
    bool fresh_ = true;
    std::vector<TWertRecord> records_;
    std::int32_t first_ = 0;
    std::int32_t chunk_ = 16;
};

}  // namespace

void setStatisticsWindowHook(StatisticsWindowHook hook) {
    statisticsHook() = std::move(hook);
}

const StatisticsWindowHook& statisticsWindowHook() {
    return statisticsHook();
}

std::int32_t pixelY(const DrawParams& p, double value) {
    const double v = std::nearbyint((p.factor * value - p.ymin) * p.yscale);
    if (!(v == v)) {
        return static_cast<std::int32_t>(kFar);
    }
    return static_cast<std::int32_t>(std::clamp(p.bottom - v, -kFar, kFar));
}

std::int32_t pixelX(const DrawParams& p, double position) {
    return toPixel(p.left, p.xscale * (position - p.xmin));
}

void DrawLine(LinePainter& painter, TDLineView line, const DrawParams& p, std::int16_t& drawCounter) {
    if (line.display().ShowMinMax != 0) {
        drawCurve(painter, line, p, Kind::Minimum, drawCounter);
        drawCurve(painter, line, p, Kind::Maximum, drawCounter);
    }
    drawCurve(painter, line, p, Kind::Value, drawCounter);
}

void DrawLast(TDLineView line, const DrawParams& p, std::int16_t& drawCounter, std::int32_t first,
              std::int32_t last) {
    const auto& d = line.display();
    if (static_cast<std::uint32_t>(d.Farbe) == p.background) {
        return;
    }
    const auto draw = [&](Kind kind, const TWertRecord& before, const TWertRecord& newest,
                          std::int32_t offset) {
        const double v1 = valueOf(before, kind);
        const double v2 = valueOf(newest, kind);
        if (isGap(before, v1) || isGap(newest, v2)) {
            return;
        }
        const bool value = kind == Kind::Value;
        drawSegment(drawCounter, p, value ? dashPattern(d.LineStyle) : kMinMaxPattern,
                    value ? d.LineDicke : 1, static_cast<std::uint32_t>(d.Farbe),
                    {{pixelX(p, double(before.Zeit) - offset), pixelY(p, v1)},
                     {pixelX(p, double(newest.Zeit) - offset), pixelY(p, v2)}});
    };
    // The samples are read a chunk at a time under the line's lock, never while the plotter paints.
    std::vector<TWertRecord> chunk;
    std::int32_t next = std::max(first, 2);
    while (true) {
        std::int32_t offset = 0;
        {
            std::lock_guard guard(line.Lock());
            const std::int32_t end = std::min({last, line.getAnzahl(), next + 999});
            if (next > end) {
                return;
            }
            chunk.resize(static_cast<std::size_t>(end - next + 2));
            for (std::int32_t i = next - 1; i <= end; ++i) {
                line.getDaten(i, chunk[static_cast<std::size_t>(i - next + 1)]);
            }
            offset = line.GetOffset(p.zeroBased);
            next = end + 1;
        }
        for (std::size_t i = 1; i < chunk.size(); ++i) {
            if (d.ShowMinMax != 0) {
                draw(Kind::Minimum, chunk[i - 1], chunk[i], offset);
                draw(Kind::Maximum, chunk[i - 1], chunk[i], offset);
            }
            draw(Kind::Value, chunk[i - 1], chunk[i], offset);
        }
    }
}

void DrawLast(TDLineView line, const DrawParams& p, std::int16_t& drawCounter) {
    const std::int32_t count = line.getAnzahl();
    DrawLast(line, p, drawCounter, count, count);
}

void DrawXYLine(LinePainter& painter, TDLineView line, TDLineView xLine, const DrawParams& p,
                std::int16_t& drawCounter) {
    if (static_cast<std::uint32_t>(line.display().Farbe) == p.background) {
        return;
    }
    prologue(painter, line, p);
    const std::int32_t count = line.getAnzahl();
    XMatcher matcher(xLine);
    std::vector<TWertRecord> chunk;
    for (std::int32_t from = 1; from <= count; from += 1000) {
        const std::int32_t to = std::min(count, from + 999);
        chunk.resize(static_cast<std::size_t>(to - from + 1));
        line.getDatenRange(from, chunk);
        for (const TWertRecord& r : chunk) {
            double u = 0;
            if (ft::compWrongData(r.Wert) || r.Flag2 == 0 || !matcher.valueAt(r.Zeit, u)) {
                takeStep(painter, line, p, {true, {}}, false);
                continue;
            }
            takeStep(painter, line, p, {false, {pixelX(p, u), pixelY(p, r.Wert)}}, false);
        }
    }
    finish(painter, line, p);
    epilogue(painter, p, drawCounter);
}

void DrawXYLast(TDLineView line, TDLineView xLine, const DrawParams& p, std::int16_t& drawCounter) {
    const auto& d = line.display();
    const std::int32_t count = line.getAnzahl();
    if (static_cast<std::uint32_t>(d.Farbe) == p.background || count < 2 ||
        (p.right == p.left && p.bottom == p.top)) {
        return;
    }
    TWertRecord before;
    TWertRecord newest;
    line.getDaten(count - 1, before);
    line.getDaten(count, newest);
    if (isGap(before, before.Wert) || isGap(newest, newest.Wert)) {
        return;
    }
    XMatcher matcher(xLine);
    double u1 = 0;
    double u2 = 0;
    if (!matcher.valueAt(before.Zeit, u1) || !matcher.valueAt(newest.Zeit, u2)) {
        return;
    }
    drawSegment(drawCounter, p, dashPattern(d.LineStyle), d.LineDicke, static_cast<std::uint32_t>(d.Farbe),
                {{pixelX(p, u1), pixelY(p, before.Wert)}, {pixelX(p, u2), pixelY(p, newest.Wert)}});
}

void DrawSteigung(TDLineView line, const DrawParams& p, std::int16_t& drawCounter, int width,
                  std::int64_t colour, std::int32_t time1, std::int32_t time2, double value1, double value2) {
    const auto& d = line.display();
    if (static_cast<std::uint32_t>(d.Farbe) == p.background || ft::compWrongData(value1) ||
        ft::compWrongData(value2) || time1 == ft::kInvalidTime || time2 == ft::kInvalidTime) {
        return;
    }
    const std::int32_t offset = line.GetOffset(p.zeroBased);
    const std::uint32_t c = colour == -1 ? GetComplementairColor(static_cast<std::uint32_t>(d.Farbe))
                                         : static_cast<std::uint32_t>(colour);
    drawSegment(drawCounter, p, dashPattern(d.LineStyle), width != -1 ? width : d.LineDicke, c,
                {{pixelX(p, double(time1) - offset), pixelY(p, value1)},
                 {pixelX(p, double(time2) - offset), pixelY(p, value2)}});
}

std::uint32_t GetComplementairColor(std::uint32_t colour) {
    static constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 8> kPairs = {{
        {0x000000, 0xFFFFFF},
        {0x000080, 0xFFFF00},
        {0x0000FF, 0x808000},
        {0x008000, 0xFF00FF},
        {0x008080, 0xFF0000},
        {0x00FF00, 0x800080},
        {0x00FFFF, 0x800000},
        {0x808080, 0xC0C0C0},
    }};
    for (const auto& [a, b] : kPairs) {
        if (colour == a) {
            return b;
        }
        if (colour == b) {
            return a;
        }
    }
    return (~colour) & 0xFFFFFF;
}

}  // namespace diagrams

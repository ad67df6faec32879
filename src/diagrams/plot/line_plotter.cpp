#include "diagrams/plot/line_plotter.h"

#include "diagrams/plot/poly_simplify.h"
#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace diagrams {

namespace {

__extension__ typedef __int128 Wide;

constexpr std::array<std::uint32_t, 10> kPatterns = {0xFFFFFFFF, 0x3CFF3CFF, 0x0F0F0F0F, 0x03030303,
                                                     0x1C1C1C1C, 0x37373737, 0x00FF00FF, 0x183F183F,
                                                     0x33333333, 0x23C4788F};

// More than two points per pixel column: with vertical runs merged, the buffer holds the spans of
// dense columns (a sparse or steep curve has one or two per column).
bool columnDense(std::span<const PlotPoint> points) {
    int low = points[0].x;
    int high = low;
    for (const PlotPoint& p : points) {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    return static_cast<int>(points.size()) > 2 * (high - low + 1);
}

void fireStatus() {
    if (auto* hub = foundation::app::GlobalNotify()) {
        hub->DoCall();
    }
}

}  // namespace

std::int32_t dashPattern(int lineStyle) {
    if (lineStyle < 1 || lineStyle > 10) {
        return -1;
    }
    return static_cast<std::int32_t>(kPatterns[lineStyle - 1]);
}

DpSettings currentDpSettings() {
    const auto& c = foundation::settings::cachedSettings();
    return {c.screenReduction.load(), c.printerReduction.load(), c.screenDelta.load(), c.printerDelta.load()};
}

void tDrawLineObject::PlotFenster(ScreenTarget* canvas, int left, int top, int right, int bottom) {
    if (canvas != nullptr) {
        canvas->clipTo(left, top, right, bottom);
    }
    buffer_ = std::make_unique<std::array<PlotPoint, kBufferSize>>();
    count_ = 0;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void tDrawLineObject::resetPlotFenster(ScreenTarget* canvas) {
    if (canvas != nullptr) {
        canvas->unclip();
    }
    PutLineTilNow();
    buffer_.reset();
}

void tDrawLineObject::STLinestyle(std::int32_t pattern, std::uint8_t width) {
    pattern_ = pattern;
    width_ = width;
    position_ = 0;
}

void tDrawLineObject::StCounter(int position) {
    position_ = position < 0 || position > 31 ? 0 : position;
}

void tDrawLineObject::setTarget(ScreenTarget* canvas, bool toPrinter, std::uint32_t colour) {
    toPrinter_ = toPrinter;
    if (toPrinter) {
        if (PaperTarget* paper = currentPaperTarget()) {
            paper->setPen(colour, width_);
        }
        return;
    }
    screen_ = canvas;
    if (canvas != nullptr) {
        canvas->setPen(colour, width_);
    }
}

void tDrawLineObject::DrawPoly(ScreenTarget* canvas, int count, bool toPrinter, std::uint32_t colour,
                               const DrawPoints& points) {
    DrawPoly(canvas,
             std::span<const PlotPoint>(points.data(),
                                        static_cast<std::size_t>(std::clamp(count, 0, kPolyPoints))),
             toPrinter, colour);
}

void tDrawLineObject::DrawPoly(ScreenTarget* canvas, std::span<const PlotPoint> points, bool toPrinter,
                               std::uint32_t colour) {
    setTarget(canvas, toPrinter, colour);
    for (std::size_t i = 1; i < points.size(); ++i) {
        NewLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        fireStatus();
    }
}

void tDrawLineObject::NewLineCol(ScreenTarget* canvas, int x1, int y1, int x2, int y2, std::uint32_t colour,
                                 bool toPrinter) {
    setTarget(canvas, toPrinter, colour);
    if (pattern_ != -1) {
        NewLine(x1, y1, x2, y2);
    } else if (toPrinter) {
        if (PaperTarget* paper = currentPaperTarget()) {
            paper->Line(x1, y1, x2, y2);
        }
    } else if (canvas != nullptr) {
        canvas->line(x1, y1, x2, y2);
    }
    fireStatus();
}

void tDrawLineObject::PutLineTilNow() {
    if (count_ > 0) {
        PlotNow();
    }
    count_ = 0;
}

bool tDrawLineObject::PatternBitGesetzt() {
    if (pattern_ == -1) {
        return true;
    }
    const bool on = ((static_cast<std::uint32_t>(pattern_) >> position_) & 1U) != 0;
    position_ = (position_ + 1) & 31;
    return on;
}

void tDrawLineObject::PlotPixel(int x, int y) {
    const bool pass = pattern_ == -1 || PatternBitGesetzt();
    if (!pass || !(left_ < x && x < right_ && top_ < y && y < bottom_)) {
        if (count_ > 0) {
            PlotNow();
        }
        return;
    }
    if (probe_) {
        probe_(x, y);
    }
    if (!buffer_) {
        return;
    }
    auto& b = *buffer_;
    const PlotPoint p{x, y};
    if (count_ > 0 && b[count_ - 1] == p) {
        if (position_ != 0) {
            --position_;
        }
        return;
    }
    // A pixel that continues the buffer's straight run (same row or column as its last two points,
    // same direction) only moves the run's end. The last point of a run that turns is a corner: moving
    // it would draw a slanted segment that misses the pixels of the run, so the pixel is added.
    if (count_ >= 2) {
        const PlotPoint last = b[count_ - 1];
        const PlotPoint before = b[count_ - 2];
        if (last.y == y && before.y == y && (x > last.x) == (last.x > before.x)) {
            b[count_ - 1].x = x;
            return;
        }
        if (mergeVertical_ && last.x == x && before.x == x && (y > last.y) == (last.y > before.y)) {
            b[count_ - 1].y = y;
            return;
        }
    }
    b[count_++] = p;
    if (count_ == kBufferSize) {
        PlotNow();
    }
}

void tDrawLineObject::skipPixels(std::int64_t n) {
    if (pattern_ != -1) {
        position_ = static_cast<int>((position_ + n % 32) % 32);
    }
    if (count_ > 0) {
        PlotNow();
    }
}

void tDrawLineObject::NewLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (x1 == x2 && y1 != y2 && mergeVertical_ && pattern_ == -1 && inside(x1, y1) && inside(x2, y2)) {
        verticalInside(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(y2));
        return;
    }
    if (std::llabs(y2 - y1) <= std::llabs(x2 - x1)) {
        walk<true>(x1, y1, x2, y2);
    } else {
        walk<false>(x1, y1, x2, y2);
    }
}

// The Bresenham walk with both end points. The major coordinate moves every step; the error term e
// stays in [2 dMin - 2 dMaj, 2 dMin), so after k more steps the minor coordinate has moved
// floor((e - 2 dMin + 2 dMaj + 2 dMin k) / (2 dMaj)) times: a skip of k pixels is one division.
template <bool XMajor>
void tDrawLineObject::walk(std::int64_t x, std::int64_t y, std::int64_t x2, std::int64_t y2) {
    const int sx = x <= x2 ? 1 : -1;
    const int sy = y <= y2 ? 1 : -1;
    const std::int64_t dMaj = XMajor ? std::llabs(x2 - x) : std::llabs(y2 - y);
    const std::int64_t dMin = XMajor ? std::llabs(y2 - y) : std::llabs(x2 - x);
    std::int64_t e = 2 * dMin - dMaj;
    std::int64_t remaining = dMaj;
    std::int64_t& major = XMajor ? x : y;
    std::int64_t& minor = XMajor ? y : x;
    const int sMaj = XMajor ? sx : sy;
    const int sMin = XMajor ? sy : sx;

    // Steps until the minor coordinate has moved m times (remaining + 1 when never).
    auto stepsUntilMinor = [&](std::int64_t m) -> std::int64_t {
        if (m <= 0) {
            return 0;
        }
        if (dMin == 0) {
            return remaining + 1;
        }
        const Wide need = Wide(2) * dMaj * m - (e - 2 * dMin + 2 * dMaj);
        const Wide k = (need + 2 * dMin - 1) / (2 * dMin);
        return k > remaining + 1 ? remaining + 1 : static_cast<std::int64_t>(std::max<Wide>(k, 0));
    };
    auto advance = [&](std::int64_t k) {
        const Wide num = Wide(e) - 2 * dMin + 2 * dMaj + Wide(2) * dMin * k;
        const std::int64_t m = static_cast<std::int64_t>(num / (2 * dMaj));
        e = static_cast<std::int64_t>(Wide(e) + Wide(2) * dMin * k - Wide(2) * dMaj * m);
        major += sMaj * k;
        minor += sMin * m;
        remaining -= k;
    };
    // How many pixels from here on are surely outside the window (and before the right-edge stop).
    auto skippable = [&]() -> std::int64_t {
        std::int64_t k = 0;
        if (sx > 0 && x <= left_) {
            k = std::max(k, XMajor ? left_ - x : stepsUntilMinor(left_ - x));
        } else if (sx < 0 && x <= left_) {
            k = remaining;
        } else if (!XMajor && sx < 0 && x >= right_) {
            k = std::max(k, stepsUntilMinor(x - right_));
        } else if (!XMajor && sx > 0 && x >= right_) {
            k = remaining;
        }
        if (y <= top_) {
            k = sy > 0 ? std::max(k, XMajor ? stepsUntilMinor(top_ - y) : top_ - y) : remaining;
        } else if (y >= bottom_) {
            k = sy < 0 ? std::max(k, XMajor ? stepsUntilMinor(y - bottom_) : y - bottom_) : remaining;
        }
        k = std::min(k, remaining);
        if (sx > 0) {
            k = std::min(k, XMajor ? right_ + 1 - x : stepsUntilMinor(right_ + 1 - x));
        }
        return k;
    };

    for (;;) {
        if (x > right_) {
            return;
        }
        if (remaining > 0 && !(left_ < x && x < right_ && top_ < y && y < bottom_)) {
            const std::int64_t k = skippable();
            if (k > 0) {
                advance(k);
                skipPixels(k);
                continue;
            }
        }
        PlotPixel(static_cast<int>(x), static_cast<int>(y));
        if constexpr (!XMajor) {
            if (dMin == 0 && remaining > 0) {
                const std::int64_t run = mergeableRun(x, y, sy, remaining);
                if (run > 0) {
                    y += sy * run;
                    remaining -= run;
                }
            }
        }
        if (remaining == 0) {
            return;
        }
        major += sMaj;
        if (e < 0) {
            e += 2 * dMin;
        } else {
            minor += sMin;
            e += 2 * dMin - 2 * dMaj;
        }
        --remaining;
    }
}

// The walk of a vertical solid segment that lies inside the window, without the walk's clipping and
// error term (the dense columns of a curve are mostly such segments): pixel by pixel until the
// buffer's run goes the segment's way, then the rest in one step. Pixels, points and probe calls are
// the walk's.
void tDrawLineObject::verticalInside(int x, int y, int y2) {
    const int sy = y < y2 ? 1 : -1;
    for (;;) {
        PlotPixel(x, y);
        if (y == y2) {
            return;
        }
        if (buffer_ && count_ >= 2) {
            auto& b = *buffer_;
            const PlotPoint last = b[count_ - 1];
            const PlotPoint before = b[count_ - 2];
            if (last.x == x && last.y == y && before.x == x && (last.y - before.y) * sy > 0) {
                if (probe_) {
                    for (int k = y + sy; k != y2 + sy; k += sy) {
                        probe_(x, k);
                    }
                }
                b[count_ - 1].y = y2;
                return;
            }
        }
        y += sy;
    }
}

// The pixels after (x, y) of a vertical solid walk that would each only move the end of the
// buffer's vertical run: drawn at once (the probe still sees each); how many.
std::int64_t tDrawLineObject::mergeableRun(std::int64_t x, std::int64_t y, int sy, std::int64_t remaining) {
    if (!mergeVertical_ || pattern_ != -1 || count_ < 2 ||
        !(left_ < x && x < right_ && top_ < y && y < bottom_)) {
        return 0;
    }
    auto& b = *buffer_;
    const PlotPoint last = b[count_ - 1];
    const PlotPoint before = b[count_ - 2];
    if (last.x != x || last.y != y || before.x != x || (last.y - before.y) * sy <= 0) {
        return 0;
    }
    const std::int64_t end = sy > 0 ? std::min<std::int64_t>(y + remaining, bottom_ - 1)
                                    : std::max<std::int64_t>(y - remaining, top_ + 1);
    const std::int64_t run = (end - y) * sy;
    if (run <= 0) {
        return 0;
    }
    if (probe_) {
        for (std::int64_t k = 1; k <= run; ++k) {
            probe_(static_cast<int>(x), static_cast<int>(y + sy * k));
        }
    }
    b[count_ - 1].y = static_cast<int>(end);
    return run;
}

void tDrawLineObject::PlotNow() {
    if (!buffer_ || count_ == 0) {
        count_ = 0;
        return;
    }
    const std::span<const PlotPoint> points(buffer_->data(), static_cast<std::size_t>(count_));
    const DpSettings dp = dp_ ? *dp_ : currentDpSettings();
    const bool simplify = toPrinter_ ? dp.printer : dp.screen;
    if (simplify && count_ >= 3 && !(mergeVertical_ && columnDense(points))) {
        std::array<PlotPoint, kBufferSize> kept;
        const int n = PolySimplifyInt2D(points, kept, toPrinter_ ? dp.printerDelta : dp.screenDelta);
        emitPoints(std::span<const PlotPoint>(kept.data(), static_cast<std::size_t>(n)));
    } else {
        emitPoints(points);
    }
    count_ = 0;
}

void tDrawLineObject::emitPoints(std::span<const PlotPoint> points) {
    if (toPrinter_) {
        PaperTarget* paper = currentPaperTarget();
        if (paper == nullptr) {
            return;
        }
        const int handle = paper->Polyline(static_cast<int>(points.size()));
        for (const PlotPoint& p : points) {
            paper->AddPolyPoint(handle, p.x, p.y);
        }
        paper->AddPolyPoint(handle, -1, -1);
        return;
    }
    if (screen_ != nullptr) {
        screen_->polyline(points);
    }
}

}  // namespace diagrams

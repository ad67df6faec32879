/*
 * Turns the settings of a value axis into geometry and into lists of lines and labels. layout
 * derives the label band, the axis column, the ordered bounds and the pixels per unit, and stores
 * them in the object. row and CalculateIt work from that stored state, so a layout has to come
 * before them, while DrawDirect runs its own. With automatic division, CalculateIt and DrawDirect
 * write the chosen intervals back into the settings, where getYAxisSet then shows them.
 */
#include "diagrams/axis/value_axis_core.h"

#include "diagrams/layout_units.h"
#include "foundation/time/markers.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ft = foundation::time;

namespace diagrams {

namespace {

// auxiliaryForMain pairs this ladder with kAux by index, so both tables must keep the same length
// and order. Each main step is a whole multiple of its partner (10 with 2, 20 with 5), which makes
// auxiliary ticks meet the main ones.
constexpr std::array<double, 16> kValueStepLadder = {1,   2,    5,    10,   20,    50,    100,   200,
                                                     500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
constexpr std::array<double, 16> kAux = {0.5, 1,   2.5, 2,    5,    10,   20,    50,
                                         100, 200, 500, 1000, 2000, 5000, 10000, 20000};

// The clamp comes before the cast because converting a double outside the range of int is
// undefined behaviour.
int roundPx(double v) {
    return static_cast<int>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

// Takes the first ladder step that spans at least minimum pixels. At 0.5 pixels per unit and a
// minimum of 18, step 20 gives 10 pixels and step 50 gives 25, so the result is 50. A relation of
// 0 runs through to 100000.
double smallestStep(double relation, int minimum) {
    for (double step : kValueStepLadder) {
        if (roundPx(step * relation) >= minimum) {
            return step;
        }
    }
    return 100000;
}

}  // namespace

QString formatAxisValue(double value, int format) {
    const QLocale locale;
    if (format >= 0 && format <= 4) {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'f', format);
    }
    if (format == 5) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2E", value);
        QString s = QString::fromLatin1(text);
        const qsizetype e = s.indexOf(QLatin1Char('E'));
        // The exponent is padded to three digits: 1234.5 prints as 1.23E+03 and becomes 1.23E+003.
        // Infinities and NaN contain no E and skip the padding.
        if (e >= 0 && e + 2 <= s.size()) {
            QString digits = s.mid(e + 2);
            s = s.left(e + 2) + digits.rightJustified(3, QLatin1Char('0'));
        }
        return s.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 1);
}

double auxiliaryForMain(double main) {
    for (std::size_t i = 0; i < kValueStepLadder.size(); ++i) {
        // Exact comparison works because smallestStep returns ladder values unchanged; a main
        // interval from elsewhere that is not on the ladder gets 20000.
        if (kValueStepLadder[i] == main) {
            return kAux[i];
        }
    }
    return 20000;
}

void ValueAxisCore::setYAxisSet(const YAxisSet& s) {
    // A refused set leaves the earlier settings and changed_ as they were.
    if (s.lower == ft::kNoValue || s.upper == ft::kNoValue) {
        return;
    }
    settings_ = s;
    // With main = 10, bounds of 50 and 50 become 40 and 50, which gives layout a range to divide
    // by.
    if (s.lower == s.upper) {
        settings_.lower = s.upper - s.main;
    }
    changed_ = true;
}

// The band is as wide as the widest of both bound labels and "WW", so short labels do not shrink
// it below that. Half a label height is kept free at the top because labels are centred on their
// row.
void ValueAxisCore::layout(const AxisMetrics& metrics, const QRect& r, int labelHeight) {
    const DiaUnits u = diaUnits();
    const int w = std::max({metrics.textWidth(formatAxisValue(settings_.lower, settings_.format)),
                            metrics.textWidth(formatAxisValue(settings_.upper, settings_.format)),
                            metrics.textWidth(QStringLiteral("WW"))});
    topInset_ = std::abs(labelHeight / 2) + 2;
    bandLeft_ = r.left();
    axisX_ = r.left() + 2 * u.u6 + u.u15 + w + u.u3;
    axisTop_ = r.top() + topInset_;
    axisBottom_ = r.bottom();
    lower_ = std::min(settings_.lower, settings_.upper);
    upper_ = std::max(settings_.lower, settings_.upper);
    range_ = upper_ - lower_;
    // Bounds 0 to 100 between rows 210 and 10 give 2 pixels per unit. An empty range gives 0
    // instead of a division by zero, and row then maps every finite value to the axis bottom.
    relation_ = range_ > 0 ? (axisBottom_ - axisTop_) / range_ : 0.0;
}

QRect ValueAxisCore::ReturnCanvasRect(const AxisMetrics& metrics, const QRect& r, int labelHeight) {
    layout(metrics, r, labelHeight);
    QRect out = r;
    out.setLeft(axisX_);
    out.setTop(axisTop_);
    out.setBottom(axisBottom_);
    return out;
}

// The shift lasts until the next layout, which sets both positions from its rectangle again.
void ValueAxisCore::setMove(int dx) {
    bandLeft_ += dx;
    axisX_ += dx;
}

void ValueAxisCore::CalculateIt() {
    if (settings_.autoDivision) {
        settings_.main = smallestStep(relation_, 18);
        settings_.aux = auxiliaryForMain(settings_.main);
    }
}

// Rows grow downwards while values grow upwards, hence the subtraction. Values outside the bounds
// are not clamped and land beyond the axis ends.
int ValueAxisCore::row(double value) const {
    return axisBottom_ - roundPx((value - lower_) * relation_);
}

std::uint32_t ValueAxisCore::colourFor(double value) const {
    if (value < 0) {
        return kAxisRed;
    }
    return grid ? kAxisBlack : kAxisGrey;
}

AxisDrawing ValueAxisCore::DrawDirect(const AxisMetrics& metrics, const QRect& r, int labelHeight,
                                      int plotLeft, int plotRight, bool printing) {
    AxisDrawing d;
    const DiaUnits u = diaUnits();
    layout(metrics, r, labelHeight);
    const double storedLower = settings_.lower;
    const double storedUpper = settings_.upper;
    double step = settings_.main;
    if (settings_.autoDivision) {
        const int h = metrics.textHeight(formatAxisValue(settings_.lower, settings_.format));
        // Main ticks must stand 1.2 text heights apart so that their labels do not touch: a height
        // of 14 gives 16.8, cut to 16 pixels. CalculateIt uses a fixed 18 instead.
        step = smallestStep(relation_, static_cast<int>(1.2 * h));
        settings_.main = step;
        settings_.aux = auxiliaryForMain(step);
    }
    // On paper, labels that are not negative stay black even with the grid off; ticks follow
    // colourFor in both cases.
    auto labelColour = [&](double v) { return printing ? (v < 0 ? kAxisRed : kAxisBlack) : colourFor(v); };
    auto tick = [&](int x1, int y, int x2, double v) {
        d.lines.push_back({AxisLine::Kind::Tick, x1, y, x2, y, colourFor(v)});
    };
    auto gridAt = [&](int y) {
        if (grid && y != axisTop_ && y != axisBottom_) {
            d.lines.push_back({AxisLine::Kind::Grid, plotLeft, y, plotRight, y, kAxisBlack});
        }
    };
    auto label = [&](int y, double v) {
        d.labels.push_back({AxisLabel::Anchor::RightMiddle, axisX_ - u.u12, y,
                            formatAxisValue(v, settings_.format), labelColour(v)});
    };
    d.lines.push_back({AxisLine::Kind::Tick, axisX_, axisBottom_, axisX_, axisTop_, colourFor(storedUpper)});
    // Values v0 + k * interval while they pass the test, about one per pixel row at most.
    auto walk = [&](double v0, double interval, auto&& keepGoing, auto&& visit) {
        // Written as a negated test so that NaN is refused too.
        if (!(interval > 0) || !std::isfinite(interval)) {
            return;
        }
        const double perStep = interval * relation_;
        // With an empty range, or a rectangle too low for the top inset, further values would not
        // climb to new rows, so only the first is visited.
        if (!(perStep > 0)) {
            if (keepGoing(v0)) {
                visit(v0, row(v0));
            }
            return;
        }
        // Steps smaller than a pixel are skipped in groups: at 0.25 pixels per interval the stride
        // is 4, one pixel per visit. The cap keeps the stride finite when 1 / perStep overflows.
        const double stride = perStep >= 1 ? 1 : std::min(1e300, std::floor(1 / perStep));
        int lastRow = INT32_MIN;
        for (double k = 0;; k += stride) {
            // Multiplying from v0 avoids the rounding error that repeated addition would build up.
            const double v = v0 + k * interval;
            if (!keepGoing(v)) {
                break;
            }
            const int y = row(v);
            if (y != lastRow) {
                visit(v, y);
                lastRow = y;
            }
        }
    };
    auto mainValue = [&](double v, int y) {
        tick(axisX_, y, axisX_ - u.u24, v);
        if (v != lower_ && v != upper_) {
            gridAt(y);
            if (settings_.gridAux) {
                // With the auxiliary grid on, a second line one row lower makes main grid lines
                // two pixels thick and so tells them apart.
                gridAt(y + 1);
            }
        }
        tick(axisX_ - u.u24, y, axisX_ - u.u15, v);
        label(y, v);
    };
    auto auxValue = [&](double v, int y) {
        if (settings_.gridAux) {
            gridAt(y);
        }
        tick(axisX_, y, axisX_ - u.u24, v);
    };
    if (!settings_.autoDivision) {
        tick(axisX_, axisBottom_, axisX_ - u.u15, storedLower);
        label(axisBottom_, storedLower);
        tick(axisX_, axisTop_, axisX_ - u.u15, storedUpper);
        label(axisTop_, storedUpper);
        const auto below = [&](double v) { return v < upper_; };
        // Manual ticks count from the lower bound, not from zero: bounds 5 to 100 with main 30
        // give 35, 65 and 95. The bounds themselves were labelled above, so the walk starts one
        // step in and stops below the upper one.
        walk(lower_ + settings_.main, settings_.main, below, mainValue);
        walk(lower_ + settings_.aux, settings_.aux, below, auxValue);
    } else {
        double v0 = std::trunc(lower_ / step) * step;
        // Automatic ticks lie on multiples of the step, but trunc rounds towards zero. For a lower
        // bound of -8 and step 5 it yields -5, and the auxiliary tick at -7.5 would be lost;
        // starting at -10 reaches it, and the visitors drop what lies below the bound.
        if (lower_ < 0) {
            v0 -= step;
        }
        const auto upTo = [&](double v) { return v <= upper_; };
        walk(v0, settings_.main, upTo, [&](double v, int y) {
            if (v >= lower_) {
                mainValue(v, y);
            }
        });
        walk(v0, settings_.aux, upTo, [&](double v, int y) {
            if (v >= lower_) {
                auxValue(v, y);
            }
        });
    }
    changed_ = false;
    return d;
}

}  // namespace diagrams

#pragma once
// The arithmetic of a value axis (`TNeueYAchse`): its settings, the band it reserves at the left of
// the plot for its labels, the mapping of values to pixel rows, the automatic division over the
// ladder 1, 2, 5, ..., 100000, the label formats and the colour rule (negative values red, others
// black with the grid on and grey with it off).
//
// Tick walks never visit more than about one value per pixel row, and an interval that is not
// positive draws no ticks of its kind, so stored settings cannot make them run away.
//
// Main thread only.

#include "diagrams/axis/axis_drawing.h"
#include "diagrams/axis/axis_records.h"

#include <QRect>

namespace diagrams {

// The label of a value in format index 0..5 (0-4 decimals, 5 scientific "1.23E+003"; any other
// index one decimal), with the locale's decimal separator.
QString formatAxisValue(double value, int format);
// The auxiliary interval the automatic division pairs with a main interval.
double auxiliaryForMain(double main);

class ValueAxisCore {
public:
    // Refused when a bound is the no-value marker; equal bounds become upper - main .. upper.
    void setYAxisSet(const YAxisSet& settings);
    const YAxisSet& getYAxisSet() const { return settings_; }
    double getOrdinata1() const { return settings_.lower; }
    double getOrdinata2() const { return settings_.upper; }

    // Lays out the band in r (the label height is the font height on screen, that of "EqWg" on
    // paper) and returns r with left := axis x, top := axis top, bottom := axis bottom.
    QRect ReturnCanvasRect(const AxisMetrics& metrics, const QRect& r, int labelHeight);
    void setMove(int dx);
    // The automatic division for a laid-out axis that is not drawn (main ticks at least 18 px).
    void CalculateIt();
    // The axis line, ticks, labels and grid lines; the plot rectangle bounds the grid lines.
    AxisDrawing DrawDirect(const AxisMetrics& metrics, const QRect& r, int labelHeight, int plotLeft,
                           int plotRight, bool printing);
    // The pixel row of a value.
    int row(double value) const;
    // The colour of an element standing for a value.
    std::uint32_t colourFor(double value) const;

    bool grid = true;
    int axisX() const { return axisX_; }
    int axisTop() const { return axisTop_; }
    int axisBottom() const { return axisBottom_; }
    int bandLeft() const { return bandLeft_; }
    double relation() const { return relation_; }
    bool changed() const { return changed_; }

private:
    void layout(const AxisMetrics& metrics, const QRect& r, int labelHeight);

    YAxisSet settings_;
    double relation_ = 1.0;
    int axisTop_ = 0;
    int axisBottom_ = 0;
    double range_ = 100;
    int bandLeft_ = 0;
    int axisX_ = 0;
    int topInset_ = 0;
    double lower_ = 0;  // the bounds in order
    double upper_ = 100;
    bool changed_ = true;
};

}  // namespace diagrams

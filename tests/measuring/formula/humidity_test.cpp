// The humidity operators: the reference rows to four decimals, the range limits, the air pressure
// from the variable table, and agreement with the international formulation for water and steam
// (saturation line equation, computed here from its published coefficients).
#include "formula_fixture.h"

#include "measuring/formula/humidity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace measuring::formula::testing {
namespace {

// Saturation line of the international formulation: coefficients n1..n10.
constexpr double n[11] = {0,
                          0.11670521452767e4,
                          -0.72421316703206e6,
                          -0.17073846940092e2,
                          0.12020824702470e5,
                          -0.32325550322333e7,
                          0.14915108613530e2,
                          -0.48232657361591e4,
                          0.40511340542057e6,
                          -0.23855557567849,
                          0.65017534844798e3};

// Saturation pressure in hPa at t degrees Celsius.
double referencePressure(double t) {
    // The equation works in kelvin. The coefficient array starts with an unused 0 so that the
    // indices match n1 to n10.
    const double T = t + 273.15;
    const double th = T + n[9] / (T - n[10]);
    const double A = th * th + n[1] * th + n[2];
    const double B = n[3] * th * th + n[4] * th + n[5];
    const double C = n[6] * th * th + n[7] * th + n[8];
    const double p = std::pow(2 * C / (-B + std::sqrt(B * B - 4 * A * C)), 4);  // MPa
    // One MPa is 10^4 hPa: 0.101418 MPa at 100 C becomes 1014.18 hPa.
    return p * 1e4;
}

// Saturation temperature in degrees Celsius at a vapour pressure in hPa (the backward equation).
double referenceDewPoint(double hPa) {
    // The equation uses the fourth root of the pressure in MPa: 1014.18 hPa is 0.101418 MPa, whose
    // fourth root is about 0.5643.
    const double beta = std::pow(hPa / 1e4, 0.25);
    // This is the saturation equation of referencePressure, regrouped as a quadratic in th; D
    // below is its solution for th.
    const double E = beta * beta + n[3] * beta + n[6];
    const double F = n[1] * beta * beta + n[4] * beta + n[7];
    const double G = n[2] * beta * beta + n[5] * beta + n[8];
    const double D = 2 * G / (-F - std::sqrt(F * F - 4 * E * G));
    // Solves D = T + n9/(T - n10) for T. The two roots add up to n10 + D, and the smaller one is
    // the temperature; the larger lies near n10, about 650 K.
    const double T = (n[10] + D - std::sqrt((n[10] + D) * (n[10] + D) - 4 * (n[9] + n[10] * D))) / 2;
    return T - 273.15;
}

TEST(Humidity, ReferenceRowsToFourDecimals) {
    struct Row {
        double rh, t, saturation, dew, absolute, mixing;
    };
    for (const Row& r :
         {Row{50, 20, 23.3260, 9.2552, 8.6204, 7.2426}, Row{100, 20, 23.3260, 20.0, 17.2409, 14.6560},
          Row{80, 60, 199.4747, 55.2614, 103.7881, 116.2691}}) {
        SCOPED_TRACE(::testing::Message() << r.rh << " % " << r.t << " C");
        // 5e-5 is half a unit of the fourth decimal, the precision of the reference rows.
        EXPECT_NEAR(Saettigungsdampfdruck(r.t), r.saturation, 5e-5);
        EXPECT_NEAR(Taupunkt(r.rh, r.t), r.dew, 5e-5);
        EXPECT_NEAR(AbsHum(r.rh, r.t), r.absolute, 5e-5);
        EXPECT_NEAR(AbsHumgKG(r.rh, r.t, kStandardPressure), r.mixing, 5e-5);
    }
}

TEST(Humidity, OutsideTheRangesTheMarkerInsideAValue) {
    struct Row {
        double rh, t;
        bool inside;
    };
    // The limits belong to the range: 0.1 and 100 % and -45 and 180 C are inside, a step beyond is
    // not. NaN needs its own rows because every ordering comparison with it is false, so a test
    // for "too small or too large" alone would let it through.
    for (const Row& r : {Row{0.09, 20, false}, Row{100.1, 20, false}, Row{50, -45.1, false},
                         Row{50, 180.1, false}, Row{0.1, 20, true}, Row{100, 20, true}, Row{50, -45, true},
                         Row{50, 180, true}, Row{NAN, 20, false}, Row{50, NAN, false}}) {
        SCOPED_TRACE(::testing::Message() << r.rh << " % " << r.t << " C");
        for (double v : {Taupunkt(r.rh, r.t), AbsHum(r.rh, r.t), AbsHumgKG(r.rh, r.t, kStandardPressure)}) {
            if (r.inside) {
                // The marker is itself a finite number, so isfinite alone would accept it.
                EXPECT_TRUE(std::isfinite(v) && v != kMarker);
            } else {
                EXPECT_EQ(v, kMarker);
            }
        }
    }
    // No air left beside the vapour: the marker, no fault.
    const double e = Saettigungsdampfdruck(20);
    // At 100 % the vapour pressure equals the total pressure e, so the divisor, pressure minus
    // vapour pressure, is zero.
    EXPECT_EQ(AbsHumgKG(100, 20, e), kMarker);
    EXPECT_EQ(Saettigungsdampfdruck(-46), kMarker);
}

TEST(Humidity, BaroInTheTableChangesTheMixingRatio) {
    FormulaContext context;
    VarTabPtr table = NewVarTab();
    EXPECT_NEAR(compileAndRun(context, "50 AHKG 20;", table).value, 7.2426, 5e-5);
    // Added as "Baro" and deleted below as "BARO": the table has to treat both spellings as one
    // name.
    table->setValue(AddToVarTab(table, "Baro", true), 950);
    const double e = Saettigungsdampfdruck(20) / 2;
    // With e about 11.663 hPa this is 621.98 * 11.663 / 938.337, about 7.731, against 7.2426
    // without the variable.
    EXPECT_NEAR(compileAndRun(context, "50 AHKG 20;", table).value, 621.98 * e / (950 - e), 1e-9);
    EXPECT_TRUE(context.CalcOk);
    DelFromVarTab(table.get(), "BARO");
    // With the variable gone, the operator has to fall back to the value it gave at first.
    EXPECT_NEAR(compileAndRun(context, "50 AHKG 20;", table).value, 7.2426, 5e-5);
}

TEST(Humidity, SaturationPressureFollowsTheInternationalFormulation) {
    for (int t = 0; t <= 180; ++t) {
        SCOPED_TRACE(t);
        const double reference = referencePressure(t);
        // Compared as a ratio, within 0.5 %, because the pressure grows from about 6 hPa at 0 C to
        // about 10000 hPa at 180 C and no absolute tolerance would suit both ends.
        EXPECT_NEAR(Saettigungsdampfdruck(t) / reference, 1.0, 0.005);
    }
    EXPECT_NEAR(referencePressure(100), 1014.18, 0.01);  // the equation itself: 0.101418 MPa at 100 C
}

TEST(Humidity, DewPointsFollowTheInverseOfTheFormulation) {
    int checked = 0;
    for (int t = 0; t <= 90; t += 2) {
        for (double rh : {100.0, 80.0, 50.0, 30.0}) {
            // The vapour pressure is the saturation pressure times the relative humidity; the
            // temperature at which that pressure saturates is the dew point.
            const double expected = referenceDewPoint(referencePressure(t) * rh / 100);
            if (expected < 0 || expected > 80) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << rh << " % " << t << " C");
            EXPECT_NEAR(Taupunkt(rh, t), expected, 0.1);
            ++checked;
        }
    }
    // The loops give 46 * 4 = 184 pairs, and some are skipped. This bound keeps the test from
    // passing with hardly any comparison made.
    EXPECT_GT(checked, 100);
    // Ties the backward equation to the same point as the forward one, so that an error in the
    // reference itself shows up.
    EXPECT_NEAR(referenceDewPoint(1014.18), 100.0, 0.01);
}

}  // namespace
}  // namespace measuring::formula::testing

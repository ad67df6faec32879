/*
 * Computes humidity quantities with the Magnus formula. Saettigungsdampfdruck gives the saturation
 * pressure, Dampdruck scales it by the relative humidity, and the other three functions derive
 * their result from that product. These three check both arguments first, so the pressure helper
 * is entered only with values in range. The functions share no state beyond the two constant sets.
 */
#include "measuring/formula/humidity.h"

#include "foundation/time/markers.h"

#include <cmath>

namespace measuring::formula {

namespace {

using foundation::time::kNoValue;

struct Magnus {
    double A;
    double B;
    double C;
};

constexpr Magnus kLow{6.112, 17.62, 243.12};     // t <= 50
constexpr Magnus kHigh{5.95, 16.819, 227.3163};  // t > 50

// `BelegeHilfsVars`.
Magnus constantsFor(double t) {
    return t <= 50.0 ? kLow : kHigh;
}

bool inRange(double relativeHumidity, double t) {
    return relativeHumidity >= 0.1 && relativeHumidity <= 100.0 && t >= -45.0 && t <= 180.0;
}

double checked(double value) {
    return std::isfinite(value) ? value : kNoValue;
}

double vapourPressure(double relativeHumidity, double t) {
    return Dampdruck(Saettigungsdampfdruck(t), relativeHumidity);
}

}  // namespace

double Saettigungsdampfdruck(double t) {
    // Written as a negation so that NaN, for which both comparisons are false, is turned away too.
    if (!(t >= -45.0 && t <= 180.0)) {
        return kNoValue;
    }
    const Magnus m = constantsFor(t);
    return checked(m.A * std::exp(m.B * t / (m.C + t)));
}

double Dampdruck(double saturation, double relativeHumidity) {
    return saturation * relativeHumidity / 100.0;
}

double Taupunkt(double relativeHumidity, double t) {
    if (!inRange(relativeHumidity, t)) {
        return kNoValue;
    }
    const double e = vapourPressure(relativeHumidity, t);
    // The pressure picks the set here, not t alone: at 60 degrees and 30 % e is about 60 hPa, so
    // kLow applies. At 50 degrees saturation is about 123.4 hPa, so e above 124 means t above 50
    // and thus kHigh.
    const Magnus m = e <= 124.0 ? kLow : constantsFor(t);
    const double l = std::log(e / m.A);
    return checked(m.C * l / (m.B - l));
}

double AbsHum(double relativeHumidity, double t) {
    if (!inRange(relativeHumidity, t)) {
        return kNoValue;
    }
    // At 50 % and 20 degrees e is about 11.66 hPa, and 11.66 / (293.15 * 0.0046152) gives about
    // 8.62.
    return checked(vapourPressure(relativeHumidity, t) / ((t + 273.15) * 0.0046152));
}

double AbsHumgKG(double relativeHumidity, double t, double p) {
    if (!inRange(relativeHumidity, t)) {
        return kNoValue;
    }
    const double e = vapourPressure(relativeHumidity, t);
    if (p - e == 0.0) {
        return kNoValue;
    }
    return checked(621.98 * e / (p - e));
}

}  // namespace measuring::formula

#pragma once
// Humidity quantities from a relative humidity (%) and a temperature (degrees Celsius), on the Magnus
// formula for the saturation vapour pressure over water. Arguments outside relative humidity
// 0.1..100 % or temperature -45..180 degrees Celsius, and any floating-point fault, give the no-value
// marker; none of these raises an error.

namespace measuring::formula {

// Air pressure of the mixing ratio when the variable table has no entry "BARO", hPa.
inline constexpr double kStandardPressure = 1013.25;

// Saturation vapour pressure in hPa.
double Saettigungsdampfdruck(double t);
// Vapour pressure: saturation pressure * relative humidity / 100.
double Dampdruck(double saturation, double relativeHumidity);
// Dew point in degrees Celsius ("TP").
double Taupunkt(double relativeHumidity, double t);
// Absolute humidity in g/m3 ("AH").
double AbsHum(double relativeHumidity, double t);
// Mixing ratio in g/kg at the air pressure p in hPa ("AHKG").
double AbsHumgKG(double relativeHumidity, double t, double p);

}  // namespace measuring::formula

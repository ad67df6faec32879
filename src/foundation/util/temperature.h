#pragma once
// Temperatures between degrees Celsius and degrees Fahrenheit.

namespace foundation::util {

inline double CelsiusToFahrenheit(double c) {
    return c * 1.8 + 32;
}

inline double FahrenheitToCelsius(double f) {
    return (f - 32) * 0.5555555555555556;
}

}  // namespace foundation::util

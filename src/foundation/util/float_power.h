#pragma once
// The factor of a number of decimal places.

namespace foundation::util {

// 1 gives 10, 2 gives 100, anything else 1.
inline int FloatPower(int decimals) {
    if (decimals == 1)
        return 10;
    if (decimals == 2)
        return 100;
    return 1;
}

}  // namespace foundation::util

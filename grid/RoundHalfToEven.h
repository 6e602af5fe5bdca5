#pragma once

#include <cmath>
#include <cstdint>

namespace hb {

/// Nearest integer, halves to the even one (2.5 gives 2, 3.5 gives 4, -0.5 gives 0),
/// whatever the floating-point rounding mode.
/// Values beyond the int32 range (and NaN, as the lowest) are clamped.
inline int32_t RoundHalfToEven(float v) {
    if (!(v > -2147483648.0f)) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    const float lower = std::floor(v);
    const float fraction = v - lower;
    auto result = static_cast<int32_t>(lower);
    if (fraction > 0.5f || (fraction == 0.5f && (result & 1) != 0)) ++result;
    return result;
}

}  // namespace hb

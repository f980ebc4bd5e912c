#pragma once
// Whole-number arithmetic for balances and counters: a result past the limits of a 32-bit int stops at
// the limit instead of wrapping round to the other sign.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

constexpr int32_t SaturateToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

constexpr int32_t AddSaturated(int32_t a, int32_t b) {
    return SaturateToInt32(int64_t{a} + b);
}

constexpr int32_t SubtractSaturated(int32_t a, int32_t b) {
    return SaturateToInt32(int64_t{a} - b);
}

constexpr int32_t MultiplySaturated(int32_t a, int32_t b) {
    return SaturateToInt32(int64_t{a} * b);
}

}  // namespace engine

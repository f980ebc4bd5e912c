/*
 * Draws every number from the current runtime's one generator, so after Seed the results depend on
 * the order of all callers' draws.
 */
#include "engine/math/Random.h"

#include <utility>

#include "engine/base/RuntimeContext.h"

namespace engine {

std::mt19937& Random::Generator() {
    return Ctx().random->generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Here maxExclusive is above min, so subtracting cannot overflow: (0, 3) draws 0 to 2.
    return RangeInclusive(min, maxExclusive - 1);
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: every float step in [0, 1], 1 included.
    return static_cast<float>(Generator()() >> 8) / 16777215.0f;
}

}  // namespace engine

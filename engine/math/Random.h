#pragma once
// The runtime's shared random generator (main thread only). Seeded from the system at first use;
// Seed() makes every later draw repeatable.
#include <cstdint>
#include <random>

namespace engine {

struct RandomState {
    std::mt19937 generator{std::random_device{}()};
};

class Random {
  public:
    static void Seed(uint32_t seed);
    // A uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A uniform integer in [min, max], both ends included; the ends may come in either order.
    static int RangeInclusive(int min, int max);
    // A uniform float in [0, 1], both ends included.
    static float Value();

    static std::mt19937& Generator();
};

}  // namespace engine

/*
 * Seeds the generator behind Random and checks its draws: whether they repeat, which integers a
 * range yields and how floats spread. The generator is shared static state, so each test seeds it
 * before drawing.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SeedMakesTheDrawsRepeatable) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
        return out;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, RangesKeepToTheirEndsAndReachEveryValue) {
    struct Case {
        int min, max;
        bool inclusive;
        std::set<int> expected;
    };
    // Reversed ends differ by call: RangeInclusive(7, 5) still covers 5 to 7, while Range(3, 1)
    // yields just its min, 3.
    const Case cases[] = {
        {5, 8, false, {5, 6, 7}}, {5, 7, true, {5, 6, 7}}, {7, 5, true, {5, 6, 7}}, {-2, 0, false, {-2, -1}},
        {3, 3, false, {3}},       {3, 1, false, {3}},      {4, 4, true, {4}},
    };
    Random::Seed(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(c.inclusive ? Random::RangeInclusive(c.min, c.max) : Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max << (c.inclusive ? " inclusive" : "");
    }
}

TEST(RandomTest, ValueStaysInTheUnitIntervalAndSpreadsOverIt) {
    Random::Seed(11);
    int low = 0, high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The comparison adds 0 or 1. A tenth of 10000 even draws is 1000, with a standard
        // deviation of 30, so a slack of 200 is wide.
        low += v < 0.1f;
        high += v >= 0.9f;
    }
    EXPECT_NEAR(low, 1000, 200);
    EXPECT_NEAR(high, 1000, 200);
}

}  // namespace
}  // namespace engine

// The scheduler's id map: look-ups after any mix of sets and erases match a std::unordered_map.
#include "engine/routine/IdMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using namespace engine;

namespace {

TEST(IdMap, FindsWhatWasSetAndNothingElse) {
    IdMap map;
    EXPECT_EQ(map.Find(7), IdMap::kMissing);
    EXPECT_FALSE(map.Erase(7));
    map.Set(7, 70);
    map.Set(0, 5);  // 0 is a key like any other
    map.Set(7, 71);
    EXPECT_EQ(map.Find(7), 71u);
    EXPECT_EQ(map.Find(0), 5u);
    EXPECT_EQ(map.Find(8), IdMap::kMissing);
    EXPECT_EQ(map.Size(), 2u);
    EXPECT_TRUE(map.Erase(7));
    EXPECT_EQ(map.Find(7), IdMap::kMissing);
    EXPECT_EQ(map.Find(0), 5u);
    EXPECT_EQ(map.Size(), 1u);
}

// Random sets and erases over a small key range, so that probe runs are long and wrap around the end
// of the table and erases shift entries back across it.
TEST(IdMap, AgreesWithAStandardMapOverMixedSetsAndErases) {
    struct Case {
        uint64_t keyRange;
        uint64_t keyStride;  // ids, and handles (generation << 32 | index)
        int operations;
        unsigned seed;
    };
    const Case cases[] = {
        {12, 1, 20000, 1},   // stays within one small table
        {600, 1, 60000, 2},  // grows, then mixes at size
        {300, uint64_t{1} << 32, 40000, 3},
        {3000, 97, 60000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        IdMap map;
        std::unordered_map<uint64_t, uint32_t> expected;
        std::mt19937 rng(c.seed);
        for (int i = 0; i < c.operations; ++i) {
            const uint64_t key = (rng() % c.keyRange) * c.keyStride + 1;
            if (rng() % 3 == 0) {
                ASSERT_EQ(map.Erase(key), expected.erase(key) == 1) << "erase " << key;
            } else {
                const uint32_t value = rng() % 1000000;
                map.Set(key, value);
                expected[key] = value;
            }
            if (i % 97 == 0)
                for (uint64_t k = 0; k < c.keyRange; ++k) {
                    const uint64_t probe = k * c.keyStride + 1;
                    auto it = expected.find(probe);
                    ASSERT_EQ(map.Find(probe), it == expected.end() ? IdMap::kMissing : it->second)
                        << "key " << probe << " after " << i << " operations";
                }
        }
        EXPECT_EQ(map.Size(), expected.size());
    }
}

}  // namespace

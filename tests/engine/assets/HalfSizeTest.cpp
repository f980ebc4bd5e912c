// The smaller levels of a picture: each pixel the rounded mean of the 2x2 above it, an odd last row or
// column taken twice only where the picture is one pixel wide or high.
#include "engine/assets/HalfSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace engine;

namespace {

// The plain way, pixel by pixel and channel by channel, with every index clamped.
std::vector<uint8_t> PlainHalf(const std::vector<uint8_t>& level, int w, int h) {
    const int sw = std::max(1, w / 2), sh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(sw) * sh * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int px, int py) {
                    px = std::min(px, w - 1);
                    py = std::min(py, h - 1);
                    return level[(static_cast<size_t>(py) * w + px) * 4 + c];
                };
                out[(static_cast<size_t>(y) * sw + x) * 4 + c] = static_cast<uint8_t>(
                    (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
            }
    return out;
}

TEST(HalfSize, EveryLevelDownToOnePixelIsTheRoundedMeanOfTheFourAbove) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{1024, 1024}, {256, 64}, {96, 72}, {7, 5}, {1, 9}, {9, 1}, {2, 1}, {1, 1}, {3, 3}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        int w = c.w, h = c.h;
        std::vector<uint8_t> level(static_cast<size_t>(w) * h * 4);
        for (uint8_t& b : level) b = static_cast<uint8_t>(random());
        // Corners that round both ways: (255 * 3 + 254 + 2) / 4 = 255, (1 + 2) / 4 = 0.
        if (w >= 2 && h >= 2) {
            for (int i : {0, 4, w * 4}) level[static_cast<size_t>(i)] = 255;
            level[static_cast<size_t>(w * 4 + 4)] = 254;
        }
        std::vector<uint8_t> smaller;
        while (w > 1 || h > 1) {
            const std::vector<uint8_t> expected = PlainHalf(level, w, h);
            HalfSize(level.data(), w, h, smaller);
            ASSERT_EQ(smaller, expected) << "from " << w << " x " << h;
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            level = smaller;
        }
        EXPECT_EQ(level.size(), 4u);
    }
}

}  // namespace

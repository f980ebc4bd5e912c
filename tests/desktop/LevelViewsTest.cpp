// The four views of each level in the window build on SDL's offscreen driver: one scripted run per level
// presses start, waits out the level's first automatic step and takes a picture of each view with the
// input script's `screenshot`. The pictures stay in the build folder (desktop-shots/level-N-VIEW.png).
// Each view must look like a furnished room rather than flat colour: most of its 16x16 blocks vary in
// luminance (tools/pictures.py --busy prints the same share for any picture).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::LoadPng;
using testing_support::Picture;
using testing_support::RunScour;

// The share of 16x16 blocks of the picture whose luminance (Rec. 601 weights, 0..255) has a standard
// deviation above 3.
double BusyShare(const Picture& p) {
    int busy = 0, total = 0;
    for (int by = 0; by + 16 <= p.h; by += 16)
        for (int bx = 0; bx + 16 <= p.w; bx += 16, ++total) {
            double sum = 0, sum2 = 0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    const auto c = p.At(x, y);
                    const double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                    sum += lum;
                    sum2 += lum * lum;
                }
            const double mean = sum / 256, var = sum2 / 256 - mean * mean;
            busy += var > 9.0;
        }
    return total ? static_cast<double>(busy) / total : 0.0;
}

TEST(BusyShare, CountsBlocksThatVaryAndNotFlatOnes) {
    Picture p;
    p.w = 64;
    p.h = 32;  // 4 x 2 blocks
    p.rgba.assign(static_cast<size_t>(p.w) * p.h * 4, 128);
    EXPECT_EQ(BusyShare(p), 0.0);
    // A fine checker of +-4 in the first block (standard deviation 4), +-2 in the second (2: flat).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int d = (x + y) % 2 ? 1 : -1;
            const int amp = x < 16 ? 4 : 2;
            for (int c = 0; c < 3; ++c) p.rgba[(static_cast<size_t>(y) * p.w + x) * 4 + c] = static_cast<uint8_t>(128 + d * amp);
        }
    EXPECT_DOUBLE_EQ(BusyShare(p), 1.0 / 8.0);
}

class LevelViews : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::create_directories(SCOUR_SHOTS_DIR);
    }
    testing_support::TempFolder folder;
};

TEST_P(LevelViews, EachViewOfTheLevelIsDrawnAndTheyDiffer) {
    const int level = GetParam();
    const std::string data = (folder.Path() / "data").string();
    auto set = RunScour({"--data-dir", data, "prefs", "set", "level", "int", std::to_string(level)});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    // From the HUD's front state: Up, then Xia (back to the front state, down view), then Zuo (left;
    // You shows), then You (the front view).
    const char* views[] = {"up", "down", "left", "normal"};
    auto shot = [&](const char* view) {
        return (std::filesystem::path(SCOUR_SHOTS_DIR) /
                ("level-" + std::to_string(level) + "-" + view + ".png"))
            .string();
    };
    for (const char* v : views) std::filesystem::remove(shot(v));
    const std::string script =
        "wait-state Main\nclick-ui btnStart\nwait-state Battle\nwait-seconds 1.5\n"
        "click-ui Up\nwait 3\nscreenshot " +
        shot("up") + "\n" + "click-ui Xia\nwait 3\nscreenshot " + shot("down") + "\n" +
        "click-ui Zuo\nwait 3\nscreenshot " + shot("left") + "\n" + "click-ui You\nwait 3\nscreenshot " +
        shot("normal") + "\nwait 2\nquit\n";
    const auto file = folder.Write("views.txt", script);
    auto r = RunScour({"--log-format", "plain", "--data-dir", data, "--input", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;

    std::vector<Picture> pictures;
    for (const char* v : views) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(std::filesystem::exists(shot(v)));
        pictures.push_back(LoadPng(shot(v)));
        ASSERT_EQ(pictures.back().w, 720);
        ASSERT_EQ(pictures.back().h, 1280);
        std::set<std::array<int, 3>> colours;
        for (int y = 0; y < 1280; y += 16)
            for (int x = 0; x < 720; x += 16) colours.insert(pictures.back().At(x, y));
        EXPECT_GT(colours.size(), 20u) << "a room, not a flat or empty frame";
        EXPECT_GE(BusyShare(pictures.back()), 0.6) << "most of a room view is textured, not flat colour";
    }
    // Pairwise, a good part of the picture differs (the HUD is the same over every view).
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            int differing = 0, samples = 0;
            for (int y = 0; y < 1280; y += 16)
                for (int x = 0; x < 720; x += 16, ++samples) {
                    const auto p = pictures[a].At(x, y), q = pictures[b].At(x, y);
                    differing += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 36;
                }
            EXPECT_GT(differing, samples / 5) << views[a] << " against " << views[b];
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelViews, ::testing::Values(1, 2, 3));

}  // namespace

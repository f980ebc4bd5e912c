// The four views of each level in the window build on SDL's offscreen driver: one scripted run per level
// presses start, waits out the level's first automatic step and takes a picture of each view with the
// input script's `screenshot`. The pictures stay in the build folder (desktop-shots/level-N-VIEW.png).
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

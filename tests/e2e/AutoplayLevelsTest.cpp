// The real executable with the real assets, played by its built-in player through all three levels in
// one run from a fresh data folder: each level's views in the order its script switches them, its shovel
// loads and its one won result, and the stored level back at the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::RunScour;

struct Level {
    std::vector<std::string> views;
    int loads = 0;
    std::vector<bool> results;
};

TEST(AutoplayLevels, TheBuiltInPlayerWinsAllThreeLevelsInTurn) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    testing_support::TempFolder dir;
    const auto trace = dir / "trace.jsonl";
    const auto data = dir / "data";
    auto r = RunScour({"--headless", "--autoplay-levels", "3", "--log-format", "plain", "--data-dir",
                       data.string(), "--assets", assets.string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;

    // A level's events run from its OnGameStart to the next one.
    std::vector<Level> levels;
    std::istringstream in(testing_support::ReadAll(trace));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const json e = json::parse(line);
        if (e["event"] != "send") continue;
        if (e["type"] == "OnGameStart") levels.emplace_back();
        if (levels.empty()) continue;
        Level& now = levels.back();
        if (e["type"] == "ChangeCa") now.views.push_back(e["payload"][0]);
        if (e["type"] == "ChangeImage" || e["type"] == "ChangeTwoImage") ++now.loads;
        if (e["type"] == "OnGameOver") now.results.push_back(e["payload"][0].get<bool>());
    }
    // The next button of the last level starts level 1 again before the run ends.
    ASSERT_GE(levels.size(), 3u);
    const std::vector<std::vector<std::string>> views = {
        {"Left", "Down", "Up", "Down", "Left", "Normal"},
        {"Down", "Up", "Left", "Down", "Normal"},
        {"Down", "Left", "Up", "Down", "Normal"},
    };
    const int loads[] = {2, 1, 1};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(levels[i].views, views[i]);
        EXPECT_EQ(levels[i].loads, loads[i]);
        EXPECT_EQ(levels[i].results, std::vector<bool>{true});
    }

    auto level = RunScour({"--data-dir", data.string(), "prefs", "get", "level"});
    EXPECT_EQ(level.exitCode, 0) << level.err;
    EXPECT_EQ(level.out, "1\n") << "after the last level the game starts over at the first";
    auto logLevel = RunScour({"--data-dir", data.string(), "prefs", "get", "LogLevel"});
    EXPECT_EQ(logLevel.exitCode, 0) << logLevel.err;
    EXPECT_EQ(logLevel.out, "4\n");
}

// Frames come 60 a second and the physics steps 50: which frame of six goes without a step depends on
// when the level began. START pressed 0 to 15 frames after the title opens covers every such phase
// (and more than one way the level's timers fall against them); the built-in player wins each time.
class AutoplayStartFrame : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayStartFrame, TheBuiltInPlayerWinsTheLevelWhicheverFrameStartIsPressedOn) {
    const int level = GetParam();
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    for (int offset = 0; offset < 16; ++offset) {
        SCOPED_TRACE("level " + std::to_string(level) + ", START " + std::to_string(offset) +
                     " frames after the title opens");
        testing_support::TempFolder dir;
        const std::string data = (dir / "data").string();
        auto set = RunScour({"--data-dir", data, "prefs", "set", "level", "int", std::to_string(level)});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        const auto script = dir.Write("start.txt", "wait-state Main\nwait " + std::to_string(offset) +
                                                       "\nclick-ui btnStart\n");
        auto r = RunScour({"--headless", "--autoplay", "--seconds", "200", "--input", script.string(),
                           "--log-format", "plain", "--data-dir", data, "--assets", assets.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        bool won = false;
        for (const auto& l : r.ErrLines()) {
            EXPECT_NE(l.rfind("error:", 0), 0u) << l;
            won = won || l == "info: autoplay: won 1 level(s)";
        }
        EXPECT_TRUE(won) << r.err;
        auto next = RunScour({"--data-dir", data, "prefs", "get", "level"});
        EXPECT_EQ(next.out, std::to_string(level % 3 + 1) + "\n") << "the won level moves the game on";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayStartFrame, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace

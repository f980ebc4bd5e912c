// The guidance in every view a level's jobs are done in, in the window build on SDL's offscreen driver:
// the built-in player wins the level while --guide-shots takes a picture each time the guidance's hand
// comes up (the player reads it first). Each job's view must have one, with its line written in the bar
// and the hand drawn where the guidance says. The pictures stay in the build folder
// (desktop-shots/guides-level-N/guide-K.png, beside guides.jsonl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::LoadPng;
using testing_support::Picture;
using testing_support::RunScour;

double Luminance(const std::array<int, 3>& c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

struct Counts {
    int pixels = 0, light = 0, dark = 0;
};

// Pixels of a rectangle (y down) at least `lightFrom` and at most `darkTo` in luminance.
Counts Count(const Picture& p, const json& rect, double lightFrom, double darkTo) {
    Counts c;
    const int x0 = std::max(0, static_cast<int>(rect[0].get<double>())), y0 = std::max(0, static_cast<int>(rect[1].get<double>()));
    const int x1 = std::min(p.w, static_cast<int>(rect[2].get<double>())), y1 = std::min(p.h, static_cast<int>(rect[3].get<double>()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double l = Luminance(p.At(x, y));
            ++c.pixels;
            c.light += l >= lightFrom;
            c.dark += l <= darkTo;
        }
    return c;
}

class GuidedViews : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    testing_support::TempFolder folder;
};

TEST_P(GuidedViews, EveryJobsViewShowsItsLineAndTheHand) {
    const int level = GetParam();
    const std::string data = (folder.Path() / "data").string();
    auto set = RunScour({"--data-dir", data, "prefs", "set", "level", "int", std::to_string(level)});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto shots = std::filesystem::path(SCOUR_SHOTS_DIR) / ("guides-level-" + std::to_string(level));
    std::filesystem::remove_all(shots);
    const auto script = folder.Write("start.txt", "wait-state Main\nclick-ui btnStart\n");
    // Even frames: the built-in player plays as headless, however loaded the machine is.
    auto r = RunScour({"--log-format", "plain", "--data-dir", data, "--input", script.string(), "--autoplay",
                       "--even-frames", "--guide-shots", shots.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("info: autoplay: won 1 level(s)"), std::string::npos) << r.err;

    // The views the level's jobs are done in.
    std::ifstream levelFile(std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/levels" /
                            ("Level_" + std::to_string(level) + ".json"));
    const json levelScript = json::parse(levelFile);
    std::set<std::string> jobViews, guided;
    for (const json& job : levelScript["jobs"]) jobViews.insert(job["view"].get<std::string>() + "Ca");

    std::ifstream lines(shots / "guides.jsonl");
    ASSERT_TRUE(lines) << "no guides.jsonl in " << shots;
    std::string text;
    while (std::getline(lines, text)) {
        const json g = json::parse(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(g["level"], level);
        EXPECT_FALSE(g["line"].get<std::string>().empty()) << "a line for the job";
        ASSERT_TRUE(g["hand"].is_array() && g["bar"].is_array());
        const Picture p = LoadPng(g["file"].get<std::string>());
        ASSERT_EQ(p.w, 720);
        // The hand: a white hand with a dark rim over the room.
        const Counts hand = Count(p, g["hand"], 225, 70);
        EXPECT_GT(hand.light, hand.pixels / 5) << "the hand's white";
        EXPECT_GT(hand.dark, hand.pixels / 50) << "the hand's rim";
        // The line: its letters stand out of the bar behind them.
        const Counts bar = Count(p, g["bar"], 180, 110);
        EXPECT_GT(bar.light, 40) << "letters lighter than the bar";
        EXPECT_GT(bar.dark, bar.pixels / 4) << "a bar darker than the letters";
        guided.insert(g["view"].get<std::string>());
    }
    for (const std::string& view : jobViews) EXPECT_TRUE(guided.count(view)) << "no guidance pictured in " << view;
}

INSTANTIATE_TEST_SUITE_P(Levels, GuidedViews, ::testing::Values(1, 2, 3));

}  // namespace

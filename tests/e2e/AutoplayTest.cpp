// The real executable with the real assets, played by its built-in player: level 1 from the title
// window to the result window's next button, by the game's own rules; the trace shows the road.
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(Autoplay, TheBuiltInPlayerWinsLevelOneAndGoesOnToLevelTwo) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    testing_support::TempFolder dir;
    const auto trace = dir / "trace.jsonl";
    const auto data = dir / "data";
    auto r = RunScour({"--headless", "--autoplay", "--log-format", "plain", "--data-dir", data.string(),
                       "--assets", assets.string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;

    std::vector<std::string> views, images;
    std::vector<bool> results;
    std::istringstream in(testing_support::ReadAll(trace));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const json e = json::parse(line);
        if (e["event"] != "send") continue;
        if (e["type"] == "ChangeCa") views.push_back(e["payload"][0]);
        if (e["type"] == "ChangeImage") images.push_back("one " + e["payload"][0].get<std::string>());
        if (e["type"] == "ChangeTwoImage") images.push_back("two");
        if (e["type"] == "OnGameOver") results.push_back(e["payload"][0].get<bool>());
    }
    EXPECT_EQ(views, (std::vector<std::string>{"Left", "Down", "Up", "Down", "Left", "Normal"}));
    EXPECT_EQ(images, (std::vector<std::string>{"one fly", "two"})) << "three dead flies, then two pieces";
    EXPECT_EQ(results, std::vector<bool>{true});

    auto p = RunScour({"--data-dir", data.string(), "prefs", "get", "level"});
    EXPECT_EQ(p.exitCode, 0) << p.err;
    EXPECT_EQ(p.out, "2\n");

    // The win was paid: gold and a best score in the store.
    for (const char* key : {"Gold", "BestScore"}) {
        auto g = RunScour({"--data-dir", data.string(), "prefs", "get", key});
        EXPECT_EQ(g.exitCode, 0) << g.err;
        EXPECT_GT(std::atoi(g.out.c_str()), 0) << key << ": " << g.out;
    }
}

// --autoplay-levels N starts the player by itself, for every N: the run ends once it has won N levels
// (long before the frame limit that bounds this test) and the store holds the level after them.
TEST(Autoplay, AutoplayLevelsAloneStartsThePlayerForEveryCount) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    for (const char* n : {"1", "2"}) {
        SCOPED_TRACE(std::string("--autoplay-levels ") + n);
        testing_support::TempFolder dir;
        const auto data = dir / "data";
        auto r = RunScour({"--headless", "--autoplay-levels", n, "--frames", "200000", "--log-format", "plain",
                           "--data-dir", data.string(), "--assets", assets.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_FALSE(r.ErrLines().empty());
        EXPECT_EQ(r.ErrLines().back().find("ran 200000 frames"), std::string::npos) << r.ErrLines().back();
        auto p = RunScour({"--data-dir", data.string(), "prefs", "get", "level"});
        EXPECT_EQ(p.out, std::to_string(std::atoi(n) + 1) + "\n");
    }
}

TEST(Autoplay, APlayerThatCannotGoOnSaysWhatItWaitedForAndExitsFour) {
    // A level whose room holds no stains, flies or rubbish: the spray can has nothing to spray.
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    testing_support::TempFolder dir;
    const auto copy = dir / "assets";
    std::filesystem::copy(assets, copy, std::filesystem::copy_options::recursive);
    const auto env = copy / "Prefab/Enviroment/Level_1.json";
    json room = json::parse(testing_support::ReadAll(env));
    std::function<void(json&)> strip = [&](json& o) {
        if (!o.contains("children")) return;
        json kept = json::array();
        for (json& c : o["children"]) {
            const std::string tag = c.value("tag", "");
            if (tag == "Fly" || tag == "Blood" || tag == "GroundBlood" || tag == "Obstacle") continue;
            strip(c);
            kept.push_back(c);
        }
        o["children"] = kept;
    };
    strip(room);
    dir.Write("assets/Prefab/Enviroment/Level_1.json", room.dump());
    auto r = RunScour({"--headless", "--autoplay", "--log-format", "plain", "--data-dir",
                       (dir / "data").string(), "--assets", copy.string()});
    EXPECT_EQ(r.exitCode, 4) << r.err;
    int stuck = 0;
    for (const auto& l : r.ErrLines())
        if (l.rfind("error: autoplay: no progress for 60 s", 0) == 0) ++stuck;
    EXPECT_EQ(stuck, 1) << r.err;
    EXPECT_NE(r.err.find("waiting for"), std::string::npos);
}

}  // namespace

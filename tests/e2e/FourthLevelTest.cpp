// A fourth level added as data only, in a copy of the shipped assets: level 1's script, scene and room
// under the name Level_4, with one stain moved, and a reward row. The checker and the built-in player
// take it as they take the shipped levels, and after it the game starts over at the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Trace.h"

namespace {

using nlohmann::json;
using testing_support::ReadAll;
using testing_support::RunScour;

// Every "Level_1" in the names of a room's objects becomes "Level_4".
void Rename(json& o) {
    if (o.contains("name") && o["name"] == "Level_1") o["name"] = "Level_4";
    if (o.contains("children"))
        for (json& c : o["children"]) Rename(c);
}

json* Find(json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
        for (json& c : o["children"])
            if (json* f = Find(c, name)) return f;
    return nullptr;
}

TEST(FourthLevel, ALevelAddedAsDataIsCheckedAndPlayedWithoutAChangeOfCode) {
    const std::filesystem::path shipped = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    testing_support::TempFolder dir;
    const auto assets = dir / "assets";
    std::filesystem::copy(shipped, assets, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(assets / "levels/Level_1.json", assets / "levels/Level_4.json");
    std::filesystem::copy_file(assets / "scenes/Level_1.json", assets / "scenes/Level_4.json");
    json room = json::parse(ReadAll(assets / "Prefab/Enviroment/Level_1.json"));
    Rename(room);
    // The bloody footprints on the floor of the left view, a hand's width further along the floor.
    json* foot = Find(room, "Foot");
    ASSERT_TRUE(foot);
    (*foot)["transform"]["position"][2] = (*foot)["transform"]["position"][2].get<double>() + 0.1;
    dir.Write("assets/Prefab/Enviroment/Level_4.json", room.dump(2));
    std::string rewards = ReadAll(assets / "refdata/reward.txt");
    if (!rewards.empty() && rewards.back() != '\n') rewards += "\n";
    dir.Write("assets/refdata/reward.txt", rewards + "4\t150\t170\t150\t1000\t10\t1500\t1800\n");

    auto check = RunScour({"--log-format", "plain", "--assets", assets.string(), "check-level"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "Level_1: ok\nLevel_2: ok\nLevel_3: ok\nLevel_4: ok\n");

    // The player on level 4 from a stored level, then on to the next.
    const auto data = dir / "data";
    auto set = RunScour({"--data-dir", data.string(), "prefs", "set", "level", "int", "4"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto trace = dir / "trace.jsonl";
    auto r = RunScour({"--headless", "--autoplay", "--log-format", "plain", "--data-dir", data.string(),
                       "--assets", assets.string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    std::vector<std::string> scenes, views;
    std::vector<bool> results;
    for (const json& e : testing_support::ReadTrace(trace)) {
        if (e["event"] == "scene" && e["action"] == "load") scenes.push_back(e["name"]);
        if (e["event"] != "send") continue;
        if (e["type"] == "ChangeCa") views.push_back(e["payload"][0]);
        if (e["type"] == "OnGameOver") results.push_back(e["payload"][0].get<bool>());
    }
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "Level_4");
    EXPECT_EQ(views, (std::vector<std::string>{"Left", "Down", "Up", "Down", "Left", "Normal"}))
        << "level 1's script, played in level 4's room";
    EXPECT_EQ(results, std::vector<bool>{true});
    auto level = RunScour({"--data-dir", data.string(), "prefs", "get", "level"});
    EXPECT_EQ(level.out, "1\n") << "after the last level the game starts over at the first";
}

}  // namespace

// The real executable with the real assets: start-up to the title, the start button, the HUD's four
// direction buttons; the trace shows the order of states, windows and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Trace.h"

namespace {

using nlohmann::json;
using testing_support::ReadTrace;
using testing_support::RunScour;

// One scripted run from start-up to the HUD and through the four views; `damagedStore` first fills the
// data folder's preference store with random bytes.
void PlayThroughTheViews(bool damagedStore) {
    const std::filesystem::path assets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";
    // An ASSERT macro returns from the function it stands in, which must therefore return void. A
    // failure here ends the helper before any process is started, and names the scene instead of
    // leaving a run to fail.
    ASSERT_TRUE(std::filesystem::exists(assets / "scenes/Level_1.json"))
        << "the first level's scene is missing";
    testing_support::TempFolder dir;
    // Each wait-state line holds back the clicks after it: btnStart needs Main on screen, and the
    // four view buttons belong to the HUD, which comes with Battle.
    const auto script = dir.Write("play.txt",
                                  "wait-state Main\nclick-ui btnStart\nwait-state Battle\n"
                                  "click-ui Up\nclick-ui Xia\nclick-ui Zuo\nclick-ui You\nwait 3\n");
    const auto trace = dir / "trace.jsonl";
    const auto data = dir / "data";
    if (damagedStore) {
        // The noise is the same on each run, as the seed is fixed and unsigned arithmetic wraps.
        // Only the top byte of x is kept: the first step gives 3554416254, whose top byte is 211,
        // so the file already differs from an SQLite header, which begins with 'S' (83), at its
        // first byte.
        std::string noise(4096, '\0');
        uint32_t x = 12345;
        for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        dir.Write("data/prefs.sqlite3", noise);
    }
    auto r = RunScour({"--headless", "--log-format", "plain", "--data-dir", data.string(), "--assets",
                       assets.string(), "--input", script.string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> errors;
    // Starting rfind at position 0 lets it match only there, so a line that merely mentions an
    // error further on is not counted.
    for (const auto& l : r.ErrLines())
        if (l.rfind("error:", 0) == 0) errors.push_back(l);
    if (damagedStore) {
        ASSERT_EQ(errors.size(), 1u) << r.err;
        EXPECT_NE(errors[0].find("moved it aside"), std::string::npos) << errors[0];
    } else {
        EXPECT_TRUE(errors.empty()) << r.err;
    }

    std::vector<std::string> states, views, windows;
    int gameStarts = 0, canvases = 0;
    for (const json& e : ReadTrace(trace)) {
        if (e["event"] == "state") {
            // The first switch also supplies the state it left, so the list ends up one longer
            // than the number of switches: five events give the six names expected below.
            if (states.empty()) states.push_back(e["from"]);
            EXPECT_EQ(e["from"], states.back()) << "each switch starts where the last ended";
            states.push_back(e["to"]);
        }
        if (e["event"] == "window")
            windows.push_back(e["name"].get<std::string>() + " " + e["action"].get<std::string>());
        if (e["event"] != "send") continue;
        if (e["type"] == "OnGameStart") ++gameStarts;
        if (e["type"] == "GetCanvas") ++canvases;
        if (e["type"] == "ChangeCa") views.push_back(e["payload"][0]);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"None", "Loading", "None", "Loading", "Main", "Battle"}));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(canvases, 1);
    // One payload per click, in the script's order: Up, Xia, Zuo, You. The last one gives Normal.
    EXPECT_EQ(views, (std::vector<std::string>{"Up", "Down", "Left", "Normal"}));
    // The loading window opens twice (start-up, then the level's load), the title after it, the HUD last.
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front(), "LoadingWindow open");
    // Gives the index of the first match, or windows.size() if there is none, so a window missing
    // on the left of a comparison fails it.
    const auto at = [&windows](const std::string& w) {
        return std::find(windows.begin(), windows.end(), w) - windows.begin();
    };
    EXPECT_LT(at("MainWindow open"), at("BattleWindow open"));
    EXPECT_LT(at("MainWindow open"), at("MainWindow close"));
    EXPECT_LT(at("MainWindow close"), at("BattleWindow open"));
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "LoadingWindow open"), 2);

    // A separate process reads the values after the game has exited, so they must have reached the
    // disk. After the damaged start this also shows that a working store took the place of the
    // noise.
    for (const char* key : {"level", "LogLevel"}) {
        auto p = RunScour({"--data-dir", data.string(), "prefs", "get", key});
        EXPECT_EQ(p.exitCode, 0) << p.err;
        EXPECT_EQ(p.out, "1\n") << key;
    }
}

TEST(WholeGame, FromStartUpToTheHudAndThroughTheFourViews) {
    PlayThroughTheViews(false);
}

TEST(WholeGame, AStoreOfRandomBytesIsMovedAsideWithOneErrorLineAndTheGameBootsTheSame) {
    PlayThroughTheViews(true);
}

}  // namespace

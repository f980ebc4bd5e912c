// scour check-level, the level designers' checker, on the shipped levels and on broken ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::RunScour;

TEST(CheckLevel, TheShippedLevelsPass) {
    auto r = RunScour({"--log-format", "plain", "check-level"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Level_1: ok\nLevel_2: ok\nLevel_3: ok\n");
}

TEST(CheckLevel, EveryProblemIsAnErrorLineAndTheCommandFails) {
    testing_support::TempFolder assets;
    for (const char* f : {"settings/tags.json", "settings/layers.json"}) {
        std::filesystem::create_directories((assets.Path() / f).parent_path());
        std::filesystem::copy_file(std::filesystem::path(SCOUR_SOURCE_DIR) / "assets" / f, assets.Path() / f);
    }
    // Level 1: a start-up object in the scene; the front view inactive, the up view missing, the down
    // view active and without a camera, the left view turned away from where the script puts the spray
    // can, and no stains, flies or rubbish in the room. Level 2: no
    // environment at all.
    assets.Write("scenes/Level_1.json",
                 R"({"objects": [{"name": "Boot", "components": [{"type": "Launch"}]}]})");
    assets.Write("Prefab/Enviroment/Level_1.json",
                 R"({"name": "Level_1", "children": [{"name": "Level_1", "children": [
        {"name": "NormalCa", "active": false, "components": [{"type": "Camera"}]},
        {"name": "LeftCa", "active": false, "transform": {"rotation": [0, 180, 0]},
         "components": [{"type": "Camera"}]},
        {"name": "DownCa"}]}]})");
    assets.Write("scenes/Level_2.json", R"({"objects": []})");
    auto r = RunScour({"--log-format", "plain", "--assets", assets.Path().string(), "check-level", "1", "2"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "") << "no level passes";
    for (const char* line :
         {"Boot has a Launch", "Level_1/NormalCa must be active at start", "no view object Level_1/UpCa",
          "Level_1/DownCa has no Camera", "Level_1/DownCa must be inactive at start",
          "Prefab/Enviroment/Level_2: no environment template",
          "0 stains, 0 flies and 0 pieces of rubbish; the level's script cleans exactly 5, 3 and 2",
          "Shachongji(Clone) in LeftCa (handed over by the script) at (0.002, -0.828, 1.646) is not in front "
          "of "
          "the view's camera"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
}

TEST(CheckLevel, ABadLevelNumberOrAnUnknownCommandIsAUsageError) {
    for (const char* bad : {"0", "two", "-3"}) {
        auto r = RunScour({"check-level", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("expected a level number"), std::string::npos) << r.err;
    }
    auto r = RunScour({"check-levels", "--help"});
    EXPECT_EQ(r.exitCode, 2) << "--help does not hide a mistyped command";
    EXPECT_NE(r.err.find("unknown command 'check-levels'"), std::string::npos) << r.err;
}

}  // namespace

/*
 * Builds a throwaway assets folder and data folder, points the engine's paths at them and fills
 * the first from the project's own assets. The constructor copies the settings before loading
 * them, and later copies and writes land in the same assets folder. File helpers report trouble as
 * test failures and still return the path, so a test carries on after one.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/core/TagsAndLayers.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/FrameLoop.h"
#include "game/launch/GameRegistry.h"
#include "game/level/LevelMgr.h"

namespace scour::test {
namespace {
std::filesystem::path MakeTempFolder(const char* what) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("scour-") + what + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the real folder's name.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return pattern;
}
}  // namespace

TestWorld::TestWorld() : assets(MakeTempFolder("assets")), data(MakeTempFolder("data")) {
    engine::Paths::SetAssetsDir(assets);
    engine::Paths::SetDataDir(data);
    CopyProjectAsset("settings/tags.json");
    CopyProjectAsset("settings/layers.json");
    // The shipped level scripts: the level count and each run's jobs come from them.
    for (int n = 1; n <= LevelMgr::LevelCount(std::filesystem::path(SCOUR_SOURCE_DIR) / "assets"); ++n)
        CopyProjectAsset("levels/Level_" + std::to_string(n) + ".json");
    engine::TagsAndLayers::Load(assets);
    RegisterGameComponents();
}

TestWorld::~TestWorld() {
    // With an error code remove_all reports failure without throwing, which would end the program
    // from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
    std::filesystem::remove_all(data, ec);
}

std::filesystem::path TestWorld::WriteAsset(const std::string& relativePath, std::string_view content) {
    const auto file = assets / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) ADD_FAILURE() << "cannot write the test asset " << file;
    return file;
}

std::filesystem::path TestWorld::CopyProjectAsset(const std::string& relativePath) {
    const auto from = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets" / relativePath;
    const auto to = assets / relativePath;
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    // Overwriting lets a test copy over a file it wrote earlier. This call resets ec, but if the
    // folder could not be made the copy fails too.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) ADD_FAILURE() << "cannot copy the project asset " << from << ": " << ec.message();
    return to;
}

void TestWorld::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(delta);
}

}  // namespace scour::test

#pragma once
// A tiny world for tests of the game, one per test:
// - fresh temporary folders for the packaged assets and for the player's data (removed at the end),
//   set as engine::Paths::AssetsDir() and DataDir(), so that no test touches real data;
// - the project's tag and layer settings, copied into the asset folder and loaded, and the shipped
//   level scripts (the level count and each run's jobs come from them);
// - the game's component types registered (scour::RegisterGameComponents()).
// Write the assets a test needs with WriteAsset, or copy the project's own with CopyProjectAsset, and
// step frames with Step. Construct it before anything reads the folders (LocalAssetMgr::Instance()
// keeps the data folder it saw first): asset loads and the game's managers are kept by the runtime,
// and each test has a runtime of its own.
//
//   scour::test::TestWorld world;
//   world.WriteAsset("Prefab/F/B.json", R"({"name": "B"})");
//   world.CopyProjectAsset("scenes/Launch.json");
//   engine::SceneManager::LoadScene("Launch");
//   world.Step();
#include <filesystem>
#include <string>
#include <string_view>

namespace scour::test {

class TestWorld {
  public:
    static constexpr float FRAME_DELTA = 1.0f / 60;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const std::filesystem::path& AssetsDir() const { return assets; }
    const std::filesystem::path& DataDir() const { return data; }

    // Writes `content` (text or raw bytes) to a file under the asset folder, making its folders;
    // returns the file's path. WriteAsset("Sound/hit.wav", bytes), WriteAsset("scenes/Level_1.json", json).
    std::filesystem::path WriteAsset(const std::string& relativePath, std::string_view content);
    // Copies a file of the project's own assets folder to the same place in the test's.
    std::filesystem::path CopyProjectAsset(const std::string& relativePath);

    // Runs `frames` frames of `delta` seconds each (engine::FrameLoop::Step).
    static void Step(int frames = 1, float delta = FRAME_DELTA);

  private:
    std::filesystem::path assets;
    std::filesystem::path data;
};

}  // namespace scour::test

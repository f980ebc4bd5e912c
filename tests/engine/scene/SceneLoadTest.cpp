// Scene loads spread over frames: progress, the moment the new scene takes over, and failures.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Steps the frame loop by hand while a scene loads in the background, and checks after each frame
// what is visible. The fixture loads the small scene Hall first, so a test can tell whether the
// old objects are still live, whether the new ones have appeared, and, through the shared counter
// that Beacon raises in Awake, whether something woke too early. The same set-up serves failed
// loads, loads with game time stopped, and a runtime that ends in the middle of a load.
int awakened = 0;
struct Beacon : Component {
    void Awake() override { ++awakened; }
};

// A scene of `count` top-level objects named <prefix>0, <prefix>1, ..., each with a Beacon.
std::string SceneOf(int count, const std::string& prefix) {
    std::string s = R"({"objects": [)";
    // The comma goes before every element but the first, so the list is valid JSON for any count;
    // a count of 0 gives an empty array.
    for (int i = 0; i < count; ++i)
        s += (i ? "," : "") + std::string(R"({"name": ")") + prefix + std::to_string(i) +
             R"(", "components": [{"type": "Beacon"}]})";
    return s + "]}";
}

class SceneLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Register<Beacon>("Beacon");
        // Kept for TearDown, since the assets folder is a process-wide setting and the temporary
        // one goes away with the fixture.
        before = Paths::AssetsDir();
        Paths::SetAssetsDir(assets.Path());
        assets.Write("scenes/Hall.json", SceneOf(2, "Old"));
        assets.Write("scenes/Kitchen.json", SceneOf(20, "New"));
        assets.Write("scenes/Broken.json", R"({"objects": 5})");
        ASSERT_TRUE(SceneManager::LoadScene("Hall"));
        // Loading Hall brings Beacons of its own; the reset makes the counter stand for the scene
        // loaded by the test.
        awakened = 0;
    }
    void TearDown() override { Paths::SetAssetsDir(before); }
    static void Frame() { FrameLoop::Step(1.0f / 60); }

    testing_support::TempFolder assets;
    std::filesystem::path before;
};

TEST_F(SceneLoadTest, ProgressRisesBelowOneAndReachesOneWhenTheNewSceneIsInPlace) {
    auto op = SceneManager::LoadSceneAsync("Kitchen");
    // Starts with the progress before any frame, so the list has one entry more than there were
    // frames.
    std::vector<float> seen{op->Progress()};
    int frames = 0;
    // The cap turns a load that never finishes into a failed test rather than an endless loop.
    while (!op->IsDone() && frames < 100) {
        EXPECT_NE(FindGameObject("Old0"), nullptr) << "the old scene stays until the new one is in place";
        EXPECT_EQ(FindGameObject("New0"), nullptr) << "nothing of the new scene is live before it is done";
        EXPECT_EQ(awakened, 0);
        Frame();
        ++frames;
        seen.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    // Read, then 20 objects at 8 a frame (8, 16, 20 and in place): five frames in all.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    // The rise is strict: a frame that left the progress where it was would fail here.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LT(seen[i], 1.0f);
    EXPECT_EQ(FindGameObject("Old0"), nullptr);
    EXPECT_NE(FindGameObject("New19"), nullptr);
    EXPECT_EQ(awakened, 20) << "the new scene wakes in the frame it takes over";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Kitchen");
}

TEST_F(SceneLoadTest, ALoadGoesOnWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);  // the game paused behind a loading window
    auto op = SceneManager::LoadSceneAsync("Kitchen");
    float last = op->Progress();
    int frames = 0;
    while (!op->IsDone() && frames < 100) {
        Frame();
        ++frames;
        EXPECT_GT(op->Progress(), last) << "frame " << frames;
        last = op->Progress();
    }
    EXPECT_EQ(Time::DeltaTime(), 0.0f) << "game time really stood still";
    // Put back before the ASSERT, which leaves the test at once when it fails and would otherwise
    // leave time stopped for later tests.
    Time::SetTimeScale(1);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(frames, 4) << "as many frames as with game time running";
    EXPECT_NE(FindGameObject("New19"), nullptr);
}

TEST_F(SceneLoadTest, AMissingOrBrokenSceneEndsTheLoadWithOneErrorLineAndKeepsTheLoadedOne) {
    // No such file, a file of the wrong shape, and a name that climbs out of the scenes folder and
    // back to a scene that exists. The last must therefore fail because of how the name is
    // written.
    for (const char* name : {"Attic", "Broken", "../scenes/Hall"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto op = SceneManager::LoadSceneAsync(name);
        for (int i = 0; i < 3 && !op->IsDone(); ++i) Frame();
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(op->Failed());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(FindGameObject("Old1"), nullptr);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Hall");
    }
}

TEST_F(SceneLoadTest, ALoadCutShortByTheEndOfTheRuntimeLeavesNothingBehind) {
    {
        // Takes over as the current runtime until the end of this block, so the component and the
        // assets folder have to be set up again for it. The block closes with the load still under
        // way.
        Runtime inner;  // its own paths and world
        ComponentRegistry::Register<Beacon>("Beacon");
        Paths::SetAssetsDir(assets.Path());
        auto op = SceneManager::LoadSceneAsync("Kitchen");
        Frame();
        Frame();  // part of the objects built, detached
        EXPECT_FALSE(op->IsDone());
    }  // the sanitizer build reports anything left over
    // Objects built so far were detached, and taking them down must not wake them.
    EXPECT_EQ(awakened, 0);
    EXPECT_NE(FindGameObject("Old0"), nullptr) << "the process runtime's scene was not touched";
}

}  // namespace

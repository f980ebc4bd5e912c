/*
 * Runs level progress, instance spawning and the level's camera views against a temporary project
 * and preference store. LevelMgr keeps the current level within 1 to 3 and a separate count that
 * only grows, and writes both through LocalSave. InstantiateMgr makes objects from prefab files
 * and pools some of them by template name. EnviromentMgr is driven over the bus: after Init,
 * OnGameStart brings in the level's prefab and ChangeCa picks the view.
 */
#include "game/level/LevelMgr.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/bus/Send.h"
#include "game/flow/GameStateMgr.h"
#include "game/level/EnviromentMgr.h"
#include "game/level/InstantiateMgr.h"
#include "game/resources/LocalSave.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogLevel;

class LevelTest : public ::testing::Test {
  protected:
    test::TestWorld world;
};

// With nothing stored, Init writes both keys itself; the default of 0 passed to GetInt would show
// a key that was not written.
TEST_F(LevelTest, AFirstStartStoresLevelOneAndLoadsItsScene) {
    LevelMgr::Instance().Init();
    EXPECT_EQ(LocalSave::GetInt("level", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), 1);
    EXPECT_EQ(LevelMgr::Instance().Level(), 1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::None);
}

// Takes the world from LevelTest and adds only the parameter, so both can share one set of checks.
class StoredLevelTest : public LevelTest, public ::testing::WithParamInterface<int> {};

// The warning names the rejected value, for example "stored level 7", and the store is corrected
// to 1 so that the next start finds a valid level.
TEST_P(StoredLevelTest, AStoredLevelOutsideTheCycleIsAWarningAndStartsAtOne) {
    LocalSave::SetInt("level", GetParam());
    engine::LogCapture capture;
    LevelMgr::Instance().Init();
    EXPECT_EQ(LevelMgr::Instance().Level(), 1);
    EXPECT_EQ(LocalSave::GetInt("level", 0), 1) << "written back";
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "stored level " + std::to_string(GetParam())));
}
// Zero and a negative lie below the cycle, 4 is the first value past its end, and 7 is further
// out.
INSTANTIATE_TEST_SUITE_P(Corrupt, StoredLevelTest, ::testing::Values(0, -2, 4, 7));

TEST_F(LevelTest, AFirstStartWhoseStoreCannotBeWrittenStillPlaysLevelOne) {
    world.WriteAsset("scenes/Level_1.json", R"({"objects": [{"name": "Room"}]})");
    world.WriteAsset("scenes/Host.json",
                     R"({"objects": [{"name": "Host", "components": [{"type": "CoDelegator"}]}]})");
    // Puts a CoDelegator in the world before Init, so that routines have a host while the steps
    // below bring in Level_1.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Host"));
    // The store opens, but another program holds its write lock for the whole run.
    const auto file = engine::PreferenceStore::Default().File();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the
    // game's own writes are refused from the start.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture capture;
    LevelMgr::Instance().Init();
    EXPECT_EQ(LevelMgr::Instance().Level(), 1);
    EXPECT_EQ(LocalSave::GetInt("level", 0), 1) << "the game reads what it wrote";
    world.Step(30);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Level_1");
    // (This world has no loading window: its lines are not the store's.)
    std::vector<std::string> storeLines;
    // Keeps only the errors that name the store's file.
    for (const auto& e : capture.Messages(LogLevel::Error))
        if (e.find(file.string()) != std::string::npos) storeLines.push_back(e);
    // One line for the whole run, although start-up stores both the level and the count: a failing
    // store must not log on every write.
    ASSERT_EQ(storeLines.size(), 1u);
    EXPECT_NE(storeLines[0].find("kept in memory"), std::string::npos) << storeLines[0];
    // A level read back as 0 would lead to a scene called Level_0.
    EXPECT_FALSE(capture.Has(LogLevel::Error, "Level_0"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);

    // Ends the transaction first, because a connection should have no open work when it is closed.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// 3 is the last level of the cycle and still valid. The count may be past 3, as it is not bound to
// the cycle.
TEST_F(LevelTest, AStoredLevelInTheCycleIsKept) {
    LocalSave::SetInt("level", 3);
    LocalSave::SetInt("LogLevel", 9);
    engine::LogCapture capture;
    LevelMgr::Instance().Init();
    EXPECT_EQ(LevelMgr::Instance().Level(), 3);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), 9);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(LevelTest, LevelsWrapAndTheCountGrows) {
    LevelMgr& l = LevelMgr::Instance();
    l.SetLevel(1);
    l.SetLogLevel(1);
    // Starting from 1 and 1, the level goes 2, 3, 1 while the count goes 2, 3, 4.
    const std::pair<int, int> expected[] = {{2, 2}, {3, 3}, {1, 4}};
    for (auto [level, log] : expected) {
        l.LevelUp();
        EXPECT_EQ(l.Level(), level);
        EXPECT_EQ(LocalSave::GetInt("level", 0), level);
        EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), log);
    }
    // Setting a level does not wrap it: anything outside 1 to 3 becomes 1, so 4 and -5 end up the
    // same.
    const std::pair<int, int> set[] = {{4, 1}, {3, 3}, {0, 1}, {-5, 1}};
    for (auto [in, out] : set) {
        l.SetLevel(in);
        EXPECT_EQ(l.Level(), out) << in;
    }
}

// Two steps from level 3 lead over 1 to 2. The count goes from the maximum minus one to the
// maximum and stays there, where a plain increment would overflow, which is undefined for a signed
// int.
TEST_F(LevelTest, TheCountOfLevelsReachedStopsAtTheLargestInt) {
    LevelMgr& l = LevelMgr::Instance();
    l.SetLevel(3);
    l.SetLogLevel(std::numeric_limits<int32_t>::max() - 1);
    l.LevelUp();
    l.LevelUp();
    EXPECT_EQ(l.Level(), 2);
    EXPECT_EQ(l.LogLevel(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), std::numeric_limits<int32_t>::max());
}

// The root's name differs from the file's, so the test can tell that "boji(Clone)" comes from the
// template's name and not from the JSON.
constexpr const char* BOJI =
    R"({"name": "ShovelRoot", "children": [{"name": "Trigger"}, {"name": "Object"}]})";

TEST_F(LevelTest, SpawnedInstancesAreNamedAfterTheirTemplateAtThePosition) {
    world.WriteAsset("Prefab/Tool/boji.json", BOJI);
    engine::GameObject* go = InstantiateMgr::Instance().GetObject("Tool", "boji", engine::Vec3(1, 2, 3));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "boji(Clone)");
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->GetTransform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(go->GetTransform().Parent(), nullptr);
    engine::LogCapture capture;
    EXPECT_EQ(InstantiateMgr::Instance().GetObject("Tool", "nope"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Traced sizes: the first take fills 10 and leaves 9, eight more leave 1, and the next take finds
// a single entry, adds ten to make 11 and leaves 10.
TEST_F(LevelTest, ThePoolFillsByTenHandsEachInstanceOnceAndTakesBackOnce) {
    world.WriteAsset("Prefab/penhu/penhu.json", R"({"name": "penhu"})");
    InstantiateMgr& m = InstantiateMgr::Instance();
    engine::GameObject* first = m.GetFromObjectPool("penhu");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(m.ObjectPoolDic["penhu"].size(), 9u);
    for (int i = 0; i < 8; ++i) m.GetFromObjectPool("penhu");
    EXPECT_EQ(m.ObjectPoolDic["penhu"].size(), 1u);
    engine::GameObject* next = m.GetFromObjectPool("penhu");
    EXPECT_EQ(m.ObjectPoolDic["penhu"].size(), 10u) << "refilled to 11 before the take";
    EXPECT_NE(next, first);

    m.RecoveryObject(first);
    // The second return of the same object must change nothing: 10 plus one is 11. Filed twice, it
    // could be handed to two users at once.
    m.RecoveryObject(first);
    EXPECT_EQ(m.ObjectPoolDic["penhu"].size(), 11u) << "filed once";
    EXPECT_FALSE(first->ActiveSelf());

    // Its name points to a template "kettle" that has no pool, so it is left as it was, still
    // active.
    engine::GameObject* stray = engine::GameObject::Create("kettle(Clone)");
    m.RecoveryObject(stray);
    EXPECT_TRUE(stray->ActiveSelf()) << "no pool for that template";

    // Entries destroyed meanwhile are never handed out.
    for (auto& r : m.ObjectPoolDic["penhu"])
        if (r.Get() != first) engine::DestroyImmediate(r.Get());
    // Ten of the eleven entries are now dead, so the only living one has to come out. The take
    // after it finds none alive and must still deliver an instance.
    EXPECT_EQ(m.GetFromObjectPool("penhu"), first);
    EXPECT_EQ(m.GetFromObjectPool("penhu")->Name(), "penhu(Clone)");
    EXPECT_EQ(m.GetFromObjectPool("missing"), nullptr);
}

// The cameras sit one level down, under a child, and the root's own name is again not the file's.
constexpr const char* ENV = R"({"name": "Env", "children": [{"name": "Level_2", "children": [
  {"name": "NormalCa"}, {"name": "UpCa"}, {"name": "LeftCa"}, {"name": "DownCa"}]}]})";

TEST_F(LevelTest, TheEnvironmentStartsInTheFrontViewAndChangeCaSwitchesViews) {
    world.WriteAsset("Prefab/Enviroment/Level_2.json", ENV);
    LevelMgr::Instance().SetLevel(2);
    EnviromentMgr& env = EnviromentMgr::Instance();
    env.Init();
    Send::SendMsg(SendType::OnGameStart);
    ASSERT_TRUE(env.enviroment);
    EXPECT_EQ(env.enviroment->GetGameObject().Name(), "Level_2(Clone)");
    // Joins the names of all active views, each with a space after it, so a view left on by
    // mistake lengthens the text and fails the comparison.
    auto active = [&] {
        std::string on;
        for (auto* v : {&env.normalCa, &env.upCa, &env.leftCa, &env.downCa})
            if ((*v)->GetGameObject().ActiveSelf()) on += (*v)->GetGameObject().Name() + " ";
        return on;
    };
    EXPECT_EQ(active(), "NormalCa ");
    ASSERT_NE(env.CurrentCamera(), nullptr);
    EXPECT_EQ(env.CurrentCamera()->Name(), "NormalCa");

    // A repeated "Up" keeps the view, and so do an unknown name, an empty payload and a number
    // where text is expected.
    const std::pair<Payload, const char*> steps[] = {
        {{"Up"}, "UpCa "}, {{"Up"}, "UpCa "}, {{"Left"}, "LeftCa "}, {{"Sideways"}, "LeftCa "},
        {{}, "LeftCa "},   {{5}, "LeftCa "},  {{"Down"}, "DownCa "}, {{"Normal"}, "NormalCa "}};
    for (const auto& [payload, expected] : steps) {
        Send::SendMsg(SendType::ChangeCa, payload);
        EXPECT_EQ(active(), expected);
        EXPECT_EQ(env.CurrentCamera()->Name() + " ", expected);
    }
    env.Clear();
}

}  // namespace
}  // namespace scour

/*
 * Drives the game's state switches and scene loads against a real window manager and message bus.
 * A switch opens the window of the new state and closes the others; a scene load first enters
 * Loading and moves to the target state only when the scene is in place. Loads run either as a
 * routine that reports progress over frames or at once within the call. The fixture writes the UI
 * templates and loads the UI scene, and tests that load in the background must call LoadHost first
 * so that the routine has an object to run on.
 */
#include "game/flow/GameStateMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/bus/Send.h"
#include "game/core/CoDelegator.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/flow/BattleMgr.h"
#include "game/screens/BattleWindow.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

using engine::LogLevel;

// Records what the bus carries and the state at that moment.
struct Recorder {
    // The two lists grow together, so entry i of one belongs to entry i of the other.
    std::vector<float> progress;
    std::vector<GameState> stateAtProgress;
    void OnLoadingProgress(const Payload& objs) {
        // Arg throws when the payload is empty and AsFloat when the element is of another kind, so
        // a changed message format fails here.
        progress.push_back(Arg(objs, 0).AsFloat());
        // The state is read inside the handler, because by the time the test looks it has already
        // moved on.
        stateAtProgress.push_back(GameStateMgr::Instance().curState);
    }
};

class GameStateTest : public ::testing::Test {
  protected:
    GameStateTest() {
        test::WriteUiRoot(world);
        for (const char* w : {"LoadingWindow", "MainWindow", "BattleWindow", "GameOverWindow"}) {
            // LoadingWindow goes into group 1, MainWindow into group 2, and BattleWindow and
            // GameOverWindow share group 3.
            const int group = std::string(w) == "LoadingWindow" ? 1 : std::string(w) == "MainWindow" ? 2 : 3;
            world.WriteAsset(std::string("ui/Win_") + w + ".json",
                             test::WindowTemplate(w, R"("group": )" + std::to_string(group)));
        }
        // A startup object to host the load routine, as the first scene has.
        world.WriteAsset("scenes/Start.json", R"({"objects": [
          {"name": "Launcher", "components": [{"type": "CoDelegator"}]}]})");
    }
    // The load happens here and not in the constructor, because ASSERT_TRUE needs a function that
    // returns void.
    void SetUp() override { Load("UI"); }  // the UI root keeps itself across loads
    void Load(const char* scene) { ASSERT_TRUE(engine::SceneManager::LoadScene(scene)); }
    // The routine host lives across loads, as on the startup object.
    void LoadHost() {
        Load("Start");
        // Instance() finds the CoDelegator of the scene just loaded. Without this call, loading
        // the level would destroy that object along with the routine that is doing the load.
        engine::DontDestroyOnLoad(CoDelegator::Instance().GetGameObject());
    }
    static bool Open(const char* w) { return WindowMgr::Instance().IsOpen(w); }

    GameStateMgr& states = GameStateMgr::Instance();
    test::TestWorld world;
};

TEST_F(GameStateTest, EachStateOpensItsWindowAndClosesTheOthers) {
    states.SwitchState(GameState::Loading);
    EXPECT_TRUE(Open("LoadingWindow"));
    states.SwitchState(GameState::Main);
    EXPECT_FALSE(Open("LoadingWindow"));
    EXPECT_TRUE(Open("MainWindow"));
    // Entering Main puts the battle into Wait and entering Battle starts it, so the state switch
    // also drives BattleMgr.
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    states.SwitchState(GameState::Battle);
    EXPECT_FALSE(Open("MainWindow"));
    EXPECT_TRUE(Open("BattleWindow"));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(states.preState, GameState::Main);
    // None has no window of its own, so switching to it leaves the open list empty.
    states.SwitchState(GameState::None);
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

TEST_F(GameStateTest, TheSameStateIsAnErrorAndStillReopensItsWindow) {
    // The first switch is made before capturing starts, so only the repeated one can contribute
    // errors.
    states.SwitchState(GameState::Main);
    engine::LogCapture capture;
    states.SwitchState(GameState::Main);
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              std::vector<std::string>{"The Same State, Please Check Code"});
    EXPECT_TRUE(Open("MainWindow"));
    // The repeated switch is carried out in full after the error: the previous state is
    // overwritten with Main as well, and Battle or Loading would no longer be found there.
    EXPECT_EQ(states.preState, states.curState);
}

TEST_F(GameStateTest, AValueThatIsNoStateClosesEverythingAndIsReported) {
    states.SwitchState(GameState::Main);
    engine::LogCapture capture;
    // 7 has no enumerator. The number is stored as the current state all the same, and the windows
    // of the old state are closed.
    states.SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{"Undefined:7"});
    EXPECT_EQ(static_cast<int>(states.curState), 7);
    EXPECT_TRUE(WindowMgr::Instance().openList.empty());
}

TEST_F(GameStateTest, ABackgroundLoadReportsProgressBelowOneThenSwitchesOnceInPlace) {
    LoadHost();
    std::string objects;
    // Builds a comma-separated list, with the comma in front of every object but the first:
    // {"name": "Thing0"},{"name": "Thing1"} and so on up to Thing19. Twenty objects give the load
    // enough work for several progress reports.
    for (int i = 0; i < 20; ++i)
        objects += (i ? "," : "") + std::string(R"({"name": "Thing)") + std::to_string(i) + "\"}";
    world.WriteAsset("scenes/Level_1.json", R"({"objects": [)" + objects + "]}");
    Recorder rec;
    // The call back is bound to the local recorder, so it has to be unregistered before rec goes
    // out of scope, with a call back built the same way.
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));

    // The last argument chooses the way of loading: false runs a routine over several frames, true
    // finishes within the call.
    LoadSceneMgr::Instance().LoadScene("Level_1", GameState::Main, false);
    EXPECT_EQ(states.curState, GameState::Loading);
    ASSERT_EQ(rec.progress.size(), 1u) << "the routine runs to its first wait inside the call";
    EXPECT_EQ(rec.progress[0], 0.0f);
    // The limit of 20 steps turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 20 && states.curState != GameState::Main; ++i) world.Step();
    EXPECT_EQ(states.curState, GameState::Main);
    // Thing19 is the last object in the file, so finding it shows that the whole list was created.
    EXPECT_NE(engine::FindGameObject("Thing19"), nullptr) << "the scene is in place when the state switches";
    ASSERT_GE(rec.progress.size(), 3u);
    // Progress must rise strictly. Together with the check that the last value is below 1, this
    // bounds all the reports.
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GT(rec.progress[i], rec.progress[i - 1]);
    EXPECT_LT(rec.progress.back(), 1.0f);
    for (GameState s : rec.stateAtProgress) EXPECT_EQ(s, GameState::Loading);
    // The count is taken after the switch, and three more frames must not add to it.
    const size_t sent = rec.progress.size();
    world.Step(3);
    EXPECT_EQ(rec.progress.size(), sent) << "nothing after the switch";
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));
}

TEST_F(GameStateTest, ABackgroundLoadCompletesWhileGameTimeIsStopped) {
    LoadHost();
    world.WriteAsset("scenes/Level_1.json", R"({"objects": [{"name": "Thing0"}, {"name": "Thing1"}]})");
    Recorder rec;
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));
    // A scale of 0 freezes game time while frames still go by, so a load that waited on game time
    // would never get to Main.
    engine::Time::SetTimeScale(0);
    LoadSceneMgr::Instance().LoadScene("Level_1", GameState::Main, false);
    for (int i = 0; i < 20 && states.curState != GameState::Main; ++i) world.Step();
    // Has to be read before the scale is set back, while it still describes the frozen frames.
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f) << "game time really stood still";
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(states.curState, GameState::Main) << "the load does not wait for game time";
    EXPECT_NE(engine::FindGameObject("Thing1"), nullptr);
    ASSERT_GE(rec.progress.size(), 2u);
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GT(rec.progress[i], rec.progress[i - 1]);
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));
}

TEST_F(GameStateTest, AMissingSceneEndsTheLoadWithOneErrorAndNoSwitch) {
    LoadHost();
    engine::LogCapture capture;
    LoadSceneMgr::Instance().LoadScene("Level_9", GameState::Main, false);
    // Five frames give the routine time to fail, and would also expose an error repeated on each
    // frame.
    world.Step(5);
    EXPECT_EQ(states.curState, GameState::Loading);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST_F(GameStateTest, TheLoadAtOnceSwitchesWithTheSceneInPlaceAndSendsNoProgress) {
    world.WriteAsset("scenes/Level_2.json", R"({"objects": [{"name": "Room2"}]})");
    Recorder rec;
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));
    // LoadHost is not needed here, since no routine is started.
    LoadSceneMgr::Instance().LoadScene("Level_2", GameState::Main, true);
    EXPECT_EQ(states.curState, GameState::Main);
    // Loading was passed through even though everything happened in one call, so its window logic
    // ran as well.
    EXPECT_EQ(states.preState, GameState::Loading);
    EXPECT_NE(engine::FindGameObject("Room2"), nullptr);
    EXPECT_TRUE(rec.progress.empty());

    engine::LogCapture capture;
    // The state is Main from the load before, so ending in Loading shows that the switch to
    // Loading comes first and stays when the scene is missing.
    LoadSceneMgr::Instance().LoadScene("Level_9", GameState::Main, true);
    EXPECT_EQ(states.curState, GameState::Loading) << "no switch to a scene that never came";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack::Of<&Recorder::OnLoadingProgress>(&rec));
}

}  // namespace
}  // namespace scour

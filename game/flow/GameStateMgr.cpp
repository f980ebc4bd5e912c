#include "game/flow/GameStateMgr.h"

#include <iterator>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "game/flow/BattleMgr.h"
#include "game/ui/WindowMgr.h"

namespace scour {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    if (engine::Trace::Enabled())
        engine::Trace::Write("state", {{"from", EnumName(preState)}, {"to", EnumName(curState)}});
    // One group per state: a new state would close its group as well.
    constexpr int groups = static_cast<int>(std::size(EnumInfo<GameState>::members));
    for (int group = 0; group < groups; ++group) WindowMgr::Instance().CloseGroupWindow(group);
    // Each state's window, by its class name (the windows sit above this folder).
    switch (curState) {
        case GameState::None:
            break;
        case GameState::Loading:
            WindowMgr::Instance().OpenWindow("LoadingWindow");
            break;
        case GameState::Main:
            WindowMgr::Instance().OpenWindow("MainWindow");
            break;
        case GameState::Battle:
            WindowMgr::Instance().OpenWindow("BattleWindow");
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::GameOver:
            WindowMgr::Instance().OpenWindow("GameOverWindow");
            break;
        default:
            engine::Log::Error("Undefined:" + std::to_string(static_cast<int32_t>(curState)));
            break;
    }
}

}  // namespace scour

#pragma once
// The game state. Every switch closes the window groups 0 to 4 (one per state) and opens the window of
// the new state: Loading the loading window, Main the title, Battle the HUD (and the battle starts),
// GameOver the result. --trace writes {"event": "state", "from": ..., "to": ...} per switch.
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

namespace scour {

class GameStateMgr : public Singleton<GameStateMgr> {
  public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}

    // Switching to the current state logs "The Same State, Please Check Code" and still reopens its
    // window; a value that is no state closes the windows and logs "Undefined:" with the number.
    void SwitchState(GameState state);

  private:
    friend class Singleton<GameStateMgr>;
    GameStateMgr() = default;
};

}  // namespace scour

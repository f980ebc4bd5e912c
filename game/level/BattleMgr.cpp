#include "game/level/BattleMgr.h"

namespace scour {

void BattleMgr::StartBattle() {
    // The gameplay controller's StartBattle goes here once it exists (it does nothing).
    state = BattleState::Game;
}

}  // namespace scour

#include "game/flow/BattleMgr.h"

namespace scour {

void BattleMgr::StartBattle() {
    // The gameplay controller has nothing to do when the battle begins: the HUD starts its run.
    state = BattleState::Game;
}

}  // namespace scour

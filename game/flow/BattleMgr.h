#pragma once
// Records that a battle (a level run) has started.
#include "game/core/Singleton.h"
#include "game/flow/BattleState.h"

namespace scour {

class BattleMgr : public Singleton<BattleMgr> {
  public:
    BattleState state = BattleState::Wait;

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // The game state machine calls it on entering Battle.
    void StartBattle();

  private:
    friend class Singleton<BattleMgr>;
    BattleMgr() = default;
};

}  // namespace scour

#pragma once
// The game's top-level states; each but None has its window (GameStateMgr::SwitchState).
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_GAME_STATES(X) X(None, 0) X(Loading, 1) X(Main, 2) X(Battle, 3) X(GameOver, 4)
SCOUR_NAMED_ENUM(GameState, int32_t, SCOUR_GAME_STATES);

}  // namespace scour

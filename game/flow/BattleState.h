/*
 * Defines the battle's states from one list of name and number pairs.
 */
#pragma once
#include <cstdint>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_BATTLE_STATES(X) X(Wait, 0) X(Game, 1) X(Pause, 2) X(WaitRevive, 3) X(GameOver, 4)
SCOUR_NAMED_ENUM(BattleState, int32_t, SCOUR_BATTLE_STATES);

}  // namespace scour

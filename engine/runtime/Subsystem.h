#pragma once
// Subsystems live in engine/core so that the runtime's own parts below engine/runtime (the UI's event
// system, the tweens) can be subsystems too; this header keeps the old include working.
#include "engine/core/Subsystem.h"

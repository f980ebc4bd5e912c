/*
 * Looks scripts up in a function-local map and parses a level's file only on its first request.
 */
#pragma once
// The shipped level scripts (assets/levels/Level_N.json), read once per test process.
#include <map>
#include <string>

#include "game/gameplay/LevelScript.h"
#include "game/level/LevelMgr.h"

namespace testing_support {

inline const scour::LevelScript& ShippedLevel(int level) {
    static std::map<int, scour::LevelScript> scripts;
    auto it = scripts.find(level);
    if (it == scripts.end()) {
        const auto file = scour::LevelMgr::ScriptFile(std::string(SCOUR_SOURCE_DIR) + "/assets", level);
        // A script that fails to load is cached as a default LevelScript, so it isn't tried again.
        it = scripts.emplace(level, scour::LevelScript::Load(file).value_or(scour::LevelScript{})).first;
    }
    return it->second;
}

}  // namespace testing_support

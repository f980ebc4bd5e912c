#include "game/level/LevelMgr.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Saturate.h"
#include "engine/platform/Paths.h"
#include "game/flow/GameStateMgr.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/resources/LocalSave.h"

namespace scour {

void LevelMgr::SetLevel(int32_t value) {
    if (value > LevelCount() || value < 1) value = 1;
    m_level = value;
    LocalSave::SetInt(LEVEL_KEY, m_level);
}

int32_t LevelMgr::LevelCount() {
    return LevelCount(engine::Paths::AssetsDir());
}

int32_t LevelMgr::LevelCount(const std::filesystem::path& assetsDir) {
    int32_t n = 0;
    std::error_code ec;
    while (std::filesystem::is_regular_file(ScriptFile(assetsDir, n + 1), ec)) ++n;
    return std::max(n, 1);
}

void LevelMgr::SetLogLevel(int32_t value) {
    m_log_Level = value;
    LocalSave::SetInt(LOG_LEVEL, m_log_Level);
}

void LevelMgr::Init() {
    if (!LocalSave::HasKey(LOG_LEVEL)) LocalSave::SetInt(LOG_LEVEL, 1);
    if (!LocalSave::HasKey(LEVEL_KEY)) LocalSave::SetInt(LEVEL_KEY, 1);
    m_log_Level = LocalSave::GetInt(LOG_LEVEL, 1);
    m_level = LocalSave::GetInt(LEVEL_KEY, 0);
    // A corrupt or hand-edited store would name a scene that does not exist, every launch.
    if (m_level < 1 || m_level > LevelCount()) {
        engine::Log::Warning("stored level " + std::to_string(m_level) + " is outside 1.." +
                             std::to_string(LevelCount()) + ": starting at level 1");
        SetLevel(1);
    }
    LoadLevel();
}

void LevelMgr::LevelUp() {
    SetLevel(m_level + 1);
    SetLogLevel(engine::AddSaturated(m_log_Level, 1));
}

void LevelMgr::LoadLevel() {
    GameStateMgr::Instance().SwitchState(GameState::None);
    // The level in memory: it is the one played even when the store could not take it.
    LoadSceneMgr::Instance().LoadScene(SceneName(m_level), GameState::Main, false);
}

}  // namespace scour

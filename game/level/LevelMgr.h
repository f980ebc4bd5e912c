#pragma once
// The level the player is on (1 to 3, then 1 again) and the ever-growing count of levels reached,
// both kept in the preference store ("level", "LogLevel"), and the load of the level's scene.
#include <cstdint>
#include <string>

#include "game/core/Singleton.h"

namespace scour {

class LevelMgr : public Singleton<LevelMgr> {
  public:
    static constexpr int32_t Max_LEVEL = 3;
    static constexpr const char* LEVEL = "LEVEL";  // kept from the design; the key is "level"
    static constexpr const char* LOG_LEVEL = "LogLevel";
    static constexpr const char* LEVEL_KEY = "level";

    int32_t Level() const { return m_level; }
    // Above Max_LEVEL wraps to 1, below 1 becomes 1; stored at once.
    void SetLevel(int32_t value);
    int32_t LogLevel() const { return m_log_Level; }
    void SetLogLevel(int32_t value);

    // First-start defaults, both values read (a stored level outside 1..3 is a warning, taken as 1 and
    // written back), then LoadLevel.
    void Init();
    void LevelUp();
    // Switches to None and loads "Level_" + the level over frames, next state Main.
    void LoadLevel();

    static std::string SceneName(int32_t level) { return "Level_" + std::to_string(level); }

  private:
    friend class Singleton<LevelMgr>;
    LevelMgr() = default;
    int32_t m_level = 0;
    int32_t m_log_Level = 0;
};

}  // namespace scour

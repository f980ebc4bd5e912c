#pragma once
// The level the player is on (1 to the number of levels, then 1 again) and the ever-growing count of
// levels reached, both kept in the preference store ("level", "LogLevel"), and the load of the level's
// scene. The levels are the script files assets/levels/Level_1.json, Level_2.json ... without a gap.
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/core/Singleton.h"

namespace scour {

class LevelMgr : public Singleton<LevelMgr> {
  public:
    static constexpr const char* LEVEL = "LEVEL";  // kept from the design; the key is "level"
    static constexpr const char* LOG_LEVEL = "LogLevel";
    static constexpr const char* LEVEL_KEY = "level";

    int32_t Level() const { return m_level; }
    // Above the last level wraps to 1, below 1 becomes 1; stored at once.
    void SetLevel(int32_t value);
    int32_t LogLevel() const { return m_log_Level; }
    void SetLogLevel(int32_t value);

    // First-start defaults, both values read (a stored level outside the levels is a warning, taken as
    // 1 and written back), then LoadLevel.
    void Init();
    void LevelUp();
    // Switches to None and loads "Level_" + the level over frames, next state Main.
    void LoadLevel();

    static std::string SceneName(int32_t level) { return "Level_" + std::to_string(level); }
    // The level's script file under an assets folder.
    static std::filesystem::path ScriptFile(const std::filesystem::path& assetsDir, int32_t level) {
        return assetsDir / "levels" / (SceneName(level) + ".json");
    }
    // How many levels there are: the script files from Level_1 on (1 when there are none, so that the
    // game still has a level to load and says what is missing).
    static int32_t LevelCount();
    static int32_t LevelCount(const std::filesystem::path& assetsDir);

  private:
    friend class Singleton<LevelMgr>;
    LevelMgr() = default;
    int32_t m_level = 0;
    int32_t m_log_Level = 0;
};

}  // namespace scour

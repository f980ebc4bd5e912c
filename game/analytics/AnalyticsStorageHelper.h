#pragma once
// The analytics bundle's play counters in the game's preference store, read and written directly (no
// cache). A stored value of another type than its key's is one error line naming the key (never the
// value) and reads as the default; the next write puts a value of the right type in its place.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace scour {

class AnalyticsStorageHelper {
  public:
    static constexpr const char* GAME_COUNT = "ZephBundle_GameCount";
    static constexpr const char* SUCCESSFUL_GAME_COUNT = "ZephBundle_SuccessfulGameCount";
    static constexpr const char* LEVEL = "ZephBundle_Level";
    static constexpr const char* HIGH_SCORE = "ZephBundle_HighScore";
    static constexpr const char* APP_LAUNCH_COUNT = "ZephBundle_AppLaunchCount";
    static constexpr const char* FS_SHOWN_COUNT = "ZephBundle_FSShownCount";
    static constexpr const char* RV_SHOWN_COUNT = "ZephBundle_RVShownCount";

    static int32_t GetGameCount();
    static void IncrementGameCount();
    static int32_t GetSuccessfulGameCount();
    static void IncrementSuccessfulGameCount();

    static std::string GetLevel();
    static bool HasLevel();
    // An absent or empty level deletes the stored one; any other is stored.
    static void UpdateLevel(const std::optional<std::string>& level);

    static float GetGameHighestScore();
    static bool HasGameHighestScore();
    // Stores `score` and gives true only when it beats the stored high score (0 when missing).
    static bool UpdateGameHighestScore(float score);

    static int32_t GetAppLaunchCount();
    static void IncrementAppLaunchCount();
    static bool IsFirstAppLaunch();

    static int32_t GetInterstitialShownCount();
    static int32_t IncrementInterstitialShownCount();
    static int32_t GetRewardedVideoShownCount();
    static int32_t IncrementRewardedVideoShownCount();

    static double GetWinRate();
    static bool HasWinRate();
    // s / g capped at 1 for g above 0, else 0.
    static double WinRate(int32_t games, int32_t successes);

    // The readers behind the getters, on any store (scour analytics reads a read-only one).
    static int32_t ReadInt(const engine::PreferenceStore& store, const char* key);
    static float ReadFloat(const engine::PreferenceStore& store, const char* key);
    static std::string ReadString(const engine::PreferenceStore& store, const char* key);
};

}  // namespace scour

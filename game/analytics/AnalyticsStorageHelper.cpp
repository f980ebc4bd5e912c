/*
 * Keeps play statistics as separate entries in the default preference store, and derives a win
 * rate and a first-launch test from them. The getters go through typed readers that fall back to
 * zero or an empty text, and the counters share one helper that reads, adds one and writes back.
 * No value is held between calls, so a change made to the store elsewhere shows in the next read.
 */
#include "game/analytics/AnalyticsStorageHelper.h"

#include <algorithm>

#include "engine/math/Saturate.h"
#include "engine/prefs/PreferenceStore.h"

namespace scour {
namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Default();
}

// A missing key reads as 0, so the first call stores 1. The saturating add is there so that a full
// counter does not wrap to a negative number.
int32_t Increment(const char* key) {
    const int32_t next = engine::AddSaturated(AnalyticsStorageHelper::ReadInt(Store(), key), 1);
    Store().SetInt(key, next);
    return next;
}

}  // namespace

int32_t AnalyticsStorageHelper::ReadInt(const engine::PreferenceStore& store, const char* key) {
    auto e = store.FindAs(key, engine::PrefType::Int);
    return e ? std::get<int32_t>(e->value) : 0;
}
float AnalyticsStorageHelper::ReadFloat(const engine::PreferenceStore& store, const char* key) {
    auto e = store.FindAs(key, engine::PrefType::Float);
    return e ? std::get<float>(e->value) : 0.0f;
}
std::string AnalyticsStorageHelper::ReadString(const engine::PreferenceStore& store, const char* key) {
    auto e = store.FindAs(key, engine::PrefType::String);
    return e ? std::get<std::string>(e->value) : std::string();
}

int32_t AnalyticsStorageHelper::GetGameCount() {
    return ReadInt(Store(), GAME_COUNT);
}
void AnalyticsStorageHelper::IncrementGameCount() {
    Increment(GAME_COUNT);
}
int32_t AnalyticsStorageHelper::GetSuccessfulGameCount() {
    return ReadInt(Store(), SUCCESSFUL_GAME_COUNT);
}
void AnalyticsStorageHelper::IncrementSuccessfulGameCount() {
    Increment(SUCCESSFUL_GAME_COUNT);
}

std::string AnalyticsStorageHelper::GetLevel() {
    return ReadString(Store(), LEVEL);
}
bool AnalyticsStorageHelper::HasLevel() {
    return Store().HasKey(LEVEL);
}
void AnalyticsStorageHelper::UpdateLevel(const std::optional<std::string>& level) {
    if (!level || level->empty()) {
        // Deleting, rather than storing an empty text, is what makes HasLevel false again.
        if (HasLevel()) Store().DeleteKey(LEVEL);
        return;
    }
    Store().SetString(LEVEL, *level);
}

float AnalyticsStorageHelper::GetGameHighestScore() {
    return ReadFloat(Store(), HIGH_SCORE);
}
bool AnalyticsStorageHelper::HasGameHighestScore() {
    return Store().HasKey(HIGH_SCORE);
}
bool AnalyticsStorageHelper::UpdateGameHighestScore(float score) {
    // The negated less-than also refuses NaN, which compares false with everything. An equal score
    // is refused too, and a first score of 0 or below is never stored, so HasGameHighestScore
    // stays false after it.
    if (!(GetGameHighestScore() < score)) return false;
    Store().SetFloat(HIGH_SCORE, score);
    return true;
}

int32_t AnalyticsStorageHelper::GetAppLaunchCount() {
    return ReadInt(Store(), APP_LAUNCH_COUNT);
}
void AnalyticsStorageHelper::IncrementAppLaunchCount() {
    Increment(APP_LAUNCH_COUNT);
}
bool AnalyticsStorageHelper::IsFirstAppLaunch() {
    // The launch must be counted before this is asked: at a count of 0 the answer is still false.
    return GetAppLaunchCount() == 1;
}

int32_t AnalyticsStorageHelper::GetInterstitialShownCount() {
    return ReadInt(Store(), FS_SHOWN_COUNT);
}
int32_t AnalyticsStorageHelper::IncrementInterstitialShownCount() {
    return Increment(FS_SHOWN_COUNT);
}
int32_t AnalyticsStorageHelper::GetRewardedVideoShownCount() {
    return ReadInt(Store(), RV_SHOWN_COUNT);
}
int32_t AnalyticsStorageHelper::IncrementRewardedVideoShownCount() {
    return Increment(RV_SHOWN_COUNT);
}

double AnalyticsStorageHelper::WinRate(int32_t games, int32_t successes) {
    if (games <= 0) return 0.0;
    // 7 successes in 10 games give 0.7. The two counters are raised separately, so 3 successes
    // against 2 games can occur and give 1.0, not 1.5.
    return std::min(1.0, static_cast<double>(successes) / static_cast<double>(games));
}
double AnalyticsStorageHelper::GetWinRate() {
    return WinRate(GetGameCount(), GetSuccessfulGameCount());
}
bool AnalyticsStorageHelper::HasWinRate() {
    // Until a first success is counted this is false, even with games played, while GetWinRate
    // gives 0.
    return Store().HasKey(GAME_COUNT) && Store().HasKey(SUCCESSFUL_GAME_COUNT);
}

}  // namespace scour

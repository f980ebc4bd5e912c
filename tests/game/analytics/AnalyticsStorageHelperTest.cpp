/*
 * Checks the stored analytics values: counters, last level, high score, win rate and first launch.
 * Values go in through the helper and are read back both through it and straight from the default
 * preference store, which shows the key and type they are saved under. Tests that touch the store
 * create a TestWorld first and expect the counters to start at zero. Edge cases cover equal
 * scores, more wins than games, full counters and a value of the wrong type.
 */
#include "game/analytics/AnalyticsStorageHelper.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using H = AnalyticsStorageHelper;

// Gives direct access to the store the helper uses, so a test can check or plant a value without
// going through the helper.
engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Default();
}

TEST(AnalyticsStorageHelperTest, CountersStartAtZeroAndCountUpInTheStore) {
    test::TestWorld world;
    EXPECT_EQ(H::GetGameCount(), 0);
    // Reading a missing counter gives 0 without creating its key.
    EXPECT_FALSE(Store().HasKey(H::GAME_COUNT));
    H::IncrementGameCount();
    H::IncrementGameCount();
    H::IncrementSuccessfulGameCount();
    // The key is spelled out here instead of taken from the constant, so a changed constant fails
    // the test; with a new key, counts already saved would no longer be found. The fallback of -1
    // tells a missing key from a stored 0.
    EXPECT_EQ(Store().GetInt("ZephBundle_GameCount", -1), 2);
    EXPECT_EQ(Store().GetInt("ZephBundle_SuccessfulGameCount", -1), 1);
    EXPECT_EQ(H::IncrementInterstitialShownCount(), 1);
    EXPECT_EQ(H::IncrementInterstitialShownCount(), 2);
    EXPECT_EQ(Store().GetInt("ZephBundle_FSShownCount", -1), 2);
    EXPECT_EQ(H::IncrementRewardedVideoShownCount(), 1);
    EXPECT_EQ(H::GetRewardedVideoShownCount(), 1);
    EXPECT_EQ(Store().GetInt("ZephBundle_RVShownCount", -1), 1);
}

TEST(AnalyticsStorageHelperTest, AnAbsentOrEmptyLevelDeletesTheStoredOne) {
    test::TestWorld world;
    H::UpdateLevel("2");
    EXPECT_EQ(Store().GetString("ZephBundle_Level", ""), "2");
    EXPECT_TRUE(H::HasLevel());
    H::UpdateLevel("");
    EXPECT_FALSE(H::HasLevel());
    H::UpdateLevel("3");
    H::UpdateLevel(std::nullopt);
    EXPECT_FALSE(H::HasLevel());
    H::UpdateLevel(std::nullopt);  // nothing to delete
    // After deletion the level reads as an empty string, so HasLevel is the clearer question to
    // ask.
    EXPECT_EQ(H::GetLevel(), "");
}

TEST(AnalyticsStorageHelperTest, OnlyAStrictlyHigherScoreIsStored) {
    test::TestWorld world;
    EXPECT_FALSE(H::UpdateGameHighestScore(0));
    EXPECT_FALSE(H::HasGameHighestScore()) << "0 does not beat the missing score's 0";
    EXPECT_TRUE(H::UpdateGameHighestScore(5.5f));
    EXPECT_FALSE(H::UpdateGameHighestScore(5.5f));
    EXPECT_FALSE(H::UpdateGameHighestScore(2));
    EXPECT_EQ(Store().GetFloat("ZephBundle_HighScore", 0), 5.5f);
}

TEST(AnalyticsStorageHelperTest, WinRateIsSuccessesOverGamesCappedAtOne) {
    // Zero or negative games give 0.0 instead of a division, one win in four games gives 0.25, and
    // three wins in two games would be 1.5 but are capped at 1.0.
    const struct {
        int32_t games, wins;
        double rate;
    } cases[] = {{0, 0, 0.0}, {0, 3, 0.0}, {4, 1, 0.25}, {2, 3, 1.0}, {3, 3, 1.0}, {-1, 1, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(H::WinRate(c.games, c.wins), c.rate) << c.games << "/" << c.wins;

    test::TestWorld world;
    EXPECT_FALSE(H::HasWinRate());
    H::IncrementGameCount();
    // One game without a win gives no rate yet. With two games and three wins there is one, capped
    // at 1.0.
    EXPECT_FALSE(H::HasWinRate());
    H::IncrementGameCount();
    for (int i = 0; i < 3; ++i) H::IncrementSuccessfulGameCount();
    EXPECT_TRUE(H::HasWinRate());
    EXPECT_DOUBLE_EQ(H::GetWinRate(), 1.0);
}

TEST(AnalyticsStorageHelperTest, IsFirstAppLaunchOnlyAtExactlyOne) {
    test::TestWorld world;
    EXPECT_FALSE(H::IsFirstAppLaunch());
    H::IncrementAppLaunchCount();
    EXPECT_TRUE(H::IsFirstAppLaunch());
    H::IncrementAppLaunchCount();
    EXPECT_FALSE(H::IsFirstAppLaunch());
}

TEST(AnalyticsStorageHelperTest, CountersStopAtTheLargestInt) {
    test::TestWorld world;
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // Three of the increments are wrapped in a lambda that reads the count afterwards; the two
    // shown counters return their new value and fit the function pointer directly.
    const struct {
        const char* key;
        int32_t (*increment)();
    } counters[] = {
        {H::GAME_COUNT, [] { H::IncrementGameCount(); return H::GetGameCount(); }},
        {H::SUCCESSFUL_GAME_COUNT, [] { H::IncrementSuccessfulGameCount(); return H::GetSuccessfulGameCount(); }},
        {H::APP_LAUNCH_COUNT, [] { H::IncrementAppLaunchCount(); return H::GetAppLaunchCount(); }},
        {H::FS_SHOWN_COUNT, &H::IncrementInterstitialShownCount},
        {H::RV_SHOWN_COUNT, &H::IncrementRewardedVideoShownCount},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.key);
        // One below the limit, so the first increment reaches the largest value and the second
        // must leave it there instead of overflowing.
        Store().SetInt(c.key, MAX - 1);
        EXPECT_EQ(c.increment(), MAX);
        EXPECT_EQ(c.increment(), MAX);
        EXPECT_EQ(Store().GetInt(c.key, 0), MAX);
    }
}

TEST(AnalyticsStorageHelperTest, AStoredValueOfTheWrongTypeIsOneErrorLineAndTheCountGoesOnFromZero) {
    test::TestWorld world;
    Store().SetString(H::GAME_COUNT, "secret-looking text");
    LogCapture capture;
    // The text cannot be read as an int, so the count starts from 0, becomes 1 and replaces the
    // text with an int.
    H::IncrementGameCount();
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"ZephBundle_GameCount\" is stored as string, not int"), std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[0].find("secret-looking"), std::string::npos) << "the value is not shown";
    EXPECT_EQ(Store().GetInt(H::GAME_COUNT, -1), 1);
    // Drops the error already seen, so the check below covers just the next read.
    capture.Clear();
    EXPECT_EQ(H::GetGameCount(), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "the right type is back";
}

}  // namespace
}  // namespace scour

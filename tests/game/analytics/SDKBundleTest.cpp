/*
 * Checks the facade through which the game reads its analytics switches and token and reports its
 * games. Settings come from an asset that a test writes into its own world, and a missing asset
 * must leave harmless defaults. Game reports are followed through to the manager's event and the
 * stored counts.
 */
#include "game/analytics/SDKBundle.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AnalyticsStorageHelper.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(SDKBundleTest, TheTokenLosesEverySpaceButKeepsOtherWhiteSpace) {
    test::TestWorld world;
    // In this raw string the \t is a JSON escape that the parser turns into a tab; in the expected
    // value below it is a C++ one. The single, double and trailing spaces all go, the tab stays.
    world.WriteAsset("SDKBundle/Settings.json",
                     R"({"enableAttribution": true, "attributionAndroidToken": "ab cd  ef\tgh "})");
    EXPECT_EQ(SDKBundle::getToken(), "abcdef\tgh");
    EXPECT_TRUE(SDKBundle::IsEnableAttribution());
    // The switch is absent from the asset, so it reads as off.
    EXPECT_FALSE(SDKBundle::IsEnableServiceAnalytics());
}

TEST(SDKBundleTest, WithoutTheSettingsAssetTheQueriesGiveOffOffAndNoToken) {
    test::TestWorld world;
    LogCapture capture;
    EXPECT_EQ(SDKBundle::SDKSettings(), nullptr);
    EXPECT_FALSE(SDKBundle::IsEnableServiceAnalytics());
    EXPECT_FALSE(SDKBundle::IsEnableAttribution());
    EXPECT_EQ(SDKBundle::getToken(), "");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "the facade itself reports nothing";
}

TEST(SDKBundleTest, UpdateAttributionTokenKeepsTheSettingsToken) {
    SDKBundleSettings s;
    s.attributionAndroidToken = "tok en";
    // The token is kept with its space: removing spaces belongs to getToken, not to this call or
    // token().
    EXPECT_EQ(SDKBundle::UpdateAttributionToken(s), "tok en");
    EXPECT_EQ(SDKBundle::token(), "tok en");
}

TEST(SDKBundleTest, GameSuccessReachesTheManagerAsAWinWithScoreZeroAndTheSameLevel) {
    test::TestWorld world;
    std::vector<std::string> seen;
    AnalyticsManager::OnGameFinishedEvent().Add(
        [&](bool complete, float score, const std::string& level, const EventProperties* props) {
            seen.push_back(std::string(complete ? "win " : "loss ") + std::to_string(score) + " " + level +
                           (props ? " props" : ""));
        });
    SDKBundle::GameSuccess("3");
    SDKBundle::GameFailed("2");
    SDKBundle::GameFinished(true, std::nullopt);
    // The zero score prints with six decimals because to_string formats a float that way. An
    // absent level arrives as "game", and two of the three finishes are wins.
    EXPECT_EQ(seen, (std::vector<std::string>{"win 0.000000 3", "loss 0.000000 2", "win 0.000000 game"}));
    EXPECT_EQ(AnalyticsStorageHelper::GetSuccessfulGameCount(), 2);
}

TEST(SDKBundleTest, BeforeTheBundleStartsAGameIsCountedButSentNowhere) {
    test::TestWorld world;
    SDKBundle::OnGameStarted("1");
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 1);
    EXPECT_TRUE(AnalyticsManager::HasGameStarted());
    // No provider exists before the bundle starts, yet the stored count and the started flag have
    // already changed.
    EXPECT_EQ(AnalyticsManager::GetServiceAnalyticsProvider(), nullptr);
}

}  // namespace
}  // namespace scour

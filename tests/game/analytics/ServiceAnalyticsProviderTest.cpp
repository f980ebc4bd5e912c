/*
 * Checks how calls on SDKBundle pass through AnalyticsManager's events to ServiceAnalyticsProvider
 * and come out as the service's event texts. A TestWorld has to exist before the provider, and the
 * consent flag given to Initialize decides whether the provider keeps listening. EventTexts is
 * compared as a whole list, so a wrong order or an extra event fails as well.
 */
#include "game/analytics/ServiceAnalyticsProvider.h"

#include <gtest/gtest.h>

#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/SDKBundle.h"
#include "game/analytics/ServiceAnalyticsWrapper.h"
#include "tests/game/analytics/AnalyticsEvents.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using test::EventTexts;

TEST(ServiceAnalyticsProviderTest, LevelStartsAndEndsBecomeProgressionEventsWithTheScoreTruncated) {
    test::TestWorld world;
    ServiceAnalyticsProvider provider;
    provider.Initialize(true);
    SDKBundle::OnGameStarted("1");
    // The score is cut toward zero, not rounded or floored: 12.9 becomes 12, and -3.7 below
    // becomes -3 rather than -4.
    SDKBundle::OnGameFinished(true, 12.9f, "1", nullptr);
    SDKBundle::OnGameFinished(false, -3.7f, "2", nullptr);
    // GameSuccess takes no score, yet the service still gets a complete event, with score 0.
    SDKBundle::GameSuccess("3");
    EXPECT_EQ(EventTexts(), (std::vector<std::string>{"start 1", "complete 1 score 12", "fail 2 score -3",
                                                      "complete 3 score 0"}));
    // 3e10 does not fit a 32-bit int, and a plain cast of such a float is undefined in C++, so the
    // result is held at the int limits.
    EXPECT_EQ(ServiceAnalyticsProvider::TruncatedScore(3e10f), 2147483647);
    EXPECT_EQ(ServiceAnalyticsProvider::TruncatedScore(-3e10f), -2147483647 - 1);
}

TEST(ServiceAnalyticsProviderTest, ACustomEventReachesTheServiceOnlyWhenItIsListed) {
    test::TestWorld world;
    ServiceAnalyticsProvider provider;
    provider.Initialize(true);
    SDKBundle::TrackCustomEvent("only_ours", nullptr, "t", {AnalyticsProvider::ZephAnalytics});
    // An empty provider list still reaches the service; only a list that names others and leaves
    // it out keeps the event away.
    SDKBundle::TrackCustomEvent("default", nullptr, "t", {});
    SDKBundle::TrackCustomEvent("both", nullptr, "t",
                                {AnalyticsProvider::ZephAnalytics, AnalyticsProvider::ServiceAnalytics});
    EXPECT_EQ(EventTexts(), (std::vector<std::string>{"design default", "design both"}));
}

TEST(ServiceAnalyticsProviderTest, WithoutConsentTheProviderLeavesTheManagersEvents) {
    test::TestWorld world;
    ServiceAnalyticsProvider provider;
    // The provider subscribes when it is constructed, before consent is known, so a refusal has to
    // take the handlers off again.
    EXPECT_EQ(AnalyticsManager::OnGameStartedEvent().Count(), 1u);
    provider.Initialize(false);
    EXPECT_FALSE(AnalyticsManager::OnGameStartedEvent().HasHandlers());
    EXPECT_FALSE(AnalyticsManager::OnGameFinishedEvent().HasHandlers());
    EXPECT_FALSE(AnalyticsManager::OnTrackCustomEvent().HasHandlers());
    SDKBundle::OnGameStarted("1");
    EXPECT_TRUE(EventTexts().empty());
}

TEST(ServiceAnalyticsProviderTest, InitializeMakesTheProviderOnlyWhenTheSettingsAskForIt) {
    test::TestWorld world;
    SDKBundleSettings off;
    AnalyticsManager::Initialize(off, true);
    EXPECT_EQ(AnalyticsManager::GetServiceAnalyticsProvider(), nullptr);
    EXPECT_FALSE(AnalyticsManager::OnGameStartedEvent().HasHandlers());
    SDKBundleSettings on;
    on.enableServiceAnalytics = true;
    AnalyticsManager::Initialize(on, true);
    EXPECT_NE(AnalyticsManager::GetServiceAnalyticsProvider(), nullptr);
    EXPECT_TRUE(ServiceAnalyticsWrapper::IsInitialized());
    // Without a level name the progression event carries "game" in its place.
    SDKBundle::OnGameStarted(std::nullopt);
    EXPECT_EQ(EventTexts(), (std::vector<std::string>{"start game"}));
}

}  // namespace
}  // namespace scour

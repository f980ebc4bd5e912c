/*
 * Calls the analytics manager's tracking functions and checks two results: the events it raises,
 * and the counts, level and high score it leaves in storage. The fixture's handlers turn raised
 * events into short texts in one list, so a single comparison checks their content and their
 * order. Stored values are read back through the storage helper. The events outlive a single test,
 * so the fixture has to clear the ones it listens to. The last test uses MulticastEvent directly,
 * without the manager.
 */
#include "game/analytics/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/AnalyticsStorageHelper.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using H = AnalyticsStorageHelper;

// Records what the manager raises, one text per event.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    AnalyticsManagerTest() {
        AnalyticsManager::OnGameStartedEvent().Add([this](const std::string& level, const EventProperties* p) {
            seen.push_back("start " + level + Props(p));
        });
        // The level stands in brackets so that an empty one still shows: a failed finish with
        // level "" reads "fail 0 []". The cast drops any fraction of the score.
        AnalyticsManager::OnGameFinishedEvent().Add(
            [this](bool complete, float score, const std::string& level, const EventProperties* p) {
                seen.push_back(std::string(complete ? "win " : "fail ") +
                               std::to_string(static_cast<int>(score)) + " [" + level + "]" + Props(p));
            });
        // The properties of a custom event are not recorded. Each provider's name is appended in
        // the order given, so the text shows where the event was meant to go.
        AnalyticsManager::OnTrackCustomEvent().Add([this](const std::string& name, const EventProperties*,
                                                        const std::string& type,
                                                        const std::vector<AnalyticsProvider>& providers) {
            std::string s = "custom " + name + " " + type;
            for (auto p : providers) s += " " + std::string(EnumName(p));
            seen.push_back(s);
        });
    }
    // The handlers above hold this, so one left registered would write to a destroyed list at the
    // next raise. OnGamePlayed is cleared as well: one test adds a handler that refers to its own
    // local list, and the mere presence of a handler there decides whether a high score is stored.
    ~AnalyticsManagerTest() override {
        AnalyticsManager::OnGameStartedEvent().Clear();
        AnalyticsManager::OnGameFinishedEvent().Clear();
        AnalyticsManager::OnTrackCustomEvent().Clear();
        AnalyticsManager::OnGamePlayed().Clear();
    }
    // Null properties add nothing, while a map with one entry adds " +1", so the text tells a
    // missing map from an empty one, which would give " +0".
    static std::string Props(const EventProperties* p) { return p ? " +" + std::to_string(p->size()) : ""; }

    test::TestWorld world;
    std::vector<std::string> seen;
};

TEST_F(AnalyticsManagerTest, AStartCountsTheGameAndNamesAnAbsentLevelGame) {
    EXPECT_FALSE(AnalyticsManager::HasGameStarted());
    AnalyticsManager::TrackGameStarted("2", nullptr);
    EXPECT_TRUE(AnalyticsManager::HasGameStarted());
    const EventProperties props{{"mode", std::string("hard")}};
    // An absent level is raised as "game", but an empty string is passed on as it is, which gives
    // the text "start " with nothing after the space.
    AnalyticsManager::TrackGameStarted(std::nullopt, &props);
    AnalyticsManager::TrackGameStarted("", nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 2", "start game +1", "start "}));
    EXPECT_EQ(H::GetGameCount(), 3);
    EXPECT_FALSE(H::HasLevel()) << "a start stores no level";
}

TEST_F(AnalyticsManagerTest, AFinishStoresTheLevelAndCountsOnlyWins) {
    AnalyticsManager::TrackGameStarted("1", nullptr);
    AnalyticsManager::TrackGameFinished(true, 0, "1", nullptr);
    EXPECT_FALSE(AnalyticsManager::HasGameStarted());
    // No start precedes this finish, yet it counts as a win: two wins stand against one started
    // game at the end.
    AnalyticsManager::TrackGameFinished(true, 0, "2", nullptr);
    EXPECT_EQ(H::GetSuccessfulGameCount(), 2);
    EXPECT_EQ(H::GetLevel(), "2");
    AnalyticsManager::TrackGameFinished(false, 0, "3", nullptr);
    EXPECT_EQ(H::GetSuccessfulGameCount(), 2) << "a failed finish changes only the level";
    EXPECT_EQ(H::GetLevel(), "3");
    EXPECT_EQ(H::GetGameCount(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 1", "win 0 [1]", "win 0 [2]", "fail 0 [3]"}));
}

TEST_F(AnalyticsManagerTest, AFinishWithoutALevelDeletesTheStoredOne) {
    AnalyticsManager::TrackGameFinished(true, 0, "2", nullptr);
    AnalyticsManager::TrackGameFinished(true, 0, std::nullopt, nullptr);
    EXPECT_FALSE(H::HasLevel());
    // Stores a level again, so that the empty one in the next call has something to delete.
    AnalyticsManager::TrackGameFinished(true, 0, "3", nullptr);
    AnalyticsManager::TrackGameFinished(false, 0, "", nullptr);
    EXPECT_FALSE(H::HasLevel());
    EXPECT_EQ(seen, (std::vector<std::string>{"win 0 [2]", "win 0 [game]", "win 0 [3]", "fail 0 []"}));
}

TEST_F(AnalyticsManagerTest, TheHighScoreIsKeptOnlyWhenSomeoneListensForGamesPlayed) {
    // Nobody listens to OnGamePlayed yet, so this 50 is not stored. That is why the first 50 after
    // the handler is added still counts as a new high score.
    AnalyticsManager::TrackGameFinished(true, 50, "1", nullptr);
    EXPECT_FALSE(H::HasGameHighestScore());
    std::vector<std::pair<int32_t, bool>> played;
    AnalyticsManager::OnGamePlayed().Add([&](int32_t games, bool high) { played.emplace_back(games, high); });
    AnalyticsManager::TrackGameStarted("1", nullptr);
    AnalyticsManager::TrackGameFinished(true, 50, "1", nullptr);
    AnalyticsManager::TrackGameFinished(true, 50, "1", nullptr);
    AnalyticsManager::TrackGameFinished(true, 70, "1", nullptr);
    // The game count stays 1 since there was one start. The flags follow the score: 50 beats
    // nothing stored, the second 50 only equals it, and 70 beats 50.
    EXPECT_EQ(played, (std::vector<std::pair<int32_t, bool>>{{1, true}, {1, false}, {1, true}}));
    EXPECT_FLOAT_EQ(H::GetGameHighestScore(), 70);
}

TEST_F(AnalyticsManagerTest, ACustomEventWithoutProvidersGoesToTheServiceProvider) {
    AnalyticsManager::TrackCustomEvent("shop", nullptr, "ui", {});
    // The empty type leaves two spaces in a row in the expected text, "custom ads  ZephAnalytics".
    AnalyticsManager::TrackCustomEvent("ads", nullptr, "", {AnalyticsProvider::ZephAnalytics});
    EXPECT_EQ(seen,
              (std::vector<std::string>{"custom shop ui ServiceAnalytics", "custom ads  ZephAnalytics"}));
}

TEST_F(AnalyticsManagerTest, LaunchesCountAndOnlyTheFirstRaisesTheFirstLaunchEvent) {
    int first = 0, launches = 0, resumes = 0;
    AnalyticsManager::OnApplicationFirstLaunchEvent().Add([&] { ++first; });
    AnalyticsManager::OnApplicationLaunchEvent().Add([&] { ++launches; });
    AnalyticsManager::OnApplicationResumeEvent().Add([&] { ++resumes; });
    AnalyticsManager::TrackApplicationLaunch();
    // Checked between the two launches, because the answer holds only while the launch count is
    // exactly one.
    EXPECT_TRUE(H::IsFirstAppLaunch());
    AnalyticsManager::TrackApplicationLaunch();
    AnalyticsManager::OnApplicationResume();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(launches, 2);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(H::GetAppLaunchCount(), 2);
}

// Handlers run in the order they were added, and Add returns a handle for Remove. Raising 1
// appends 1 and 10; with the first handler removed, raising 2 appends only 20.
TEST_F(AnalyticsManagerTest, RaisingWithoutHandlersDoesNothing) {
    MulticastEvent<int> none;
    EXPECT_FALSE(none.HasHandlers());
    none.Raise(1);
    MulticastEvent<int> some;
    std::vector<int> order;
    const auto a = some.Add([&](int v) { order.push_back(v); });
    some.Add([&](int v) { order.push_back(v * 10); });
    some.Raise(1);
    some.Remove(a);
    some.Raise(2);
    EXPECT_EQ(order, (std::vector<int>{1, 10, 20}));
}

}  // namespace
}  // namespace scour

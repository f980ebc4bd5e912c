#include "game/analytics/AnalyticsUserIdHelper.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

const std::regex kUuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

TEST(AnalyticsUserIdHelperTest, NewIdsAreRandomVersion4UuidsInLowerCase) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = AnalyticsUserIdHelper::NewUuid();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, kUuid4)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(AnalyticsUserIdHelperTest, TheIdIsMadeOnceAndKept) {
    test::TestWorld world;
    auto& store = engine::PreferenceStore::Default();
    EXPECT_FALSE(store.HasKey(AnalyticsUserIdHelper::KEY));
    const std::string id = AnalyticsUserIdHelper::GetUserId();
    EXPECT_TRUE(std::regex_match(id, kUuid4)) << id;
    EXPECT_EQ(store.GetString("Zeph_ANALYTICS_USER_IDENTIFIER", ""), id);
    EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), id);
}

TEST(AnalyticsUserIdHelperTest, AStoredIdIsUsedAsItIs) {
    test::TestWorld world;
    engine::PreferenceStore::Default().SetString(AnalyticsUserIdHelper::KEY, "player-7");
    EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), "player-7");
}

}  // namespace
}  // namespace scour

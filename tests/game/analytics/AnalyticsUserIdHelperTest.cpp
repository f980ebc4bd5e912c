/*
 * Checks that new user ids are well-formed and distinct, and that the id in use is created on
 * first request, saved, and returned unchanged afterwards.
 */
#include "game/analytics/AnalyticsUserIdHelper.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TextShape.h"

namespace scour {
namespace {

using testing_support::IsUuid4;

TEST(AnalyticsUserIdHelperTest, NewIdsAreRandomVersion4UuidsInLowerCase) {
    // A repeated id would not enlarge the set, so a final size of 200 proves that all the ids made
    // here differ.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = AnalyticsUserIdHelper::NewUuid();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(IsUuid4(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(AnalyticsUserIdHelperTest, TheIdIsMadeOnceAndKept) {
    test::TestWorld world;
    auto& store = engine::PreferenceStore::Default();
    EXPECT_FALSE(store.HasKey(AnalyticsUserIdHelper::KEY));
    const std::string id = AnalyticsUserIdHelper::GetUserId();
    EXPECT_TRUE(IsUuid4(id)) << id;
    // Reads the key by its literal name, because an id saved under another key would not be found
    // again.
    EXPECT_EQ(store.GetString("Zeph_ANALYTICS_USER_IDENTIFIER", ""), id);
    EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), id);
}

TEST(AnalyticsUserIdHelperTest, AStoredIdIsUsedAsItIs) {
    test::TestWorld world;
    // Not a UUID on purpose: a stored id is returned without checking its form.
    engine::PreferenceStore::Default().SetString(AnalyticsUserIdHelper::KEY, "player-7");
    EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), "player-7");
}

}  // namespace
}  // namespace scour

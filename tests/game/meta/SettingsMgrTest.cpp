/*
 * Checks that the two switches default to on, are stored as integers and do not affect each other.
 */
#include "game/meta/SettingsMgr.h"

#include <gtest/gtest.h>

#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

class SettingsMgrTest : public test::MetaTest {};

TEST_F(SettingsMgrTest, BothSwitchesAreOnInAFreshStore) {
    EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
    EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());
    EXPECT_FALSE(LocalSave::HasKey("OpenMusic")) << "reading writes nothing";
}

TEST_F(SettingsMgrTest, EachSwitchIsStoredUnderItsOwnKey) {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(false);
    EXPECT_FALSE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVirate());
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);
    settings.SetOpenVirate(false);
    // Turning music back on while the other switch is off would expose a shared key.
    settings.SetOpenMusic(true);
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_FALSE(settings.OpenVirate());
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 0);
}

}  // namespace
}  // namespace scour

/*
 * Checks that the item in use in the shop decides the colours and texture of the sponge's
 * materials, both on the sponge already in the room and on those spawned later. The fixture
 * connects the real managers: OnGameStart makes PlayerMgr spawn a sponge, ShopMgr holds the
 * choice, and LookMgr turns the chosen RefLook row into material changes. The managers are reached
 * as shared instances, so the fixture starts them in its constructor and clears them in its
 * destructor.
 */
#include "game/meta/LookMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/EnviromentMgr.h"
#include "game/level/LevelMgr.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/tables/RefLook.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

constexpr const char* LOOKS =
    "notes\nItemId\tName\tSoft\tScourer\tPattern\n"
    "0\tClassic\t#FFCC00\t#008000\t\n"
    "1\tOcean\t#4080FF\t#002060\tWaves\n";

// The sponge as the game spawns it (the project's own template), in a run started by OnGameStart.
class LookMgrTest : public test::MetaTest {
  protected:
    // The shop and look tables are filled before the managers that read them start. PlayerMgr must
    // be listening before a test sends OnGameStart, or no sponge appears. Item 0 is free and gets
    // unlocked here; item 1 costs 200 gold and is left for the tests to buy.
    LookMgrTest() {
        for (const char* tool : {"penhu", "Sponge", "Shachongji", "saozhou", "boji"})
            world.CopyProjectAsset(std::string("Prefab/Tool/") + tool + ".json");
        world.CopyProjectAsset("textures/Sponge/Waves.png");
        test::LoadShop("0\tNone\t0\tFree\n1\tGold\t200\tCosts {0} gold\n");
        RefLook::cacheMap->clear();
        D2TableMgr::LoadByTable<int32_t, RefLook>(*RefLook::cacheMap,
                                                  D2TableMgr::LoadTableByText("look", LOOKS, 2, 3));
        LevelMgr::Instance().SetLevel(1);
        pm.InitMsg();
        ShopMgr::Instance().Init();
        ShopMgr::Instance().UnLockFreeItems();
        LookMgr::Instance().Init();
    }
    ~LookMgrTest() override {
        LookMgr::Instance().Clear();
        ShopMgr::Instance().Clear();
        pm.ClearMsg();
    }
    // Searches the current sponge on each call and keeps nothing, so after another OnGameStart it
    // returns the new sponge's material rather than the old one's.
    engine::Material& Part(const char* name) {
        EXPECT_TRUE(pm.sponge) << "the run spawned a sponge";
        engine::Transform* part = pm.sponge->Find(name);
        EXPECT_NE(part, nullptr) << name;
        return part->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMaterial();
    }
    test::TestWorld world;
    PlayerMgr& pm = PlayerMgr::Instance();
};

TEST_F(LookMgrTest, APurchaseChangesTheSpongesMaterialAtOnceAndInLaterRuns) {
    Send::SendMsg(SendType::OnGameStart);
    // #FFCC00 is 255, 204, 0, and 204 / 255 gives the 0.8. The row's Pattern column is empty,
    // hence no texture.
    EXPECT_EQ(Part("Soft").color, engine::Color(1.0f, 0.8f, 0.0f, 1.0f)) << "the starter's look";
    EXPECT_EQ(Part("Soft").MainTexture(), nullptr);
    EXPECT_EQ(Part("Scourer").color, engine::Color(0.0f, 128.0f / 255.0f, 0.0f, 1.0f));

    CurrencyMgr::Instance().SetGold(200);
    ASSERT_EQ(ShopMgr::Instance().GetItemInfo(1)->TryUnLockItem(), UnLockItemResult::Success);
    ShopMgr::Instance().SetUseItemId(1);
    // The test compares pointers, so the look must have got its texture from the same AssetStore
    // under the same path.
    engine::Texture2D* waves = engine::AssetStore::Get().LoadTexture("textures/Sponge/Waves");
    ASSERT_NE(waves, nullptr);
    // The first pass looks at the sponge that was in the room during the purchase. The OnGameStart
    // at the end of the pass then spawns the sponge that the second pass checks.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the sponge in the room" : "the next run's sponge");
        EXPECT_EQ(Part("Soft").color, engine::Color(64.0f / 255.0f, 128.0f / 255.0f, 1.0f, 1.0f));
        EXPECT_EQ(Part("Soft").MainTexture(), waves);
        EXPECT_EQ(Part("Scourer").color, engine::Color(0.0f, 32.0f / 255.0f, 96.0f / 255.0f, 1.0f));
        Send::SendMsg(SendType::OnGameStart);
    }

    // A look without a pattern has to clear the texture the previous look set, not just leave the
    // field alone.
    ShopMgr::Instance().SetUseItemId(0);
    EXPECT_EQ(Part("Soft").MainTexture(), nullptr) << "back to the plain body";
}

// Item 7 has no row in the look table. The choice logs one line and the starter's colour stays.
TEST_F(LookMgrTest, AnItemWithoutALookKeepsTheSpongeAsItIs) {
    Send::SendMsg(SendType::OnGameStart);
    const engine::Color before = Part("Soft").color;
    LogCapture capture;
    ShopMgr::Instance().SetUseItemId(7);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("error RefLook key:7"));
    EXPECT_EQ(Part("Soft").color, before);
}

TEST_F(LookMgrTest, ASpongeWithoutItsPartsIsAnErrorLineNotACrash) {
    // The object has neither a Soft nor a Scourer child. Two lines prove that the first missing
    // part does not keep the second from being tried.
    engine::GameObject* bare = engine::GameObject::Create("Sponge(Clone)");
    LogCapture capture;
    LookMgr::LookOf(RefLook::cacheMap->at(1)).ApplyTo(bare->GetTransform());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "one line for each missing part";
}

}  // namespace
}  // namespace scour

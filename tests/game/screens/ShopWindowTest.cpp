/*
 * Drives the shop window and its item detail panel against a small item table of the tests' own.
 * LoadShop supplies the table, LocalSave the unlocked items and the one in use, and ShopMgr::Init
 * must run after both to build the list that the views show. Clicks and unlocks go through ShopMgr
 * and come back as redrawn labels, which the States helper folds into one string per window. Gold
 * in CurrencyMgr decides whether an unlock succeeds. The detail panel is tested apart from the
 * shop window, in a scene with just that panel.
 */
#include "game/screens/ShopWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Util.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/resources/LocalSave.h"
#include "game/screens/ItemInfoView.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

// Tab-separated columns: item id, currency, price and description, where {0} stands for the price.
// Item 4 costs nothing but is not marked as unlocked in the fixture, so being free and being
// unlocked can be told apart.
constexpr const char* FIVE_ITEMS =
    "1\tNone\t0\tFree\n2\tGold\t200\tCosts {0} gold\n3\tGold\t500\tCosts {0} gold\n4\tNone\t0\tAlso free\n"
    "5\tGold\t900\tCosts {0} gold\n";

class ShopWindowTest : public ::testing::Test {
  protected:
    ShopWindowTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_ShopWindow.json");
    }
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        test::LoadShop(FIVE_ITEMS);
        // Items 1 and 2 are unlocked and 1 is in use. These keys have to be in the store before
        // Init, or the expected first state "IN USE USE LOCKED LOCKED LOCKED" would not come
        // about.
        LocalSave::SetBool("UnLockItemId1", true);
        LocalSave::SetBool("UnLockItemId2", true);
        LocalSave::SetInt("UseItemID", 1);
        ShopMgr::Instance().Init();
    }
    ShopWindow* Open() {
        WindowMgr::Instance().OpenWindow<ShopWindow>();
        return dynamic_cast<ShopWindow*>(WindowMgr::Instance().GetWindow("ShopWindow"));
    }
    // The state text of every entry, "-" for a hidden one.
    static std::string States(const ShopWindow& w) {
        // The states are joined by single spaces, and "IN USE" has one itself: "IN USE USE LOCKED"
        // is three entries, the first in use, the second usable, the third locked.
        std::string out;
        for (const auto& view : w.itemProxyList) {
            if (!out.empty()) out += " ";
            // Views are kept for reuse and merely hidden, so a hidden one may still hold text from
            // an earlier list and must not be read.
            if (!view->itemGo->ActiveSelf()) {
                out += "-";
                continue;
            }
            out += Util::GetChildControl<engine::Text>(view->itemGo.Get(), "txtState")->GetText();
        }
        return out;
    }
    test::TestWorld world;
};

TEST_F(ShopWindowTest, OpeningShowsOneEntryPerItemFromTheHiddenTemplate) {
    ShopWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->itemPrefab && w->transListParent && w->btnClose)
        << "every control path is in the template";
    // The template only serves to be copied; left visible, it would look like an extra entry.
    EXPECT_FALSE(w->itemPrefab->ActiveSelf());
    ASSERT_EQ(w->itemProxyList.size(), 5u);
    EXPECT_EQ(States(*w), "IN USE USE LOCKED LOCKED LOCKED") << "item 4 is free but not unlocked yet";
    // A set drops duplicates, so two entries at the same position would leave fewer than five
    // places.
    std::set<std::pair<float, float>> places;
    for (size_t i = 0; i < w->itemProxyList.size(); ++i) {
        const ShopItemView& view = *w->itemProxyList[i];
        EXPECT_EQ(view.itemGo->GetTransform().Parent(), w->transListParent.Get());
        // Compares addresses: a view points into ShopMgr's own list and holds no copy, so the
        // list's order is also the order of the views.
        EXPECT_EQ(view.shopItemInfo(), &ShopMgr::Instance().itemInfoList[i]);
        const engine::Vec2 p =
            dynamic_cast<engine::RectTransform&>(view.itemGo->GetTransform()).AnchoredPosition();
        places.insert({p.x, p.y});
    }
    EXPECT_EQ(places.size(), 5u) << "no two entries on top of each other";
    // Index 2 is item 3, whose price of 500 has replaced the {0}.
    EXPECT_EQ(Util::GetChildControl<engine::Text>(w->itemProxyList[2]->itemGo.Get(), "txtDesc")->GetText(),
              "Costs 500 gold");
}

TEST_F(ShopWindowTest, AShorterListReusesTheFirstViewsAndHidesTheRest) {
    ShopWindow* w = Open();
    // Remembers the objects themselves, so that the later comparison detects views rebuilt with
    // the same content.
    std::vector<engine::GameObject*> before;
    for (const auto& view : w->itemProxyList) before.push_back(view->itemGo.Get());
    // The list is replaced while the window is closed; the views take their items from the new
    // list at the next opening.
    WindowMgr::Instance().CloseWindow<ShopWindow>();
    test::LoadShop("1\tNone\t0\tFree\n2\tGold\t200\tCosts {0} gold\n3\tGold\t500\tCosts {0} gold\n");
    ShopMgr::Instance().InitList();
    Open();
    // Still five views for three items: surplus ones are hidden, not destroyed, and w is the same
    // window object as before.
    ASSERT_EQ(w->itemProxyList.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(w->itemProxyList[i]->itemGo.Get(), before[i]);
    EXPECT_EQ(States(*w), "IN USE USE LOCKED - -");
    // A surplus view lets go of its item, so it does not keep a pointer into the list that was
    // replaced.
    EXPECT_EQ(w->itemProxyList[4]->shopItemInfo(), nullptr);
}

TEST_F(ShopWindowTest, ClickingAnUnlockedEntryPutsItInUseAndRedraws) {
    ShopWindow* w = Open();
    // Index 1 is item 2. Its entry becomes "IN USE" and item 1 falls back to "USE", as one item at
    // a time is in use.
    ASSERT_TRUE(w->itemProxyList[1]->btnClick->Click());
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 2);
    EXPECT_EQ(States(*w), "USE IN USE LOCKED LOCKED LOCKED");
    w->itemProxyList[2]->btnClick->Click();  // locked: nothing
    EXPECT_EQ(ShopMgr::Instance().UseItemId(), 2);
    w->itemProxyList[0]->btnClick->Click();  // and back to the first
    EXPECT_EQ(States(*w), "IN USE USE LOCKED LOCKED LOCKED");
}

TEST_F(ShopWindowTest, AnUnlockRedrawsTheOpenWindowOnly) {
    ShopWindow* w = Open();
    // Exactly the price of item 3. The entry then reads "USE" and not "IN USE": unlocking does not
    // also select the item.
    CurrencyMgr::Instance().SetGold(500);
    ShopMgr::Instance().TryUnLockItem(3);
    EXPECT_EQ(States(*w), "IN USE USE USE LOCKED LOCKED");
    ASSERT_TRUE(w->btnClose->Click());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("ShopWindow"));
    // Enough for item 5, so lack of gold is not what keeps its label unchanged. States reads the
    // views that the closed window still holds.
    CurrencyMgr::Instance().SetGold(900);
    ShopMgr::Instance().TryUnLockItem(5);
    EXPECT_EQ(States(*w), "IN USE USE USE LOCKED LOCKED") << "a closed window does not listen";
}

// The gold beside the coin at the top: the balance when the shop opens, and as it changes while open.
TEST_F(ShopWindowTest, TheGoldCounterShowsTheBalanceAndFollowsIt) {
    CurrencyMgr::Instance().SetGold(650);
    ShopWindow* w = Open();
    ASSERT_TRUE(w->txtGold) << "the template has Panel/Gold/txtGold";
    EXPECT_EQ(w->txtGold->GetText(), "650");
    CurrencyMgr::Instance().SetGold(720);  // a day's sign-in reward, say
    EXPECT_EQ(w->txtGold->GetText(), "720");
    ASSERT_TRUE(w->btnClose->Click());
    // Changed while the window is closed, so the 40 shown later can only come from reading the
    // balance on opening.
    CurrencyMgr::Instance().SetGold(40);
    w = Open();
    EXPECT_EQ(w->txtGold->GetText(), "40") << "opened again, it shows the balance of now";
}

// The detail panel, on a panel of its own.
class ItemInfoViewTest : public ShopWindowTest {
  protected:
    void SetUp() override {
        // The base set-up still has to run, as it loads the item table and initialises ShopMgr;
        // the Info scene is loaded after it.
        ShopWindowTest::SetUp();
        world.WriteAsset("scenes/Info.json",
                         R"({"objects": [{"name": "Info", "transform": {"type": "RectTransform"},
          "children": [
            {"name": "Message", "transform": {"type": "RectTransform"}, "children": [
              {"name": "info", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
              {"name": "process", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
              {"name": "missing", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]},
            {"name": "Button", "transform": {"type": "RectTransform"}, "children": [
              {"name": "btnOK", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
              {"name": "btnUnlock", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "UNLOCK"}]}]}]}]}]})");
        ASSERT_TRUE(engine::SceneManager::LoadScene("Info"));
        panel = engine::FindGameObject("Info");
        ASSERT_NE(panel, nullptr);
    }
    // Not owned: the object belongs to the loaded scene.
    engine::GameObject* panel = nullptr;
};

TEST_F(ItemInfoViewTest, TheUnlockButtonHidesThePanelOnlyOnSuccess) {
    ItemInfoView view(*panel);
    ASSERT_TRUE(view.txtDesc && view.txtProgress && view.btnClose && view.btnUnLock);
    // Building the view hides the panel; it appears only through OpenInfo.
    EXPECT_FALSE(panel->ActiveSelf());
    // One gold short of item 3's price, the closest case that must still be refused.
    CurrencyMgr::Instance().SetGold(499);
    view.OpenInfo(*ShopMgr::Instance().GetItemInfo(3));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(view.txtDesc->GetText(), "Costs 500 gold");
    // The balance is wrapped in red markup while it is too small; the price after the slash stays
    // plain.
    EXPECT_EQ(view.txtProgress->GetText(), "<color=#FF0000>499</color>/500");
    EXPECT_TRUE(view.btnUnLock->GetGameObject().ActiveSelf());
    view.btnUnLock->Click();
    EXPECT_TRUE(panel->ActiveSelf()) << "not enough gold";
    // The panel is not opened again here, so the button that refused at 499 has to accept once the
    // balance reaches 500.
    CurrencyMgr::Instance().SetGold(500);
    view.btnUnLock->Click();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(ShopMgr::Instance().GetItemInfo(3)->itemState, ShopItemState::CanUse);

    // Item 2 was unlocked by the fixture, so the panel opens without the button.
    view.OpenInfo(*ShopMgr::Instance().GetItemInfo(2));
    EXPECT_FALSE(view.btnUnLock->GetGameObject().ActiveSelf()) << "only a locked item offers it";
    view.btnClose->Click();
    EXPECT_FALSE(panel->ActiveSelf());
}

// A locked item whose condition does not hold offers no green button that does nothing: UNLOCK is
// greyed, takes no clicks, and the panel says what is missing; with enough gold it is green again.
TEST_F(ItemInfoViewTest, UnlockIsGreyedWithWhatIsMissingUntilTheConditionHolds) {
    ItemInfoView view(*panel);
    ASSERT_TRUE(view.txtMissing);
    auto* fill = view.btnUnLock->GetGameObject().GetComponent<engine::Image>();
    auto* label = Util::GetChildControl<engine::Text>(&view.btnUnLock->GetGameObject(), "Label");
    ASSERT_TRUE(fill && label);
    const struct {
        int32_t gold;
        bool ready;
        // The missing text is the price minus the balance: 500 - 380 = 120. Exactly 500 is already
        // enough, and from there on the text is empty.
        const char* missing;
    } cases[] = {{0, false, "500 more gold"}, {380, false, "120 more gold"}, {500, true, ""}, {900, true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        CurrencyMgr::Instance().SetGold(c.gold);
        // Opened again for each balance without closing in between, so a panel already showing
        // must also redraw fully, including from grey back to green.
        view.OpenInfo(*ShopMgr::Instance().GetItemInfo(3));
        EXPECT_TRUE(view.btnUnLock->GetGameObject().ActiveSelf());
        EXPECT_EQ(view.btnUnLock->IsInteractable(), c.ready);
        EXPECT_EQ(view.txtMissing->GetText(), c.missing);
        EXPECT_EQ(fill->GetColor(), c.ready ? ItemInfoView::UNLOCK_READY_COLOUR : ItemInfoView::UNLOCK_GREYED_COLOUR);
        EXPECT_EQ(label->GetColor(), c.ready ? ItemInfoView::LABEL_READY_COLOUR : ItemInfoView::LABEL_GREYED_COLOUR);
        EXPECT_NE(ItemInfoView::UNLOCK_READY_COLOUR, ItemInfoView::UNLOCK_GREYED_COLOUR);
    }
    // The loop ended with a ready button, so the panel is brought back to the greyed state before
    // the click is tried.
    CurrencyMgr::Instance().SetGold(100);
    view.OpenInfo(*ShopMgr::Instance().GetItemInfo(3));
    EXPECT_FALSE(view.btnUnLock->Click()) << "a greyed button takes no click";
    EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
}  // namespace scour

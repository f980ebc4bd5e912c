/*
 * Checks the shop from table rows to unlocked items. An item's TryUnLockItem tests its own
 * condition and then sends a request on the bus; ShopMgr, listening since Init, finds the entry,
 * unlocks it, stores the flag and answers with UnLockItemSuccess. Task items also unlock when
 * TaskMgr reports their task complete. Each test loads its tables before Init or InitList, and
 * since handlers run inside the send, the order in which listeners registered shows in the
 * recorded messages.
 */
#include "game/meta/ShopMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/TaskMgr.h"
#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShopMgrTest : public test::MetaTest {
  protected:
    ShopMgr& shop = ShopMgr::Instance();
    // Looks the entry up again on each call, so a test that refills the list is not left with a
    // reference into the old one.
    ShopItemInfo& Item(int32_t id) {
        ShopItemInfo* item = shop.GetItemInfo(id);
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
};

// The price is a threshold and is not spent: 499 fails without sending a request, exactly 500
// succeeds, and the balance is still 500 afterwards. A further try reports Unlocked instead of a
// second success.
TEST_F(ShopMgrTest, AGoldItemUnlocksAtItsPriceAndTheGoldStays) {
    test::LoadShop("1\tNone\t0\tFree\n2\tGold\t500\tCosts {0} gold\n");
    shop.Init();
    CurrencyMgr::Instance().SetGold(499);
    test::BusRecorder bus({SendType::TryUnLockItem, SendType::UnLockItemSuccess});
    EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Fail);
    EXPECT_THAT(bus.Take(), IsEmpty());

    CurrencyMgr::Instance().SetGold(500);
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Success);
    // the shop listened first and unlocked inside the request
    EXPECT_THAT(bus.Take(), ElementsAre("UnLockItemSuccess[\"CanUse\"]", "TryUnLockItem[2]"));
    EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);
    EXPECT_TRUE(LocalSave::GetBool("UnLockItemId2", false));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Unlocked);
}

// Meeting the price is not enough for Success; the item must really have been unlocked by whoever
// handled the request. Both halves have 900 gold against a price of 500, so the failures can only
// come from the handling.
TEST_F(ShopMgrTest, TryUnLockItemIsNoSuccessWhenNothingWasUnlocked) {
    test::LoadShop("2\tGold\t500\tCosts {0} gold\n");
    CurrencyMgr::Instance().SetGold(900);
    shop.InitList();  // the shop does not listen: nobody handles the request
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Fail);
    EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);

    shop.Init();
    // A separate entry made from the same row still passes its own gold check and sends the
    // request, but the shop no longer has an item 2 to unlock. It logs the id and no unlock flag
    // is stored.
    ShopItemInfo stray(*RefShop::GetRef(2));
    shop.itemInfoList.clear();  // the entry is gone from the shop
    LogCapture capture;
    EXPECT_EQ(stray.TryUnLockItem(), UnLockItemResult::Fail);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("iteminfo is null:2"));
    EXPECT_FALSE(LocalSave::GetBool("UnLockItemId2", false));
}

// A count of 3 completes task 7 but not task 8, which needs 5. Item 3 is already unlocked in the
// store and is announced again all the same. Item 4 also has 7 in its Param column, but there it
// is a price, so the completed task must not touch it. The shop registered before the recorder, so
// its two answers are written down ahead of the TaskComplete that caused them.
TEST_F(ShopMgrTest, ATaskItemUnlocksWhenItsTaskCompletes) {
    test::LoadTask("7\tGameTimes\t3\n8\tGameTimes\t5\n");
    test::LoadShop(
        "1\tTask\t7\tPlay {0} games\n2\tTask\t8\tPlay {0} games\n3\tTask\t7\tPlay {0} games\n"
        "4\tGold\t7\tCosts {0}\n");
    LocalSave::SetBool("UnLockItemId3", true);
    shop.Init();
    TaskMgr::Instance().Init();
    EXPECT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Fail);
    test::BusRecorder bus({SendType::TaskComplete, SendType::UnLockItemSuccess});
    TaskMgr::Instance().TaskValueChange(TaskType::GameTimes, 3);
    // every Task item of task 7, whatever its state, and nothing else
    EXPECT_THAT(bus.Take(), ElementsAre("UnLockItemSuccess[\"CanUse\"]", "UnLockItemSuccess[\"CanUse\"]",
                                        "TaskComplete[7]"));
    EXPECT_EQ(Item(1).itemState, ShopItemState::CanUse);
    EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);
    EXPECT_EQ(Item(3).itemState, ShopItemState::CanUse);
    EXPECT_EQ(Item(4).itemState, ShopItemState::Lock);
}

TEST_F(ShopMgrTest, ATaskItemAsksForItsTask) {
    test::LoadTask("8\tGameTimes\t5\n");
    test::LoadShop("2\tTask\t8\tPlay {0} games\n5\tTask\t99\tNo such task\n");
    shop.Init();
    TaskMgr::Instance().Init();
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Fail);
    // Writing the counter to the store does nothing by itself; the Refresh on the next line reads
    // it and finds the task complete.
    LocalSave::SetInt("GameTimes", 5);
    TaskMgr::Instance().GetTaskInfo(8)->Refresh();  // completes it, and the shop unlocks item 2
    EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);

    LogCapture capture;
    EXPECT_FALSE(Item(5).CanUnLock());
    EXPECT_EQ(Item(5).TryUnLockItem(), UnLockItemResult::Fail);
    // One line comes from CanUnLock and one from TryUnLockItem, which asks the same question
    // before it would send a request.
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("taskinfo is null:99", "taskinfo is null:99"));
}

// With no stored choice the id in use is 0, and that alone makes item 0 InUse although its 100
// gold were never reached. Item 1 shows that Init by itself does not unlock free items; that takes
// UnLockFreeItems.
TEST_F(ShopMgrTest, ItemZeroIsInUseWhileNothingWasChosen) {
    test::LoadShop("0\tGold\t100\tCosts {0}\n1\tNone\t0\tFree\n");
    shop.Init();
    EXPECT_EQ(shop.UseItemId(), 0);
    EXPECT_EQ(Item(0).itemState, ShopItemState::InUse);
    EXPECT_EQ(Item(1).itemState, ShopItemState::Lock);
}

TEST_F(ShopMgrTest, StartUpUnlocksTheFreeItemsOnceSoTheStarterCanBeChosenAgain) {
    test::LoadShop("0\tNone\t0\tFree\n1\tGold\t200\tCosts {0}\n2\tNone\t0\tAlso free\n3\tTask\t7\tTask\n");
    shop.Init();
    test::BusRecorder bus({SendType::UnLockItemSuccess});
    shop.UnLockFreeItems();
    // Item 0 is unlocked without losing its place, so its message says InUse, while item 2 becomes
    // CanUse. The Gold and Task items are passed over.
    EXPECT_THAT(bus.Take(), ElementsAre("UnLockItemSuccess[\"InUse\"]", "UnLockItemSuccess[\"CanUse\"]"));
    EXPECT_EQ(Item(0).itemState, ShopItemState::InUse) << "the starter stays in use";
    EXPECT_EQ(Item(1).itemState, ShopItemState::Lock);
    EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);
    EXPECT_EQ(Item(3).itemState, ShopItemState::Lock);

    CurrencyMgr::Instance().SetGold(200);
    ASSERT_EQ(Item(1).TryUnLockItem(), UnLockItemResult::Success);
    shop.SetUseItemId(1);
    // Item 0 can fall back to CanUse because its unlock was recorded above and no longer depends
    // on its being in use.
    EXPECT_EQ(Item(0).itemState, ShopItemState::CanUse) << "the starter can be chosen again";
    shop.UnLockFreeItems();
    EXPECT_THAT(bus.Take(), ElementsAre("UnLockItemSuccess[\"CanUse\"]"))
        << "the gold item's; free ones once only";
}

// The listener copies the states while the message is being sent. Old and new item must therefore
// both have changed before UseItemChange goes out, or a window redrawing at that moment would show
// stale states. Item 3 has no unlock flag and stays locked throughout.
TEST_F(ShopMgrTest, ChoosingAnotherItemMakesTheOldOneChoosableAgain) {
    test::LoadShop("1\tNone\t0\tA\n2\tNone\t0\tB\n3\tNone\t0\tC\n");
    for (int id : {1, 2}) LocalSave::SetBool("UnLockItemId" + std::to_string(id), true);
    shop.Init();
    std::vector<std::string> seen;  // the states the window redraws with
    struct Window {
        std::vector<std::string>* seen;
        void OnUseItemChange(const Payload&) {
            std::string states;
            for (const ShopItemInfo& item : ShopMgr::Instance().itemInfoList)
                states += EnumName(item.itemState) + " ";
            seen->push_back(states);
        }
    } window{&seen};
    // The window is declared before the registration that points to it, so it is destroyed after
    // it.
    MsgRegistration listening =
        Send::Register(SendType::UseItemChange, BroadcastCallBack::Of<&Window::OnUseItemChange>(&window));
    shop.SetUseItemId(1);
    shop.SetUseItemId(2);
    shop.SetUseItemId(1);
    EXPECT_THAT(seen, ElementsAre("InUse CanUse Lock ", "CanUse InUse Lock ", "InUse CanUse Lock "));
    EXPECT_EQ(LocalSave::GetInt("UseItemID", 0), 1);
}

// The text's {0} becomes the price for a Gold item and the task's Condition for a Task item; a
// free item has no number, so its text stays. Only the exact sequence {0} is replaced, at each
// place it occurs. In item 5 the doubled braces therefore give {40}, while {1}, {x} and the
// unclosed {0 remain.
TEST_F(ShopMgrTest, Descriptions) {
    test::LoadTask("7\tGameTimes\t10\n");
    test::LoadShop(
        "1\tNone\t0\tFree {0}\n2\tGold\t300\tCosts {0} gold, {0}!\n3\tTask\t7\tPlay {0} games\n"
        "4\tTask\t99\tReach {0}\n5\tGold\t40\t{1} {x} {{0}} {0\n");
    shop.InitList();
    struct Case {
        int32_t id;
        const char* desc;
        size_t errors;
    };
    const Case cases[] = {
        {1, "Free {0}", 0},        {2, "Costs 300 gold, 300!", 0},
        {3, "Play 10 games", 0},   {4, "Reach {0}", 1},  // no such task row: the text as it is
        {5, "{1} {x} {40} {0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture capture;
        EXPECT_EQ(Item(c.id).GetDesc(), c.desc);
        EXPECT_EQ(capture.Count(LogLevel::Error), c.errors);
    }
}

// The current value is red below the target and green once it is reached, as at 300 of 300. A free
// item has nothing to show, and a Task item without a task row gives an empty text; that one call
// logs the missing task twice.
TEST_F(ShopMgrTest, Progress) {
    test::LoadTask("7\tGameTimes\t10\n");
    test::LoadShop("1\tNone\t0\tFree\n2\tGold\t300\tCosts {0}\n3\tTask\t7\tPlay {0}\n4\tTask\t99\tx\n");
    shop.Init();
    TaskMgr::Instance().Init();
    CurrencyMgr::Instance().SetGold(120);
    TaskMgr::Instance().TaskValueChange(TaskType::GameTimes, 4);
    EXPECT_EQ(Item(1).GetProgress(), "");
    EXPECT_EQ(Item(2).GetProgress(), "<color=#FF0000>120</color>/300");
    EXPECT_EQ(Item(3).GetProgress(), "<color=#FF0000>4</color>/10");
    CurrencyMgr::Instance().SetGold(300);
    EXPECT_EQ(Item(2).GetProgress(), "<color=#00FF00>300</color>/300");
    LogCapture capture;
    EXPECT_EQ(Item(4).GetProgress(), "");
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("taskinfo is null:99", "taskinfo is null:99"));
}

// Each text is the target minus the current value, for example 200 - 199 = 1 more gold. The noun
// turns singular at exactly 1, and at or past the target the text is empty, never a negative
// number.
TEST_F(ShopMgrTest, WhatIsMissingSaysHowFarThePlayerIs) {
    test::LoadTask("7\tGameTimes\t10\n8\tGradeNum\t5\n9\tBestScore\t2000\n10\tSignInDay\t3\n");
    test::LoadShop("1\tNone\t0\tFree\n2\tGold\t200\tx\n3\tTask\t7\tx\n4\tTask\t8\tx\n5\tTask\t9\tx\n"
                   "6\tTask\t10\tx\n");
    shop.Init();
    TaskMgr::Instance().Init();
    struct Case {
        const char* name;
        int32_t gold, games, grade, best, days;
        std::vector<std::string> missing;  // items 1 to 6
    };
    const Case cases[] = {
        {"a fresh store",
         0,
         0,
         0,
         0,
         0,
         {"", "200 more gold", "10 more games", "5 more grades", "2000 more points on your best score",
          "Sign in on 3 more days"}},
        {"one short of each",
         199,
         9,
         4,
         1999,
         2,
         {"", "1 more gold", "1 more game", "1 more grade", "1 more point on your best score",
          "Sign in on 1 more day"}},
        {"far past each", 5000, 20, 9, 9000, 7, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyMgr::Instance().SetGold(c.gold);
        // Task counters only complete: set them from a fresh store in each case.
        for (int id : {7, 8, 9, 10}) LocalSave::SetBool("TaskComplete" + std::to_string(id), false);
        // The list is rebuilt after the completion flags are cleared, so the entries do not carry
        // over what the previous case completed.
        TaskMgr::Instance().InitList();
        TaskMgr::Instance().TaskValueChange(TaskType::GameTimes, c.games);
        TaskMgr::Instance().TaskValueChange(TaskType::GradeNum, c.grade);
        TaskMgr::Instance().TaskValueChange(TaskType::BestScore, c.best);
        TaskMgr::Instance().TaskValueChange(TaskType::SignInDay, c.days);
        std::vector<std::string> got;
        for (int32_t id = 1; id <= 6; ++id) got.push_back(Item(id).GetMissing());
        EXPECT_EQ(got, c.missing);
    }
}

TEST_F(ShopMgrTest, NewItemsAreTheUnlockedOnesNotYetSeen) {
    test::LoadShop("1\tNone\t0\tA\n2\tNone\t0\tB\n");
    // Id 9 belongs to no item in this shop, so neither item is in use and both start out locked.
    LocalSave::SetInt("UseItemID", 9);
    shop.Init();
    EXPECT_FALSE(shop.HasNewItem()) << "locked items are not new";
    Item(2).UnLock();
    EXPECT_TRUE(Item(2).HasNewItem());
    EXPECT_TRUE(shop.HasNewItem());
    // An unlocked item counts as new while this flag is missing; storing false marks it as seen.
    LocalSave::SetBool("NewItemId2", false);
    EXPECT_FALSE(shop.HasNewItem());
    shop.SetUseItemId(1);
    EXPECT_FALSE(Item(1).HasNewItem()) << "the item in use is not new";
}

// A direct call and a bus message meet the same checks: item 2 fails its condition with no gold,
// and 44 is not in the list. Clear ends the listening but keeps the entries, so at the end item 2
// can afford its price and still fails, because its request goes unanswered.
TEST_F(ShopMgrTest, TheShopRefusesWhatCannotUnlock) {
    test::LoadShop("2\tGold\t500\tCosts {0}\n");
    shop.Init();
    LogCapture capture;
    shop.TryUnLockItem(2);
    Send::SendMsg(SendType::TryUnLockItem, {44});
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("Condition is Fail:2", "iteminfo is null:44"));
    EXPECT_EQ(Item(2).itemState, ShopItemState::Lock);
    shop.Clear();
    CurrencyMgr::Instance().SetGold(500);
    EXPECT_EQ(Item(2).TryUnLockItem(), UnLockItemResult::Fail) << "nobody listens after Clear";
}

}  // namespace
}  // namespace scour

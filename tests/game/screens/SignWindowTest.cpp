/*
 * Opens the sign-in window inside a loaded UI scene, presses its buttons and checks both what is
 * shown and what is paid. The fixture prepares the UI files, the scene, a seven-row reward table
 * and a fixed clock before it starts SignMgr; the tests then open the window through WindowMgr and
 * read its entries. The clock and the managers are global state shared by the window and the
 * tests, so a click can be checked through the managers as well as on screen.
 */
#include "game/screens/SignWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/meta/CurrencyMgr.h"
#include "game/meta/SignMgr.h"
#include "game/resources/LocalSave.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

class SignWindowTest : public ::testing::Test {
  protected:
    SignWindowTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_SignWindow.json");
    }
    ~SignWindowTest() override { Clock::Reset(); }
    // SignMgr::Init comes last so that it starts from the table and the date set just before it.
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        test::LoadSign(
            "1\tCoin\t100\n2\tCoin\t150\n3\tItem\t1\n4\tCoin\t200\n5\tCoin\t250\n6\tItem\t2\n7\tCoin\t500\n");
        At(23);
        SignMgr::Instance().Init();
    }
    static void At(unsigned day, int hour = 12) { Clock::SetNow(Clock::LocalTime(2026, 12, day, hour)); }
    SignWindow* Open() {
        WindowMgr::Instance().OpenWindow<SignWindow>();
        return dynamic_cast<SignWindow*>(WindowMgr::Instance().GetWindow("SignWindow"));
    }
    // Per day what it shows: G (claim button), L (lock), D (claimed mark); "-" for a hidden entry.
    static std::string Shown(const SignWindow& w) {
        std::string out;
        for (const auto& view : w.signProxyList) {
            if (!view->signGo->ActiveSelf()) {
                out += "-";
                continue;
            }
            std::string marks;
            if (view->btnCanGet->GetGameObject().ActiveSelf()) marks += "G";
            if (view->btnLock->GetGameObject().ActiveSelf()) marks += "L";
            if (view->imgGet->GetGameObject().ActiveSelf()) marks += "D";
            // One visible mark gives a bare letter. No mark gives "()" and claim plus lock gives
            // "(GL)", so an entry with a wrong mix cannot pass for a valid one.
            out += marks.size() == 1 ? marks : "(" + marks + ")";
        }
        return out;
    }
    test::TestWorld world;
};

TEST_F(SignWindowTest, OpeningShowsEachDayWithItsNumberAndReward) {
    SignWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->dayPrefab && w->transListParent && w->btnClose) << "every control path is in the template";
    EXPECT_FALSE(w->dayPrefab->ActiveSelf());
    ASSERT_EQ(w->signProxyList.size(), 7u);
    EXPECT_EQ(Shown(*w), "GLLLLLL");
    EXPECT_EQ(w->signProxyList[0]->txtDay->GetText(), "Day 1");
    EXPECT_EQ(w->signProxyList[6]->txtDay->GetText(), "Day 7");
    EXPECT_EQ(w->signProxyList[1]->txtReward->GetText(), "150");
}

TEST_F(SignWindowTest, TheClaimButtonPaysAndMarksTheDay) {
    SignWindow* w = Open();
    ASSERT_TRUE(w->signProxyList[0]->btnCanGet->Click());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    EXPECT_EQ(SignMgr::Instance().SignDay(), 1);
    EXPECT_EQ(Shown(*w), "DLLLLLL");
    w->signProxyList[1]->btnLock->Click();  // does nothing
    EXPECT_EQ(SignMgr::Instance().SignDay(), 1);
}

// Over the title, whose red mark looks at the sign-in again on every claim: every GET left showing
// after a claim pays when pressed, and on a fresh store none is left the same day.
TEST_F(SignWindowTest, EveryClaimButtonShownAfterAClaimPays) {
    // SetUp has already run Init, so it is run again here on the emptied store.
    LocalSave::DeleteAll();
    SignMgr::Instance().Init();
    struct Title {
        void On(const Payload&) { SignMgr::Instance().HasCanSign(); }
    } title;
    // Declared after title, so it is destroyed first and no registration held here outlives the
    // handler object it was given.
    std::vector<MsgRegistration> regs;
    for (SendType type : {SendType::SignDayChange, SendType::GoldChange})
        regs.push_back(Send::Register(type, BroadcastCallBack::Of<&Title::On>(&title)));
    SignWindow* w = Open();
    ASSERT_TRUE(w->signProxyList[0]->btnCanGet->Click());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    EXPECT_EQ(Shown(*w), "DLLLLLL");
    for (const auto& view : w->signProxyList) {
        // With "DLLLLLL" as expected above, the loop skips all seven entries; a GET left showing
        // would be pressed and reported by its day.
        if (!view->btnCanGet->GetGameObject().ActiveSelf()) continue;
        const int32_t gold = CurrencyMgr::Instance().Gold();
        view->btnCanGet->Click();
        EXPECT_GT(CurrencyMgr::Instance().Gold(), gold) << view->txtDay->GetText() << " shows GET";
    }
}

TEST_F(SignWindowTest, OpenedAgainAfterMidnightItOffersTheNextDay) {
    SignWindow* w = Open();
    w->signProxyList[0]->btnCanGet->Click();
    ASSERT_TRUE(w->btnClose->Click());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SignWindow"));
    At(24, 0);
    Open();
    // w is still the pointer from the first Open, so the test relies on the closed window object
    // being the one shown again.
    EXPECT_EQ(Shown(*w), "DGLLLLL");
}

TEST_F(SignWindowTest, AShorterTableHidesTheSurplusDays) {
    SignWindow* w = Open();
    WindowMgr::Instance().CloseWindow<SignWindow>();
    test::LoadSign("1\tCoin\t100\n2\tCoin\t150\n");
    // The list is rebuilt after the table changes. The window already has its seven entries, so
    // two rows leave five hidden as "-".
    SignMgr::Instance().InitList();
    Open();
    EXPECT_EQ(Shown(*w), "GL-----");
}

}  // namespace
}  // namespace scour

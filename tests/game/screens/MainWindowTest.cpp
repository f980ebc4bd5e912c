/*
 * Opens the title window in a test world and checks its buttons, its jingle, the gold counter, the
 * sign-in mark and the grade display. The fixtures first copy the window templates, then load the
 * UI scene, and only then open windows through WindowMgr. The tests change the managers behind the
 * window, such as CurrencyMgr, SignMgr and GradeMgr, and read the result from the window's own
 * controls. Several expectations come without reopening the window, so they also show that an open
 * title follows those managers.
 */
#include "game/screens/MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/meta/Clock.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/SignMgr.h"
#include "game/resources/LocalSave.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/EffectLog.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() {
        test::WriteUiRoot(world);
        for (const char* name : {"MainWindow", "ShopWindow", "SignWindow", "SettingWindow"})
            world.CopyProjectAsset(std::string("ui/Win_") + name + ".json");
    }
    // The load is asserted here and not in the constructor, because a fatal gtest assertion needs
    // a function that returns void.
    void SetUp() override { ASSERT_TRUE(engine::SceneManager::LoadScene("UI")); }
    test::TestWorld world;
};

TEST_F(MainWindowTest, TheTitleButtonsOpenTheShopTheSignInAndTheSettings) {
    WindowMgr& windows = WindowMgr::Instance();
    windows.OpenWindow<MainWindow>();
    auto* w = dynamic_cast<MainWindow*>(windows.GetWindow("MainWindow"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->btnStart && w->btnShop && w->btnSign && w->btnSetting);
    const struct {
        engine::Button* button;
        const char* window;
    } cases[] = {{w->btnShop.Get(), "ShopWindow"},
                 {w->btnSign.Get(), "SignWindow"},
                 {w->btnSetting.Get(), "SettingWindow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_FALSE(windows.IsOpen(c.window));
        ASSERT_TRUE(c.button->Click());
        EXPECT_TRUE(windows.IsOpen(c.window));
        EXPECT_TRUE(windows.IsOpen("MainWindow")) << "the title stays underneath";
        // Closed again so that the next round starts with just the title open.
        windows.CloseWindow(c.window);
    }
}

// The title's jingle plays each time the title opens (over each freshly loaded level).
TEST_F(MainWindowTest, TheTitlePlaysItsJingleAsItOpens) {
    auto device = std::make_unique<testing_support::EffectLog>();
    // The reference is taken before the move, since the audio engine owns the device afterwards
    // and the test still has to read its log.
    testing_support::EffectLog& log = *device;
    engine::AudioDevice::Use(std::move(device));
    world.CopyProjectAsset("Sound/title.wav");
    engine::GameObject::Create("Startup")->AddComponent<SoundMgr>();
    world.Step();  // the sound player's channels
    WindowMgr& windows = WindowMgr::Instance();
    windows.OpenWindow<MainWindow>();
    EXPECT_EQ(log.effects, std::vector<std::string>{"title"});
    windows.CloseWindow("MainWindow");
    world.Step(30);
    windows.OpenWindow<MainWindow>();
    // The log is never cleared, so the second opening adds to the first entry; comparing the whole
    // list also catches a stray effect.
    EXPECT_EQ(log.effects, (std::vector<std::string>{"title", "title"}));
}

// The gold counter and the sign-in mark, with a store and a clock of the test's own.
class MainWindowMetaTest : public test::MetaTest {
  protected:
    MainWindowMetaTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_MainWindow.json");
    }
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        // Six in the evening leaves the next day six hours away, which the sign-in test uses to
        // cross midnight.
        Clock::SetNow(Clock::LocalTime(2026, 12, 23, 18, 0, 0));
        // Two tab-separated rows of day, reward and amount. The clock and this table are in place
        // before Init runs.
        test::LoadSign("1\tCoin\t100\n2\tCoin\t150\n");
        SignMgr::Instance().Init();
    }
    MainWindow* Open() {
        WindowMgr::Instance().OpenWindow<MainWindow>();
        return dynamic_cast<MainWindow*>(WindowMgr::Instance().GetWindow("MainWindow"));
    }
    test::TestWorld world;
};

TEST_F(MainWindowMetaTest, TheGoldCounterAndTheSignInMarkFollowAClaim) {
    CurrencyMgr::Instance().SetGold(120);
    MainWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->txtGold && w->imgSignMark) << "both are in the title's template";
    EXPECT_EQ(w->txtGold->GetText(), "120");
    EXPECT_TRUE(w->imgSignMark->ActiveSelf()) << "never signed: the first day waits";

    // Day 1 pays 100, so the counter goes from 120 to 220 while the window stays open.
    SignMgr::Instance().TrySign(1);
    EXPECT_EQ(w->txtGold->GetText(), "220");
    EXPECT_FALSE(w->imgSignMark->ActiveSelf()) << "today's reward is taken";

    WindowMgr::Instance().CloseWindow<MainWindow>();
    // Only about six hours after the claim: the calendar day decides, not 24 elapsed hours.
    Clock::SetNow(Clock::LocalTime(2026, 12, 24, 0, 0, 5));
    // The returned pointer is dropped because w is expected to stay valid: the test relies on
    // WindowMgr reusing the window it closed.
    Open();
    EXPECT_TRUE(w->imgSignMark->ActiveSelf()) << "after midnight the next day waits";
}

// The title shows the grade and how far the next one is, and follows a grade-up.
TEST_F(MainWindowMetaTest, TheGradeAndItsExperienceShowAndFollowAGradeUp) {
    LocalSave::SetInt("Grade", 2);  // needs 300
    // Init comes after the stored grade is written, so that it starts from grade 2.
    GradeMgr::Instance().Init();
    GradeMgr::Instance().SetCurExp(150);
    MainWindow* w = Open();
    ASSERT_TRUE(w && w->txtGrade && w->expFill) << "both are in the title's template";
    // The bar's length is its right anchor as a fraction of the parent. The reference cast throws
    // if the fill is no RectTransform.
    auto& fill = dynamic_cast<engine::RectTransform&>(*w->expFill);
    EXPECT_EQ(w->txtGrade->GetText(), "GRADE 2");
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.5f);
    // 390 pays the 300 that grade 2 needs and leaves 90 towards the next grade.
    GradeMgr::Instance().SetCurExp(390);  // grade 3, 90 of 400
    EXPECT_EQ(w->txtGrade->GetText(), "GRADE 3");
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 90.0f / 400.0f);
}

}  // namespace
}  // namespace scour

#include "game/screens/MainWindow.h"

#include <gtest/gtest.h>

#include "game/ui/WindowMgr.h"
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
        windows.CloseWindow(c.window);
    }
}

}  // namespace
}  // namespace scour

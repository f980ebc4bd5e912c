/*
 * Drives BattleWindow, and GameOverWindow in the last test, through the window manager and the
 * message bus in a UI scene. The fixture copies the project's window templates, loads the scene
 * and registers a listener before a test opens a window, because opening already sends a message.
 * Clicks and messages go in; button visibility, state, sprites and the listener's lists are read
 * back. The bin's throw is animated, so those tests step the world at 1/60 s a frame against a
 * throw of half a second. BinLook's pose functions are also called directly, with a share of the
 * throw from 0 to 1.
 */
#include "game/screens/BattleWindow.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageCodec.h"

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/LevelMgr.h"
#include "game/screens/BinLook.h"
#include "game/screens/GameOverWindow.h"
#include "game/ui/Util.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/ui/UiScene.h"

namespace scour {
namespace {

// Listener that keeps the first argument of each message, in one list for each type. Messages are
// appended, so a list's size tells how many were sent and its last element which came latest.
struct Heard {
    std::vector<std::string> views;
    std::vector<engine::Canvas*> canvases;
    std::vector<engine::Vec2> imgPos;
    void OnChangeCa(const Payload& o) { views.push_back(Arg(o, 0).AsString()); }
    void OnGetCanvas(const Payload& o) { canvases.push_back(Arg(o, 0).AsPtr<engine::Canvas>()); }
    void OnGetImgPos(const Payload& o) { imgPos.push_back(Arg(o, 0).AsVec2()); }
};

class BattleWindowTest : public ::testing::Test {
  protected:
    BattleWindowTest() {
        test::WriteUiRoot(world);
        world.CopyProjectAsset("ui/Win_BattleWindow.json");
        world.CopyProjectAsset("ui/Win_GameOverWindow.json");
        world.CopyProjectAsset("ui/Prefab/WindowMask.json");
    }
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::LoadScene("UI"));
        // Registration comes before any window is opened; a canvas announced during OpenWindow
        // would otherwise be missed.
        regs.push_back(Send::Register(SendType::ChangeCa, BroadcastCallBack::Of<&Heard::OnChangeCa>(&heard)));
        regs.push_back(
            Send::Register(SendType::GetCanvas, BroadcastCallBack::Of<&Heard::OnGetCanvas>(&heard)));
        regs.push_back(
            Send::Register(SendType::GetImgPos, BroadcastCallBack::Of<&Heard::OnGetImgPos>(&heard)));
    }
    // "Can": a picture template with a 2x2 red sprite, as the shovel's pieces have.
    void WriteCanPicture() {
        // Four RGBA pixels of four bytes each, 16 bytes for 2 x 2. The width of 2 lets a test
        // recognise this picture once it is loaded.
        const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        const auto png = engine::ImageCodec::EncodePng(red.data(), 2, 2);
        world.WriteAsset("Atlas/Item/Can.png", std::string(png.begin(), png.end()));
        world.WriteAsset(
            "Prefab/Image/Can.json",
            R"({"name": "Can", "components": [{"type": "SpriteRenderer", "sprite": "Atlas/Item/Can"}]})");
    }
    BattleWindow* Open() {
        WindowMgr::Instance().OpenWindow<BattleWindow>();
        // The manager finds windows by name; the cast gives null when there is none or when it is
        // of another type.
        return dynamic_cast<BattleWindow*>(WindowMgr::Instance().GetWindow("BattleWindow"));
    }
    // Which direction buttons show: U(p), D(own: Xia), L(eft: Zuo), R(ight: You).
    static std::string Shown(BattleWindow& w) {
        // Letters are appended in the fixed order U, D, L, R, so a set of buttons has one spelling
        // and can be compared as a string. With all four hidden it is empty.
        std::string s;
        if (w.btnUp->GetGameObject().ActiveSelf()) s += "U";
        if (w.btnDown->GetGameObject().ActiveSelf()) s += "D";
        if (w.btnLeft->GetGameObject().ActiveSelf()) s += "L";
        if (w.btnRight->GetGameObject().ActiveSelf()) s += "R";
        return s;
    }
    test::TestWorld world;
    Heard heard;
    // Declared after heard and so destroyed before it: the registrations go while the object their
    // callbacks point to still exists.
    std::vector<MsgRegistration> regs;
};

TEST_F(BattleWindowTest, OpeningShowsTheLevelAndAnnouncesTheLayerCanvas) {
    LevelMgr::Instance().SetLevel(3);
    BattleWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtTitle->GetText(), "LEVEL 3");
    ASSERT_EQ(heard.canvases.size(), 1u);
    // The canvas sent is that of the window's parent, not one on the window itself. A missing
    // component would be null on both sides and still compare equal, which the next check rules
    // out.
    EXPECT_EQ(heard.canvases[0], w->GetTransform().Parent()->GetGameObject().GetComponent<engine::Canvas>());
    EXPECT_NE(heard.canvases[0], nullptr);
    for (auto* b : {&w->btnProp1, &w->btnProp2, &w->btnProp3, &w->btnProp4, &w->btnProp5, &w->btnUp,
                    &w->btnDown, &w->btnLeft, &w->btnRight})
        EXPECT_TRUE(*b) << "every control path is in the template";
    EXPECT_TRUE(w->imgRubbish && w->sprite && w->sprite1 && w->rubbish);
}

TEST_F(BattleWindowTest, TheSpongesButtonShowsTheLookTheSpongeWears) {
    world.CopyProjectAsset("textures/UI/Icon_sponge_Dots.png");
    world.CopyProjectAsset("textures/UI/Icon_sponge.png");
    SpongeLook look;
    look.soft = engine::Color(0.2f, 0.4f, 0.9f, 1.0f);
    look.scourer = engine::Color(0.7f, 0.1f, 0.3f, 1.0f);
    look.pattern = "textures/Sponge/Dots";
    // Set before opening, so the window has to pick up the look by itself. The second half changes
    // it while the window is open and calls ShowSpongeLook to refresh.
    PlayerMgr::Instance().SetSpongeLook(look);
    BattleWindow* w = Open();
    auto* icon = Util::GetChildControl<engine::Image>(&w->GetGameObject(), "Root/Daoju_2/Icon");
    auto* pad = Util::GetChildControl<engine::Image>(&w->GetGameObject(), "Root/Daoju_2/Icon/Pad");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(icon->GetColor(), look.soft);
    EXPECT_EQ(pad->GetColor(), look.scourer);
    ASSERT_NE(icon->GetSprite(), nullptr);
    // Sprites are compared by pointer, which relies on the store giving the same object for the
    // same path. The pattern textures/Sponge/Dots leads to Icon_sponge_Dots.
    EXPECT_EQ(icon->GetSprite(), engine::AssetStore::Get().LoadSprite("textures/UI/Icon_sponge_Dots"))
        << "the sponge's icon with the look's dots";

    // A plain look: the plain sponge icon.
    look.pattern.clear();
    PlayerMgr::Instance().SetSpongeLook(look);
    w->ShowSpongeLook();
    EXPECT_EQ(icon->GetSprite(), engine::AssetStore::Get().LoadSprite("textures/UI/Icon_sponge"));
}

// Only what follows the last slash of the pattern goes into the icon's name: textures/Sponge/Stars
// adds _Stars, Waves without a slash adds _Waves, and an empty pattern adds nothing.
TEST(BattleWindowSpongeIcon, IsNamedAfterThePatternsFile) {
    EXPECT_EQ(BattleWindow::SpongeIconPath(""), "textures/UI/Icon_sponge");
    EXPECT_EQ(BattleWindow::SpongeIconPath("textures/Sponge/Stars"), "textures/UI/Icon_sponge_Stars");
    EXPECT_EQ(BattleWindow::SpongeIconPath("Waves"), "textures/UI/Icon_sponge_Waves");
}

// Clicks from the template's layout, and what each leaves: buttons shown, state, view sent.
struct DirStep {
    const char* button;
    const char* shown;
    BattleWindow::State state;
    const char* sent;
};

TEST_F(BattleWindowTest, DirectionButtonsFollowTheirTable) {
    BattleWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Shown(*w), "UDL");
    using S = BattleWindow::State;
    // The rows form one walk, each starting from what the row before left. From UDL, Up leaves
    // only D; Xia then returns to Normal and UDL, and a second Xia goes on to Down. The view sent
    // is not simply the new state: Xia sends Down both times, also when it ends in Normal, whereas
    // You, coming back from Left, sends Normal.
    const DirStep steps[] = {{"Up", "D", S::Up, "Up"},      {"Xia", "UDL", S::Normal, "Down"},
                             {"Xia", "U", S::Down, "Down"}, {"Up", "UDL", S::Normal, "Up"},
                             {"Zuo", "R", S::Left, "Left"}, {"You", "UDL", S::Normal, "Normal"}};
    for (const auto& s : steps) {
        engine::Transform* t = w->GetTransform().Find(std::string("Root/") + s.button);
        ASSERT_NE(t, nullptr) << s.button;
        // A hidden button cannot be clicked; the table only presses shown ones.
        ASSERT_TRUE(t->GetGameObject().ActiveSelf()) << s.button;
        ASSERT_TRUE(t->GetGameObject().GetComponent<engine::Button>()->Click());
        EXPECT_EQ(Shown(*w), s.shown) << s.button;
        EXPECT_EQ(w->state, s.state) << s.button;
        ASSERT_FALSE(heard.views.empty());
        EXPECT_EQ(heard.views.back(), s.sent);
    }
    // One view for each click and none for the opening: six steps, six messages.
    EXPECT_EQ(heard.views.size(), std::size(steps));
}

TEST_F(BattleWindowTest, HiddenButtonsStayHiddenAcrossOpeningsAndMessagesNeedTheHudOpen) {
    BattleWindow* w = Open();
    // The messages take effect inside the send, so the buttons can be checked without a step.
    Send::SendMsg(SendType::HideDir);
    Send::SendMsg(SendType::GetTool);
    Send::SendMsg(SendType::PutDownTool);
    EXPECT_EQ(Shown(*w), "");
    EXPECT_FALSE(w->btnProp1->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w->btnProp5->GetGameObject().ActiveSelf());
    // w stays in use after this, so closing has to keep the window object; the buttons' hidden
    // state lives in its child objects and is found again at the next opening.
    WindowMgr::Instance().CloseWindow<BattleWindow>();
    // Had the closed window still listened, this would have put the bin into its state Two.
    Send::SendMsg(SendType::ChangeTwoImage, {"a", "b"});
    EXPECT_TRUE(w->rubbish->IsInState("Idle")) << "closed: not listening";
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    EXPECT_EQ(Shown(*w), "");
    EXPECT_FALSE(w->btnProp3->GetGameObject().ActiveSelf());
}

// The bin takes a load: its lid opens, it hops and lands squashed, and it is back at rest, lid shut, when
// the animator's state is over. The rectangle the dustpan aims at does not move.
TEST_F(BattleWindowTest, TheBinOpensItsLidAndBouncesWhileItTakesALoad) {
    for (const char* picture : {"Bin_body", "Bin_lid", "Bin_lid_open"})
        world.CopyProjectAsset(std::string("textures/UI/") + picture + ".png");
    BattleWindow* w = Open();
    ASSERT_TRUE(w->rubbish);
    engine::Transform& root = w->rubbish->GetTransform();
    engine::Transform* bin = root.Find("Rubbish/Bin");
    ASSERT_NE(bin, nullptr);
    auto* lid = root.Find("Rubbish/Bin/Lid")->GetGameObject().GetComponent<engine::Image>();
    auto* look = root.GetGameObject().GetComponent<BinLook>();
    ASSERT_NE(look, nullptr);
    engine::Sprite* shut = engine::AssetStore::Get().LoadSprite("textures/UI/Bin_lid");
    engine::Sprite* open = engine::AssetStore::Get().LoadSprite("textures/UI/Bin_lid_open");
    ASSERT_NE(open, nullptr);
    world.Step();
    // The resting place and the aim are read after one frame and before the throw; everything
    // later is compared with them.
    const engine::Vec3 rest = bin->LocalPosition();
    const auto aim = w->imgRubbish->GetRectTransform()->ScreenRect();
    EXPECT_EQ(lid->GetSprite(), shut);

    Send::SendMsg(SendType::ChangeImage, {"Nothing"});
    float highest = 0;
    bool squashed = false;
    // Twenty frames reach 20/30 = 0.67 of the throw, just short of the point between 0.69 and 0.71
    // where the lid shuts, so it must be open in each of them. Hop and squash come and go, so the
    // loop keeps the highest rise and notes whether the width ever passed 1.05.
    for (int frame = 0; frame < 20; ++frame) {  // a third of a second of the half-second throw
        world.Step();
        EXPECT_EQ(lid->GetSprite(), open) << frame;
        highest = std::max(highest, bin->LocalPosition().y - rest.y);
        squashed = squashed || bin->LocalScale().x > 1.05f;
        EXPECT_EQ(w->imgRubbish->GetRectTransform()->ScreenRect(), aim) << "the aim stays";
    }
    EXPECT_GT(highest, look->hop * 0.5f) << "it hops";
    EXPECT_TRUE(squashed);
    // Forty frames in all make 0.67 s, past the half-second throw. Position and scale must be back
    // exactly, not nearly, or the bin would drift from throw to throw.
    for (int frame = 0; frame < 20; ++frame) world.Step();
    EXPECT_TRUE(w->rubbish->IsInState("Idle"));
    EXPECT_EQ(lid->GetSprite(), shut) << "shut again";
    EXPECT_EQ(bin->LocalPosition(), rest);
    EXPECT_EQ(bin->LocalScale(), engine::Vec3(1.0f));

    // The pose by the share of the throw: at rest outside it, open until shutAt.
    EXPECT_EQ(look->At(0.0f), BinLook::Pose{});
    EXPECT_EQ(look->At(1.0f), BinLook::Pose{});
    EXPECT_TRUE(look->At(0.69f).open);
    EXPECT_FALSE(look->At(0.71f).open);
    // The rise a quarter of the way in is three quarters of hop, which leaves the half-hop bound
    // above some room for frames that miss the top.
    EXPECT_NEAR(look->At(0.25f).rise, look->hop * 0.75f, 1e-4f) << "the first hop's top";
    EXPECT_GT(look->At(0.25f).rise, look->At(0.75f).rise) << "the second hop is lower";
}

// What goes into the bin is seen: a thrown picture shows where it waits, drops into the bin's mouth
// shrinking, and fades as the lid shuts; the second only in a throw of two; neither at rest.
TEST_F(BattleWindowTest, TheThrownPictureDropsIntoTheBin) {
    WriteCanPicture();
    BattleWindow* w = Open();
    ASSERT_TRUE(w->rubbish && w->sprite && w->sprite1);
    world.Step();
    // Taken at rest. The drop is measured as a distance from here, and the picture has to come
    // back to exactly this point.
    const engine::Vec3 waits = w->sprite->GetTransform().LocalPosition();
    EXPECT_EQ(w->sprite->GetColor().a, 0.0f) << "nothing shows at rest";

    Send::SendMsg(SendType::ChangeImage, {"Can"});
    world.Step();
    world.Step();
    EXPECT_EQ(w->sprite->GetColor().a, 1.0f) << "the picture shows";
    EXPECT_EQ(w->sprite1->GetColor().a, 0.0f) << "a throw of one shows one";
    // Measured two frames into the throw, so that the check below proves movement between two
    // moments and not just an offset at the start.
    const float early = glm::length(w->sprite->GetTransform().LocalPosition() - waits);
    // 14 frames in all, 14/30 = 0.47 of the throw: the picture is on its way and already smaller.
    for (int i = 0; i < 12; ++i) world.Step();
    EXPECT_GT(glm::length(w->sprite->GetTransform().LocalPosition() - waits), early + 10.0f) << "it drops";
    EXPECT_LT(w->sprite->GetTransform().LocalScale().x, 1.0f) << "shrinking into the bin";
    // 44 frames by now, about 0.73 s, so the throw is over.
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_TRUE(w->rubbish->IsInState("Idle"));
    EXPECT_EQ(w->sprite->GetColor().a, 0.0f) << "gone into the bin";
    EXPECT_EQ(w->sprite->GetTransform().LocalPosition(), waits) << "back where it waits for the next";

    Send::SendMsg(SendType::ChangeTwoImage, {"Can", "Can"});
    world.Step();
    world.Step();
    EXPECT_EQ(w->sprite1->GetColor().a, 1.0f) << "a throw of two shows both";

    auto* look = w->rubbish->GetGameObject().GetComponent<BinLook>();
    ASSERT_NE(look, nullptr);
    // At 0 and at fadeEnd the result is a default Drop, the same as at rest; 0.6 falls inside the
    // fade, where alpha lies strictly between 0 and 1.
    EXPECT_EQ(look->DropAt(0.0f), BinLook::Drop{});
    EXPECT_EQ(look->DropAt(look->fadeEnd), BinLook::Drop{});
    EXPECT_EQ(look->DropAt(look->dropEnd).t, 1.0f) << "in the mouth when the drop ends";
    EXPECT_GT(look->DropAt(0.6f).alpha, 0.0f);
    EXPECT_LT(look->DropAt(0.6f).alpha, 1.0f) << "fading";
}

TEST_F(BattleWindowTest, TheBinPlaysForMissingPicturesAndReportsItsPositionAtOnce) {
    // "Can" has a picture, "Box" a template without a sprite renderer, "Nothing" no template at all.
    WriteCanPicture();
    world.WriteAsset("Prefab/Image/Box.json", R"({"name": "Box"})");
    BattleWindow* w = Open();
    ASSERT_TRUE(w->rubbish) << "the bin's animator";
    Send::SendMsg(SendType::ChangeImage, {"Can"});
    EXPECT_TRUE(w->rubbish->IsInState("Throw"));
    ASSERT_NE(w->sprite->GetSprite(), nullptr) << "the thrown picture's sprite is shown";
    EXPECT_EQ(w->sprite->GetSprite()->Texture()->Width(), 2);
    // No frame has passed since the first throw began, so a new load switches the bin from Throw
    // to Two at once, without waiting for Idle.
    Send::SendMsg(SendType::ChangeTwoImage, {"Box", "Nothing"});
    EXPECT_TRUE(w->rubbish->IsInState("Two")) << "missing pictures are skipped, the bin still plays";
    EXPECT_NE(w->sprite->GetSprite(), nullptr) << "a picture without a sprite leaves the last one";
    for (int i = 0; i < 40; ++i) world.Step();
    EXPECT_TRUE(w->rubbish->IsInState("Idle")) << "after its half second the bin is back at rest";
    EXPECT_FALSE(engine::FindGameObject("Can(Clone)")) << "the picture's instance is hidden";

    Send::SendMsg(SendType::SetImgPos);
    ASSERT_EQ(heard.imgPos.size(), 1u) << "answered within the send";
    const engine::Vec2 centre = w->imgRubbish->GetRectTransform()->ScreenRect().Center();
    EXPECT_EQ(heard.imgPos[0], centre);
    EXPECT_GT(centre.x, 0.0f);
    EXPECT_GT(centre.y, 0.0f);
}

TEST_F(BattleWindowTest, TheResultPanelsFollowOnGameOverAndNextAdvancesTheLevel) {
    world.WriteAsset("scenes/Start.json",
                     R"({"objects": [{"name": "Host", "components": [{"type": "CoDelegator"}]}]})");
    LevelMgr::Instance().SetLevel(3);
    LevelMgr::Instance().SetLogLevel(5);
    WindowMgr::Instance().OpenWindow<GameOverWindow>();
    auto* w = dynamic_cast<GameOverWindow*>(WindowMgr::Instance().GetWindow("GameOverWindow"));
    ASSERT_TRUE(w && w->btnNext && w->btnRestart && w->win && w->lose);
    // The panels exclude each other, and a later result replaces an earlier one without reopening
    // the window: false shows lose, true then swaps them.
    Send::SendMsg(SendType::OnGameOver, {false});
    EXPECT_TRUE(w->lose->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w->win->GetGameObject().ActiveSelf());
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_FALSE(w->lose->GetGameObject().ActiveSelf());
    EXPECT_TRUE(w->win->GetGameObject().ActiveSelf());
    w->btnNext->Click();
    // The level wraps from 3 to 1, while the log level does not follow it and counts on from 5 to
    // 6.
    EXPECT_EQ(LevelMgr::Instance().Level(), 1);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), 6);
}

}  // namespace
}  // namespace scour

/*
 * Drives the PlayerMgr singleton through whole runs of a level in a small test world. The fixture
 * writes rooms and tools as JSON assets, listens on the Send bus and starts a run; a test then
 * feeds pointer input or trigger contacts, steps the world so that delayed steps come due, and
 * reads the controller's fields and the messages heard. Pointer handling runs when a test calls
 * OnUpdate, while timed steps need the world to be stepped, so many tests do both. The managers
 * are shared between tests, so the fixture sets them up and clears them each time.
 */
#include "game/gameplay/PlayerMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/flow/GameStateMgr.h"
#include "game/level/EnviromentMgr.h"
#include "game/gameplay/CleanFlash.h"
#include "game/gameplay/StainWet.h"
#include "game/level/LevelMgr.h"
#include "game/resources/SoundMgr.h"
#include "tests/support/EffectLog.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A room's four view cameras, all looking along +Z from z = 0.
constexpr const char* ENV = R"({"name": "Env", "children": [{"name": "Level_N", "children": [
  {"name": "NormalCa", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Camera"}]},
  {"name": "UpCa", "active": false, "transform": {"position": [0, 2, 0]}, "components": [{"type": "Camera"}]},
  {"name": "LeftCa", "active": false, "transform": {"position": [-1, 1, 0]}, "components": [{"type": "Camera"}]},
  {"name": "DownCa", "active": false, "transform": {"position": [0, 0.5, 0]}, "components": [{"type": "Camera"}]}
]}]})";

// Only the nested Spray child has a collider, and it is a trigger. Gravity is off here and on the
// other tool bodies, so stepping the world does not make a tool fall away from the position a test
// compares.
constexpr const char* KETTLE =
    R"({"name": "penhu", "components": [{"type": "Rigidbody", "useGravity": false}],
  "children": [{"name": "Body", "children": [{"name": "Spray",
    "components": [{"type": "SphereCollider", "isTrigger": true}]}]}]})";
// The animator has to declare isUp and isDown, since the stroke test reads both flags back from
// it.
constexpr const char* SPONGE =
    R"({"name": "Sponge", "components": [{"type": "Animator", "parameters": ["isUp", "isDown"],
  "states": [{"name": "Idle"}]}]})";
constexpr const char* SPRAY =
    R"({"name": "Shachongji", "components": [{"type": "Rigidbody", "useGravity": false},
  {"type": "BoxCollider", "isTrigger": true}]})";
// The mop's collider is solid, unlike the triggers of the kettle and the spray can, so it can push
// against pieces.
constexpr const char* MOP =
    R"({"name": "saozhou", "layer": "Tool", "components": [{"type": "Rigidbody", "useGravity": false},
  {"type": "BoxCollider"}]})";
// The child Object becomes the controller's getObject, the parent of the swept pieces. A shovel
// without these children is the case of MissingToolTemplatesAreReportedAndTheRunGoesOn.
constexpr const char* SHOVEL =
    R"({"name": "boji", "layer": "Tool", "components": [{"type": "Rigidbody", "useGravity": false},
  {"type": "BoxCollider"}], "children": [{"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Object"}]})";

// The clean flash and the foam, with round numbers: 600 bubbles a second of erasing (10 a frame),
// living long enough to be counted.
constexpr const char* CLEAN =
    R"({"name": "Clean", "components": [{"type": "CleanFlash", "seconds": 1, "peak": 0.8, "rise": 0.1}],
  "children": [{"name": "Patch", "components": [{"type": "MeshFilter", "mesh": "Quad"},
    {"type": "MeshRenderer", "color": [1, 1, 1, 0], "shader": "transparent"}]},
   {"name": "Sparkle", "components": [{"type": "ParticleSystem", "loop": false, "duration": 0.2,
    "burst": 8, "rate": 0, "lifetime": 1.5}]}]})";
// With playOnAwake off the system does not start by itself. Bubbles live 5 seconds, so none has
// expired when the foam test counts 10 and then 20, far below the limit of 1000.
constexpr const char* FOAM =
    R"({"name": "Foam", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false,
  "rate": 600, "lifetime": 5, "maxParticles": 1000}]})";

// Records what the controller and the tests send, in order where order matters and as plain counts
// otherwise. Messages a test sends itself through View land in views as well.
struct Heard {
    std::vector<std::string> views;
    std::vector<std::string> images;  // "one:fly" or "two:A,B"
    std::vector<bool> results;
    int getTool = 0, putDown = 0, hideDir = 0, setImgPos = 0;
    void OnChangeCa(const Payload& o) { views.push_back(Arg(o, 0).AsString()); }
    void OnChangeImage(const Payload& o) { images.push_back("one:" + Arg(o, 0).AsString()); }
    // Both names are joined into one entry, so a single comparison checks the kind of message, the
    // two pieces and their order.
    void OnChangeTwoImage(const Payload& o) {
        images.push_back("two:" + Arg(o, 0).AsString() + "," + Arg(o, 1).AsString());
    }
    void OnGameOver(const Payload& o) { results.push_back(Arg(o, 0).AsBool()); }
    void OnGetTool(const Payload&) { ++getTool; }
    void OnPutDown(const Payload&) { ++putDown; }
    void OnHideDir(const Payload&) { ++hideDir; }
    void OnSetImgPos(const Payload&) { ++setImgPos; }
};

// Base of the tests below: it owns the world, the listener and the textures, and offers helpers to
// start a run, build stains, pieces and flies, and wipe a stain without going through pointer
// input.
class PlayerMgrTest : public ::testing::Test {
  protected:
    PlayerMgrTest() {
        // One room text serves levels 1 to 4. The 7 characters of "Level_N" are replaced by the
        // real name, which CameraPos later uses as the first part of its path.
        for (int n = 1; n <= 4; ++n) {
            std::string env = ENV;
            env.replace(env.find("Level_N"), 7, "Level_" + std::to_string(n));
            world.WriteAsset("Prefab/Enviroment/Level_" + std::to_string(n) + ".json", env);
        }
        world.WriteAsset("Prefab/Tool/penhu.json", KETTLE);
        world.WriteAsset("Prefab/Tool/Sponge.json", SPONGE);
        world.WriteAsset("Prefab/Tool/Shachongji.json", SPRAY);
        world.WriteAsset("Prefab/Tool/saozhou.json", MOP);
        world.WriteAsset("Prefab/Tool/boji.json", SHOVEL);
        world.WriteAsset("Prefab/Particle/Clean.json", CLEAN);
        world.WriteAsset("Prefab/Particle/Foam.json", FOAM);
        // Each returned registration is kept in regs, so the listener stays registered for the
        // length of the test.
        auto reg = [&](SendType t, BroadcastCallBack cb) { regs.push_back(Send::Register(t, cb)); };
        reg(SendType::ChangeCa, BroadcastCallBack::Of<&Heard::OnChangeCa>(&heard));
        reg(SendType::ChangeImage, BroadcastCallBack::Of<&Heard::OnChangeImage>(&heard));
        reg(SendType::ChangeTwoImage, BroadcastCallBack::Of<&Heard::OnChangeTwoImage>(&heard));
        reg(SendType::OnGameOver, BroadcastCallBack::Of<&Heard::OnGameOver>(&heard));
        reg(SendType::GetTool, BroadcastCallBack::Of<&Heard::OnGetTool>(&heard));
        reg(SendType::PutDownTool, BroadcastCallBack::Of<&Heard::OnPutDown>(&heard));
        reg(SendType::HideDir, BroadcastCallBack::Of<&Heard::OnHideDir>(&heard));
        reg(SendType::SetImgPos, BroadcastCallBack::Of<&Heard::OnSetImgPos>(&heard));
        EnviromentMgr::Instance().Init();
        pm.InitMsg();
    }
    // The managers outlive the fixture, so what a test set up in them is cleared here. A
    // destructor's body runs before its members are destroyed, so the world still exists while
    // they clear.
    ~PlayerMgrTest() override {
        pm.ClearMsg();
        EnviromentMgr::Instance().Clear();
    }

    // A run of `level` as the start button leaves it: tools spawned, input taken.
    void StartRun(int level) {
        // The level comes before the start message, because the run that the message begins is the
        // one for the level set at that moment.
        LevelMgr::Instance().SetLevel(level);
        Send::SendMsg(SendType::OnGameStart);
        // While this flag is set the controller ignores the pointer, as the first test shows; most
        // tests want to be past the title window.
        pm.isTapToStart = false;
    }
    // Heard listens to this message too, so a test that calls View("Up") finds "Up" in heard.views
    // even if the controller changed no view.
    void View(const char* name) { Send::SendMsg(SendType::ChangeCa, {name}); }
    // Steps whole frames of 1/60 s: 0.05 gives 3 frames, 1.1 gives 66. Rounding instead of cutting
    // off keeps a float error from losing a frame. It does not call pm.OnUpdate, so pointer input
    // waits until the test does.
    static void Seconds(float s) { test::TestWorld::Step(static_cast<int>(std::lround(s * 60)), 1.0f / 60); }

    // A stain quad with its own small texture (all opaque), on its tag's layer.
    GameObject& Stain(const std::string& name, const char* tag = "Blood", int size = 8) {
        // Four bytes a pixel: the default size of 8 gives 8 * 8 * 4 = 256 bytes. The fixture owns
        // the texture because the material below is handed only a raw pointer.
        textures.push_back(std::make_unique<engine::Texture2D>(
            name, size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 200)));
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        // The layer is looked up by the tag's name, so a tag passed here needs a layer of the same
        // name.
        go->SetLayer(engine::TagsAndLayers::NameToLayer(tag));
        go->AddComponent<engine::MeshFilter>()->mesh = "Quad";
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->GetMaterial().SetMainTexture(textures.back().get());
        go->AddComponent<engine::MeshCollider>();
        return *go;
    }
    // This is the material's alpha, which soaking lowers. Wiping changes the texture's bytes
    // instead, so the two stages of cleaning a stain are checked in different places.
    static float Alpha(GameObject& go) {
        return go.GetComponent<engine::MeshRenderer>()->GetMaterial().color.a;
    }
    // A piece of rubbish (or a dead fly) with a body and a collider.
    static GameObject& Piece(const std::string& name, const char* tag = "Obstacle") {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        // Without gravity the piece stays where the test left it while the world is stepped.
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        go->AddComponent<engine::BoxCollider>();
        return *go;
    }
    // The order of the two colliders matters: after death the tests expect the first to be
    // disabled and the second to stay on. Both animator states are needed, as the kill has to
    // reach "death1".
    static GameObject& Fly(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("Fly");
        go->AddComponent<engine::SphereCollider>();
        go->AddComponent<engine::BoxCollider>();
        auto* anim = go->AddComponent<engine::Animator>();
        anim->states = {engine::AnimatorState{.name = "Fly"}, engine::AnimatorState{.name = "death1"}};
        return *go;
    }
    // Returns the first collider and follows the pointer unchecked, so the object must have one.
    static engine::Collider& ColliderOf(GameObject& go) { return *go.GetComponent<engine::Collider>(); }
    // Rubs the stain once (at the middle of its texture unless told), as the frame loop does after its ray.
    void Rub(GameObject& stain, Vec2 uv = {0.5f, 0.5f}) {
        // The hit is filled in by hand and Wipe called directly, so the checks for wetness and
        // view that OnUpdate makes are passed by: a stain still at alpha 1 is wiped here. The
        // point is the stain's position whatever the uv, so uv moves the wiped pixels but not the
        // place of the foam.
        pm.hit = {};
        pm.hit.transform = &stain.GetTransform();
        pm.hit.gameObject = &stain;
        pm.hit.point = stain.GetTransform().Position();
        pm.hit.textureCoord = uv;
        pm.Wipe();
    }
    static engine::Color ColourOf(GameObject& go) {
        return go.GetComponent<engine::MeshRenderer>()->GetMaterial().color;
    }
    // Looks the camera up by path, for example "Level_1/LeftCa". It needs a started run with one
    // of the four written levels, since the result of Find is used unchecked.
    Vec3 CameraPos(const char* view) const {
        return EnviromentMgr::Instance()
            .enviroment->Find(std::string("Level_") + std::to_string(pm.level) + "/" + view)
            ->Position();
    }

    test::TestWorld world;
    PlayerMgr& pm = PlayerMgr::Instance();
    Heard heard;
    // Declared after heard and so destroyed before it: the registrations go while the object their
    // callbacks point at still exists.
    std::vector<MsgRegistration> regs;
    // Held by unique_ptr so that a growing vector does not move the textures to which materials
    // already point.
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
};

// Compares each component to within 0.001, which leaves room for float rounding in the placed
// positions.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// ---------------------------------------------------------------------------------------------------

TEST_F(PlayerMgrTest, ARunStartsWithItsToolsHiddenAndIgnoresThePointerUntilTheStartButton) {
    // The start is written out here instead of calling StartRun, because the test needs the title
    // window's flag still set.
    LevelMgr::Instance().SetLevel(1);
    Send::SendMsg(SendType::OnGameStart);
    for (auto* t : {&pm.kettle, &pm.sponge, &pm.insecticide, &pm.mop, &pm.shovel}) {
        ASSERT_TRUE(*t);
        EXPECT_FALSE((*t)->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(pm.kettle->GetGameObject().Name(), "penhu(Clone)");
    ASSERT_TRUE(pm.getObject);
    EXPECT_EQ(pm.getObject->GetGameObject().Name(), "Object");
    EXPECT_EQ(pm.ViewName(), "NormalCa") << "the environment told the controller its camera";

    // A tool is put in the hand directly, so that only the title window can be the reason it does
    // not show. It is taken out again before the start button is tried.
    pm.currentTool = pm.kettle;
    engine::Input::PointerDown({100, 100});
    pm.OnUpdate();
    EXPECT_FALSE(pm.kettle->GetGameObject().ActiveSelf()) << "the title window is still up";
    EXPECT_FALSE(pm.isGetTool);
    engine::Input::PointerUp({100, 100});
    pm.currentTool = {};

    // The HUD's start: one second later the left view and the spray can, hidden until the next press.
    pm.isTapToStart = false;
    // The first hand-over comes 1 second after GameStart: 54 frames must pass with no view change,
    // and by frame 66 the view and the tool have both changed. The tool is current by then but
    // still hidden, as no finger is down.
    pm.GameStart();
    Seconds(0.9f);
    EXPECT_TRUE(heard.views.empty());
    Seconds(0.2f);
    EXPECT_EQ(heard.views, std::vector<std::string>{"Left"});
    EXPECT_EQ(pm.currentTool.Get(), pm.insecticide.Get());
    EXPECT_TRUE(pm.isGetTool);
    EXPECT_FALSE(pm.insecticide->GetGameObject().ActiveSelf());
    ExpectNear(pm.insecticide->Position(), CameraPos("LeftCa") + ToolOffset(ToolSlot::Insecticide), "camera + offset");
    // Turned as the level's script turns it in the left view (its mist along the finger's ray).
    EXPECT_NEAR(std::fabs(glm::dot(pm.insecticide->Rotation(), engine::EulerToQuat({-41.3f, -178.2f, -3.2f}))), 1.0f,
                1e-4f)
        << "the left view's turn";

    // Each step of pointer input begins with BeginFrame, so that the press counts as new in this
    // frame.
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    EXPECT_TRUE(pm.insecticide->GetGameObject().ActiveSelf()) << "a press shows the chosen tool";

    // A release puts it down: hidden again, kept as the current tool.
    engine::Input::BeginFrame();
    engine::Input::PointerUp({360, 640});
    pm.OnUpdate();
    EXPECT_FALSE(pm.insecticide->GetGameObject().ActiveSelf());
    EXPECT_EQ(pm.currentTool.Get(), pm.insecticide.Get());
    EXPECT_FALSE(pm.isGetTool);
    EXPECT_EQ(heard.putDown, 1);

    // A release with nothing in the hand neither picks nor puts down.
    engine::Input::BeginFrame();
    // OnUpdate is not called for this press, so the release is what the controller gets to see,
    // with isGetTool false. The put-down count therefore stays at 1.
    engine::Input::PointerDown({360, 640});
    engine::Input::BeginFrame();
    pm.isGetTool = false;
    engine::Input::PointerUp({360, 640});
    pm.OnUpdate();
    EXPECT_EQ(heard.putDown, 1);
}

// A HUD canvas with a pause button in its top right corner (720 x 1280, y up).
GameObject& HudWithPauseButton() {
    // Fixes the screen at 720 x 1280, so that the pointer positions in the test and the button's
    // position use the same pixels.
    engine::Screen::SetSize(720, 1280);
    GameObject* hud = GameObject::Create<engine::RectTransform>("Hud");
    hud->AddComponent<engine::Canvas>();
    GameObject* pause = GameObject::Create<engine::RectTransform>(PlayerMgr::PAUSE_BUTTON);
    pause->GetTransform().SetParent(&hud->GetTransform(), false);
    auto& r = static_cast<engine::RectTransform&>(pause->GetTransform());
    // Both anchors lie at the canvas's corner 0, 0, so the anchored position below is a plain
    // pixel position. The button is 96 wide about x 656, thus 608 to 704, and 1168 to 1264 in
    // height.
    r.SetAnchorMin(Vec2(0));
    r.SetAnchorMax(Vec2(0));
    r.SetSizeDelta({96, 96});
    r.SetAnchoredPosition({656, 1216});
    pause->AddComponent<engine::Image>();
    return *hud;
}

TEST_F(PlayerMgrTest, APressOnThePauseButtonNeitherShowsNorMovesTheToolInTheHand) {
    GameObject& hud = HudWithPauseButton();
    StartRun(1);
    Send::SendMsg(SendType::GetCanvas, {hud.GetComponent<engine::Canvas>()});
    // Puts the sponge in the hand, placed but hidden; a press in the room would normally show it.
    pm.ChangeTools("Daoju_2");
    const Vec3 before = pm.sponge->Position();
    const int putDowns = heard.putDown;
    // The second point, 620, 1190, still lies on the button and the third is well off it. What
    // counts is where the press began: sliding into the room must not turn it into a stroke.
    for (const Vec2 at : {Vec2{656, 1216}, Vec2{620, 1190}, Vec2{300, 600}}) {  // down, then away
        engine::Input::BeginFrame();
        if (at == Vec2{656, 1216})
            engine::Input::PointerDown(at);
        else
            engine::Input::PointerMove(at);
        test::TestWorld::Step();
        pm.OnUpdate();
        EXPECT_FALSE(pm.sponge->GetGameObject().ActiveSelf());
        ExpectNear(pm.sponge->Position(), before, "the sponge stays where it was handed over");
    }
    engine::Input::BeginFrame();
    engine::Input::PointerUp({300, 600});
    // The tool was not shown during this press, so its release must not send a put-down either;
    // the count is compared with the one taken before the press.
    pm.OnUpdate();
    EXPECT_EQ(heard.putDown, putDowns) << "nothing to put down";

    // The next press in the room works as before.
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    EXPECT_TRUE(pm.sponge->GetGameObject().ActiveSelf());
    engine::Input::BeginFrame();
    engine::Input::PointerUp({360, 640});
    pm.OnUpdate();
}

// A HUD canvas with the kettle's tool-bar button (an icon over it) at the bottom left (720 x 1280, y up).
GameObject& HudWithKettleButton() {
    engine::Screen::SetSize(720, 1280);
    GameObject* hud = GameObject::Create<engine::RectTransform>("Hud");
    hud->AddComponent<engine::Canvas>();
    // The button carries the slot's name, by which a press on it is matched to the kettle.
    GameObject* button = GameObject::Create<engine::RectTransform>(std::string(SlotName(ToolSlot::Kettle)));
    button->GetTransform().SetParent(&hud->GetTransform(), false);
    auto& r = static_cast<engine::RectTransform&>(button->GetTransform());
    r.SetAnchorMin(Vec2(0));
    r.SetAnchorMax(Vec2(0));
    r.SetSizeDelta({100, 100});
    r.SetAnchoredPosition({80, 80});
    button->AddComponent<engine::Image>();
    // The icon covers the button's middle, so a press at 80, 80 falls on this child and must still
    // count as a press on the button that holds it.
    GameObject* icon = GameObject::Create<engine::RectTransform>("Icon");
    icon->GetTransform().SetParent(&button->GetTransform(), false);
    static_cast<engine::RectTransform&>(icon->GetTransform()).SetSizeDelta({80, 80});
    icon->AddComponent<engine::Image>();
    return *hud;
}

// A tool taken from the tool bar while the first job's tool is still on its way, and held until the
// script hands that one over: once the finger is up, no tool but the mop and the shovel is left in the
// room (the taken one must not stay frozen where it was, pouring on).
TEST_F(PlayerMgrTest, AToolTakenFromTheToolBarAndHeldOverAScriptedStepIsNotLeftInTheRoom) {
    GameObject& hud = HudWithKettleButton();
    StartRun(1);
    Send::SendMsg(SendType::GetCanvas, {hud.GetComponent<engine::Canvas>()});
    pm.GameStart();
    // Halfway through the 1 second before the first hand-over, so the kettle is taken while the
    // spray can is still to come.
    Seconds(0.5f);
    engine::Input::BeginFrame();
    engine::Input::PointerDown({80, 80});
    pm.OnUpdate();
    ASSERT_EQ(pm.currentTool.Get(), pm.kettle.Get()) << "the tool bar gave the kettle";
    ASSERT_TRUE(pm.kettle->GetGameObject().ActiveSelf());
    // Sixty more frames with the finger down carry the run past the hand-over. The current tool
    // then changes under a held press, and the kettle that was showing has to be hidden.
    for (int frame = 0; frame < 60; ++frame) {  // held over the first job's hand-over
        engine::Input::BeginFrame();
        engine::Input::PointerMove({300, 600});
        test::TestWorld::Step();
        pm.OnUpdate();
    }
    ASSERT_EQ(pm.currentTool.Get(), pm.insecticide.Get()) << "the script handed over the spray can";
    engine::Input::BeginFrame();
    engine::Input::PointerUp({300, 600});
    pm.OnUpdate();
    // The mop and the shovel are left out, because they may stay in the room when put down.
    for (auto* t : {&pm.kettle, &pm.sponge, &pm.insecticide})
        EXPECT_FALSE((*t)->GetGameObject().ActiveSelf()) << (*t)->GetGameObject().Name() << " left showing";

    // The next press shows the handed-over tool, and only it.
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    EXPECT_TRUE(pm.insecticide->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pm.kettle->GetGameObject().ActiveSelf());
}

TEST_F(PlayerMgrTest, WhileTheTimeStandsStillThePointerDoesNotReachTheRoom) {
    StartRun(1);
    pm.ChangeTools("Daoju_2");
    // With the time scale at 0 the whole press and release go by unseen. The scale is set back to
    // 1 before the second press, which has to work as usual.
    engine::Time::SetTimeScale(0.0f);
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    EXPECT_FALSE(pm.sponge->GetGameObject().ActiveSelf());
    engine::Input::BeginFrame();
    engine::Input::PointerUp({360, 640});
    pm.OnUpdate();
    engine::Time::SetTimeScale(1.0f);
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    EXPECT_TRUE(pm.sponge->GetGameObject().ActiveSelf());
}

TEST_F(PlayerMgrTest, TheMopComesWithTheShovelAndLeavesTheHandWhenPutDown) {
    StartRun(1);
    View("Left");
    // "Daoju_4" is the mop's slot. Choosing it also brings the shovel, placed as the script says
    // for the left view.
    pm.ChangeTools("Daoju_4");
    EXPECT_EQ(pm.currentTool.Get(), pm.mop.Get());
    EXPECT_TRUE(pm.shovel->GetGameObject().ActiveSelf());
    ExpectNear(pm.shovel->Position(), Vec3(-13.56f, 0, 11.767f), "the shovel's place in the left view");
    EXPECT_EQ(heard.getTool, 2) << "once from the shovel, once for the mop";
    // In the hand the mop's body is frozen in position and rotation, so contacts cannot push it
    // about.
    EXPECT_EQ(pm.mop->GetGameObject().GetComponent<engine::Rigidbody>()->Constraints(), engine::FreezeAll);
    pm.PutDownTool();
    EXPECT_FALSE(pm.currentTool) << "the mop stays in the room, to be picked up";

    // The sponge behaves the other way round: putting it down hides it but leaves it as the
    // current tool, ready for the next press.
    pm.ChangeTools("Daoju_2");
    pm.PutDownTool();
    EXPECT_EQ(pm.currentTool.Get(), pm.sponge.Get()) << "the sponge is kept, hidden";
    EXPECT_FALSE(pm.sponge->GetGameObject().ActiveSelf());

    const int before = heard.getTool;
    pm.ChangeTools("Daoju_6");
    pm.ChangeTools("Daoju_5");
    EXPECT_EQ(heard.getTool, before) << "only the four slots are chosen automatically";
}

// The stain steps of each level: the view the next kettle comes in, or the end of the stains.
struct StainStepCase {
    // The count is the number the stain has when it is finished, counted over the whole level and
    // not within one view.
    int level, count;
    const char* view;  // "" none, "done" the stains are finished
};
// The test framework prints the parameter through this operator, so a failure names the level and
// the stain.
std::ostream& operator<<(std::ostream& os, const StainStepCase& c) {
    return os << "level " << c.level << " stain " << c.count;
}
// The parameter comes from WithParamInterface because PlayerMgrTest already derives from Test;
// TestWithParam would bring in a second Test base.
class StainSteps : public PlayerMgrTest, public ::testing::WithParamInterface<StainStepCase> {};

TEST_P(StainSteps, AFinishedStainRunsItsLevelsStep) {
    const StainStepCase c = GetParam();
    StartRun(c.level);
    GameObject& stain = Stain("Other");
    // Starts one short, so a single rub reaches the wanted count. For level 1, stain 3, the count
    // goes from 2 to 3, and within 1.1 seconds the down view and the kettle must follow.
    pm.bloodCount = c.count - 1;
    Rub(stain);
    EXPECT_EQ(pm.bloodCount, c.count);
    EXPECT_FALSE(stain.ActiveSelf());
    Seconds(1.1f);
    const std::string view = c.view;
    EXPECT_EQ(pm.isBloodCleanFinish, view == "done");
    // No view change is expected in both of these cases; the flag checked above tells an ordinary
    // stain from the level's last one.
    if (view.empty() || view == "done") {
        EXPECT_TRUE(heard.views.empty());
    } else {
        EXPECT_EQ(heard.views, std::vector<std::string>{view});
        EXPECT_EQ(pm.currentTool.Get(), pm.kettle.Get());
    }
}
// The last stain is number 5 on level 1, 4 on level 2 and 3 on level 3. An empty view marks a
// stain in the middle of a job, after which the same work goes on.
INSTANTIATE_TEST_SUITE_P(Levels, StainSteps,
                         ::testing::Values(StainStepCase{1, 1, ""}, StainStepCase{1, 2, ""},
                                           StainStepCase{1, 3, "Down"}, StainStepCase{1, 4, "Left"},
                                           StainStepCase{1, 5, "done"}, StainStepCase{2, 1, "Left"},
                                           StainStepCase{2, 2, "Down"}, StainStepCase{2, 3, ""},
                                           StainStepCase{2, 4, "done"}, StainStepCase{3, 1, "Up"},
                                           StainStepCase{3, 2, "Down"}, StainStepCase{3, 3, "done"}));

TEST_F(PlayerMgrTest, TheSpongeWipesOnlyWetStainsItsViewCounts) {
    StartRun(1);
    // Up view: a blood stain straight ahead of the camera, 2 units away.
    View("Up");
    GameObject& stain = Stain("People", "Blood", 64);
    stain.GetTransform().SetPosition(CameraPos("UpCa") + Vec3(0, 0, 2));
    // The floor stain stands one unit behind the first, which hides it from the ray. Once the
    // first is switched off, the same press in the middle reaches it.
    GameObject& floor = Stain("Floor", "GroundBlood", 64);
    floor.GetTransform().SetPosition(CameraPos("UpCa") + Vec3(0, 0, 3));
    test::TestWorld::Step();  // the colliders take part from the next fixed step
    Seconds(0.05f);
    pm.ChangeTools("Daoju_2");
    // The middle of a 720 x 1280 screen, so the ray runs straight ahead along the camera's +Z to
    // the stains.
    const engine::Vec2 centre{360, 640};
    // A full press and release in two frames, so each call is a stroke of its own and leaves no
    // finger down.
    auto rubFrame = [&] {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(centre);
        pm.OnUpdate();
        engine::Input::BeginFrame();
        engine::Input::PointerUp(centre);
        pm.OnUpdate();
    };
    rubFrame();
    EXPECT_EQ(pm.wiper.ChangedCount(stain.GetTransform()), 0) << "a dry stain (alpha 1) is not wiped";
    // Tests the limit itself: the alpha must be below 0.9, not equal to it. The next value, 0.55,
    // is that of a well soaked stain.
    stain.GetComponent<engine::MeshRenderer>()->GetMaterial().color.a = 0.9f;
    rubFrame();
    EXPECT_EQ(pm.wiper.ChangedCount(stain.GetTransform()), 0) << "alpha exactly 0.9 is not wet enough";
    stain.GetComponent<engine::MeshRenderer>()->GetMaterial().color.a = 0.55f;
    rubFrame();
    EXPECT_GT(pm.wiper.ChangedCount(stain.GetTransform()), 0);

    // A floor stain counts only in the down view.
    stain.SetActive(false);
    test::TestWorld::Step();
    Seconds(0.05f);
    // The floor stain is wet and under the finger, so the up view is the one reason left for not
    // wiping it.
    floor.GetComponent<engine::MeshRenderer>()->GetMaterial().color.a = 0.55f;
    rubFrame();
    EXPECT_EQ(pm.wiper.ChangedCount(floor.GetTransform()), 0);
}

TEST_F(PlayerMgrTest, TheSpongesAnimatorFollowsTheStrokesDirection) {
    StartRun(1);
    pm.ChangeTools("Daoju_2");
    engine::Animator& anim = *pm.sponAnim;
    // The press gives the first position, from which the strokes below are measured.
    engine::Input::BeginFrame();
    engine::Input::PointerDown({300, 600});
    pm.OnUpdate();
    // (dy, isUp, isDown) frame after frame. A stroke that goes on the same way clears its state every
    // other frame: a state that is already set and not newly entered is cleared.
    const std::tuple<float, bool, bool> strokes[] = {{1, false, false},  {2, false, true},
                                                     {0, false, false},  {-3, true, false},
                                                     {-3, false, false}, {-3, true, false}};
    float y = 600;
    // From 600 the finger goes to 601, 603, 603, 600, 597 and 594. A move of 1 is too small to
    // count, a growing y sets isDown and a falling y sets isUp. The controller's flags and the
    // animator's must agree after each frame.
    for (auto [dy, up, down] : strokes) {
        engine::Input::BeginFrame();
        y += dy;
        engine::Input::PointerMove({300, y});
        pm.OnUpdate();
        EXPECT_EQ(pm.isUp, up) << dy;
        EXPECT_EQ(pm.isDown, down) << dy;
        EXPECT_EQ(anim.GetBool("isUp"), up) << dy;
        EXPECT_EQ(anim.GetBool("isDown"), down) << dy;
    }
}

TEST_F(PlayerMgrTest, SoakingFadesAStainAndTheThirdWetStainOfLevelOneHandsOverTheSponge) {
    StartRun(1);
    View("Up");
    pm.ChangeTools("Daoju_1");
    GameObject& a = Stain("People");
    pm.OnKettlePSTriggerEnter(ColliderOf(a));
    Seconds(1.0f);
    // Each fade multiplies the alpha by 0.94. Eight fades give about 0.61, still above 0.6, and
    // the ninth gives about 0.573. The stain is not listed as wet at that fade but at a check a
    // little later.
    EXPECT_GT(Alpha(a), 0.6f);
    Seconds(0.06f);
    EXPECT_NEAR(Alpha(a), std::pow(0.94f, 9.0f), 1e-4f) << "nine fades by 1.04 s";
    EXPECT_TRUE(pm.wetList.empty());
    Seconds(0.1f);
    ASSERT_EQ(pm.wetList.size(), 1u) << "soaked at the check 1.12 s after the contact";

    pm.OnKettlePSTriggerEnter(ColliderOf(a));  // soaked again: listed once
    Seconds(0.5f);
    EXPECT_EQ(pm.wetList.size(), 1u);
    EXPECT_EQ(pm.currentTool.Get(), pm.kettle.Get());

    // Together with the first stain these make three, the number at which level 1's up view turns
    // from soaking to wiping.
    GameObject& b = Stain("Foot");
    GameObject& c = Stain("Wall");
    pm.OnKettlePSTriggerEnter(ColliderOf(b));
    pm.OnKettlePSTriggerEnter(ColliderOf(c));
    Seconds(1.2f);
    EXPECT_EQ(pm.wetList.size(), 3u);
    EXPECT_EQ(pm.currentTool.Get(), pm.sponge.Get()) << "the sponge, in the same view";
    EXPECT_EQ(heard.views, std::vector<std::string>{"Up"});

    // A floor stain soaks only in the down view.
    GameObject& floor = Stain("Floor", "GroundBlood");
    pm.OnKettlePSTriggerEnter(ColliderOf(floor));
    Seconds(1.2f);
    EXPECT_EQ(Alpha(floor), 1.0f);
    View("Down");
    pm.OnKettlePSTriggerEnter(ColliderOf(floor));
    Seconds(1.2f);
    EXPECT_LE(Alpha(floor), 0.6f);
}

// The kettle's water shows: a soaking stain darkens with it, dries in the air to damp (never dry while it
// is still to be wiped), and fresh water wets it fully again. Its alpha stays the kettle's.
TEST_F(PlayerMgrTest, ASoakedStainLooksWetAndDriesToDamp) {
    StartRun(1);
    View("Up");
    pm.ChangeTools("Daoju_1");
    GameObject& a = Stain("People");
    // Three different colour channels below 1, so that a tint applied to the wrong channel or from
    // plain white would show.
    a.GetComponent<engine::MeshRenderer>()->GetMaterial().color = {0.9f, 0.8f, 0.7f, 1.0f};
    const engine::Color dry{0.9f, 0.8f, 0.7f, 1.0f};
    pm.OnKettlePSTriggerEnter(ColliderOf(a));
    Seconds(0.3f);
    EXPECT_EQ(ColourOf(a), dry) << "no water before the first fade";
    Seconds(0.15f);
    const StainWet* wet = a.GetComponent<StainWet>();
    ASSERT_NE(wet, nullptr);
    // One fade takes the alpha from 1 to 0.94. A full soak is a drop of 0.4, so the water is 0.06
    // / 0.4 = 0.15.
    EXPECT_NEAR(wet->Water(), 0.06f / 0.4f, 0.005f) << "one fade: its share of the soak (less a little drying)";
    Seconds(0.75f);
    ASSERT_EQ(pm.wetList.size(), 1u);
    // Nine fades drop the alpha by about 0.43, more than the 0.4 needed, so the water has reached
    // its full value of 1.
    EXPECT_NEAR(wet->Water(), 1.0f, 0.01f) << "the whole soak (1 to 0.57) wets it fully";
    const engine::Color soaked = ColourOf(a);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(soaked[i], dry[i] * StainWet::WET_SHADE[i], 0.02f) << i;
    EXPECT_LE(soaked.a, 0.6f) << "the kettle's alpha";

    Seconds(5.0f);
    const engine::Color drying = ColourOf(a);
    EXPECT_LT(wet->Water(), 1.0f);
    EXPECT_GT(wet->Water(), StainWet::DAMP);
    EXPECT_GT(drying.r, soaked.r) << "lighter as it dries";
    EXPECT_LT(drying.r, dry.r);
    EXPECT_EQ(drying.a, soaked.a);
    // After the 5 seconds above, this wait is more than enough to dry down to the lower limit,
    // where the water must stop at exactly DAMP.
    Seconds(StainWet::DRY_SECONDS);
    EXPECT_EQ(wet->Water(), StainWet::DAMP) << "damp, no drier";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ColourOf(a)[i], StainWet::Tint(dry, StainWet::DAMP)[i]) << i;

    // New water fills the stain up again, but its alpha must not drop and it must not be listed a
    // second time.
    pm.OnKettlePSTriggerEnter(ColliderOf(a));  // water on a soaked stain
    Seconds(0.45f);
    EXPECT_NEAR(wet->Water(), 1.0f, 0.005f);
    EXPECT_EQ(pm.wetList.size(), 1u);
    EXPECT_EQ(Alpha(a), soaked.a) << "no further fade";
}

// The kettle's last stain soaks while the finger is still down: the sponge is in the hand from then on,
// shown and following the finger, and the release puts it down.
TEST_F(PlayerMgrTest, TheSpongeHandedOverDuringAPressIsShownInTheHandAtOnce) {
    StartRun(1);
    View("Up");
    pm.ChangeTools("Daoju_1");
    engine::Input::BeginFrame();
    engine::Input::PointerDown({360, 640});
    pm.OnUpdate();
    ASSERT_TRUE(pm.kettle->GetGameObject().ActiveSelf());
    // The contacts are reported directly, all in the same frame, so the three stains finish
    // soaking together while the finger stays down.
    for (const char* name : {"People", "Foot", "Wall"}) pm.OnKettlePSTriggerEnter(ColliderOf(Stain(name)));
    // Soaking is found at a check about 1.12 s after the contact, some 67 frames; 75 frames leave
    // a margin. The loop stops at the hand-over, so the position read next is the one the script
    // gave.
    for (int frame = 0; frame < 75 && pm.currentTool.Get() != pm.sponge.Get(); ++frame) {
        engine::Input::BeginFrame();
        engine::Input::PointerMove({360, 640});
        test::TestWorld::Step();
        pm.OnUpdate();
    }
    ASSERT_EQ(pm.currentTool.Get(), pm.sponge.Get()) << "the three soaked stains hand over the sponge";
    const Vec3 handedAt = pm.sponge->Position();
    engine::Input::BeginFrame();
    // The finger now moves for the first time since the press, so a changed position shows that
    // the sponge follows it.
    engine::Input::PointerMove({300, 500});
    pm.OnUpdate();
    EXPECT_TRUE(pm.sponge->GetGameObject().ActiveSelf()) << "the sponge shows while the finger is still down";
    EXPECT_FALSE(pm.kettle->GetGameObject().ActiveSelf());
    EXPECT_NE(pm.sponge->Position(), handedAt) << "and follows the finger";
    engine::Input::BeginFrame();
    engine::Input::PointerUp({300, 500});
    pm.OnUpdate();
    EXPECT_FALSE(pm.sponge->GetGameObject().ActiveSelf()) << "the release puts it down";
}

TEST_F(PlayerMgrTest, OnLevelTwoEveryFirstSecondAndFourthWetStainHandsOverTheSponge) {
    StartRun(2);
    // Level 2's stains come in jobs of 1, 1 and 2, so the running count ends a job at 1, 2 and 4.
    // The third stain is in the middle of the last job and leaves the kettle in the hand.
    const std::pair<int, bool> steps[] = {{1, true}, {2, true}, {3, false}, {4, true}};
    for (auto [n, sponge] : steps) {
        // The hand-over before this one left the sponge in the hand, so the kettle is put back for
        // the next stain.
        pm.currentTool = pm.kettle;
        pm.OnKettlePSTriggerEnter(ColliderOf(Stain("S" + std::to_string(n))));
        Seconds(1.2f);
        EXPECT_EQ(pm.currentTool.Get() == pm.sponge.Get(), sponge) << n;
    }
}

TEST_F(PlayerMgrTest, AFlyDiesOnceAndTheThirdBringsTheMop) {
    StartRun(1);
    View("Left");
    pm.ChangeTools("Daoju_3");
    GameObject& fly = Fly("fly");
    pm.OnInsecTriggerEnter(ColliderOf(fly));
    Seconds(0.2f);
    // The kill comes a little after the contact. This second contact falls inside that wait and
    // must not add a second kill, so the count 0.9 s after the first contact is still 1.
    pm.OnInsecTriggerEnter(ColliderOf(fly));  // a second contact while the first waits
    Seconds(0.7f);
    EXPECT_EQ(pm.flyCount, 1);
    EXPECT_TRUE(fly.GetComponent<engine::Animator>()->IsInState("death1"));
    // The new tag does two jobs: a later contact no longer finds a fly, and the shovel accepts the
    // body as a piece to carry.
    EXPECT_TRUE(fly.CompareTag("Target"));
    EXPECT_EQ(fly.Layer(), 0);
    auto colliders = fly.GetComponents<engine::Collider>();
    EXPECT_FALSE(colliders[0]->Enabled());
    EXPECT_TRUE(colliders[1]->Enabled()) << "the second collider lets the dead fly be swept";
    pm.OnInsecTriggerEnter(ColliderOf(fly));
    Seconds(0.6f);
    EXPECT_EQ(pm.flyCount, 1) << "a dead fly is no fly";

    // Two different flies in the same frame, each with its own wait. With the first they make 3,
    // which finishes the flies and brings the mop and the shovel.
    pm.OnInsecTriggerEnter(ColliderOf(Fly("fly (1)")));
    pm.OnInsecTriggerEnter(ColliderOf(Fly("fly (2)")));
    Seconds(0.6f);
    EXPECT_EQ(pm.flyCount, 3);
    EXPECT_TRUE(pm.isFlyCleanFinish);
    EXPECT_EQ(pm.currentTool.Get(), pm.mop.Get());
    EXPECT_TRUE(pm.shovel->GetGameObject().ActiveSelf());
    // Stains and rubbish are still unfinished, so the level goes on.
    EXPECT_FALSE(pm.isGameOver);
}

// The shovel fills only on the exact count of its level and view.
struct FullCase {
    // fullAt counts the pieces within this view, not over the level.
    int level;
    const char* view;
    int fullAt;  // 0: never
};
std::ostream& operator<<(std::ostream& os, const FullCase& c) {
    return os << "level " << c.level << " view " << c.view;
}
class ShovelCounts : public PlayerMgrTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(ShovelCounts, TheShovelIsFullOnItsExactCount) {
    const FullCase c = GetParam();
    StartRun(c.level);
    View(c.view);
    // The full flag is checked after each piece, so filling too early fails as well as filling too
    // late. For level 1 in the left view it is false after 1 and 2 and true after 3; a view
    // without a rubbish job takes all four pieces and stays false.
    for (int n = 1; n <= 4; ++n) {
        GameObject& piece = Piece("Can" + std::to_string(n));
        pm.OnShovelTriggerEnter(ColliderOf(piece));
        EXPECT_EQ(piece.GetTransform().Parent(), pm.getObject.Get());
        EXPECT_EQ(piece.Layer(), 9);
        EXPECT_EQ(pm.isFull, n == c.fullAt) << "after " << n;
        if (pm.isFull) {
            EXPECT_EQ(heard.setImgPos, 1);
            // Once full, the carried pieces must have their colliders off, so they cannot bump
            // into anything on the way to the bin.
            for (int i = 0; i < pm.getObject->ChildCount(); ++i) {
                GameObject& carried = pm.getObject->GetChild(i)->GetGameObject();
                EXPECT_FALSE(carried.GetComponent<engine::Collider>()->Enabled());
            }
            break;
        }
    }
    if (c.fullAt == 0) {
        EXPECT_EQ(heard.setImgPos, 0);
    }
}
// Level 1 fills at 3 in the left view and again at 2 in the down view: the second load starts from
// zero and does not wait for 5. Views without a rubbish job have 0.
INSTANTIATE_TEST_SUITE_P(Views, ShovelCounts,
                         ::testing::Values(FullCase{1, "Left", 3}, FullCase{1, "Down", 2},
                                           FullCase{1, "Up", 0}, FullCase{2, "Down", 2},
                                           FullCase{2, "Left", 0}, FullCase{3, "Down", 2},
                                           FullCase{3, "Normal", 0}));

TEST_F(PlayerMgrTest, APieceThatFallsOutAndBackIsCountedOnce) {
    StartRun(1);
    View("Left");
    GameObject& piece = Piece("Can");
    pm.OnShovelTriggerEnter(ColliderOf(piece));
    // Taking the piece off its parent stands for its falling out. Touching the shovel again must
    // make it a child once more without raising the count.
    piece.GetTransform().SetParent(nullptr);
    pm.OnShovelTriggerEnter(ColliderOf(piece));
    EXPECT_EQ(pm.currentRubbish, 1);
    EXPECT_EQ(piece.GetTransform().Parent(), pm.getObject.Get());
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Paper", "Player")));  // not rubbish: ignored
    EXPECT_EQ(pm.currentRubbish, 1);
}

TEST_F(PlayerMgrTest, AFullShovelTravelsToTheBinEmptiesAndTheScriptGoesOn) {
    StartRun(1);
    View("Left");
    pm.ChangeTools("Daoju_4");
    for (const char* name : {"fly", "fly (1)", "fly (2)"})
        pm.OnShovelTriggerEnter(ColliderOf(Piece(name, "Target")));
    ASSERT_TRUE(pm.isFull);
    EXPECT_FALSE(pm.currentTool) << "the mop was put down";
    const Vec3 start = pm.shovel->Position();
    // The bin lies 0.5 to the side and 3 higher. The shovel may follow only the sideways part, so
    // its height is checked after each step.
    pm.shovelMovePos = start + Vec3(0.5f, 3.0f, 0);  // the bin: its height is not the shovel's
    const float y = start.y;
    // Stops as soon as the shovel arrives, which clears isFull. Forty frames is an upper limit, so
    // a shovel that does not arrive fails the check below instead of looping on.
    for (int frame = 0; frame < 40 && pm.isFull; ++frame) {
        engine::Time::SetTimeScale(1);
        test::TestWorld::Step();
        pm.ShovelMove();
        EXPECT_NEAR(pm.shovel->Position().y, y, 1e-5f);
    }
    EXPECT_FALSE(pm.isFull);
    // Arrival counts once the shovel is close enough, so x may differ from the bin's by about
    // 0.01.
    EXPECT_NEAR(pm.shovel->Position().x, start.x + 0.5f, 0.011f);
    // Three flies make one picture, named after their kind and without the number of the single
    // piece.
    EXPECT_EQ(heard.images, std::vector<std::string>{"one:fly"});
    EXPECT_EQ(pm.rubbishCount, 3);
    EXPECT_EQ(pm.getObject->ChildCount(), 0);
    EXPECT_FALSE(pm.shovel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pm.isRubbishFinish) << "the level's second load is still to come";
    // The next job follows after its delay of about 1 second: the down view, with the mop and with
    // the shovel at that view's own place.
    Seconds(1.1f);
    EXPECT_EQ(heard.views.back(), "Down");
    EXPECT_EQ(pm.currentTool.Get(), pm.mop.Get());
    ExpectNear(pm.shovel->Position(), Vec3(-12.762f, 0, 12.291f), "the shovel's place in the down view");

    // The second load: two pieces, both pictures.
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Can")));
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Paper")));
    ASSERT_TRUE(pm.isFull);
    // With the target at the shovel's own position a single call arrives and empties it, so the
    // second load needs no travel frames.
    pm.shovelMovePos = pm.shovel->Position();
    pm.ShovelMove();
    EXPECT_EQ(heard.images.back(), "two:Can,Paper");
    // The count runs over the whole level: 3 from the first load and 2 from this one. That
    // finishes the rubbish, and the script moves on to the stains in the up view.
    EXPECT_EQ(pm.rubbishCount, 5);
    EXPECT_TRUE(pm.isRubbishFinish);
    Seconds(1.1f);
    EXPECT_EQ(heard.views.back(), "Up");
    EXPECT_EQ(pm.currentTool.Get(), pm.kettle.Get());
}

TEST_F(PlayerMgrTest, ALoadOfOnePieceShowsThatPieceAndStillEmpties) {
    StartRun(2);
    View("Down");
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Can")));
    // Level 2's down view fills at 2 pieces, so the flag is set by hand to send off a load of one.
    // Emptying must cope with a missing second piece and send the message for one picture.
    pm.isFull = true;  // a view button pressed mid-load can leave one piece on a travelling shovel
    pm.shovelMovePos = pm.shovel->Position();
    pm.ShovelMove();
    EXPECT_EQ(heard.images, std::vector<std::string>{"one:Can"});
    EXPECT_EQ(pm.getObject->ChildCount(), 0);
    EXPECT_EQ(pm.rubbishCount, 1);
}

TEST_F(PlayerMgrTest, TheLevelEndsOnceAfterTwoAndAHalfSecondsWithTheFrontViewBack) {
    StartRun(2);
    View("Down");
    pm.ChangeTools("Daoju_2");
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    // The rubbish is marked as done by hand. With the stain count at 3, the rub below finishes the
    // last of level 2's four stains, and the end check can pass.
    pm.isRubbishFinish = true;
    GameObject& stain = Stain("Other");
    pm.bloodCount = 3;
    Rub(stain);  // the fourth stain: the stains are finished, no fly was needed
    pm.FinishCheck();
    EXPECT_TRUE(pm.isGameOver);
    EXPECT_FALSE(pm.currentTool);
    EXPECT_FALSE(pm.sponge->GetGameObject().ActiveSelf());
    EXPECT_EQ(heard.views.back(), "Normal");
    EXPECT_EQ(heard.hideDir, 1);
    // 2.45 s is 147 frames and the 0.1 s after it makes 153, on either side of the 150 frames
    // after which the result is sent.
    Seconds(2.45f);
    EXPECT_TRUE(heard.results.empty());
    Seconds(0.1f);
    EXPECT_EQ(heard.results, std::vector<bool>{true});
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);

    // Input is ignored after the end.
    pm.currentTool = pm.kettle;
    engine::Input::BeginFrame();
    engine::Input::PointerDown({10, 10});
    pm.OnUpdate();
    EXPECT_FALSE(pm.kettle->GetGameObject().ActiveSelf());
}

TEST_F(PlayerMgrTest, LevelOneNeedsItsFliesAndEndingInTheFrontViewSendsNoViewChange) {
    StartRun(1);
    // Everything but the flies is done, so the first check must not end level 1; setting the fly
    // flag alone makes the second check end it.
    pm.isRubbishFinish = pm.isBloodCleanFinish = true;
    pm.FinishCheck();
    EXPECT_FALSE(pm.isGameOver);
    pm.isFlyCleanFinish = true;
    pm.FinishCheck();
    EXPECT_TRUE(pm.isGameOver);
    // The run is still in the front view, so there is nothing to switch back and no direction sign
    // to hide.
    EXPECT_TRUE(heard.views.empty());
    EXPECT_EQ(heard.hideDir, 0);
    Seconds(2.6f);
    EXPECT_EQ(heard.results.size(), 1u);

    // A level whose script cannot be read hands nothing over and never ends.
    std::filesystem::remove(engine::Paths::AssetsDir() / "levels/Level_1.json");
    engine::LogCapture log;
    // The script is read when a run starts, so this second start is the one that misses the
    // removed file and logs one error.
    StartRun(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    pm.GameStart();
    // Even with the three finish flags set the end check must refuse, because without a script
    // there is no level to complete.
    pm.isRubbishFinish = pm.isBloodCleanFinish = pm.isFlyCleanFinish = true;
    pm.FinishCheck();
    Seconds(1.1f);
    EXPECT_FALSE(pm.isGameOver);
    EXPECT_FALSE(pm.currentTool);
}

TEST_F(PlayerMgrTest, RoutinesThatComeDueAfterTheEndChangeNothing) {
    StartRun(1);
    View("Left");
    pm.ChangeTools("Daoju_3");
    // Both contacts start a wait that is still running when the level ends. The 1.5 s below is
    // longer than the kill's wait and the soak, so both come due after the end and must neither
    // count nor hand over a tool.
    pm.OnInsecTriggerEnter(ColliderOf(Fly("fly")));
    pm.OnKettlePSTriggerEnter(ColliderOf(Stain("People")));
    pm.isFlyCleanFinish = pm.isBloodCleanFinish = pm.isRubbishFinish = true;
    pm.FinishCheck();
    Seconds(1.5f);
    EXPECT_EQ(pm.flyCount, 0);
    EXPECT_TRUE(pm.wetList.empty());
    EXPECT_FALSE(pm.currentTool);
}

// A stain that comes clean lights up a clean patch and a sparkle at its place, once; the flash fades and
// goes. Frames that wipe without finishing flash nothing.
TEST_F(PlayerMgrTest, AFinishedStainFlashesCleanOnceAtItsPlace) {
    StartRun(1);
    View("Up");
    GameObject& stain = Stain("Wall", "Blood", 128);  // a 100 px stroke is 48% of it; Wall needs 70%
    // Position, turn and an uneven scale all differ from the defaults, so a flash that failed to
    // copy one of them would be noticed.
    stain.GetTransform().SetPosition({1, 2, 3});
    stain.GetTransform().SetEulerAngles({90, 0, 0});
    stain.GetTransform().SetLocalScale({0.5f, 0.4f, 1});
    // Two strokes side by side: the first leaves the stain below its 70%, the second brings it
    // over, and only then may the flash appear.
    Rub(stain, {0.3f, 0.5f});
    EXPECT_TRUE(engine::FindObjectsOfType<CleanFlash>().empty()) << "wiped, not clean";
    Rub(stain, {0.7f, 0.5f});
    ASSERT_EQ(pm.bloodCount, 1);
    std::vector<CleanFlash*> flashes = engine::FindObjectsOfType<CleanFlash>();
    ASSERT_EQ(flashes.size(), 1u);
    engine::Transform& at = flashes[0]->GetTransform();
    ExpectNear(at.Position(), {1, 2, 3}, "at the stain");
    ExpectNear(at.LocalScale(), {0.5f, 0.4f, 1}, "as large as the stain");
    EXPECT_NEAR(glm::dot(at.Rotation(), stain.GetTransform().Rotation()), 1.0f, 1e-4f) << "turned as the stain";
    GameObject& patch = at.Find("Patch")->GetGameObject();
    Seconds(0.1f);
    EXPECT_NEAR(ColourOf(patch).a, 0.8f, 0.05f) << "lit at its peak";
    const auto* sparkle = at.Find("Sparkle")->GetGameObject().GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(sparkle->ParticleCount(), 8);
    // Now 0.7 s into a flash of 1 s that rose to 0.8 in its first 0.1 s, so the patch must be past
    // its peak but not yet out.
    Seconds(0.6f);
    EXPECT_GT(ColourOf(patch).a, 0.0f);
    EXPECT_LT(ColourOf(patch).a, 0.4f) << "fading";
    EXPECT_EQ(engine::FindObjectsOfType<CleanFlash>().size(), 1u) << "one flash for one stain";
    // At 1.1 s the patch is over, but the sparks live 1.5 s, so the flash object has to outlast
    // its patch. By 2.1 s it is gone.
    Seconds(0.4f);
    EXPECT_FALSE(patch.ActiveSelf()) << "the patch is out";
    Seconds(1.0f);
    EXPECT_TRUE(engine::FindObjectsOfType<CleanFlash>().empty()) << "gone with its last spark";
}

// Foam comes from the rubbed point, towards the camera, only in frames whose wipe erased pixels.
TEST_F(PlayerMgrTest, TheSpongeFoamsOnlyWhileItErasesPixels) {
    StartRun(1);
    View("Up");
    const engine::ParticleSystem* foam = pm.Foam();
    ASSERT_NE(foam, nullptr);
    GameObject& stain = Stain("Floor1", "Blood", 512);
    stain.GetTransform().SetPosition(CameraPos("UpCa") + Vec3(0, 0, 2));
    Seconds(0.05f);  // a frame time of 1/60 s: 10 bubbles a frame of erasing
    Rub(stain, {0.5f, 0.5f});
    EXPECT_EQ(foam->ParticleCount(), 10);
    for (const engine::Particle& p : foam->Particles()) {
        // The cameras look along +Z, so towards the camera is -Z: the bubbles start FOAM_LIFT in
        // front of the stain instead of inside its surface.
        ExpectNear(p.position, stain.GetTransform().Position() + Vec3(0, 0, -SpongeTool::FOAM_LIFT),
                   "in front of the rubbed point");
        EXPECT_LT(p.velocity.z, 0.0f) << "out of the stain, towards the camera";
    }
    // The rub before has already erased this spot, so five more wipes there change no pixel and
    // the count must stay at 10.
    for (int i = 0; i < 5; ++i) Rub(stain, {0.5f, 0.5f});  // the same place: nothing left to erase
    EXPECT_EQ(foam->ParticleCount(), 10);
    // On a 512 pixel texture this lies about 154 pixels away from the middle in each direction,
    // more than the 100 pixel stroke, so the pixels are untouched and a second frame's 10 bubbles
    // are added.
    Rub(stain, {0.2f, 0.2f});  // fresh pixels
    EXPECT_EQ(foam->ParticleCount(), 20);

    GameObject& dry = Stain("Wall", "Blood", 512);
    // Without a texture the wipe can erase nothing, so it must add no foam either.
    dry.GetComponent<engine::MeshRenderer>()->GetMaterial().SetMainTexture(nullptr);
    engine::LogCapture log;
    Rub(dry);  // nothing to wipe: no foam
    EXPECT_EQ(foam->ParticleCount(), 20);
}

TEST_F(PlayerMgrTest, WipedStainsAreRestoredOnTheNextRunAndOnInitTexture) {
    StartRun(1);
    GameObject& stain = Stain("People", "Blood", 128);
    engine::Texture2D& tex = *textures.back();
    // A copy of the bytes, not a pointer, since wiping changes the texture in place.
    const std::vector<uint8_t> before(tex.Data(), tex.Data() + tex.ByteSize());
    Rub(stain);
    ASSERT_NE(std::vector<uint8_t>(tex.Data(), tex.Data() + tex.ByteSize()), before);
    // The first way back: the message alone restores the pixels within the same run.
    Send::SendMsg(SendType::InitTexture);
    EXPECT_EQ(std::vector<uint8_t>(tex.Data(), tex.Data() + tex.ByteSize()), before);

    Rub(stain);
    // The second way back: starting a run restores them too, and the wiper forgets its count, so
    // the stain begins the new run untouched.
    StartRun(1);  // a restart, without the next button
    EXPECT_EQ(std::vector<uint8_t>(tex.Data(), tex.Data() + tex.ByteSize()), before);
    EXPECT_EQ(pm.wiper.ChangedCount(stain.GetTransform()), 0);
}

TEST_F(PlayerMgrTest, MissingToolTemplatesAreReportedAndTheRunGoesOn) {
    // Replaces the fixture's shovel with one that has neither Trigger nor Object. It has to be
    // written before the run starts, because that is when the tools are made.
    world.WriteAsset("Prefab/Tool/boji.json", R"({"name": "boji"})");
    engine::LogCapture capture;
    StartRun(1);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "no child \"Trigger\""));
    View("Left");
    // The mop must still reach the hand although the shovel that comes with it lacks its parts.
    pm.ChangeTools("Daoju_4");
    EXPECT_EQ(pm.currentTool.Get(), pm.mop.Get());
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Can")));  // no load to carry it: ignored
    EXPECT_EQ(pm.currentRubbish, 0);
}

using testing_support::EffectLog;

TEST_F(PlayerMgrTest, EachMomentOfTheLevelHasItsSound) {
    auto device = std::make_unique<EffectLog>();
    // The reference is taken before the pointer is moved away. The audio device then owns the log,
    // which the test goes on reading through this reference.
    EffectLog& log = *device;
    engine::AudioDevice::Use(std::move(device));
    for (const char* name : {"water", "spray", "rub", "flydie", "bin", "stain", "win", "music"})
        world.CopyProjectAsset(std::string("Sound/") + name + ".wav");
    GameObject::Create("Startup")->AddComponent<SoundMgr>();
    test::TestWorld::Step();  // its channels come with its first frame

    StartRun(1);
    pm.GameStart();
    test::TestWorld::Step();  // the music starts on the sound player's next frame
    EXPECT_EQ(log.music, std::vector<std::string>{"music"});
    // Gives an empty string while nothing has been played, so a missing sound shows up as a failed
    // comparison and not as a read past the end.
    const auto last = [&] { return log.effects.empty() ? std::string() : log.effects.back(); };
    GameObject& stain = Stain("People");
    pm.OnKettlePSTriggerEnter(ColliderOf(stain));
    EXPECT_EQ(last(), "water");
    pm.OnInsecTriggerEnter(ColliderOf(Fly("fly")));
    EXPECT_EQ(last(), "spray");
    // The spray sounds at the contact, the death sound only when the fly dies after its wait,
    // which 0.6 s covers.
    Seconds(0.6f);
    EXPECT_EQ(last(), "flydie");
    Seconds(0.2f);
    Rub(stain);  // an 8x8 texture: one stroke finishes it
    ASSERT_GE(log.effects.size(), 2u);
    // One wipe plays two sounds in this order: the rub itself, then the finished stain.
    EXPECT_EQ(log.effects[log.effects.size() - 2], "rub");
    EXPECT_EQ(last(), "stain");
    View("Left");
    pm.OnShovelTriggerEnter(ColliderOf(Piece("Can")));
    // One piece does not fill level 1's left view, so the flag is set by hand, and the target set
    // next is the shovel's own place: one call empties it.
    pm.isFull = true;
    pm.shovelMovePos = pm.shovel->Position();
    pm.ShovelMove();
    EXPECT_EQ(last(), "bin");
    // With all three kinds marked as done, the end check ends the level and plays its last sound
    // at once, before the delayed result.
    pm.isFlyCleanFinish = pm.isBloodCleanFinish = pm.isRubbishFinish = true;
    pm.FinishCheck();
    EXPECT_EQ(last(), "win");
}

}  // namespace
}  // namespace scour

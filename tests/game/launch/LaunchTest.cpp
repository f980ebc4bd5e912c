/*
 * Loads start-up scenes into a new TestWorld and checks what stands once Launch has woken: one
 * startup object carrying Launch, CoDelegator and SoundMgr, which stays alive when another scene
 * replaces the first. The LaunchTest cases use the project's own scene, while the placed and order
 * cases write small scenes whose component order is the thing under test. Whatever start-up reads
 * or reports to, such as saved switches, an audio device or a log capture, has to be in place
 * before the scene is loaded.
 */
#include "game/launch/Launch.h"

#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/core/CoDelegator.h"
#include "game/resources/LocalSave.h"
#include "game/resources/SoundMgr.h"
#include "engine/ui/Button.h"
#include "tests/support/EffectLog.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::GameObject;

// The startup scene of the project, as shipped.
class LaunchTest : public ::testing::Test {
  protected:
    // The asset has to be in the test's project before LoadStartup can load a scene by the name
    // "Launch".
    LaunchTest() { world.CopyProjectAsset("scenes/Launch.json"); }

    // Gives null when the scene holds no Launch. The checks here are EXPECT because ASSERT returns
    // without a value and so does not compile in a function that returns one; callers assert on
    // the pointer instead.
    GameObject* LoadStartup() {
        EXPECT_TRUE(engine::SceneManager::LoadScene("Launch"));
        Launch* launch = engine::FindObjectOfType<Launch>();
        EXPECT_NE(launch, nullptr);
        return launch ? &launch->GetGameObject() : nullptr;
    }

    // Built before the constructor body that copies into it, and new for each test, so no test
    // sees assets written by another.
    test::TestWorld world;
};

// Counts twice on purpose: on the startup object, and over the whole world, where a stray copy on
// some other object would show. The address checks tie the singletons to this very object.
void ExpectOneOfEach(const GameObject& startup) {
    EXPECT_EQ(startup.GetComponents<Launch>().size(), 1u);
    EXPECT_EQ(startup.GetComponents<CoDelegator>().size(), 1u);
    EXPECT_EQ(startup.GetComponents<SoundMgr>().size(), 1u);
    EXPECT_EQ(&CoDelegator::Instance().GetGameObject(), &startup);
    EXPECT_EQ(&SoundMgr::Instance().GetGameObject(), &startup);
    EXPECT_EQ(engine::FindObjectsOfType<Launch>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<CoDelegator>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<SoundMgr>().size(), 1u);
}

// The capture opens before the load because both lines are written during it. Fixed indexes 0 and
// 1 also demand that nothing is logged ahead of the banner.
TEST_F(LaunchTest, TheBannerComesFirst) {
    engine::LogCapture capture;
    ASSERT_NE(LoadStartup(), nullptr);
    const auto& lines = capture.Entries();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].message, " Launch Awake Begin......");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].message, " ZephFrameWork Version:0.1.5");
    EXPECT_TRUE(engine::Screen::NeverSleep());
}

// A decimal comma, as some players' systems would have it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Only the global locale is changed, and a stream takes that locale when it is constructed, so a
// second stream has to be made after the load. The locale object owns the new facet and deletes
// it. std::stod goes by the C locale instead, hence its own check.
TEST_F(LaunchTest, NumbersUseADecimalPointAfterStartUp) {
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::ostringstream before;
    before << 1.5;
    ASSERT_EQ(before.str(), "1,5") << "the test's own locale took";

    ASSERT_NE(LoadStartup(), nullptr);
    std::ostringstream after;
    after << 1.5;
    EXPECT_EQ(after.str(), "1.5");
    EXPECT_EQ(std::stod("2.25"), 2.25);
}

TEST_F(LaunchTest, TheStartupObjectCarriesOneOfEachAndSurvivesASceneLoad) {
    GameObject* startup = LoadStartup();
    ASSERT_NE(startup, nullptr);
    ExpectOneOfEach(*startup);
    EXPECT_EQ(startup->SceneHandle(), engine::World::PERSISTENT_SCENE);
    world.Step();
    ASSERT_NE(SoundMgr::Instance().bgSource, nullptr);

    bool done = false;
    // The flag comes in as a parameter rather than a capture: a coroutine's frame keeps its
    // parameters, but captures live in the lambda object, which is gone after this statement. The
    // flag itself must outlive the routine, and does, being a local of the whole test.
    CoDelegator::Coroutine([](bool& flag) -> engine::Routine {
        co_await engine::WaitForSeconds{0.1f};
        flag = true;
    }(done));

    world.WriteAsset("scenes/Level_1.json", R"({"objects": [{"name": "Room"}]})");
    // The raw pointer cannot tell whether its object still lives. The Ref can, so it is asserted
    // before startup is used again.
    const engine::Ref<GameObject> kept(startup);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Level_1"));
    ASSERT_TRUE(kept);
    EXPECT_NE(engine::FindGameObject("Room"), nullptr);
    ExpectOneOfEach(*startup);
    EXPECT_NE(startup->GetTransform().Find("musicBg"), nullptr);
    EXPECT_NE(startup->GetTransform().Find("soundGo"), nullptr);
    // The field must still point at the source on the surviving child, not at one made anew by the
    // load.
    EXPECT_EQ(SoundMgr::Instance().bgSource,
              startup->GetTransform().Find("musicBg")->GetGameObject().GetComponent<engine::AudioSource>());

    world.Step(10);
    EXPECT_TRUE(done) << "a routine on CoDelegator goes on across the load";
}

// The switch is saved before the scene loads, since start-up is what has to pick it up. Silence
// means volume 0 on a source that exists, not a missing source.
TEST_F(LaunchTest, MusicTurnedOffInAnEarlierRunStaysSilent) {
    LocalSave::SetBool("OpenMusic", false);  // what the earlier run saved
    ASSERT_NE(LoadStartup(), nullptr);
    world.Step(2);
    ASSERT_NE(SoundMgr::Instance().bgSource, nullptr);
    EXPECT_FALSE(SoundMgr::Instance().MusicOn());
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 0.0f);
}

TEST_F(LaunchTest, SoundTurnedOffInAnEarlierRunKeepsTheEffectsAndClicksSilent) {
    auto device = std::make_unique<testing_support::EffectLog>();
    // Taken before the move: ownership passes to AudioDevice, but the object stays where it is, so
    // the reference goes on reading what is played.
    testing_support::EffectLog& log = *device;
    engine::AudioDevice::Use(std::move(device));
    world.CopyProjectAsset("Sound/click.wav");
    LocalSave::SetBool("OpenSound", false);  // what the earlier run saved
    ASSERT_NE(LoadStartup(), nullptr);
    world.Step(2);
    ASSERT_NE(SoundMgr::Instance().soundSource, nullptr);
    EXPECT_FALSE(SoundMgr::Instance().SoundOn());
    EXPECT_FLOAT_EQ(SoundMgr::Instance().soundSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f) << "the music is its own switch";
    // The press still counts and the effect still reaches the device; only its volume is 0. The
    // test therefore checks both the recorded name and the volume.
    EXPECT_TRUE(GameObject::Create("Any")->AddComponent<engine::Button>()->Click());
    ASSERT_EQ(log.effects, std::vector<std::string>{"click"});
    EXPECT_FLOAT_EQ(log.volumes.back(), 0.0f) << "the click goes out silent";
}

// With no "OpenMusic" key stored, the switch counts as on.
TEST_F(LaunchTest, MusicPlaysOnAFreshStore) {
    ASSERT_NE(LoadStartup(), nullptr);
    world.Step(2);
    ASSERT_NE(SoundMgr::Instance().bgSource, nullptr);
    EXPECT_TRUE(SoundMgr::Instance().MusicOn());
    EXPECT_FLOAT_EQ(SoundMgr::Instance().bgSource->Volume(), 1.0f);
}

// After start-up every button's press plays the click, once per press however many listeners it has,
// and a press that clicks nothing plays nothing.
TEST_F(LaunchTest, EveryButtonPressPlaysTheClick) {
    auto device = std::make_unique<testing_support::EffectLog>();
    testing_support::EffectLog& log = *device;
    engine::AudioDevice::Use(std::move(device));
    world.CopyProjectAsset("Sound/click.wav");
    ASSERT_NE(LoadStartup(), nullptr);
    world.Step(2);
    auto* button = GameObject::Create("Any")->AddComponent<engine::Button>();
    // Two listeners and one press give clicks == 2 but a single "click" effect, so the sound hangs
    // on the press and not on the listener list.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(log.effects, std::vector<std::string>{"click"});
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    world.Step(12);  // past the effect's cool-down
    button->SetInteractable(true);
    EXPECT_TRUE(button->Click());
    // Two entries in all, from the first and last presses; an effect from the refused press would
    // make a third.
    EXPECT_EQ(log.effects, (std::vector<std::string>{"click", "click"}));
}

// The duplicate goes together with its object and that object's child, so Lamp vanishes too, while
// Room from the same scene stays. Neither banner line may appear again, and the instance is still
// the first Launch.
TEST_F(LaunchTest, ASecondLaunchDestroysItselfWithoutRunningTheStartUp) {
    GameObject* startup = LoadStartup();
    ASSERT_NE(startup, nullptr);
    world.Step();
    world.WriteAsset("scenes/Level_2.json", R"({"objects": [
      {"name": "Room"},
      {"name": "StrayLaunch", "components": [{"type": "Launch"}], "children": [{"name": "Lamp"}]}
    ]})");

    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Level_2"));
    // Compares the whole list, so one further warning would fail as well.
    EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"has instance destory Launch"});
    EXPECT_FALSE(capture.Has(engine::LogLevel::Info, "Launch Awake Begin"));
    EXPECT_FALSE(capture.Has(engine::LogLevel::Info, "ZephFrameWork"));
    EXPECT_EQ(engine::FindGameObject("StrayLaunch"), nullptr);
    EXPECT_EQ(engine::FindGameObject("Lamp"), nullptr);
    EXPECT_NE(engine::FindGameObject("Room"), nullptr);
    EXPECT_EQ(&Launch::Instance().GetGameObject(), startup);
    ExpectOneOfEach(*startup);
    // Checked again a step later, so that components added or removed only once the frame runs are
    // caught too.
    world.Step();
    ExpectOneOfEach(*startup);
}

// The scene author may already have placed the framework components on the startup object, before or
// after Launch.
struct Placed {
    // Becomes the tail of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // The order matters: it is the order in which the scene text lists them.
    std::vector<const char*> components;
};

// Lets a failing case print its name in place of the raw bytes of the struct.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << p.name;
}

class LaunchPlacedTest : public ::testing::TestWithParam<Placed> {
  protected:
    test::TestWorld world;
};

TEST_P(LaunchPlacedTest, TheStartupObjectStillCarriesOneOfEach) {
    // Builds the JSON array by hand. For {"CoDelegator", "Launch"} it becomes {"type":
    // "CoDelegator"}, {"type": "Launch"}, with the comma added only once the list is not empty.
    std::string list;
    for (const char* c : GetParam().components)
        list += std::string(list.empty() ? "" : ", ") + R"({"type": ")" + c + R"("})";
    world.WriteAsset("scenes/Start.json",
                     R"({"objects": [{"name": "Startup", "components": [)" + list + "]}]}");

    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
    GameObject* startup = engine::FindGameObject("Startup");
    ASSERT_NE(startup, nullptr);
    ExpectOneOfEach(*startup);
    // A component attached next to a placed one would log the duplicate warning, so a silent log
    // shows that the placed one was taken over.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    world.Step();
    ExpectOneOfEach(*startup);
    EXPECT_EQ(startup->GetTransform().ChildCount(), 2) << "one pair of sound channels";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LaunchPlacedTest,
                         ::testing::Values(Placed{"LaunchOnly", {"Launch"}},
                                           Placed{"CoDelegatorFirst", {"CoDelegator", "Launch"}},
                                           Placed{"SoundMgrAfter", {"Launch", "SoundMgr"}},
                                           Placed{"BothPlaced", {"SoundMgr", "Launch", "CoDelegator"}}),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                             return std::string(info.param.name);
                         });

// A CoDelegator that exists before Launch wakes (here placed earlier in the first scene) makes the one
// Launch attaches a duplicate: by the duplicate rule it takes the whole startup object with it, in the
// middle of Launch's creation step. The frames must go on safely afterwards.
TEST(LaunchOrderTest, ACoDelegatorMadeBeforeLaunchTakesTheStartupObjectAndTheFramesGoOn) {
    test::TestWorld world;
    // Early is listed first so that its CoDelegator is already the instance when Launch attaches
    // its own.
    world.WriteAsset("scenes/Start.json", R"({"objects": [
      {"name": "Early", "components": [{"type": "CoDelegator"}]},
      {"name": "Startup", "components": [{"type": "Launch"}]}
    ]})");
    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning, "has instance destory CoDelegator"));
    EXPECT_EQ(engine::FindGameObject("Startup"), nullptr);
    world.Step(3);
    // The early one stays the instance; it is the later copy that loses.
    EXPECT_EQ(CoDelegator::Instance().GetGameObject().Name(), "Early");
}

}  // namespace
}  // namespace scour

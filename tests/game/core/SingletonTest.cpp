/*
 * Covers two sorts of singleton: plain classes made on first read and owned by the current engine
 * runtime, and components that live on game objects. The plain tests count constructions and
 * record destructor calls to show when instances come and go. The component tests show that a
 * missing CoDelegator gets an object of its own, and that an extra CoDelegator or SoundMgr is
 * destroyed together with its object while the first one stays in place. Log capture confirms when
 * the duplicate warning appears.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/core/CoDelegator.h"
#include "game/resources/SoundMgr.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

// The count is a static member, so it can be read without creating the instance, which the first
// check depends on.
class Counted : public Singleton<Counted> {
  public:
    Counted() { ++constructed; }
    static inline int constructed = 0;
};

TEST(SingletonTest, PlainSingletonIsMadeOnceOnFirstRead) {
    EXPECT_EQ(Counted::constructed, 0) << "nothing is made before the first read";
    Counted& first = Counted::Instance();
    Counted& second = Counted::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Counted::constructed, 1);
}

// Lives outside the runtimes, so destructors that run while a runtime is torn down can still write
// to it.
std::vector<std::string> freed;

// Each N makes a separate class and so a separate singleton, which gives the test several
// instances to put in order.
template <int N>
class Noted : public Singleton<Noted<N>> {
  public:
    ~Noted() { freed.push_back("Noted" + std::to_string(N)); }
    int value = 0;
};

TEST(SingletonTest, EachRuntimeHasItsOwnAndFreesThemLastMadeFirst) {
    freed.clear();
    Noted<1>::Instance().value = 5;
    Noted<1>* outer = &Noted<1>::Instance();
    {
        engine::Runtime inner;
        Noted<2>::Instance();
        // This read also creates the inner Noted<1>, second after Noted<2>. The freeing order
        // below depends on that position.
        EXPECT_EQ(Noted<1>::Instance().value, 0) << "the inner runtime makes its own";
        Noted<3>::Instance();
        Noted<1>::Instance().value = 7;
        EXPECT_TRUE(freed.empty());
    }
    // Created in the order 2, 1, 3 and freed in reverse: 3, 1, 2. The later write of 7 creates
    // nothing, so it does not move Noted<1>.
    EXPECT_EQ(freed, (std::vector<std::string>{"Noted3", "Noted1", "Noted2"}));
    EXPECT_EQ(&Noted<1>::Instance(), outer) << "the outer runtime's instance again";
    EXPECT_EQ(Noted<1>::Instance().value, 5);
}

// Holds a reference to the caller's flag, so the flag must outlive the frames in which the routine
// still runs.
engine::Routine CoSetAfterAFrame(bool& done) {
    co_await engine::WaitForFrame{};
    done = true;
}

TEST(SingletonBehaviourTest, CoDelegatorWithNoneAnywhereMakesItsOwnObject) {
    test::TestWorld world;
    ASSERT_TRUE(engine::FindObjectsOfType<CoDelegator>().empty());
    // Capturing starts before the first read, so a duplicate warning caused by the creation itself
    // would be counted.
    engine::LogCapture capture;

    CoDelegator& host = CoDelegator::Instance();
    EXPECT_FALSE(host.IsDestroyed()) << "the new component survives its own creation step";
    EXPECT_EQ(host.GetGameObject().Name(), "CoDelegator");
    EXPECT_EQ(&CoDelegator::Instance(), &host);
    EXPECT_EQ(engine::FindObjectsOfType<CoDelegator>().size(), 1u);
    EXPECT_NE(host.GetGameObject().SceneHandle(), engine::World::PERSISTENT_SCENE) << "not kept across loads";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);

    bool done = false;
    CoDelegator::Coroutine(CoSetAfterAFrame(done));
    // The routine waits for one frame, and two steps take it past that wait.
    world.Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(&CoDelegator::Instance(), &host);
}

TEST(SingletonBehaviourTest, ASecondSoundMgrDestroysItsWholeObject) {
    test::TestWorld world;
    engine::GameObject* startup = engine::GameObject::Create("Startup");
    SoundMgr* first = startup->AddComponent<SoundMgr>();

    engine::GameObject* stray = engine::GameObject::Create("Stray");
    engine::GameObject* kid = engine::GameObject::Create("Kid");
    kid->GetTransform().SetParent(&stray->GetTransform());
    // Checked references turn empty when their object is destroyed, so they can be tested after
    // the raw pointers have become invalid.
    const engine::Ref<engine::GameObject> strayRef(stray), kidRef(kid);

    engine::LogCapture capture;
    stray->AddComponent<SoundMgr>();
    // Tested before any step: the stray object is already gone when AddComponent returns, so the
    // pointer it gives back is not used.
    EXPECT_FALSE(strayRef);
    EXPECT_FALSE(kidRef) << "the whole object goes, with its children";
    EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"has instance destory SoundMgr"});
    EXPECT_EQ(&SoundMgr::Instance(), first);
    EXPECT_FALSE(first->IsDestroyed());
    world.Step();
    EXPECT_EQ(engine::FindObjectsOfType<SoundMgr>().size(), 1u);
}

TEST(SingletonBehaviourTest, StrayCopiesInALoadedSceneDestroyThemselves) {
    test::TestWorld world;
    // Speaker is a child without a singleton of its own; it vanishes only because its parent does.
    // Room shows that the rest of the scene still loads.
    world.WriteAsset("scenes/Level_1.json", R"({"objects": [
      {"name": "Room"},
      {"name": "StrayHost", "components": [{"type": "CoDelegator"}]},
      {"name": "StraySound", "components": [{"type": "SoundMgr"}], "children": [{"name": "Speaker"}]}
    ]})");
    engine::GameObject* startup = engine::GameObject::Create("Startup");
    CoDelegator* host = startup->AddComponent<CoDelegator>();
    SoundMgr* sound = startup->AddComponent<SoundMgr>();
    // Without this the load would remove the startup object, and the copies in the new scene would
    // have no earlier instance to yield to.
    engine::DontDestroyOnLoad(*startup);

    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Level_1"));
    EXPECT_NE(engine::FindGameObject("Room"), nullptr);
    EXPECT_EQ(engine::FindGameObject("StrayHost"), nullptr);
    EXPECT_EQ(engine::FindGameObject("StraySound"), nullptr);
    EXPECT_EQ(engine::FindGameObject("Speaker"), nullptr);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning, "has instance destory CoDelegator"));
    EXPECT_TRUE(capture.Has(engine::LogLevel::Warning, "has instance destory SoundMgr"));
    EXPECT_EQ(&CoDelegator::Instance(), host);
    EXPECT_EQ(&SoundMgr::Instance(), sound);
}

}  // namespace
}  // namespace scour

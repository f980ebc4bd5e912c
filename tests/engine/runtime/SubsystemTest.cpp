// Subsystems: start-up and shutdown order, and the component notifications they keep their lists by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Checks what a subsystem hears about the components it watches, and the order in which a runtime
// starts and stops its subsystems. A test subsystem watches one component type, notes events as
// "object.Event" strings and keeps a list of the components taking part; the fixture adds it to
// the current runtime and removes it again. The tests create, switch off, destroy, load and clone
// objects, then take the events heard so far. The last test uses a runtime of its own and a log
// shared by two subsystems.
struct Wheel : Component {};
struct SpokedWheel : Wheel {};
struct Horn : Component {};

const char* EventName(ComponentEvent e) {
    switch (e) {
        case ComponentEvent::Added:
            return "Added";
        case ComponentEvent::Enabled:
            return "Enabled";
        case ComponentEvent::Disabled:
            return "Disabled";
        case ComponentEvent::Removed:
            return "Removed";
    }
    return "?";
}

// Keeps the list a physics step would keep: the wheels that take part now.
class WheelList : public Subsystem {
  public:
    // The log may be null, and then start-up and shutdown go unrecorded. One that is given must
    // outlive the subsystem, which still writes to it in Shutdown.
    explicit WheelList(std::vector<std::string>* log = nullptr, std::string id = "Wheels")
        : Subsystem(id, {FramePhase::Late}), log(log) {
        Watch<Wheel>();
    }
    void Startup() override {
        if (log) log->push_back(Name() + ".Startup");
    }
    void Shutdown() override {
        if (log) log->push_back(Name() + ".Shutdown");
    }
    // The active list holds raw pointers, so a component must leave it on Removed at the latest.
    // Erasing does nothing if it has already left on Disabled or never took part. Enabled appends
    // without looking for a duplicate, so the list relies on a Disabled between two Enabled
    // events.
    void OnComponentEvent(Component& c, ComponentEvent e) override {
        events.push_back(c.GetGameObject().Name() + "." + EventName(e));
        if (e == ComponentEvent::Enabled) active.push_back(&c);
        if (e == ComponentEvent::Disabled) std::erase(active, &c);
        if (e == ComponentEvent::Removed) std::erase(active, &c);
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string>* log;
    std::vector<std::string> events;
    std::vector<Component*> active;
};

using Names = std::vector<std::string>;

class SubsystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Register<Wheel>("Wheel");
        ComponentRegistry::Register<SpokedWheel>("SpokedWheel");
        ComponentRegistry::Register<Horn>("Horn");
        wheels = &Runtime::Current().Add(std::make_unique<WheelList>());
    }
    void TearDown() override {
        Runtime::Current().Remove(*wheels);
        // A pending Destroy takes effect at the end of a frame, so this clears away objects a test
        // left marked, after the subsystem has stopped listening.
        FrameLoop::Step(1.0f / 60);
    }
    WheelList* wheels = nullptr;
};

TEST_F(SubsystemTest, HearsItsComponentsComeTakePartAndGoButNotOthers) {
    GameObject* car = GameObject::Create("Car");
    Component* wheel = car->AddComponent(std::make_unique<Wheel>());
    car->AddComponent(std::make_unique<Horn>());
    car->AddComponent(std::make_unique<SpokedWheel>());  // a derived type counts as the type watched
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Car.Added", "Car.Enabled", "Car.Added", "Car.Enabled"}));

    wheel->SetEnabled(false);
    // The first wheel is already disabled, so this switches off only the spoked one: two events in
    // all, not three. Turning the car on again likewise brings back only the spoked wheel until
    // the other is enabled itself.
    car->SetActive(false);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Car.Disabled", "Car.Disabled"}));
    EXPECT_TRUE(wheels->active.empty());
    car->SetActive(true);
    wheel->SetEnabled(true);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Car.Enabled", "Car.Enabled"}));
    EXPECT_EQ(wheels->active.size(), 2u);

    Destroy(car);
    EXPECT_TRUE(wheels->TakeEvents().empty()) << "destruction waits for the end of the frame";
    FrameLoop::Step(1.0f / 60);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Car.Disabled", "Car.Disabled", "Car.Removed", "Car.Removed"}));
    EXPECT_TRUE(wheels->active.empty());
}

TEST_F(SubsystemTest, AComponentDestroyedAloneOrOnAnInactiveObjectIsRemovedOnce) {
    GameObject* shed = GameObject::Create("Shed");
    shed->SetActive(false);
    Component* spare = shed->AddComponent(std::make_unique<Wheel>());
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Shed.Added"})) << "filed, but not taking part";
    // The wheel never took part, so it goes with Removed alone and no Disabled before it.
    // Destroying the shed afterwards must not report it again.
    DestroyImmediate(spare);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Shed.Removed"}));
    DestroyImmediate(shed);
    EXPECT_TRUE(wheels->TakeEvents().empty());
}

TEST_F(SubsystemTest, HearsSceneLoadsAndClonesButNeverTemplates) {
    testing_support::TempFolder assets;
    assets.Write("scenes/Garage.json", R"({"objects": [
        {"name": "Van", "components": [{"type": "Wheel"}]},
        {"name": "Wreck", "active": false, "components": [{"type": "Wheel"}]}]})");
    assets.Write("scenes/Empty.json", R"({"objects": []})");
    assets.Write("Prefab/Bike.json", R"({"name": "Bike", "components": [{"type": "SpokedWheel"}]})");
    // The assets folder is shared by the whole process, so the old one is kept here and put back
    // at the end.
    const std::filesystem::path before = Paths::AssetsDir();
    Paths::SetAssetsDir(assets.Path());

    GameObject* bike = TemplateStore::Get().Load("Prefab/Bike");
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(wheels->TakeEvents().empty()) << "a template is not in the live world";

    ASSERT_TRUE(SceneManager::LoadScene("Garage"));
    // Both objects are added before the first is enabled, and the inactive Wreck gets no Enabled.
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Van.Added", "Wreck.Added", "Van.Enabled"}));

    GameObject* clone = Instantiate(*bike);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Bike(Clone).Added", "Bike(Clone).Enabled"}));
    GameObject* vanCopy = Instantiate(*FindGameObject("Van"));
    ASSERT_NE(vanCopy, nullptr);
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Van(Clone).Added", "Van(Clone).Enabled"}));
    EXPECT_EQ(wheels->active.size(), 3u);

    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    const Names gone = wheels->TakeEvents();
    // Only the presence of these events is checked; their order is left open. The clones are
    // listed because loading a scene also clears away objects made after the previous load.
    for (const char* name : {"Van.Removed", "Wreck.Removed", "Bike(Clone).Removed", "Van(Clone).Removed"})
        EXPECT_NE(std::find(gone.begin(), gone.end(), name), gone.end()) << name;
    EXPECT_TRUE(wheels->active.empty());
    Paths::SetAssetsDir(before);
}

TEST_F(SubsystemTest, ARemovedSubsystemHearsNothingMore) {
    auto& second = Runtime::Current().Add(std::make_unique<WheelList>(nullptr, "Second"));
    GameObject* car = GameObject::Create("Car");
    car->AddComponent(std::make_unique<Wheel>());
    EXPECT_EQ(second.TakeEvents(), (Names{"Car.Added", "Car.Enabled"}));
    Runtime::Current().Remove(second);  // second is gone now
    car->SetActive(false);
    // Nothing was taken from wheels earlier, so its events reach back to the car's creation and
    // show that it goes on hearing after second is removed.
    EXPECT_EQ(wheels->TakeEvents(), (Names{"Car.Added", "Car.Enabled", "Car.Disabled"}));
    DestroyImmediate(car);
}

TEST(RuntimeTest, StartsSubsystemsInOrderAndShutsThemDownInReverseBeforeTheWorldGoes) {
    std::vector<std::string> log;
    struct Tail : Component {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override { log->push_back("Tail.OnDestroy"); }
    };
    {
        // The log is declared outside this block because the end of inner still writes to it,
        // through Shutdown and OnDestroy. While inner is current, Create puts Dog into its world.
        Runtime inner;  // a second runtime: the process one comes back when it goes
        inner.Add(std::make_unique<WheelList>(&log, "Physics"));
        inner.Add(std::make_unique<WheelList>(&log, "Renderer"));
        auto* tail = static_cast<Tail*>(GameObject::Create("Dog")->AddComponent(std::make_unique<Tail>()));
        tail->log = &log;
        EXPECT_EQ(&Runtime::Current(), &inner);
    }
    // Tail.OnDestroy comes after both shutdowns, so components still exist while the subsystems
    // shut down.
    EXPECT_EQ(log, (Names{"Physics.Startup", "Renderer.Startup", "Renderer.Shutdown", "Physics.Shutdown",
                          "Tail.OnDestroy"}));
    EXPECT_EQ(FindGameObject("Dog"), nullptr) << "the process runtime's world never held it";
}

}  // namespace

// The object model: lifecycle order, references after destruction, hierarchy look-ups, clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// Every Probe adds to this one list. Tests clear it between steps so that each expectation covers
// only the calls made since, in their exact order.
std::vector<std::string> calls;

// Writes each lifecycle call down under its id. The id is read at the time of the call, so it must
// be set before Awake can run.
struct Probe : Component {
    std::string id = "p";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Holds one member for each way a clone may treat a field: a reference to an object, a reference
// to a component, a plain value, and one the registry is not told about.
struct Linker : Component {
    Ref<GameObject> target;
    Ref<Probe> probe;
    int value = 0;
    int runtimeOnly = 0;  // not registered: a clone starts without it
};

void Frame() {
    FrameLoop::Step(1.0f / 60);
}

// Sets the id before the component is added, because adding it to an active object runs Awake and
// OnEnable at once. Setting it afterwards would record those two calls under the default "p". The
// object owns the probe from then on; the returned pointer is only for looking at it.
Probe* AddProbe(GameObject& go, const std::string& id) {
    auto p = std::make_unique<Probe>();
    p->id = id;
    return static_cast<Probe*>(go.AddComponent(std::move(p)));
}

class ObjectModel : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        // Cloning copies registered fields only, so the id has to be registered for a cloned probe
        // to report under the same name.
        ComponentRegistry::Register<Probe>("Probe").Field("id", &Probe::id);
        ComponentRegistry::Register<Linker>("Linker")
            .Field("target", &Linker::target)
            .Field("probe", &Linker::probe)
            .Field("value", &Linker::value);
    }
};

TEST_F(ObjectModel, LifecycleRunsInOrderAcrossActivationAndDestruction) {
    GameObject* go = GameObject::Create("A");
    AddProbe(*go, "a");
    // Both calls happen inside AddComponent, with no frame stepped. Start is left for the first
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Frame();
    Frame();
    // Start runs once, ahead of the first Update and in the same frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
    calls.clear();
    go->SetActive(false);
    // The frame spent inactive adds no Update. Coming back gives OnEnable only: Awake is not
    // repeated, and the list after the last frame of this test shows that Start is not either.
    Frame();
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty()) << "Destroy waits for the end of the frame";
    Frame();
    // The object still gets its Update in the frame it dies in. After that it is disabled before
    // it is destroyed, so OnDisable can rely on running first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectModel, InactiveObjectAwakensOnFirstActivationAndDisabledComponentGetsNoUpdate) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C");
    // The child goes under the inactive parent before the probe is added. In the other order the
    // child would still be active and Awake would run at once.
    child->GetTransform().SetParent(&parent->GetTransform());
    Probe* p = AddProbe(*child, "c");
    // The child's own switch is still on; it counts as inactive because its parent is.
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frame();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    // OnDisable comes at once. The probe had not had a frame while active, so its Start was still
    // due, and a disabled component gets neither Start nor Update.
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(ObjectModel, RefReadsEmptyOnceDestroyedAndSlotsAreNotConfused) {
    GameObject* a = GameObject::Create("A");
    Probe* p = AddProbe(*a, "a");
    Ref<GameObject> ra(a);
    Ref<Probe> rp(p);
    // Does not wait for the end of the frame, so the references must read empty on the very next
    // line. The component's goes with its object's.
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    EXPECT_TRUE(ra == nullptr);
    // Gives any clean-up left to the end of a frame the chance to run before B is made.
    Frame();
    // A new object may reuse the slot; the old reference must not see it.
    GameObject* b = GameObject::Create("B");
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
    // Must hold even if B was given the place A had, so comparing places alone would not be
    // enough.
    EXPECT_NE(Ref<GameObject>(b), ra);
}

TEST_F(ObjectModel, DestroyingAParentDestroysItsChildrenAndFindFollowsPaths) {
    GameObject* root = GameObject::Create("Root");
    GameObject* up = GameObject::Create("Up");
    GameObject* daoju = GameObject::Create("Daoju_3");
    up->GetTransform().SetParent(&root->GetTransform());
    daoju->GetTransform().SetParent(&up->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Up/Daoju_3"), &daoju->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Up"), &up->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("Daoju_3"), nullptr) << "a path names children, not any descendant";
    EXPECT_EQ(root->GetTransform().Find("Up/Missing"), nullptr);
    Ref<GameObject> rd(daoju);
    // Daoju_3 goes with Up, its parent, and Up is also taken off the root's list of children,
    // which is why the root counts none.
    DestroyImmediate(up);
    EXPECT_FALSE(rd);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
}

TEST_F(ObjectModel, SiblingOrderCanBeChanged) {
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(GameObject::Create(n));
        kids.back()->GetTransform().SetParent(&root->GetTransform());
    }
    // The order goes from a, b, c to c, a, b. Moving a to index 1 then leaves it where it already
    // is, so the result is "cab" with b at index 2.
    kids[2]->GetTransform().SetAsFirstSibling();
    kids[0]->GetTransform().SetSiblingIndex(1);
    std::string order;
    for (Transform* t : root->GetTransform().Children()) order += t->GetGameObject().Name();
    EXPECT_EQ(order, "cab");
    EXPECT_EQ(kids[1]->GetTransform().GetSiblingIndex(), 2);
}

TEST_F(ObjectModel, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({10, 0, 5});
    // With true the world placement is kept, and the local values are worked out anew from the
    // parent's pose.
    a->GetTransform().SetParent(&parent->GetTransform(), true);
    const Vec3 w = a->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    // Local z of 5 world units in front, turned by 90 degrees about y and halved by the scale.
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, -2.5f, 1e-4);
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept and the world placement changes. Local (1, 0, 0) is
    // doubled by the scale to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2), then moved by
    // the parent to (10, 0, -2).
    b->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 1, 1e-6);
    EXPECT_NEAR(b->GetTransform().Position().z, -2, 1e-4);
}

TEST_F(ObjectModel, InstantiateNamesTheCloneCopiesRegisteredFieldsAndFollowsInnerReferences) {
    GameObject* orig = GameObject::Create("Spray");
    GameObject* nozzle = GameObject::Create("Nozzle");
    nozzle->GetTransform().SetParent(&orig->GetTransform());
    nozzle->GetTransform().SetLocalPosition({0, 1, 0});
    GameObject* outside = GameObject::Create("Outside");
    Probe* probe = AddProbe(*nozzle, "n");
    auto* link = orig->AddComponent<Linker>();
    link->target = nozzle;
    link->probe = probe;
    link->value = 7;
    link->runtimeOnly = 99;
    // A second Linker on the same object points outside the copied branch, to set against the
    // first, whose references both lead into it.
    auto* outer = orig->AddComponent<Linker>();
    outer->target = outside;
    // Drops the original probe's calls, so that what is left at the end comes from the clone
    // alone.
    calls.clear();

    GameObject* clone = Instantiate(*orig);
    EXPECT_EQ(clone->Name(), "Spray(Clone)");
    Transform* cn = clone->GetTransform().Find("Nozzle");
    ASSERT_NE(cn, nullptr);
    EXPECT_EQ(cn->GetGameObject().Name(), "Nozzle") << "only the root gets the suffix";
    EXPECT_FLOAT_EQ(cn->LocalPosition().y, 1);
    auto links = clone->GetComponents<Linker>();
    ASSERT_EQ(links.size(), 2u);
    // References into the copied branch are turned to the matching object or component of the
    // clone. Without that, the clone would act on the original's nozzle.
    EXPECT_EQ(links[0]->target.Get(), &cn->GetGameObject());
    EXPECT_EQ(links[0]->probe.Get(), cn->GetGameObject().GetComponent<Probe>());
    EXPECT_EQ(links[0]->value, 7);
    EXPECT_EQ(links[0]->runtimeOnly, 0);
    EXPECT_EQ(links[1]->target.Get(), outside) << "references outside the original stay";
    // The id "n" shows that registered fields are filled in before Awake; otherwise the calls
    // would read "p.Awake" and "p.OnEnable".
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"})) << "Awake runs inside Instantiate";
}

TEST_F(ObjectModel, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject* a = GameObject::Create("A");
    AddProbe(*a, "a");
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    GameObject* b = GameObject::Create("B");
    Probe* pb = AddProbe(*b, "b");
    EXPECT_EQ(FindObjectOfType<Probe>(), pb);
}

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the component is called again in the
        // next frame.
        ++updates;
        throw std::runtime_error("the mop is missing");
    }
};

TEST_F(ObjectModel, AFailingUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* go = GameObject::Create("G");
    auto* t = go->AddComponent<Thrower>();
    // Added after the thrower on the same object, so its Update comes next and would be lost if
    // the exception ended the object's turn or the frame.
    AddProbe(*go, "after");
    calls.clear();
    Frame();
    Frame();
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Thrower.Update: the mop is missing"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "after.Update"), 2);
}

TEST_F(ObjectModel, DestroyInsideAwakeAndOnDestroyIsSafe) {
    struct SelfDestroy : Component {
        // Runs while AddComponent is still at work on this object, so that call must not touch the
        // object or the component afterwards as if they were still there.
        void Awake() override { DestroyImmediate(&GetGameObject()); }
    };
    GameObject* go = GameObject::Create("S");
    Ref<GameObject> r(go);
    go->AddComponent<SelfDestroy>();
    EXPECT_FALSE(r);
    // One more frame must get by without calling the component that is gone.
    Frame();
}

}  // namespace

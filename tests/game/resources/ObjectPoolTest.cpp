/*
 * Checks how the pool hands out, takes back and forgets instances of JSON templates. Get loads a
 * template once into GODic and clones it, unless poolDic holds a free instance; Recycle files an
 * object there under its current name, so the key is "B(Clone)" and not "B". GetObj and RecycleObj
 * form a second pair with free lists of their own in allPoolDic and no entry in GODic. Filed
 * objects can be destroyed behind the pool's back, by a scene change for example, and hand-outs
 * have to skip them.
 */
#include "game/resources/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/support/TestWorld.h"

namespace scour {

// Missing has a name but no asset, for the failure test.
enum class PoolItem { B = 1, Missing = 2 };
template <>
struct EnumInfo<PoolItem> {
    static constexpr std::string_view name = "PoolItem";
    static constexpr std::pair<PoolItem, std::string_view> members[] = {{PoolItem::B, "B"},
                                                                        {PoolItem::Missing, "Missing"}};
};

namespace {

using engine::GameObject;
using engine::Vec3;

// The template's own name differs from its file name: the pool names instances after the file.
constexpr const char* TEMPLATE = R"({
  "name": "BTemplate",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "children": [{"name": "Up"}]
})";

class ObjectPoolTest : public ::testing::Test {
  protected:
    // The same template is written twice because Get with a folder reads Prefab/F/B, while Get
    // with a name alone reads Prefab/B. The parents stand at different places so that world and
    // local positions can be told apart.
    ObjectPoolTest() {
        world.WriteAsset("Prefab/F/B.json", TEMPLATE);
        world.WriteAsset("Prefab/B.json", TEMPLATE);
        parentA->GetTransform().SetPosition(Vec3(5, 0, 0));
        parentB->GetTransform().SetPosition(Vec3(0, 10, 0));
    }

    // Counts the free entries of Get and Recycle; those of GetObj and RecycleObj are in allPoolDic
    // and are not included.
    size_t FreeCount() const {
        size_t n = 0;
        for (const auto& [name, list] : pool.poolDic) n += list.size();
        return n;
    }

    // Has to stay the first member: the pool and the two parents below are set up in this world.
    test::TestWorld world;
    ObjectPool& pool = ObjectPool::Instance();
    GameObject* parentA = GameObject::Create("ParentA");
    GameObject* parentB = GameObject::Create("ParentB");
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ObjectPoolTest, TwoHandOutsLoadTheTemplateOnceAndGiveTwoInstances) {
    // The last argument asks for a reset, which puts local position and rotation at zero instead
    // of the template's (1, 2, 3) and 90 degrees.
    GameObject* a = pool.Get("F", "B", &parentA->GetTransform(), true);
    GameObject* b = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (GameObject* go : {a, b}) {
        EXPECT_EQ(go->Name(), "B(Clone)");
        EXPECT_EQ(go->GetTransform().Parent(), &parentA->GetTransform());
        ExpectNear(go->GetTransform().LocalPosition(), Vec3(0));
        ExpectNear(go->GetTransform().LocalEulerAngles(), Vec3(0));
        EXPECT_TRUE(go->ActiveInHierarchy());
        EXPECT_NE(go->GetTransform().Find("Up"), nullptr);
    }
    ASSERT_EQ(pool.GODic.size(), 1u);
    ASSERT_TRUE(pool.GODic.count("B"));
    EXPECT_EQ(pool.GODic["B"]->Name(), "BTemplate");  // the template itself is never renamed
    EXPECT_EQ(FreeCount(), 0u) << "a hand-out files nothing as free";

    // Without the reset the instance keeps the template's local placement.
    GameObject* c = pool.Get("F", "B", &parentA->GetTransform(), false);
    ASSERT_TRUE(c);
    ExpectNear(c->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    ExpectNear(c->GetTransform().LocalEulerAngles(), Vec3(0, 90, 0));
}

TEST_F(ObjectPoolTest, TemplateNamesMayBeEnumerationValues) {
    GameObject* a = pool.Get("F", PoolItem::B, &parentA->GetTransform(), true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "B(Clone)");
    EXPECT_TRUE(pool.GODic.count("B"));
    EXPECT_EQ(pool.Recycle(a, false), a);
    // The free list is found by name, whichever kind of argument named the template: recycled
    // after an enumeration hand-out, it returns for a string.
    EXPECT_EQ(pool.Get(std::string("F"), std::string_view("B"), &parentB->GetTransform(), true), a);
}

TEST_F(ObjectPoolTest, RecycledObjectComesBackActiveUnderTheNewParent) {
    GameObject* a = pool.Get("F", "B", &parentA->GetTransform(), true);
    GameObject* b = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(a && b);

    // With false the object is switched off and filed but stays where it is in the hierarchy.
    EXPECT_EQ(pool.Recycle(a, false), a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &parentA->GetTransform()) << "kept its parent";
    ASSERT_EQ(pool.poolDic["B(Clone)"].size(), 1u);

    // Handed out again without the reset: new parent, same place in the world.
    GameObject* again = pool.Get("F", "B", &parentB->GetTransform(), false);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().Parent(), &parentB->GetTransform());
    // It stood at (5, 0, 0) under the first parent. The second is at (0, 10, 0), so the local
    // position has to become (5, -10, 0) to keep the place in the world.
    ExpectNear(a->GetTransform().Position(), Vec3(5, 0, 0));
    EXPECT_EQ(FreeCount(), 0u);

    // Nothing free any more: the next hand-out is a new instance, not one already in use.
    GameObject* next = pool.Get("F", "B", &parentB->GetTransform(), true);
    ASSERT_TRUE(next);
    EXPECT_NE(next, a);
    EXPECT_NE(next, b);
}

TEST_F(ObjectPoolTest, RecycleFilesOnceAndMovesUnderThePoolObject) {
    GameObject* a = pool.Get("B", &parentA->GetTransform(), false);
    ASSERT_TRUE(a);
    // Without Init there is no pool object: a recycled instance goes to the top level.
    pool.Recycle(a, true);
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    // Not reset on hand-out, so the template's (1, 2, 3) was added to the parent's (5, 0, 0);
    // moving to the top level keeps that world position.
    ExpectNear(a->GetTransform().Position(), Vec3(6, 2, 3));

    pool.Init();
    ASSERT_NE(pool.PoolTrans(), nullptr);
    EXPECT_EQ(pool.PoolTrans()->GetGameObject().Name(), "Pool");
    EXPECT_EQ(pool.GetTrans(), pool.PoolTrans());
    // The second return still moves the object under the new pool object, but a second entry would
    // let two users receive the same instance.
    pool.Recycle(a, true);  // given back twice: still one free entry
    EXPECT_EQ(a->GetTransform().Parent(), pool.PoolTrans());
    EXPECT_EQ(pool.poolDic["B(Clone)"].size(), 1u);

    EXPECT_EQ(pool.Get("B", true), a);
    EXPECT_EQ(a->GetTransform().Parent(), pool.PoolTrans())
        << "the short form hands out under the pool object";
    // The single free entry is gone by now, so a new instance has to be made.
    GameObject* second = pool.Get("B", true);
    EXPECT_NE(second, a);
}

TEST_F(ObjectPoolTest, RenamedObjectIsFiledUnderItsNewName) {
    GameObject* a = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(a);
    // Recycle uses the name at the time of return, so this object no longer counts as a free B and
    // the next hand-out is a new one.
    a->SetName("Special");
    pool.Recycle(a, false);
    ASSERT_EQ(pool.poolDic["Special"].size(), 1u);
    EXPECT_EQ(pool.poolDic["Special"].front().Get(), a);

    GameObject* b = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(ObjectPoolTest, ClearForgetsEverythingAndDestroysNothing) {
    GameObject* a = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(a);
    // A Ref turns false once its object is destroyed, so it can tell a forgotten object from a
    // dead one.
    const engine::Ref<GameObject> kept(a);
    pool.Recycle(a, false);
    pool.Clear();
    EXPECT_TRUE(pool.GODic.empty());
    EXPECT_TRUE(pool.poolDic.empty());
    EXPECT_TRUE(pool.allPoolDic.empty());
    EXPECT_TRUE(kept) << "Clear destroys nothing";

    GameObject* b = pool.Get("F", "B", &parentA->GetTransform(), true);
    ASSERT_TRUE(b);
    // The first object still exists, but the pool has lost track of it and cannot hand it out
    // again.
    EXPECT_NE(b, a);
    EXPECT_TRUE(pool.GODic.count("B")) << "the template is loaded and recorded again";
}

TEST_F(ObjectPoolTest, DestroyedEntriesAreSkipped) {
    GameObject* a = pool.Get("B", &parentA->GetTransform(), true);
    GameObject* b = pool.Get("B", &parentA->GetTransform(), true);
    ASSERT_TRUE(a && b);
    pool.Recycle(a, false);
    pool.Recycle(b, false);
    // Destroyed while still filed: the next hand-out has to pass over the dead entry and return
    // the other one.
    engine::DestroyImmediate(a);
    EXPECT_EQ(pool.Get("B", &parentB->GetTransform(), true), b);
    // Both entries are gone: the dead one was dropped and the live one handed out.
    EXPECT_TRUE(pool.poolDic["B(Clone)"].empty());
}

TEST_F(ObjectPoolTest, ASceneChangeTakesTheFreeInstancesAndTheHandOutMakesANewOne) {
    world.WriteAsset("scenes/Empty.json", R"({"objects": []})");
    pool.Init();
    GameObject* a = pool.Get("F", "B", true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetTransform().Parent(), pool.PoolTrans());
    const engine::Ref<GameObject> old(a);
    // Moves the instance under the pool object, so it shares that object's fate when the scene
    // changes.
    pool.Recycle(a, true);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Empty"));
    // From here on the raw pointer is dead; the Ref is what may still be asked.
    ASSERT_FALSE(old) << "the pool object and its children belong to the old scene";
    EXPECT_EQ(pool.PoolTrans(), nullptr);

    GameObject* b = pool.Get("F", "B", true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), "B(Clone)");
    EXPECT_TRUE(b->ActiveInHierarchy());
    // Without a pool object, the short form places its instance at the top level of the active
    // scene.
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->SceneHandle(), engine::World::Get().ActiveScene());
}

TEST_F(ObjectPoolTest, MissingTemplateGivesNullAndRecordsNothing) {
    engine::LogCapture capture;
    EXPECT_EQ(pool.Get("F", "Nope", &parentA->GetTransform(), true), nullptr);
    EXPECT_EQ(pool.Get(PoolItem::Missing, &parentA->GetTransform(), true), nullptr);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/F/Nope"));
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Missing"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(pool.GODic.empty());
    // A failed hand-out leaves no half-made child under the parent.
    EXPECT_EQ(parentA->GetTransform().ChildCount(), 0);

    // Nothing was recorded, so the template is looked for again once it exists.
    world.WriteAsset("Prefab/F/Nope.json", R"({"name": "Nope"})");
    GameObject* late = pool.Get("F", "Nope", &parentA->GetTransform(), true);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Name(), "Nope(Clone)");
}

TEST_F(ObjectPoolTest, GenericPairHandsOutToOneUserAtATime) {
    // Takes the whole folder, "Prefab/F", where Get adds "Prefab/" itself.
    GameObject* a = pool.GetObj<GameObject>("Prefab/F", "B");
    GameObject* b = pool.GetObj<GameObject>("Prefab/F", "B");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "an object in use is not handed out again";
    EXPECT_EQ(a->Name(), "B(Clone)");
    EXPECT_TRUE(a->IsLive()) << "an instance, not the shared template";
    EXPECT_EQ(pool.GODic.size(), 0u);
    EXPECT_TRUE(pool.allPoolDic["B(Clone)"].empty());

    // Given back twice, it is still filed once; it keeps its activity and parent.
    EXPECT_EQ(pool.RecycleObj(a), a);
    // A second filing would show two lines further down, where the next two hand-outs would both
    // be the same object.
    pool.RecycleObj(a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(pool.GetObj<GameObject>("Prefab/F", "B"), a);
    GameObject* c = pool.GetObj<GameObject>("Prefab/F", "B");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);

    // A destroyed free entry is dropped, and a missing asset gives null after the loader's line.
    pool.RecycleObj(c);
    // Destroyed while it is the one free entry, so the hand-out below has to drop it and make a
    // live instance.
    engine::DestroyImmediate(c);
    GameObject* d = pool.GetObj<GameObject>("Prefab/F", "B");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsLive());
    engine::LogCapture capture;
    EXPECT_EQ(pool.GetObj<GameObject>("Prefab/F", "Nope"), nullptr);
    // The generic pair loads through Load_Asset, so its failure line differs from the
    // Load_UIPrefab line that Get produces.
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Failed Load_Asset from Prefab/F/Nope"));
}

}  // namespace
}  // namespace scour

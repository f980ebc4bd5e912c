// References and instance ids stay unique across runtimes: a Ref kept from one runtime never finds an
// object of another, whether the first is gone (an editor reload, a page restarted) or still alive
// under a second one.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

// Makes `count` objects in the current runtime, so that their slots are the table's first ones.
std::vector<GameObject*> MakeObjects(const char* name, int count) {
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i) made.push_back(GameObject::Create(name));
    return made;
}

TEST(RefAcrossRuntimes, ARefFromARuntimeThatIsGoneReadsEmptyInTheNext) {
    std::vector<Ref<GameObject>> kept;
    std::set<int64_t> ids;
    {
        Runtime first;
        for (GameObject* go : MakeObjects("Old", 4)) {
            kept.emplace_back(go);
            ids.insert(go->GetInstanceID());
        }
        ASSERT_TRUE(kept.front()) << "alive in its own runtime";
    }
    Runtime second;  // a fresh table: the same slots are taken again
    for (GameObject* go : MakeObjects("New", 4)) ids.insert(go->GetInstanceID());
    for (const Ref<GameObject>& ref : kept) {
        EXPECT_FALSE(ref);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_TRUE(ref == nullptr);
    }
    EXPECT_EQ(ids.size(), 8u) << "instance ids are unique for the process";
}

TEST(RefAcrossRuntimes, ARefOfARuntimeStillAliveReadsEmptyUnderAnotherAndAgainWhenItComesBack) {
    Runtime outer;
    Ref<GameObject> outerRef = GameObject::Create("Outer");
    {
        Runtime inner;
        Ref<GameObject> innerRef = GameObject::Create("Inner");
        EXPECT_FALSE(outerRef) << "the inner runtime's table holds another object in that slot";
        EXPECT_EQ(innerRef->Name(), "Inner");
    }
    ASSERT_TRUE(outerRef);
    EXPECT_EQ(outerRef->Name(), "Outer");
}

}  // namespace

// The transform's cached world pose and change counter, and the hierarchy's refusals.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// The pose worked out from the local values up the parents, as a check of the cached one.
Mat4 Walk(const Transform& t) {
    // Matrices act from right to left on a point: scale first, then rotation, then translation.
    // Any other order would let the scale or the rotation change the translation as well.
    const Mat4 local = glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                       glm::scale(Mat4(1.0f), t.LocalScale());
    // The parent's matrix goes on the left, since the local pose is applied first. The recursion
    // ends at an object with no parent.
    return t.Parent() ? Walk(*t.Parent()) * local : local;
}

// glm matrices are indexed by column first. The tolerance is needed because the two sides may
// reach the same pose through different float operations.
void ExpectNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

TEST(TransformTest, EverySetterBumpsTheCounterOfTheTransformAndEverythingBelowIt) {
    GameObject* room = GameObject::Create("Room");
    GameObject* bed = GameObject::Create("Bed");
    GameObject* pillow = GameObject::Create("Pillow");
    GameObject* lamp = GameObject::Create("Lamp");
    // Room holds Bed, which holds Pillow; Lamp stands apart as the one that must not change.
    bed->GetTransform().SetParent(&room->GetTransform());
    pillow->GetTransform().SetParent(&bed->GetTransform());
    Transform& r = room->GetTransform();
    Transform& b = bed->GetTransform();
    Transform& p = pillow->GetTransform();

    // The first three setters move the room at the top and the last three the bed in the middle.
    // The pillow is below both, so it must be marked as changed every time. Lambdas without
    // captures can be stored as plain function pointers.
    const struct {
        const char* what;
        Transform* target;
        void (*change)(Transform&);
    } setters[] = {
        {"SetLocalPosition", &r,
         [](Transform& t) {
             t.SetLocalPosition({1, 2, 3});
         }},
        {"SetLocalRotation", &r,
         [](Transform& t) {
             t.SetLocalRotation(EulerToQuat({0, 90, 0}));
         }},
        {"SetLocalScale", &r,
         [](Transform& t) {
             t.SetLocalScale({2, 2, 2});
         }},
        {"SetPosition", &b,
         [](Transform& t) {
             t.SetPosition({0, 1, 0});
         }},
        {"SetRotation", &b,
         [](Transform& t) {
             t.SetRotation(EulerToQuat({30, 0, 0}));
         }},
        {"SetLocalEulerAngles", &b,
         [](Transform& t) {
             t.SetLocalEulerAngles({0, 0, 45});
         }},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.what);
        // Taken afresh in each round, since the rounds before have raised the counters. The checks
        // ask only that a counter grew, not by how much.
        const uint64_t room0 = r.ChangeCount(), bed0 = b.ChangeCount(), pillow0 = p.ChangeCount();
        const uint64_t lamp0 = lamp->GetTransform().ChangeCount();
        s.change(*s.target);
        // The target is either the room or the bed, and this picks the earlier count that belongs
        // to it.
        EXPECT_GT(s.target->ChangeCount(), s.target == &r ? room0 : bed0);
        EXPECT_GT(p.ChangeCount(), pillow0) << "a child moves with its parent";
        EXPECT_EQ(lamp->GetTransform().ChangeCount(), lamp0) << "an unrelated object did not move";
        if (s.target == &b) {
            EXPECT_EQ(r.ChangeCount(), room0) << "a parent does not move with its child";
        }
        // A setter that failed to mark the pillow's stored pose as out of date would show here as
        // the old matrix. Reading it also fills the cache again, which gives the next setter
        // something to outdate.
        ExpectNear(p.LocalToWorldMatrix(), Walk(p));
    }

    // Moving under another parent changes the pose of the whole moved branch.
    const uint64_t before = p.ChangeCount();
    // Local values are kept, and the lamp was never moved while the room was, so the branch really
    // ends up in a new place.
    b.SetParent(&lamp->GetTransform(), false);
    EXPECT_GT(p.ChangeCount(), before);
    ExpectNear(p.LocalToWorldMatrix(), Walk(p));
    // The fourth column of the matrix holds the translation, so it must agree with Position().
    EXPECT_NEAR(glm::length(p.Position() - Vec3(Walk(p)[3])), 0.0f, 1e-4f);
    // The bed and the pillow now belong to the lamp, so destroying these two removes all four
    // objects.
    for (GameObject* go : {room, lamp}) DestroyImmediate(go);
}

TEST(TransformTest, TheCachedPoseIsReadWithoutChangeAndFollowsAParentMovedLater) {
    GameObject* arm = GameObject::Create("Arm");
    GameObject* hand = GameObject::Create("Hand");
    hand->GetTransform().SetParent(&arm->GetTransform());
    hand->GetTransform().SetLocalPosition({0, 0, 1});
    // This first read works the pose out and leaves it cached, which the second half of the test
    // depends on.
    const Vec3 first = hand->GetTransform().Position();
    const uint64_t count = hand->GetTransform().ChangeCount();
    EXPECT_EQ(hand->GetTransform().Position(), first);
    EXPECT_EQ(hand->GetTransform().ChangeCount(), count) << "reading the pose is not a change";

    arm->GetTransform().SetLocalRotation(EulerToQuat({0, 90, 0}));  // after the child's pose was cached
    const Vec3 turned = hand->GetTransform().Position();
    // The hand sits at (0, 0, 1) in the arm's space. A turn of 90 degrees about y takes that to
    // (1, 0, 0), although the hand itself was never touched.
    EXPECT_NEAR(turned.x, 1.0f, 1e-4f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-4f);
    ExpectNear(hand->GetTransform().LocalToWorldMatrix(), Walk(hand->GetTransform()));
    DestroyImmediate(arm);
}

// A transform type chosen when the object is made, as the UI does for its rectangles.
struct BoxTransform : Transform {
    Vec2 size{0.0f};
    // Copies only what this type adds to Transform. A field added to it later must be copied here
    // too, or clones would start with its default. The caller owns the new object.
    std::unique_ptr<Transform> CloneTransform() const override {
        auto t = std::make_unique<BoxTransform>();
        t->size = size;
        return t;
    }
};

TEST(TransformTest, TheTransformTypeIsChosenAtCreationAndKeptByClones) {
    GameObject* panel = GameObject::Create<BoxTransform>("Panel");
    ASSERT_NE(dynamic_cast<BoxTransform*>(&panel->GetTransform()), nullptr);
    // The static cast is sound only because the assertion above has already proved the type.
    static_cast<BoxTransform&>(panel->GetTransform()).size = {200, 100};
    GameObject* copy = Instantiate(*panel);
    auto* box = dynamic_cast<BoxTransform*>(&copy->GetTransform());
    ASSERT_NE(box, nullptr) << "the clone has the same transform type";
    EXPECT_EQ(box->size, Vec2(200, 100));
    // Objects live in a shared world, so each test removes what it made.
    for (GameObject* go : {panel, copy}) DestroyImmediate(go);
}

// Parents an object under another from inside an OnDestroy, as game code may do by accident.
struct Adopter : Component {
    Transform* child = nullptr;
    GameObject* onto = nullptr;
    // With no target set, the child is put under the very object that is being destroyed; with one
    // set, it is put under that object.
    void OnDestroy() override {
        child->SetParent(onto ? &onto->GetTransform() : &GetGameObject().GetTransform());
    }
};

TEST(TransformTest, AnObjectBeingDestroyedCannotBecomeAParentNorBeMoved) {
    // A child put under an object that is going would keep a dangling parent once its memory is freed.
    GameObject* dying = GameObject::Create("Dying");
    GameObject* orphan = GameObject::Create("Orphan");
    auto* adopter = static_cast<Adopter*>(dying->AddComponent(std::make_unique<Adopter>()));
    adopter->child = &orphan->GetTransform();
    {
        LogCapture log;
        // Only marks the object; OnDestroy runs in the frame stepped next, while the log is still
        // being captured.
        Destroy(dying);
        FrameLoop::Step(1.0f / 60);  // OnDestroy runs, then the memory goes
        EXPECT_TRUE(
            log.Has(LogLevel::Error, "cannot parent Orphan to Dying: that object is being destroyed"));
    }
    // The refused call must leave the orphan as it was: without a parent, still found by name, and
    // still movable.
    EXPECT_EQ(orphan->GetTransform().Parent(), nullptr);
    EXPECT_EQ(FindGameObject("Orphan"), orphan);
    orphan->GetTransform().SetLocalPosition({1, 0, 0});  // still usable
    EXPECT_EQ(orphan->GetTransform().Position(), Vec3(1, 0, 0));

    // The other way round: a child being destroyed with its parent is not moved out to survive.
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject* book = GameObject::Create("Book");
    book->GetTransform().SetParent(&shelf->GetTransform());
    auto* mover = static_cast<Adopter*>(book->AddComponent(std::make_unique<Adopter>()));
    mover->child = &book->GetTransform();
    // Now the book tries to move itself under an object that lives on, while its shelf is being
    // destroyed.
    mover->onto = orphan;
    {
        LogCapture log;
        DestroyImmediate(shelf);
        EXPECT_TRUE(log.Has(LogLevel::Error, "cannot move Book: it is being destroyed"));
    }
    EXPECT_EQ(FindGameObject("Book"), nullptr);
    // The refusal must hold on both sides. A book left in this list after being freed would be a
    // dangling child of a living object.
    EXPECT_EQ(orphan->GetTransform().ChildCount(), 0);
    DestroyImmediate(orphan);
}

}  // namespace

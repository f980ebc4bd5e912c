// FlyLook: the shipped level's live flies hover and beat their wings while the fly's root (and so its
// colliders) stays put; a killed fly lies on its back, still.
#include "game/gameplay/FlyLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/scene/TemplateStore.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace scour {
namespace {

// The flies of level 1's room as shipped, found by their tag.
void FindFlies(Transform& t, std::vector<GameObject*>& out) {
    if (t.GetGameObject().CompareTag("Fly")) out.push_back(&t.GetGameObject());
    for (Transform* c : t.Children()) FindFlies(*c, out);
}

// A live copy of one shipped fly, held in the air (kinematic), so only FlyLook could move its root.
GameObject& ShippedFly(test::TestWorld& world) {
    world.CopyProjectAsset("Prefab/Enviroment/Level_1.json");
    GameObject* level = TemplateStore::Get().Load("Prefab/Enviroment/Level_1");
    EXPECT_NE(level, nullptr);
    std::vector<GameObject*> flies;
    FindFlies(level->GetTransform(), flies);
    EXPECT_EQ(flies.size(), 3u) << "level 1's room holds three flies";
    for (GameObject* f : flies) EXPECT_NE(f->GetComponent<FlyLook>(), nullptr) << f->Name() << " has no FlyLook";
    GameObject* fly = Instantiate(*flies.at(0));
    if (auto* rb = fly->GetComponent<Rigidbody>()) {
        rb->useGravity = false;
        rb->isKinematic = true;
    }
    return *fly;
}

struct Pose {
    Vec3 root;
    Quat rootTurn;
    Vec3 body;
    Vec3 bodyUp;
    Quat wingLeft;
    Quat wingRight;
};

Pose Take(GameObject& fly) {
    Transform& t = fly.GetTransform();
    Transform* body = t.Find("Body");
    Transform* left = t.Find("WingLeft");
    Transform* right = t.Find("WingRight");
    EXPECT_TRUE(body && left && right);
    return {t.Position(), t.Rotation(), body->LocalPosition(), body->LocalRotation() * Vec3(0, 1, 0),
            left->LocalRotation(), right->LocalRotation()};
}

float Angle(const Quat& a, const Quat& b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

TEST(FlyLookTest, ALiveFlyHoversAndBeatsItsWingsWhileItsRootStaysPut) {
    test::TestWorld world;
    GameObject& fly = ShippedFly(world);
    world.Step();
    const Pose first = Take(fly);
    float hoverSpan = 0, wingSpan = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        const Pose now = Take(fly);
        EXPECT_EQ(now.root, first.root) << "frame " << frame;
        EXPECT_EQ(now.rootTurn, first.rootTurn) << "frame " << frame;
        EXPECT_GT(now.bodyUp.y, 0.99f) << "a live fly stays on its feet";
        hoverSpan = std::max(hoverSpan, std::abs(now.body.y - first.body.y));
        wingSpan = std::max(wingSpan, Angle(now.wingLeft, first.wingLeft));
    }
    EXPECT_GT(hoverSpan, 0.004f) << "the body hovers";
    EXPECT_GT(wingSpan, 20.0f) << "the wings beat";
}

TEST(FlyLookTest, AKilledFlyLiesOnItsBackAndStaysStill) {
    const std::vector<std::pair<std::string, std::function<void(GameObject&)>>> kills = {
        {"its animator plays death1", [](GameObject& f) { f.GetComponent<Animator>()->Play("death1"); }},
        {"its tag is no longer Fly", [](GameObject& f) { f.SetTag("Target"); }},
    };
    for (const auto& [how, kill] : kills) {
        SCOPED_TRACE(how);
        test::TestWorld world;
        GameObject& fly = ShippedFly(world);
        for (int i = 0; i < 7; ++i) world.Step();  // somewhere mid-beat
        const Pose alive = Take(fly);
        kill(fly);
        world.Step();
        const Pose dead = Take(fly);
        EXPECT_LT(dead.bodyUp.y, -0.99f) << "on its back";
        EXPECT_EQ(dead.root, alive.root);
        // Its parts turn about the long axis: a left wing now lies on the right, and low.
        Transform* left = fly.GetTransform().Find("WingLeft");
        EXPECT_GT(left->LocalPosition().x, 0.0f);
        EXPECT_LT(left->LocalPosition().y, fly.GetTransform().Find("Body")->LocalPosition().y);
        for (int i = 0; i < 20; ++i) {
            world.Step();
            const Pose later = Take(fly);
            EXPECT_EQ(later.body, dead.body);
            EXPECT_EQ(later.wingLeft, dead.wingLeft);
            EXPECT_EQ(later.wingRight, dead.wingRight);
        }
    }
}

}  // namespace
}  // namespace scour

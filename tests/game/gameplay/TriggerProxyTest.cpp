// TriggerProxy: the contacts of its object reach the handlers chained on each phase, in order.
#include "game/gameplay/TriggerProxy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "game/ui/Util.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace scour {
namespace {

// Flies a trigger sphere through a thin wall and checks that TriggerProxy passes enter, stay and
// exit to the chained handlers. Make builds the scene inside a TestWorld, the tests chain
// handlers, and then FrameLoop::Step drives the physics. At 5 units a second, one step of this
// length moves the sphere 0.1 units, which fixes the step numbers expected below.
constexpr float STEP = 0.02f;

struct Scene {
    GameObject* spray;
    GameObject* stain;
    TriggerProxy* proxy;
};

// The kettle's spray, a trigger on a body flying at 5 units a second into a stain and out again.
Scene Make() {
    GameObject* spray = GameObject::Create("PS");
    // The front starts at -2.05 + 0.5 = -1.55, which is 1.5 units or 15 steps from the wall's near
    // face at -0.05.
    spray->GetTransform().SetPosition(Vec3(-2.05f, 0, 0));
    auto* volume = spray->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    auto* rb = spray->AddComponent<Rigidbody>();
    // Keeps the flight level along x, so the step count depends on speed alone.
    rb->useGravity = false;
    rb->velocity = Vec3(5, 0, 0);
    GameObject* stain = GameObject::Create("Wall");
    stain->AddComponent<BoxCollider>()->size = Vec3(0.1f, 2, 2);
    return {spray, stain, Util::AddMissingComponent<TriggerProxy>(*spray)};
}

TEST(TriggerProxyTest, EachPhaseReachesItsHandlersInTheOrderTheyWereChained) {
    test::TestWorld world;
    Scene s = Make();
    std::vector<std::string> heard;
    // Captured by reference and advanced by the loop below, so a handler stamps the step in which
    // it runs.
    int step = 0;
    s.proxy->onTriggerEnter +=
        [&](Collider& o) { heard.push_back(std::to_string(step) + " enter " + o.GetGameObject().Name()); };
    s.proxy->onTriggerEnter += [&](Collider&) { heard.push_back(std::to_string(step) + " enter again"); };
    s.proxy->onTriggerExit +=
        [&](Collider& o) { heard.push_back(std::to_string(step) + " exit " + o.GetGameObject().Name()); };
    int stays = 0;
    s.proxy->onTriggerStay += [&](Collider&) { ++stays; };
    for (step = 1; step <= 40; ++step) FrameLoop::Step(STEP);
    // The sphere's front reaches x = -0.05 at step 15; its back leaves x = 0.05 at step 26.
    EXPECT_EQ(heard, (std::vector<std::string>{"15 enter Wall", "15 enter again", "26 exit Wall"}));
    // Steps 16 to 25: the steps of entering and leaving do not count as stays.
    EXPECT_EQ(stays, 10);
}

TEST(TriggerProxyTest, APhaseWithoutHandlersDoesNothingAndAFailingHandlerIsLogged) {
    test::TestWorld world;
    Scene s = Make();
    int exits = 0;
    s.proxy->onTriggerExit += [&](Collider&) { ++exits; };
    s.proxy->onTriggerEnter += [](Collider&) { throw std::runtime_error("no water left"); };
    // A phase with no handlers tests as false, and the contact still passes through it for several
    // steps.
    EXPECT_FALSE(s.proxy->onTriggerStay);
    // Must exist before the steps run, to catch the error that the proxy logs in place of letting
    // the exception escape.
    LogCapture log;
    for (int i = 0; i < 40; ++i) FrameLoop::Step(STEP);
    EXPECT_TRUE(log.Has(LogLevel::Error, "TriggerProxy.OnTriggerEnter: no water left"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(exits, 1) << "a failed enter leaves the contact in place; it still ends";
}

}  // namespace
}  // namespace scour

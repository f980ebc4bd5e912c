// Physics: bodies under gravity and on floors, freezes, kinematic pushes, trigger contacts on the steps
// they happen, ray casts with their limits and texture coordinates, and bad content.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

constexpr float STEP = 0.02f;  // one frame of 0.02 s is one fixed step

// Writes down every contact its object hears, with the step it came in.
struct Recorder : Component {
    // Shared by all recorders. Steps raises it before it runs a frame, so a contact heard in the
    // first frame after SetUp is written down as step 1.
    static inline int step = 0;
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    // Builds lines such as "16 enter Ball". Count and First search for the kind with a space on
    // both sides, and First reads the number at the front, so the three must agree on this layout.
    void Note(const char* what, Collider& other) {
        heard.push_back(std::to_string(step) + " " + what + " " + other.GetGameObject().Name());
    }
    // Adds up comparisons, each worth 0 or 1, so an object that heard nothing gives 0.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h.find(" " + what + " ") != std::string::npos;
        return n;
    }
    // The step of the first line of that kind; -1 when none.
    int First(const std::string& what) const {
        // Lines are kept in the order they were heard, so the first match is the earliest. stoi
        // stops at the space, which turns "16 enter Ball" into 16.
        for (const auto& h : heard)
            if (h.find(" " + what + " ") != std::string::npos) return std::stoi(h);
        return -1;
    }
};

// Fails inside a contact callback, so that a test can see what happens to the other listeners and
// to the message of the exception.
struct Thrower : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("the bucket is full"); }
};

// Gives the tests helpers that build objects in the current world and run it frame by frame.
// Teardown empties the world again, so the pointers the helpers return are good only within one
// test, and only until their object is destroyed.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::Register<Thrower>("Thrower");
        Recorder::step = 0;
    }
    void TearDown() override {
        // Just the objects without a parent are destroyed by hand; children are left to go with
        // their parent. The list may hold null entries, hence the check.
        for (GameObject* go : World::Get().LiveObjects())
            if (go && !go->GetTransform().Parent()) Destroy(go);
        // Destroy takes effect at the end of a frame, so one more frame is needed before the next
        // test finds the world empty.
        FrameLoop::Step(STEP);
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the frame runs, so callbacks inside it see the number of the step they
            // belong to.
            ++Recorder::step;
            FrameLoop::Step(STEP);
        }
    }
    static GameObject* Make(const std::string& name, const Vec3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        return go;
    }
    // The size is the full edge length around the object's origin: 2 reaches from -1 to 1. The
    // object's scale multiplies it.
    static BoxCollider* Box(GameObject* go, const Vec3& size, bool trigger = false) {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    static SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    static Rigidbody* Body(GameObject* go, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
    // One unit thick and centred at -0.5, so its top is y = 0 and a body at rest has its centre at
    // half its height. It has no Rigidbody, so it stays put.
    static GameObject* Floor() {
        GameObject* floor = Make("Floor", Vec3(0, -0.5f, 0));
        Box(floor, Vec3(20, 1, 20));
        return floor;
    }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndComesToRestOnTheFloor) {
    Floor();
    GameObject* ball = Make("Ball", Vec3(0, 5, 0));
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball);

    Steps(25);  // half a second of free fall: 5 - g t^2 / 2 = 3.77
    // Stepwise integration that updates speed before position drops 9.81 * 0.02^2 * (25 * 26 / 2)
    // = 1.28 instead of the exact 1.23; the tolerance of 0.08 leaves room for this.
    EXPECT_NEAR(ball->GetTransform().Position().y, 3.77f, 0.08f);
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.5f, 0.1f);

    // The ball needs about 0.96 s to fall 4.5 units, and by now 3.5 s have been simulated, which
    // leaves ample time to settle.
    Steps(150);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f) << "rests on the floor's top at 0";
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, EachFreezeHoldsItsWorldAxis) {
    struct Case {
        // One flag at a time. The axis is an index into a Vec3, 0 for x to 2 for z, and rotation
        // tells whether the flag holds a turn or a position.
        uint32_t freeze;
        int axis;
        bool rotation;
    };
    const Case cases[] = {{FreezePositionX, 0, false}, {FreezePositionY, 1, false},
                          {FreezePositionZ, 2, false}, {FreezeRotationX, 0, true},
                          {FreezeRotationY, 1, true},  {FreezeRotationZ, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("freeze " + std::to_string(c.freeze));
        GameObject* go = Make("Crate", Vec3(0, 10, 0));
        go->GetTransform().SetEulerAngles(Vec3(10, 20, 30));  // frozen axes are world axes, whatever its pose
        Box(go, Vec3(1, 2, 3));
        Rigidbody* rb = Body(go);
        // Without drag the spin is not damped, so a turn that stops is the work of the freeze.
        rb->angularDrag = 0;
        // One step runs first, so the constraint and the speeds are set on a body that has already
        // been simulated.
        Steps(1);
        rb->SetConstraints(c.freeze);
        // The upward 6 keeps the y check clear of zero: over 20 steps, or 0.4 s, the body rises
        // about 6 * 0.4 - 9.81 * 0.4^2 / 2 = 1.6 despite gravity. In the same time x moves 0.4 and
        // z 1.2, all well above the 0.1 asked for below.
        rb->SetVelocity(Vec3(1, 6, 3));
        rb->SetAngularVelocity(Vec3(1, 2, 3));
        const Vec3 p0 = go->GetTransform().Position();
        Steps(20);
        const Vec3 p1 = go->GetTransform().Position();
        const Vec3 w = rb->AngularVelocity();
        for (int a = 0; a < 3; ++a) {
            // A rotation freeze must leave the position alone, so in those cases all three
            // position axes take the else branch.
            if (!c.rotation && a == c.axis) {
                EXPECT_NEAR(p1[a], p0[a], 1e-5f) << "position axis " << a;
            } else {
                EXPECT_GT(std::fabs(p1[a] - p0[a]), 0.1f) << "position axis " << a << " moves";
            }
            if (c.rotation && a == c.axis) {
                EXPECT_NEAR(w[a], 0.0f, 1e-5f) << "rotation axis " << a;
            }
        }
        // The free axes are judged together by the length of the spin, which starts at sqrt(1 + 4
        // + 9) = 3.7, and not one by one.
        if (c.rotation) {
            EXPECT_GT(glm::length(w), 0.5f) << "the other rotation axes still turn";
        }
        // Every case starts its crate at the same place, so the last one has to be gone at once or
        // the next would be created inside it.
        DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneAndIsNotPushedBack) {
    GameObject* pusher = Make("Pusher", Vec3(-2, 0, 0));
    Box(pusher, Vec3(1, 1, 1));
    Body(pusher, false)->SetIsKinematic(true);
    GameObject* crate = Make("Crate", Vec3(0, 0, 0));
    Box(crate, Vec3(1, 1, 1));
    // Neither body has gravity and there is no floor, so the pusher is the one thing that can set
    // the crate moving.
    Body(crate, false);
    for (int i = 0; i < 60; ++i) {
        // Moves 0.05 a frame from -2. The unit boxes touch when their centres are 1 apart, with
        // the pusher at -1 after 20 frames; the other 40 frames push.
        pusher->GetTransform().SetPosition(Vec3(-2 + 0.05f * static_cast<float>(i + 1), 0, 0));
        Steps(1);
    }
    const float pushed = pusher->GetTransform().Position().x;  // 1.0
    EXPECT_FLOAT_EQ(pushed, 1.0f) << "code moves a kinematic body, nothing else does";
    // Unit boxes side by side have centres 1 apart; 0.95 allows an overlap of 0.05, which is one
    // frame of the pusher's travel.
    EXPECT_GT(crate->GetTransform().Position().x, pushed + 0.95f) << "the crate is ahead of the pusher";
}

TEST_F(PhysicsTest, TriggerContactsBeginContinueAndEndOnTheirSteps) {
    GameObject* zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2, 2, 2), true);  // x from -1 to 1
    auto* zoneHears = zone->AddComponent<Recorder>();
    // The odd 0.05 keeps the moments of touching away from a step's exact position. Contact begins
    // at x = -1.5, between -1.55 at step 15 and -1.45 at step 16, so rounding cannot shift it to a
    // neighbouring step.
    GameObject* ball = Make("Ball", Vec3(-3.05f, 0, 0));
    Sphere(ball, 0.5f);
    Body(ball, false)->velocity = Vec3(5, 0, 0);  // 0.1 a step
    auto* ballHears = ball->AddComponent<Recorder>();

    Steps(60);
    // After step n the ball's centre is at -3.05 + 0.1 n: it first touches x = -1 at step 16 and has
    // left x = 1 at step 46.
    EXPECT_EQ(zoneHears->First("enter"), 16);
    EXPECT_EQ(zoneHears->Count("enter"), 1);
    // The step of the enter has no stay of its own; stays begin one step later.
    EXPECT_EQ(zoneHears->First("stay"), 17);
    // The ball's centre is at 1.45 in step 45, still touching, and at 1.55 in step 46. Stays
    // therefore run from 17 to 45, both included, which is 29.
    EXPECT_EQ(zoneHears->Count("stay"), 45 - 17 + 1) << "every step between";
    EXPECT_EQ(zoneHears->First("exit"), 46);
    EXPECT_EQ(zoneHears->Count("exit"), 1);
    EXPECT_EQ(zoneHears->heard.front(), "16 enter Ball");
    EXPECT_EQ(ballHears->heard.front(), "16 enter Zone") << "both sides hear it, each of the other";
    EXPECT_EQ(ballHears->heard.back(), "46 exit Zone");
}

TEST_F(PhysicsTest, AContactEndsWhenEitherSideStopsTakingPart) {
    // The ways a contact can end without the two shapes moving apart. The first four act on the
    // crate, the last on the zone's own collider.
    enum How { DisableCollider, DeactivateObject, DestroyObject, DestroyImmediately, DisableTrigger };
    for (How how : {DisableCollider, DeactivateObject, DestroyObject, DestroyImmediately, DisableTrigger}) {
        SCOPED_TRACE("case " + std::to_string(how));
        GameObject* zone = Make("Zone", Vec3(0, 0, 0));
        BoxCollider* trigger = Box(zone, Vec3(2, 2, 2), true);
        auto* zoneHears = zone->AddComponent<Recorder>();
        // Overlaps the zone from the start and has no gravity, so it would stay inside for good if
        // nothing were switched off.
        GameObject* crate = Make("Crate", Vec3(0.5f, 0, 0));
        BoxCollider* solid = Box(crate, Vec3(1, 1, 1));
        Body(crate, false);
        Steps(3);
        // Three steps ran: the first gave the enter and the next two a stay each, so the enter
        // lies two steps back. The counter runs on through the cases, hence the relative number.
        ASSERT_EQ(zoneHears->First("enter"), Recorder::step - 2);
        ASSERT_EQ(zoneHears->Count("stay"), 2);

        // Raised by hand, before the change, and the frame is run directly below instead of
        // through Steps. An exit sent from within the call and one sent by the frame thus carry
        // the same number.
        ++Recorder::step;
        if (how == DisableCollider) solid->SetEnabled(false);
        if (how == DeactivateObject) crate->SetActive(false);
        if (how == DestroyObject) Destroy(crate);
        if (how == DestroyImmediately) DestroyImmediate(crate);
        if (how == DisableTrigger) trigger->SetEnabled(false);
        FrameLoop::Step(STEP);
        // With DisableTrigger the collider of the listening object itself is off, and its Recorder
        // must still hear the exit.
        EXPECT_EQ(zoneHears->Count("exit"), 1);
        EXPECT_EQ(zoneHears->heard.back(), std::to_string(Recorder::step) + " exit Crate")
            << "the exit comes in the same frame";
        // Three more frames would bring out a late stay, a second exit or a new enter.
        Steps(3);
        // Destroy waits for the end of the frame: the crate is still there in that frame's step.
        EXPECT_EQ(zoneHears->Count("stay"), how == DestroyObject ? 3 : 2) << "nothing after the exit";
        EXPECT_EQ(zoneHears->Count("enter"), 1);
        DestroyImmediate(zone);
        // The crate is still there after DisableCollider and DisableTrigger, and the search by
        // name finds it. After the two destroy cases the old pointer must not be touched, which is
        // why the search is used.
        if (GameObject* c = FindGameObject("Crate")) DestroyImmediate(c);
        // A deactivated crate has not been destroyed, so its pointer still holds and it can be
        // removed through it.
        if (how == DeactivateObject) DestroyImmediate(crate);
        FrameLoop::Step(STEP);
    }
}

TEST_F(PhysicsTest, ABodyAsleepInATriggerKeepsStaying) {
    Floor();
    GameObject* zone = Make("Zone", Vec3(0, 0.5f, 0));
    // Covers y from 0 to 1, so a unit crate at rest on the floor, centre at 0.5, lies inside it.
    Box(zone, Vec3(3, 1, 3), true);
    auto* zoneHears = zone->AddComponent<Recorder>();
    GameObject* crate = Make("Crate", Vec3(0, 0.6f, 0));
    Box(crate, Vec3(1, 1, 1));
    Rigidbody* rb = Body(crate);
    Steps(200);
    // Everything below depends on this: with a crate still awake, the stays that follow would
    // prove nothing about sleeping bodies.
    ASSERT_TRUE(rb->IsSleeping()) << "a crate on the floor goes to sleep";
    const int before = zoneHears->Count("stay");
    Steps(20);
    // One stay a step, just as for a body that is awake.
    EXPECT_EQ(zoneHears->Count("stay"), before + 20);
    EXPECT_EQ(zoneHears->Count("exit"), 0);
}

TEST_F(PhysicsTest, AMopHeldByCodePushesACrateIntoTheBin) {
    Floor();
    GameObject* bin = Make("Bin", Vec3(2, 0.5f, 0));
    Box(bin, Vec3(1, 1, 1), true);  // x from 1.5 to 2.5
    auto* binHears = bin->AddComponent<Recorder>();
    GameObject* crate = Make("Crate", Vec3(0, 0.25f, 0));
    Box(crate, Vec3(0.5f, 0.5f, 0.5f));
    Body(crate);
    // The mop in the hand: a frozen body whose transform follows the pointer.
    GameObject* mop = Make("Mop", Vec3(-1, 0.25f, 0));
    Box(mop, Vec3(0.5f, 0.5f, 1));
    // With every axis frozen, neither gravity nor the crate's resistance moves the mop; the loop
    // below sets its transform directly.
    Body(mop)->SetConstraints(FreezeAll);
    Steps(10);
    for (int i = 1; i <= 110; ++i) {
        // The mop goes 0.02 a frame, or 1 unit a second, and min stops it at x = 1 after 100
        // frames. The last ten frames hold it still while the crate settles.
        mop->GetTransform().SetPosition(Vec3(-1 + 0.02f * static_cast<float>(std::min(i, 100)), 0.25f, 0));
        Steps(1);
    }
    EXPECT_NEAR(mop->GetTransform().Position().x, 1.0f, 1e-4f) << "the mop stays where the hand put it";
    // The mop's front ends at 1 + 0.25 = 1.25, so a crate of half width 0.25 pushed ahead of it
    // has its centre near 1.5. The limit of 1.4 leaves 0.1 of slack.
    EXPECT_GT(crate->GetTransform().Position().x, 1.4f);
    ASSERT_EQ(binHears->Count("enter"), 1);
    EXPECT_NE(binHears->heard.front().find("enter Crate"), std::string::npos);
    // The mop's front at 1.25 stops short of the bin's edge at 1.5, so the bin may hear of nothing
    // but the crate.
    for (const auto& h : binHears->heard) EXPECT_EQ(h.find("Mop"), std::string::npos) << h;
}

TEST_F(PhysicsTest, AMopMovedByCodeEachFramePushesALightPieceAheadOfItWhereverTheStepsFall) {
    // Frames of 1/60 s against fixed steps of 0.02 s: five steps in six frames, one frame without a step.
    // The hand moves the mop head 1 cm a frame (0.6 m/s) into a carton of 50 g on the floor. Whichever
    // frame the stepless one is, the carton goes ahead of the head at the head's speed: it is never left
    // inside the head, never lifted onto it, and every phase ends the same.
    constexpr float FRAME = 1.0f / 60.0f;
    // The distance between the two centres when the faces just touch: 0.085.
    constexpr float GAP = 0.05f + 0.035f;  // the head's half thickness and the carton's
    std::vector<float> ends;
    // Six frames last 0.1 s, exactly five fixed steps, after which the pattern repeats. Six
    // phases, one frame apart, therefore cover every place the stepless frame can fall.
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        GameObject* floor = Floor();
        GameObject* carton = Make("Carton", Vec3(0, 0.05f, 0));
        Box(carton, Vec3(0.07f, 0.1f, 0.07f));
        Body(carton)->mass = 0.05f;
        GameObject* head = Make("MopHead", Vec3(-0.2f, 0.06f, 0));
        Box(head, Vec3(0.1f, 0.12f, 0.5f));
        Body(head)->SetConstraints(FreezeAll);
        for (int i = 0; i < 30 + phase; ++i) FrameLoop::Step(FRAME);  // settle, then shift the beat
        float worstGap = 1, highest = 0;
        for (int i = 1; i <= 60; ++i) {
            head->GetTransform().SetPosition(Vec3(-0.2f + 0.01f * static_cast<float>(i), 0.06f, 0));
            FrameLoop::Step(FRAME);
            const Vec3 c = carton->GetTransform().Position();
            // The head reaches the carton around frame 12, when the distance is down to 0.2 - 0.12
            // = 0.08. Frames up to 20 are left out, so the first moments of the push do not count.
            if (i > 20) worstGap = std::min(worstGap, c.x - head->GetTransform().Position().x);
            // 0.05 is the centre height of a carton 0.1 high resting on the floor, so this is how
            // far it was lifted.
            highest = std::max(highest, c.y - 0.05f);
        }
        // The slack of 0.012 is little more than the 0.01 the head travels in one frame, as a
        // frame without a step moves the head but not the carton.
        EXPECT_GT(worstGap, GAP - 0.012f) << "the carton stays ahead of the head";
        EXPECT_LT(highest, 0.01f) << "the carton stays on the floor";
        ends.push_back(carton->GetTransform().Position().x);
        // Each phase builds its own floor, carton and head; leftovers would stand in the way of
        // the next push and spoil the comparison.
        DestroyImmediate(head);
        DestroyImmediate(carton);
        DestroyImmediate(floor);
        FrameLoop::Step(FRAME);
    }
    // The ends are compared with each other and not with a fixed place: what matters is that the
    // phase makes no difference.
    for (float e : ends) EXPECT_NEAR(e, ends.front(), 0.01f) << "the same push whatever the phase";
}

TEST_F(PhysicsTest, TriggerCallbacksThatFailAreLoggedAndTheOthersStillRun) {
    GameObject* zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2, 2, 2), true);
    // Sits on the same object as the Recorder and was added before it, so an exception that cut
    // the round of callbacks short could silence the Recorder.
    zone->AddComponent<Thrower>();
    auto* zoneHears = zone->AddComponent<Recorder>();
    GameObject* crate = Make("Crate", Vec3(0, 0, 0));
    Box(crate, Vec3(1, 1, 1));
    Body(crate, false);
    LogCapture log;
    Steps(2);
    // The line names the component and the callback, followed by the text of the exception.
    EXPECT_TRUE(log.Has(LogLevel::Error, "Thrower.OnTriggerEnter: the bucket is full"));
    EXPECT_EQ(zoneHears->Count("enter"), 1);
    // Step 1 gives the enter and step 2 the stay: the exception neither repeats the enter nor ends
    // the contact.
    EXPECT_EQ(zoneHears->Count("stay"), 1);
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyMovesWithItAndSkipsItsOwnBody) {
    GameObject* shovel = Make("Shovel", Vec3(-3, 0, 0));
    Box(shovel, Vec3(1, 0.2f, 1));
    Body(shovel, false)->velocity = Vec3(5, 0, 0);
    GameObject* mouth = Make("Trigger", Vec3(0, 0, 0));
    mouth->GetTransform().SetParent(&shovel->GetTransform(), false);
    Box(mouth, Vec3(1, 1, 1), true);
    auto* mouthHears = mouth->AddComponent<Recorder>();
    auto* shovelHears = shovel->AddComponent<Recorder>();
    GameObject* piece = Make("Piece", Vec3(2, 0, 0));
    Box(piece, Vec3(0.2f, 0.2f, 0.2f));  // static
    Steps(80);
    ASSERT_GE(mouthHears->Count("enter"), 1) << "a moving trigger meets static colliders";
    // Cuts off the step number before the first space, as the test does not fix the step in which
    // they meet.
    EXPECT_EQ(mouthHears->heard.front().substr(mouthHears->heard.front().find(' ')), " enter Piece");
    EXPECT_EQ(mouthHears->Count("exit"), 1) << "and leaves them";
    // The mouth encloses part of its own shovel's box the whole time, so a line naming Shovel
    // would mean that colliders of the same body are paired.
    for (const auto& h : mouthHears->heard) EXPECT_EQ(h.find("Shovel"), std::string::npos) << h;
    // The shovel's own box is solid. What its Recorder hears comes from the child's trigger,
    // passed on to the object that holds the Rigidbody.
    EXPECT_EQ(shovelHears->Count("enter"), 1) << "the body's object hears its trigger's contacts";
}

TEST_F(PhysicsTest, RaysStopAtMaxDistanceHonourTheMaskAndPassThroughTriggers) {
    const int blood = 10, tool = 8;
    GameObject* stain = Make("Stain", Vec3(0, 0, 5));  // face at z = 4.5
    Box(stain, Vec3(2, 2, 1));
    stain->SetLayer(blood);
    GameObject* wall = Make("Wall", Vec3(0, 0, 10));  // face at z = 9.5
    Box(wall, Vec3(4, 4, 1));
    // Reaches from z = 1 to 3, in front of everything else, so a ray that stopped at triggers
    // would end here in each case.
    GameObject* spray = Make("Spray", Vec3(0, 0, 2));
    Box(spray, Vec3(2, 2, 2), true);
    GameObject* mop = Make("Mop", Vec3(0, 0, 7));  // a body, face at z = 6.5
    Box(mop, Vec3(1, 1, 1));
    Body(mop, false);
    mop->SetLayer(tool);
    Steps(1);

    struct Case {
        float maxDistance;
        // One bit per layer: layer 10 is 1u << 10. The wall's layer is not set in this test, and
        // it is found under bit 0.
        uint32_t mask;
        const char* hit;  // null: no hit
        float distance;
    };
    // The limits bracket the faces: 4.4 falls short of the stain at 4.5 and 4.6 reaches it, while
    // 9.4 falls short of the wall at 9.5. A mask without the stain's bit sees through the stain to
    // the mop or the wall behind it.
    const Case cases[] = {
        {100, Physics::DEFAULT_RAYCAST_LAYERS, "Stain", 4.5f},
        {4.4f, Physics::DEFAULT_RAYCAST_LAYERS, nullptr, 0},
        {4.6f, 1u << blood, "Stain", 4.5f},
        {100, 1u << 0, "Wall", 9.5f},
        {100, 1u << tool, "Mop", 6.5f},
        {100, (1u << tool) | (1u << 0), "Mop", 6.5f},
        {9.4f, 1u << 0, nullptr, 0},
        {100, 1u << 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hit ? c.hit : "nothing") + " within " + std::to_string(c.maxDistance));
        RaycastHit hit;
        // The direction has length 2 on purpose: limits and distances count in world units, so the
        // stain is at 4.5 and not at 2.25.
        const bool any =
            Physics::Raycast(Ray{Vec3(0.1f, 0.2f, 0), Vec3(0, 0, 2)}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(any, c.hit != nullptr);
        // The fields of the hit mean something only after a hit, so the cases that expect none end
        // here.
        if (!any) continue;
        EXPECT_EQ(hit.gameObject->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, 0.1f, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.textureCoord, Vec2(0.0f)) << "only mesh colliders have texture coordinates";
    }
}

TEST_F(PhysicsTest, ARayReadsTheTextureCoordinateOfAQuad) {
    GameObject* quad = Make("Floor1", Vec3(1, 2, 3));
    // Stretches the unit quad to x from -1 to 3 and y from 1 to 3, so texture coordinates have to
    // be worked out in the mesh's own space.
    quad->GetTransform().SetLocalScale(Vec3(4, 2, 1));
    quad->AddComponent<MeshFilter>()->mesh = "Quad";
    // The collider is given no mesh of its own; the shape comes from the MeshFilter on the same
    // object.
    quad->AddComponent<MeshCollider>();
    // The quad's front faces -Z; uv (0, 0) at its corner (-0.5, -0.5), (1, 1) at (0.5, 0.5).
    const Vec2 points[] = {{1, 2}, {-0.5f, 1.2f}, {2.9f, 2.95f}, {-0.99f, 1.01f}, {0.25f, 2.5f}};
    for (const Vec2& p : points) {
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(Vec3(p.x, p.y, -5), Vec3(0, 0, 1), 100, Physics::DEFAULT_RAYCAST_LAYERS, hit));
        EXPECT_EQ(hit.gameObject, quad);
        EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
        // Undoes position and scale, then moves the range from -0.5..0.5 to 0..1: x = 2.9 gives
        // 1.9 / 4 + 0.5 = 0.975.
        EXPECT_NEAR(hit.textureCoord.x, (p.x - 1) / 4 + 0.5f, 1e-4f) << p.x << ", " << p.y;
        EXPECT_NEAR(hit.textureCoord.y, (p.y - 2) / 2 + 0.5f, 1e-4f) << p.x << ", " << p.y;
    }
}

TEST_F(PhysicsTest, ARayHitsTheFaceOfABoxItselfFromEverySide) {
    // A thin floor slab 10 x 0.1 x 10 (a unit box scaled, as rooms are built) whose top is y = 0, and a
    // scaled, turned box: hits land on the faces, not short of them (Bullet's default convex ray stopped
    // up to a centimetre before a thin box's face).
    GameObject* floor = Make("Floor", Vec3(0, -0.05f, 0));
    floor->GetTransform().SetLocalScale(Vec3(10, 0.1f, 10));
    Box(floor, Vec3(1, 1, 1));
    GameObject* crate = Make("Crate", Vec3(20, 1, 0));
    // The crate spans x from 19 to 21, y from 0 to 2 and z from -1 to 1. A quarter turn maps the
    // cube onto itself, so the expected points stay simple.
    crate->GetTransform().SetLocalScale(Vec3(2, 2, 2));
    crate->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    Box(crate, Vec3(1, 1, 1));
    // Start, direction and the point where the ray must land. The fourth ray runs along the slab's
    // mid-height and must hit its thin side, 0.1 high, at x = -5.
    const struct {
        Vec3 from, dir, point;
    } rays[] = {
        {{0.3f, 5, -2}, {0, -1, 0}, {0.3f, 0, -2}},   {{4.9f, 5, 4.9f}, {0, -1, 0}, {4.9f, 0, 4.9f}},
        {{0, -5, 0}, {0, 1, 0}, {0, -0.1f, 0}},       {{-9, -0.05f, 1}, {1, 0, 0}, {-5, -0.05f, 1}},
        {{20, 1, -5}, {0, 0, 1}, {20, 1, -1}},        {{25, 1.5f, 0.5f}, {-1, 0, 0}, {21, 1.5f, 0.5f}},
    };
    for (const auto& r : rays) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.from, r.dir, 100, Physics::DEFAULT_RAYCAST_LAYERS, hit));
        EXPECT_LT(glm::length(hit.point - r.point), 1e-4f)
            << hit.point.x << ", " << hit.point.y << ", " << hit.point.z;
        // The rays strike their faces head on, so the normal is the reverse of the direction and
        // the product is 1.
        EXPECT_NEAR(glm::dot(hit.normal, -r.dir), 1.0f, 1e-4f);
    }
}

TEST_F(PhysicsTest, ARayFromACameraThroughAScreenPointReadsWhereThePlayerPointed) {
    // The wipe's path: pointer pixels -> camera ray -> stain mesh -> texture coordinate.
    Screen::SetSize(720, 1280);
    GameObject* eye = Make("NormalCa", Vec3(1, 2, -5));
    auto* camera = eye->AddComponent<Camera>();
    GameObject* quad = Make("Floor1", Vec3(1, 2, 3));
    quad->GetTransform().SetLocalScale(Vec3(4, 2, 1));
    quad->AddComponent<MeshFilter>()->mesh = "Quad";
    quad->AddComponent<MeshCollider>();
    const Vec3 targets[] = {{1, 2, 3}, {2, 2.5f, 3}, {-0.5f, 1.25f, 3}};
    for (const Vec3& target : targets) {
        // Projects a known world point to pixels, so that the ray made from those pixels has to
        // come back to the same point on the quad.
        const Vec3 screen = camera->WorldToScreenPoint(target);
        RaycastHit hit;
        // Vec2 drops the depth: a pointer supplies two pixel coordinates and nothing more.
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vec2(screen)), 1000,
                                     Physics::DEFAULT_RAYCAST_LAYERS, hit));
        EXPECT_EQ(hit.gameObject, quad);
        // The target (2, 2.5) gives 1 / 4 + 0.5 = 0.75 across and 0.5 / 2 + 0.5 = 0.75 up.
        EXPECT_NEAR(hit.textureCoord.x, (target.x - 1) / 4 + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, (target.y - 2) / 2 + 0.5f, 1e-4f);
    }
}

TEST_F(PhysicsTest, ARayReadsTheTextureCoordinateOfASphere) {
    GameObject* head = Make("People", Vec3(0, 1, 0));
    head->GetTransform().SetLocalScale(Vec3(2, 2, 2));
    head->GetTransform().SetEulerAngles(Vec3(0, 40, 0));
    auto* filter = head->AddComponent<MeshFilter>();
    filter->mesh = "Sphere";
    head->AddComponent<MeshCollider>();
    const Mesh& m = *filter->GetMesh();
    int tested = 0;
    // Takes a sample of triangles: 30, 127, 224 and so on. The vertices are in the mesh's own
    // space and need the transform before they can be aimed at.
    for (size_t t = 30; t < m.TriangleCount(); t += 97) {
        const Vec3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
                   c = m.vertices[m.triangles[3 * t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-4f) continue;  // the poles' slivers
        // Straight at the triangle's centre from outside: the centre's uv is the mean of its corners'.
        const Vec3 centre = head->GetTransform().TransformPoint((a + b + c) / 3.0f);
        // The scale is the same on all three axes, so a normal turned as a plain direction stays
        // at right angles to its face. With uneven scales this would no longer hold.
        const Vec3 out = glm::normalize(head->GetTransform().TransformDirection(glm::normalize(n)));
        RaycastHit hit;
        // Starts 3 units out along the normal and aims straight back, which is why the distance
        // below must be 3.
        ASSERT_TRUE(Physics::Raycast(centre + out * 3.0f, -out, 10, Physics::DEFAULT_RAYCAST_LAYERS, hit));
        const Vec2 expected =
            (m.uv[m.triangles[3 * t]] + m.uv[m.triangles[3 * t + 1]] + m.uv[m.triangles[3 * t + 2]]) / 3.0f;
        // The index counts triangles in the order of the mesh's own list, so it can be used to
        // look up their corners.
        EXPECT_EQ(hit.triangleIndex, static_cast<int>(t));
        EXPECT_NEAR(hit.textureCoord.x, expected.x, 1e-4f) << "triangle " << t;
        EXPECT_NEAR(hit.textureCoord.y, expected.y, 1e-4f) << "triangle " << t;
        EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
        ++tested;
    }
    // Keeps the test from passing without having tested anything, should the loop skip most of its
    // triangles or the mesh have few.
    EXPECT_GE(tested, 6);
}

TEST_F(PhysicsTest, BadContentIsOneErrorLineAndTheObjectGoesOnWithoutIt) {
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {{"NoMesh", "MeshCollider on NoMesh: no mesh"},
                          {"Heavy", "Rigidbody on Heavy: mass -2"},
                          {"Flat", "BoxCollider on Flat: size (1, 0, 1) must be above 0"}};
    // Must exist before the broken objects are made, so that it hears their errors whether they
    // come at creation or in a step.
    LogCapture log;
    Floor();
    GameObject* noMesh = Make("NoMesh", Vec3(0, 3, 0));
    noMesh->AddComponent<MeshCollider>();
    // Each broken object also gets a valid sphere, which shows that one bad component does not
    // take the others down with it.
    Sphere(noMesh, 0.5f);
    Body(noMesh);
    GameObject* heavy = Make("Heavy", Vec3(3, 3, 0));
    Sphere(heavy, 0.5f);
    Body(heavy)->mass = -2;
    GameObject* flat = Make("Flat", Vec3(-3, 3, 0));
    Box(flat, Vec3(1, 0, 1));
    Sphere(flat, 0.5f);
    Body(flat);
    Steps(100);
    for (const Case& c : cases) {
        int lines = 0;
        // Over 100 steps the same fault could be reported 100 times; counting the matches shows
        // that it is said once.
        for (const auto& m : log.Messages(LogLevel::Error)) lines += m.find(c.line) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.line;
    }
    // Together with the counts above, this rules out any error besides the three expected ones.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_NEAR(noMesh->GetTransform().Position().y, 0.5f, 0.03f) << "falls on its sphere";
    EXPECT_NEAR(flat->GetTransform().Position().y, 0.5f, 0.03f) << "falls on its sphere";
    EXPECT_FLOAT_EQ(heavy->GetTransform().Position().y, 3.0f) << "without its body it stays where it is";
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), 100, Physics::DEFAULT_RAYCAST_LAYERS, hit));
    EXPECT_EQ(hit.gameObject, heavy) << "its collider is static now";
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    testing_support::TempFolder assets;
    assets.Write("settings/tags.json", R"({"tags": []})");
    // The second pair names a layer that does not exist. It must give an error, at index 1 counted
    // from 0, while the pair before it still takes effect.
    assets.Write(
        "settings/layers.json",
        R"({"layers": {"8": "Tool", "9": "Carried"}, "ignore": [["Tool", "Carried"], ["Tool", "Nope"]]})");
    LogCapture log;
    TagsAndLayers::Load(assets.Path());
    EXPECT_TRUE(log.Has(LogLevel::Error, "layers.json: /ignore/1: no layer named \"Nope\""));
    EXPECT_FALSE(TagsAndLayers::LayersCollide(8, 9));
    // The file names the pair in one order, and it has to hold in both.
    EXPECT_FALSE(TagsAndLayers::LayersCollide(9, 8));
    EXPECT_TRUE(TagsAndLayers::LayersCollide(8, 8));

    GameObject* floor = Floor();
    floor->SetLayer(9);
    GameObject* tool = Make("Tool", Vec3(0, 2, 0));
    Sphere(tool, 0.5f);
    Body(tool);
    // The layer is set after the collider and the body were added, and still has to count in the
    // steps that follow.
    tool->SetLayer(8);
    GameObject* ball = Make("Ball", Vec3(3, 2, 0));
    Sphere(ball, 0.5f);
    Body(ball);
    Steps(60);
    // Free fall over 60 steps, or 1.2 s, covers about 7 units, which takes the tool from 2 to
    // about -5. Had the floor held it, it would be at 0.5.
    EXPECT_LT(tool->GetTransform().Position().y, -2.0f) << "a tool falls through a carried floor";
    // The same floor still holds a ball whose layer is not in the ignored pair.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ScenesAndClonesDeclareTheirPhysicsAndTraceTheirContacts) {
    testing_support::TempFolder assets;
    assets.Write("scenes/Room.json", R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Zone", "transform": {"position": [0, 0.5, 0], "scale": [2, 1, 2]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]},
        {"name": "Rubbish", "transform": {"position": [0, 4, 0]},
         "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 0},
                        {"type": "Rigidbody", "mass": 2, "freezeRotationX": true, "freezeRotationZ": true}]}]})");
    // The assets folder is a setting for the whole process, so the old one is kept and put back
    // once the scenes are loaded.
    const std::filesystem::path before = Paths::AssetsDir();
    Paths::SetAssetsDir(assets.Path());
    const std::string trace = (assets.Path() / "trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(trace));
    ASSERT_TRUE(SceneManager::LoadScene("Room"));
    GameObject* rubbish = FindGameObject("Rubbish");
    ASSERT_NE(rubbish, nullptr);
    // Lands at x = 5, well outside the zone, which reaches from -1 to 1, so the clone adds no line
    // to the trace.
    GameObject* copy = Instantiate(*rubbish, Vec3(5, 2, 0), IdentityQuat());
    Steps(100);
    // The capsule has radius 0.25 and lies along x, so its centre rests at 0.25. Standing upright
    // it would rest at half its height, 0.5.
    EXPECT_NEAR(rubbish->GetTransform().Position().y, 0.25f, 0.03f) << "lies on the floor on its side";
    EXPECT_NEAR(copy->GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(copy->GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_EQ(rubbish->GetComponent<Rigidbody>()->Constraints(), FreezeRotationX | FreezeRotationZ);
    ASSERT_TRUE(SceneManager::LoadScene("Room"));  // the old room goes: its contacts end
    Steps(1);
    // Closed before the file is read back, so that the lines written so far are in it.
    Trace::Close();
    Paths::SetAssetsDir(before);

    std::ifstream in(trace);
    std::vector<std::string> contacts;
    // Keeps the contact lines and cuts them at the first comma, which drops the leading field and
    // leaves a text that can be compared as a whole.
    for (std::string line; std::getline(in, line);)
        if (line.find("\"contact\"") != std::string::npos) contacts.push_back(line.substr(line.find(",")));
    // The stays of the steps in between are not traced, nor is the solid contact between the
    // rubbish and the floor; just the beginning and the end of the trigger contact are.
    const std::vector<std::string> expected = {
        R"(,"event":"contact","phase":"enter","a":"Zone","b":"Rubbish"})",
        R"(,"event":"contact","phase":"exit","a":"Zone","b":"Rubbish"})"};
    EXPECT_EQ(contacts, expected);
}

}  // namespace

// A contact shadow finds the surface straight below its object, passing over the object's own
// colliders (and its children's), and is drawn there as a blended disc that pales and widens with height.
TEST_F(PhysicsTest, AContactShadowLiesOnTheSurfaceBelowItsObjectAndPalesWithHeight) {
    Floor();  // top at y = 0
    GameObject* table = Make("Table", Vec3(3, 0.45f, 0));
    Box(table, Vec3(1, 0.1f, 1));  // top at y = 0.5
    struct Case {
        const char* what;
        Vec3 at;
        bool grounded;
        float groundY;
    } cases[] = {
        {"resting on the floor", Vec3(0, 0, 0), true, 0.0f},
        {"held over the floor", Vec3(-2, 0.6f, 0), true, 0.0f},
        {"over the table", Vec3(3, 0.7f, 0), true, 0.5f},
        {"out of reach above the floor", Vec3(-4, 2.0f, 0), false, 0.0f},
    };
    std::vector<ContactShadow*> shadows;
    for (const Case& c : cases) {
        GameObject* piece = Make(c.what, c.at);
        Box(piece, Vec3(0.2f, 0.2f, 0.2f));  // its own collider round its origin, which the ray passes
        // Hangs 0.03 below the piece's origin, with a box that reaches down to 0.055 below it, so
        // the downward ray meets a child's collider before the ground.
        GameObject* handle = Make("Handle", c.at + Vec3(0, -0.03f, 0));
        handle->GetTransform().SetParent(&piece->GetTransform(), true);
        Box(handle, Vec3(0.05f, 0.05f, 0.05f));
        auto* s = piece->AddComponent<ContactShadow>();
        // Long enough for the piece held at 0.6, too short for the one at 2.0.
        s->reach = 1.5f;
        shadows.push_back(s);
    }
    Steps(2);
    for (size_t i = 0; i < shadows.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(shadows[i]->grounded, cases[i].grounded);
        // Without a surface in reach, the ground, height and normal are not compared.
        if (!cases[i].grounded) continue;
        EXPECT_NEAR(shadows[i]->ground.y, cases[i].groundY, 1e-3);
        // Height is counted from the surface found, not from y = 0: over the table it is 0.7 - 0.5
        // = 0.2.
        EXPECT_NEAR(shadows[i]->height, cases[i].at.y - cases[i].groundY, 1e-3);
        EXPECT_NEAR(shadows[i]->groundNormal.y, 1.0f, 1e-3);
    }

    WorldFrame frame;
    Make("Eye", Vec3(0, 3, -5))->AddComponent<Camera>();
    frame.Build(RenderWorld::Get());
    // Points into the frame's own list, so the entries hold only as long as that list is not
    // rebuilt.
    std::vector<const DrawItem*> blobs;
    for (const DrawItem& d : frame.transparent)
        if (d.blob) blobs.push_back(&d);
    // An assertion that stops the test, because the lines below index three entries.
    ASSERT_EQ(blobs.size(), 3u) << "one disc per grounded shadow";
    // In the order the shadows joined: resting (darkest, smallest), held 0.6 over the floor, over the table.
    EXPECT_GT(blobs[0]->color.a, blobs[1]->color.a);
    // The first column of the matrix is the disc's x axis, and its length is the disc's width.
    EXPECT_LT(glm::length(Vec3(blobs[0]->model[0])), glm::length(Vec3(blobs[1]->model[0])));
    EXPECT_NEAR(blobs[2]->model[3].y, 0.5f, 0.01f) << "on the table's top, just above it";
    // The disc must lie strictly above the surface: in exactly the same plane the two would
    // compete for the same depth and flicker.
    EXPECT_GT(blobs[2]->model[3].y, 0.5f);
}

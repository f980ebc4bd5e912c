// Particle systems: what they emit (burst, rate, loops, the cap), how long particles live and how they
// fade, world space and the cone, repeatable seeds, activation, and bad values in files and code.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace {

// Runs particle systems against a clock the tests control. Spray makes a live clone from JSON
// fields, and time then passes either through Frames, which steps the whole frame loop, or through
// Simulate, which moves one system by a chosen amount. The results are read back from the particle
// list, the log, and two separate states: playing, which means still emitting, and alive, which
// also covers a stopped system whose particles remain. Systems leave their burst on the first step
// and not when made, so placement has to come before that step.
constexpr float FRAME = 1.0f / 60;

// A live clone of a template holding one ParticleSystem with `fields` (JSON members after "type").
ParticleSystem* Spray(const std::string& fields, const char* name = "Spray") {
    // The fields go straight after a comma, so they must hold at least one member and no trailing
    // comma. The name is the template's; the clone's has "(Clone)" added, which tells the two
    // apart in error lines.
    const std::string text = std::string(R"({"name": ")") + name +
                             R"(", "components": [{"type": "ParticleSystem", )" + fields + "}]}";
    GameObject* t = ObjectBuilder::BuildTemplate(nlohmann::json::parse(text), "Prefab/Particle/test.json");
    // The caller gets the clone's component, since the template itself takes no part in the world.
    return Instantiate(*t)->GetComponent<ParticleSystem>();
}

void Frames(int n) {
    // Time passes in n separate steps of 1/60 s, not one long one, so emission and ageing add up
    // as they do in a running game.
    for (int i = 0; i < n; ++i) FrameLoop::Step(FRAME);
}

TEST(ParticleSystemTest, ABurstGoesOutOnTheFirstStepAndTheRateFillsTheDuration) {
    // The lifetime of 10 s outlasts the 100 frames (1.67 s) of this test, so the count can change
    // through emission alone.
    ParticleSystem* ps = Spray(R"("burst": 10, "rate": 30, "duration": 1, "loop": false, "lifetime": 10)");
    EXPECT_TRUE(ps->IsPlaying()) << "playOnAwake";
    EXPECT_EQ(ps->ParticleCount(), 0) << "the burst waits for the first step, so it leaves from where "
                                         "the object is put after it is made";
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 10);
    Frames(29);
    // After 30 frames, 0.5 s at 30 a second is 15 on top of the burst. The tolerance of 1 allows
    // for rounding in the summed steps of half a particle.
    EXPECT_NEAR(ps->ParticleCount(), 10 + 15, 1) << "half a second at 30 a second";
    EXPECT_TRUE(ps->IsPlaying());
    // This brings the total to 70 frames, about 1.17 s, which is past the duration of 1 s.
    Frames(40);
    EXPECT_EQ(ps->ParticleCount(), 10 + 30) << "a second's worth, then no more";
    EXPECT_FALSE(ps->IsPlaying()) << "a system that does not loop stops after its duration";
    EXPECT_TRUE(ps->IsAlive()) << "its particles live on";
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 40);
}

TEST(ParticleSystemTest, ALoopingSystemBurstsAgainEachLoopUpToItsCap) {
    ParticleSystem* ps = Spray(R"("burst": 3, "rate": 0, "duration": 0.5, "loop": true, "lifetime": 10)");
    Frames(45);  // 0.75 s: the start and one loop
    // Bursts leave at 0 s and 0.5 s, so 3 + 3. Stopping at 0.75 s keeps well clear of the next
    // loop at 1 s, where rounding could decide the count.
    EXPECT_EQ(ps->ParticleCount(), 6);
    EXPECT_TRUE(ps->IsPlaying());

    // The burst alone is over the cap, the rate would add 10 more a frame, and nothing dies in
    // half a second to make room.
    ParticleSystem* capped = Spray(R"("burst": 50, "rate": 600, "maxParticles": 20, "lifetime": 10)");
    Frames(30);
    EXPECT_EQ(capped->ParticleCount(), 20);
}

TEST(ParticleSystemTest, ParticlesFadeOverTheirLifetimeAndThenGo) {
    ParticleSystem* ps = Spray(R"("burst": 5, "rate": 0, "loop": false, "duration": 0.1, "lifetime": 0.5,
        "speed": 0, "size": 0.2, "endSize": 0.0, "startColor": [1, 0.8, 0, 1], "endColor": [1, 1, 1, 0])");
    // This step sends the burst out but does not age it, so the ages below are the sums of the
    // later steps: 0.25, 0.45 and 0.55 s.
    ps->Simulate(0.01f);
    ASSERT_EQ(ps->ParticleCount(), 5);
    ps->Simulate(0.25f);  // a quarter of a second old: halfway
    ASSERT_EQ(ps->ParticleCount(), 5);
    // The reference points into the system's own list, so it is read before the next Simulate
    // changes that list.
    const Particle& p = ps->Particles()[0];
    // Values run linearly from start to end. At 0.25 of 0.5 s the size is halfway from 0.2 to 0,
    // green halfway from 0.8 to 1, blue from 0 to 1 and alpha from 1 to 0.
    EXPECT_NEAR(p.size, 0.1f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.9f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 5) << "0.45 s old";
    // The duration of 0.1 s is long over, so emission has ended while the five particles are still
    // fading.
    EXPECT_FALSE(ps->IsPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0) << "past their half second";
    // A system is no longer alive once it has stopped emitting and its last particle has gone.
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, ParticlesLeaveAlongTheConeAndStayInTheWorldWhenTheObjectMoves) {
    ParticleSystem* ps = Spray(R"("burst": 40, "rate": 0, "lifetime": 10, "speed": 2, "spread": 20)");
    Transform& t = ps->GetTransform();
    // Place and turn are set before the first Simulate because the burst takes them from the
    // object at that step.
    t.SetPosition(Vec3(1, 2, 3));
    t.SetLocalEulerAngles(Vec3(0, 90, 0));  // +Z turns to world +X
    ps->Simulate(0.001f);
    // The burst left in the step before, so this one carries each particle 2 * 0.5 = 1 unit from
    // the emitter.
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 40);
    float least = 1.0f;
    for (const Particle& p : ps->Particles()) {
        const Vec3 d = p.position - Vec3(1, 2, 3);
        EXPECT_NEAR(glm::length(d), 2 * 0.5f, 1e-4f) << "they move from the step after they leave";
        // The dot product of unit vectors is the cosine of the angle between them, so the smallest
        // value belongs to the particle furthest off the axis.
        least = std::min(least, glm::dot(glm::normalize(d), Vec3(1, 0, 0)));
    }
    // The widest angle must lie between 10 and 20 degrees, which puts its cosine from about 0.940
    // up to 0.985.
    EXPECT_GE(least, std::cos(glm::radians(20.0f)) - 1e-4f) << "every one within 20 degrees of +X";
    EXPECT_LT(least, std::cos(glm::radians(10.0f))) << "and spread over the cone, not all on its axis";

    // This is a copy, since the system's own list is what the next step works on.
    const std::vector<Particle> before = ps->Particles();
    t.SetPosition(Vec3(-5, 0, 0));
    t.SetLocalEulerAngles(Vec3(0, 0, 0));
    // A step of no time moves nothing by speed, so a changed position could come only from the
    // moved emitter.
    ps->Simulate(0.0f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ps->Particles()[i].position, before[i].position) << "world space: moving the emitter "
                                                                      "moves no live particle";
}

TEST(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Spray(R"("burst": 1, "rate": 0, "lifetime": 10, "speed": 0, "gravity": 0.5)");
    // The burst leaves here without using up time, so all 100 steps below act on the particle.
    ps->Simulate(0.0f);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    // Half of 9.81 m/s² for a second, stepped: between the exact 2.45 m and one step's error more.
    EXPECT_NEAR(ps->Particles()[0].position.y, -0.5f * 4.905f * 1.01f, 0.03f);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    const char* fields = R"("burst": 20, "rate": 40, "spread": 60, "lifetime": 10, "seed": 7)";
    ParticleSystem* a = Spray(fields);
    ParticleSystem* b = Spray(fields);
    ParticleSystem* other = Spray(R"("burst": 20, "rate": 40, "spread": 60, "lifetime": 10, "seed": 8)");
    Frames(20);
    // The lists are compared index by index below, so equal lengths come first. The seed changes
    // directions, not how many particles leave.
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    ASSERT_EQ(a->ParticleCount(), other->ParticleCount());
    int differ = 0;
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position) << i;
        differ += a->Particles()[i].position != other->Particles()[i].position;
    }
    // More than half is enough: a few particles may happen to match under two seeds.
    EXPECT_GT(differ, a->ParticleCount() / 2) << "another seed, other directions";

    // Each play starts the sequence over.
    const Vec3 first = a->Particles()[0].velocity;
    // The old particles are removed first so that index 0 is the first particle of the new play.
    a->Clear();
    a->Play();
    // The burst leaves in a step of no time, which is enough to read the first velocity.
    a->Simulate(0.0f);
    EXPECT_EQ(a->Particles()[0].velocity, first);
}

TEST(ParticleSystemTest, StopLetsParticlesFinishAndDeactivationClears) {
    ParticleSystem* ps = Spray(R"("burst": 5, "rate": 60, "lifetime": 10)");
    Frames(10);
    const int n = ps->ParticleCount();
    // More than the burst shows that the rate was at work, so an unchanged count after Stop means
    // something.
    ASSERT_GT(n, 5);
    // The reference is kept so that the search after deactivation sees the list as it is then.
    const auto& drawn = RenderWorld::Get().ParticleSystems();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), ps), drawn.end()) << "the renderer sees it";
    ps->Stop();
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), n) << "no new ones, the live ones stay";
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());

    // Playing again makes the deactivation below hit a system that is both emitting and holding
    // live particles.
    ps->Play();
    Frames(2);
    GameObject& go = ps->GetGameObject();
    go.SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), ps), drawn.end()) << "nothing to draw while inactive";
    go.SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "playOnAwake plays again on activation";
    Frames(1);
    // Activation starts over: a new burst of 5 and one frame at 60 a second, with nothing kept
    // from before.
    EXPECT_EQ(ps->ParticleCount(), 5 + 1);

    // Disabling the component clears the particles just as deactivating its object does.
    ps->SetEnabled(false);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ParticleSystem* quiet = Spray(R"("burst": 5, "playOnAwake": false)");
    Frames(5);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(quiet->ParticleCount(), 0);
}

// A system that never plays gives particles only when asked: from where it is then, a fresh sequence
// the first time, the cap kept, and the particles live and go as any others.
TEST(ParticleSystemTest, EmitNowSendsParticlesOutWithoutPlaying) {
    const char* fields = R"("playOnAwake": false, "rate": 500, "spread": 40, "lifetime": 0.5, "maxParticles": 12, "seed": 4)";
    ParticleSystem* ps = Spray(fields);
    // The twin shares the seed but stays where it was made, so equal velocities show that place
    // has no part in the random sequence.
    ParticleSystem* twin = Spray(fields);
    ps->GetTransform().SetPosition(Vec3(1, 2, 3));
    ps->EmitNow(5);
    twin->EmitNow(5);
    ASSERT_EQ(ps->ParticleCount(), 5);
    EXPECT_FALSE(ps->IsPlaying()) << "the rate stays unused";
    // Room for maxParticles is taken on the first emission, so later ones need not grow the list.
    EXPECT_GE(ps->Particles().capacity(), 12u) << "reserved as a play does";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ps->Particles()[i].position, Vec3(1, 2, 3)) << i;
        EXPECT_EQ(ps->Particles()[i].velocity, twin->Particles()[i].velocity) << "the seed's sequence";
    }
    // Two particles from one call take different directions within the spread.
    EXPECT_NE(ps->Particles()[0].velocity, ps->Particles()[1].velocity);
    // From a given place and turn instead of the object's: +Z turned to +X.
    ps->EmitNow(1, Vec3(5, 0, 0), EulerToQuat(Vec3(0, 90, 0)));
    // New particles go at the end of the list, so index 5 is the one just sent out.
    ASSERT_EQ(ps->ParticleCount(), 6);
    EXPECT_EQ(ps->Particles()[5].position, Vec3(5, 0, 0));
    // At 40 degrees off +X at most, x is at least 0.77 of the speed and z at most 0.64 of it.
    EXPECT_GT(ps->Particles()[5].velocity.x, std::abs(ps->Particles()[5].velocity.z)) << "within 40 degrees of +X";
    EXPECT_EQ(ps->GetTransform().Position(), Vec3(1, 2, 3)) << "the object stays";
    // Six are there, so six of these ten fit under the cap of 12 and the rest are dropped.
    ps->EmitNow(10);
    EXPECT_EQ(ps->ParticleCount(), 12) << "capped";
    // Zero and negative counts do nothing: they neither add nor remove particles.
    ps->EmitNow(0);
    ps->EmitNow(-3);
    EXPECT_EQ(ps->ParticleCount(), 12);
    // A playing system would send out 500 a second, and the first particles are just 0.17 s old,
    // so a steady count shows that the rate is not used.
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), 12) << "no rate while not playing";
    // The total is now 35 frames, about 0.58 s, past the lifetime of 0.5 s. Particles age and go
    // though the system never played.
    Frames(25);
    EXPECT_EQ(ps->ParticleCount(), 0) << "gone after their lifetime";
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, SteadyStateAllocatesNothing) {
    // About 100 * 0.3 = 30 particles are alive at a time, under the cap, with new ones replacing
    // old ones throughout.
    ParticleSystem* ps = Spray(R"("rate": 100, "lifetime": 0.3, "maxParticles": 50)");
    Frames(2);
    const Particle* data = ps->Particles().data();
    const size_t capacity = ps->Particles().capacity();
    EXPECT_GE(capacity, 50u) << "reserved for maxParticles";
    // Two seconds turn the particles over more than six times. The same address and capacity
    // afterwards mean the list was never reallocated.
    Frames(120);
    EXPECT_EQ(ps->Particles().data(), data);
    EXPECT_EQ(ps->Particles().capacity(), capacity);
}

TEST(ParticleSystemTest, BadValuesInAFileAreOneErrorLineAndMended) {
    const struct {
        const char* fields;
        const char* what;
        // A lambda without captures converts to this plain function pointer, so the cases can sit
        // in a constant table.
        bool (*mended)(const ParticleSystem&);
    } cases[] = {
        {R"("rate": -5)", "rate must be 0 or more, using 0",
         [](const ParticleSystem& p) { return p.rate == 0; }},
        {R"("lifetime": -1)", "lifetime must be 0 or more",
         [](const ParticleSystem& p) { return p.lifetime == 0; }},
        {R"("size": -0.1, "endSize": 0.2)", "size must be 0 or more",
         [](const ParticleSystem& p) { return p.size == 0 && p.endSize == 0.2f; }},
        {R"("maxParticles": 1000000)", "maxParticles must be 0 to 10000, using 10000",
         [](const ParticleSystem& p) { return p.maxParticles == 10000; }},
        {R"("maxParticles": -3)", "maxParticles must be 0 to 10000, using 0",
         [](const ParticleSystem& p) { return p.maxParticles == 0; }},
        {R"("spread": 270)", "spread must be 0 to 180 degrees, using 180",
         [](const ParticleSystem& p) { return p.spread == 180; }},
        {R"("duration": 0)", "duration must be above 0, using 1",
         [](const ParticleSystem& p) { return p.duration == 1; }},
        {R"("burst": -2)", "burst must be 0 or more", [](const ParticleSystem& p) { return p.burst == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The capture starts before Spray because the values are checked while the template is
        // built.
        LogCapture log;
        ParticleSystem* ps = Spray(c.fields, "Sparkle");
        // The clone plays for two frames so that a second complaint about the same value would
        // break the count of one.
        Frames(2);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("Prefab/Particle/test.json: /components/0: ParticleSystem on Sparkle: "),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        // This looks at the clone, so the mended value must have been carried over from the
        // template.
        EXPECT_TRUE(c.mended(*ps));
        DestroyImmediate(&ps->GetGameObject());
    }
}

TEST(ParticleSystemTest, BadValuesSetInCodeAreOneErrorLineWhenItPlays) {
    ParticleSystem* ps = Spray(R"("playOnAwake": false, "burst": 100, "maxParticles": 10)", "Fountain");
    // The fields loaded without fault; these bad values are set afterwards and are not looked at
    // until Play.
    ps->maxParticles = 50000;
    ps->lifetime = -1;
    LogCapture log;
    ps->Play();
    Frames(1);
    // Both faults share one line, joined by "; ", with lifetime first although maxParticles was
    // set first.
    EXPECT_EQ(
        log.Messages(LogLevel::Error),
        (std::vector<std::string>{"ParticleSystem on Fountain(Clone): lifetime must be 0 or more, using 0; "
                                  "maxParticles must be 0 to 10000, using 10000"}));
    EXPECT_EQ(ps->maxParticles, 10000);
    EXPECT_EQ(ps->ParticleCount(), 100) << "the burst, no longer held to 10";
    Frames(1);
    // The whole burst is gone; the one allowed here is a particle the rate may have sent out in
    // this frame.
    EXPECT_LE(ps->ParticleCount(), 1) << "particles of no lifetime go on the next step";
    // Play put the mended values into the fields, so later steps find nothing more to report.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "said once";
}

}  // namespace

#pragma once
// A small particle effect: round dots that leave the object along a cone around its local +Z, live
// for `lifetime` seconds, fall with `gravity` and fade from the start to the end size and colour.
//
//   {"type": "ParticleSystem", "duration": 1.0, "loop": true, "playOnAwake": true, "rate": 30,
//    "burst": 0, "lifetime": 0.6, "speed": 1.5, "spread": 20, "size": 0.05, "endSize": 0.05,
//    "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "gravity": 0, "maxParticles": 200, "seed": 0}
//
// - rate: particles a second while playing; burst: particles all at once at the start of each play
//   (and of each loop); spread: the cone's half-angle in degrees (180: every direction); speed: metres
//   a second as they leave; size and endSize: the dot's diameter in metres at birth and at death;
//   gravity: times (0, -9.81, 0); seed: the random sequence, the same each play, so runs repeat.
// - Particles live in world space: they stay where they were emitted when the object moves.
// - It steps in its own Update on scaled time. Play starts the clock; what Play starts (the burst)
//   goes out on the next step, from where the object is then. A system that does not loop stops
//   emitting after `duration`; its particles finish their lives. playOnAwake plays on enable;
//   disabling or deactivating stops it and clears its particles.
// - Bad values (negative rate, lifetime or sizes, a spread outside 0..180, maxParticles outside
//   0..MAX_PARTICLES, ...) are mended with one error line naming the object.
// - The particles are kept in a buffer reserved for maxParticles: no allocation frame by frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct Particle {
    Vec3 position{0.0f};  // world
    Vec3 velocity{0.0f};  // world, metres a second
    float age = 0;
    float lifetime = 0;
    float size = 0;     // diameter in metres, now
    Color color{1.0f};  // now
};

class ParticleSystem : public Component {
  public:
    static constexpr int MAX_PARTICLES = 10000;
    static constexpr float GRAVITY = -9.81f;  // metres a second squared along world Y, times `gravity`

    // Fields, as files write them.
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    float rate = 30.0f;
    int burst = 0;
    float lifetime = 0.6f;
    float speed = 1.5f;
    float spread = 20.0f;
    float size = 0.05f;
    float endSize = 0.05f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;
    int maxParticles = 200;
    int seed = 0;

    // Starts (or restarts) emitting from time 0; live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Sends `count` particles out at once from where the object is now, playing or not (a system that
    // never plays gives its particles only on such calls). The first call starts the random sequence
    // from `seed` and reserves the buffer, as a play does; past maxParticles the rest are dropped.
    void EmitNow(int count);
    // The same from `origin` (world) along the cone around `rotation`'s +Z, wherever the object is.
    void EmitNow(int count, const Vec3& origin, const Quat& rotation);
    bool IsPlaying() const { return playing; }
    // Playing, or particles left.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // The live particles, in no particular order.
    const std::vector<Particle>& Particles() const { return particles; }
    // Seconds since the play (or this loop) began.
    float PlayTime() const { return time; }

    // One step of `delta` seconds: ages and moves the particles, then emits.
    void Simulate(float delta);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Mends the fields that make no sense; empty when all was fine, else what was wrong.
    std::string Repair();

  private:
    void Emit(int count);
    void Emit(int count, const Vec3& origin, const Quat& rotation);
    void Seed();
    float Random01();

    std::vector<Particle> particles;
    bool playing = false;
    bool starting = false;  // Play was called: the next step seeds, reserves and bursts
    bool seeded = false;    // the random sequence was started from `seed`
    float time = 0;
    float carry = 0;  // the part of a particle the rate has built up
    uint32_t state = 1;
};

}  // namespace engine

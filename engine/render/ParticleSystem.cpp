/*
 * Emits particles, moves and fades them, and removes them when their lifetime is over. Play only
 * sets flags; the next Simulate repairs the fields, seeds the random numbers and emits the burst.
 * Each step while playing then turns the rate into whole particles and carries the fraction over.
 * EmitNow works without a play, and both routes end in the same Emit, which holds the count to
 * maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr float PI = 3.14159265358979f;

bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
}  // namespace

std::string ParticleSystem::Repair() {
    std::string why;
    auto add = [&why](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
    // A number that must be finite and at least `min`; `fallback` when it is not.
    auto atLeast = [&](float& v, float min, float fallback, const char* name, const char* rule) {
        if (std::isfinite(v) && v >= min) return;
        add(std::string(name) + " must be " + rule + ", using " + fmt::format("{}", fallback));
        v = fallback;
    };
    // Must be above 0 because Simulate takes the play time modulo the duration when looping.
    if (!(std::isfinite(duration) && duration > 0)) {
        add("duration must be above 0, using 1");
        duration = 1;
    }
    atLeast(rate, 0, 0, "rate", "0 or more");
    atLeast(lifetime, 0, 0, "lifetime", "0 or more");
    atLeast(size, 0, 0, "size", "0 or more");
    atLeast(endSize, 0, 0, "endSize", "0 or more");
    if (!std::isfinite(speed)) {
        add("speed must be a number, using 0");
        speed = 0;
    }
    if (!std::isfinite(gravity)) {
        add("gravity must be a number, using 0");
        gravity = 0;
    }
    if (!(std::isfinite(spread) && spread >= 0 && spread <= 180)) {
        // A finite angle goes to the nearer limit, 200 to 180, but NaN or infinity has no nearer
        // limit and becomes 0.
        const float mended = std::isfinite(spread) ? std::clamp(spread, 0.0f, 180.0f) : 0.0f;
        add("spread must be 0 to 180 degrees, using " + fmt::format("{}", mended));
        spread = mended;
    }
    if (burst < 0) {
        add("burst must be 0 or more, using 0");
        burst = 0;
    }
    if (maxParticles < 0 || maxParticles > MAX_PARTICLES) {
        const int mended = std::clamp(maxParticles, 0, MAX_PARTICLES);
        add("maxParticles must be 0 to " + std::to_string(MAX_PARTICLES) + ", using " +
            std::to_string(mended));
        maxParticles = mended;
    }
    if (!Finite(startColor)) {
        add("startColor must be numbers, using white");
        startColor = Color(1.0f);
    }
    if (!Finite(endColor)) {
        add("endColor must be numbers, using clear white");
        endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
    return why;
}

// Restarts the clock but leaves living particles alone. The burst waits for the next Simulate.
void ParticleSystem::Play() {
    playing = true;
    starting = true;
    time = 0;
    carry = 0;
}

// Ends emission only: Simulate still ages and moves the living particles until they die.
void ParticleSystem::Stop() {
    playing = false;
    starting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::EmitNow(int count) {
    const Transform& t = GetTransform();
    EmitNow(count, t.Position(), t.Rotation());
}

void ParticleSystem::EmitNow(int count, const Vec3& origin, const Quat& rotation) {
    if (count <= 0) return;
    // Without a play nothing may have seeded the generator yet. A later Play seeds it again, so
    // its sequence does not depend on earlier calls here.
    if (!seeded) Seed();
    Emit(count, origin, rotation);
}

void ParticleSystem::Seed() {
    state = static_cast<uint32_t>(seed) * 2654435761u ^ 0x9E3779B9u;
    // Xorshift can never leave a state of 0 and would return 0 each time.
    if (state == 0) state = 1;
    particles.reserve(static_cast<size_t>(maxParticles));
    seeded = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Stop alone would leave particles in the list, to reappear when the component is enabled
    // again.
    Stop();
    Clear();
    time = 0;
    carry = 0;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::Random01() {
    // xorshift32: the same sequence on every platform and standard library.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Transform& t = GetTransform();
    Emit(count, t.Position(), t.Rotation());
}

void ParticleSystem::Emit(int count, const Vec3& origin, const Quat& rotation) {
    // Particles beyond the room left are dropped, not queued for later.
    const int room = maxParticles - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // Equal heights on a sphere cover equal areas, so an even cosine spreads directions evenly. A
    // spread of 0 goes straight along +Z, 90 covers half the sphere and 180 all of it.
    const float cosSpread = std::cos(spread * PI / 180.0f);
    for (int i = 0; i < count; ++i) {
        // Evenly over the cap of the unit sphere around +Z within the spread.
        const float cosTheta = 1.0f - Random01() * (1.0f - cosSpread);
        // Rounding can push the difference just below 0, whose root would be NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random01() * 2.0f * PI;
        const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin;
        // The rotation is applied once, here. Turning the emitter later does not bend the path of
        // particles already out.
        p.velocity = rotation * local * speed;
        p.lifetime = lifetime;
        p.size = size;
        p.color = startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float delta) {
    // A bad step counts as 0 rather than returning, so a pending start still gets its burst.
    if (!(std::isfinite(delta) && delta > 0)) delta = 0;
    // The living first: age, fall, move, fade; the dead make way (the last one takes their place).
    const float fall = gravity * GRAVITY * delta;
    // Runs backwards so that the particle moved into a gap from the end has already been handled
    // in this step.
    for (size_t i = particles.size(); i-- > 0;) {
        Particle& p = particles[i];
        p.age += delta;
        if (p.age >= p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity.y += fall;
        p.position += p.velocity * delta;
        // Size and colour are worked out afresh from the current fields, so changing those also
        // alters living particles.
        const float k = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        p.size = size + (endSize - size) * k;
        p.color = startColor + (endColor - startColor) * k;
    }
    if (!playing) return;
    if (starting) {
        starting = false;
        // Comes before Seed and Emit, which use maxParticles as a size and a limit.
        if (const std::string why = Repair(); !why.empty())
            Log::Error("ParticleSystem on " + GetGameObject().Name() + ": " + why);
        Seed();
        Emit(burst);
    }
    // The rate over this step's share of the play (all of it when looping).
    const float end = loop ? time + delta : std::min(time + delta, duration);
    // A play that does not loop counts only the time up to its end: from 0.95 with a step of 0.1
    // and duration 1, that is 0.05.
    carry += rate * std::max(0.0f, end - time);
    const float whole = std::floor(carry + 1e-4f);  // sums of frame times fall a hair short
    // At rate 30 and steps of 0.05, the first step adds 1.5, emits 1 and keeps 0.5; the second
    // reaches 2 and emits 2.
    carry -= whole;
    // Limited while still a float, since converting one too large for an int is undefined. New
    // particles first age in the next step.
    Emit(static_cast<int>(std::min(whole, static_cast<float>(MAX_PARTICLES))));
    time += delta;
    if (time >= duration) {
        if (loop) {
            // Keeps the overshoot, so 1.03 with duration 1 goes on from 0.03. A step longer than
            // several rounds still gives one burst.
            time = std::fmod(time, duration);
            Emit(burst);
        } else {
            playing = false;
        }
    }
}

}  // namespace engine

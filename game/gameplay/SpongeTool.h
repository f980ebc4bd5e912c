#pragma once
// The sponge in the hand: its animator follows the stroke (up, down, still), and a wet stain under the
// pointer ("Blood" in every view, "GroundBlood" in the down view, alpha below 0.9) is rubbed: one
// 100-pixel disc of its texture wiped per frame; past its share the stain is clean and goes, with a
// flash of fresh clean and a sparkle at its place (CleanFlash).
//
// Foam: while the sponge erases pixels (a frame of rubbing that changes none throws nothing) white
// bubbles leave the rubbed point towards the camera, from the template "Particle/Foam" spawned with
// the tools: its `rate` is bubbles a second of erasing, its other fields the bubbles' look.
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace scour {

class PlayerMgr;

class SpongeTool {
  public:
    static constexpr float STROKE_PIXELS = 1.0f;  // a move of more than this up or down is a stroke
    static constexpr float FOAM_LIFT = 0.01f;     // bubbles start this far in front of the rubbed point

    explicit SpongeTool(PlayerMgr& pm) : pm(pm) {}
    // One frame of the held sponge at the pointer.
    void Rub(const engine::Vec2& pointer);
    // One frame of rubbing on the stain of the controller's last ray hit.
    void Wipe();
    // A run's tools were spawned: the foam comes with them (nullptr: its template is missing, no foam).
    void SetFoam(engine::ParticleSystem* system);
    engine::ParticleSystem* Foam() const { return foam.Get(); }
    // The foam of one frame of erasing, `delta` seconds long, at `at` going out along `out` (unit):
    // `carry` keeps the part of a bubble built up (the foam's rate times the time erasing).
    static void Lather(engine::ParticleSystem& foam, float& carry, float delta, const engine::Vec3& at,
                       const engine::Vec3& out);

  private:
    void Stroke(const engine::Vec2& pointer);
    void Lather();
    PlayerMgr& pm;
    engine::Ref<engine::ParticleSystem> foam;
    float foamCarry = 0;  // the part of a bubble the erasing has built up
};

}  // namespace scour

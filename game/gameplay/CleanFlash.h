#pragma once
// The moment a stain comes clean: at the stain's place a freshly clean patch lights up and fades, and a
// short sparkle goes off. The template "Particle/Clean" (a root with this component, a child "Patch"
// with a MeshRenderer and a child "Sparkle" with a ParticleSystem) is spawned where the stain was,
// turned and scaled as the stain, so the patch covers its quad and the sparkle leaves its front.
//
//   {"type": "CleanFlash", "seconds": 1.2, "peak": 0.85, "rise": 0.12}
//
// The patch's alpha rises to `peak` in the first `rise` of `seconds`, then falls to 0 by `seconds`;
// then the patch hides, and once the sparkle has no particles left the object goes. The look follows the
// object's own clock (scaled time), so a paused game holds it.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace scour {

class CleanFlash : public engine::Component {
  public:
    float seconds = 1.2f;
    float peak = 0.85f;
    float rise = 0.12f;

    static void Register();
    // Spawns the template at `stain` (nullptr when the template is missing: the loader names it).
    static CleanFlash* At(const engine::Transform& stain);

    // The patch's alpha `t` seconds after the stain came clean.
    float PatchAlpha(float t) const;
    float Clock() const { return clock; }

    void Update() override;

  private:
    float clock = 0;
    bool leaving = false;
};

}  // namespace scour

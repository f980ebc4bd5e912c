#pragma once
// The kettle's water: a stain its spray touches ("Blood" in every view, "GroundBlood" in the down view)
// fades, 0.4 s after the contact and then by 6% every 0.08 s, until its alpha is 0.6 or below: it is
// soaked, and the level's script may hand over the sponge. The water it puts on a stain shows
// (StainWet): each fade wets it by its share of the soak, and a soaked stain touched again is wetted
// fully.
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace scour {

class PlayerMgr;

class KettleTool {
  public:
    static constexpr float FADE = 0.94f;    // the alpha is multiplied by this at every step
    static constexpr float SOAKED = 0.6f;   // a stain whose alpha is this or below is soaked

    explicit KettleTool(PlayerMgr& pm) : pm(pm) {}
    void OnSprayContact(engine::Collider& other);
    engine::Routine Soak(engine::Ref<engine::Transform> stain);

  private:
    static void Wet(engine::MeshRenderer& stain, float amount);
    PlayerMgr& pm;
};

}  // namespace scour

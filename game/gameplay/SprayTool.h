#pragma once
// The insecticide: a live fly its mist touches dies half a second later (its "death1" animation, the
// tag "Target", the layer 0, its first collider off: it lies on the floor as rubbish), once, and the
// level's script counts it.
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace scour {

class PlayerMgr;

class SprayTool {
  public:
    explicit SprayTool(PlayerMgr& pm) : pm(pm) {}
    void OnMistContact(engine::Collider& other);
    engine::Routine Kill(engine::Ref<engine::Transform> fly);

  private:
    PlayerMgr& pm;
};

}  // namespace scour

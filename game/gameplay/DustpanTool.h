#pragma once
// The shovel (a dustpan): rubbish the mop pushes into its "Trigger" rides on its child "Object", each
// piece counted once in a run; the count of a rubbish job of the view fills it, and then it travels to
// the point of the room under the HUD's bin, empties there (the HUD shows what was thrown away) and the
// level's script counts each piece.
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

namespace scour {

class PlayerMgr;

class DustpanTool {
  public:
    static constexpr float SPEED = 1.0f;  // units per second to the bin

    explicit DustpanTool(PlayerMgr& pm) : pm(pm) {}
    void OnTriggerContact(engine::Collider& other);
    // The HUD's bin, in screen pixels: the shovel travels to the point of the room there.
    void AimAt(const engine::Vec2& screen);
    // One frame of the full shovel's travel; empties it on arrival.
    void Travel();

  private:
    void Empty();
    PlayerMgr& pm;
};

}  // namespace scour

#pragma once
// The sponge in the hand: its animator follows the stroke (up, down, still), and a wet stain under the
// pointer ("Blood" in every view, "GroundBlood" in the down view, alpha below 0.9) is rubbed: one
// 100-pixel disc of its texture wiped per frame; past its share the stain is clean and goes.
#include "engine/math/Math.h"

namespace scour {

class PlayerMgr;

class SpongeTool {
  public:
    static constexpr float STROKE_PIXELS = 1.0f;  // a move of more than this up or down is a stroke

    explicit SpongeTool(PlayerMgr& pm) : pm(pm) {}
    // One frame of the held sponge at the pointer.
    void Rub(const engine::Vec2& pointer);
    // One frame of rubbing on the stain of the controller's last ray hit.
    void Wipe();

  private:
    void Stroke(const engine::Vec2& pointer);
    PlayerMgr& pm;
};

}  // namespace scour

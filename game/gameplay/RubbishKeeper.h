#pragma once
// Keeps the rubbish and the dead flies where the mop can sweep them. A hard push can send a piece past the
// edge of the view (the mop follows the pointer, which stays on the screen, so it could never get behind
// it), squeeze it through a wall or a lip, or drop it off a raised top. Each frame, for the pieces in the
// room (not those on the shovel), the keeper looks at the reachable areas the level script gives the
// view the piece is swept in (the view whose areas held it first, while that view's rubbish job lasts;
// then the next rubbish job's view): a piece that has lain still outside them for REST_SECONDS (or been out
// for OUT_SECONDS, falling or riding), slides back to the nearest point inside, in a short glide the
// player sees, as a body that pushes but is not pushed; then it falls free again.
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "game/gameplay/ToolPlacement.h"

namespace engine {
class Transform;
}

namespace scour {

class PlayerMgr;

class RubbishKeeper {
  public:
    static constexpr float REST_SPEED = 0.05f;   // m/s: slower than this a piece is at rest
    static constexpr float REST_SECONDS = 0.3f;  // at rest outside this long: slid back
    static constexpr float OUT_SECONDS = 2.0f;   // outside this long, moving or not: slid back
    static constexpr float INSET = 0.03f;        // a slid piece ends this far inside the edge
    static constexpr float SLIDE_SPEED = 1.5f;   // m/s, the glide back
    static constexpr float SLIDE_MIN = 0.25f, SLIDE_MAX = 0.8f;  // seconds the glide takes at least, at most

    explicit RubbishKeeper(PlayerMgr& pm) : pm(pm) {}
    // Forgets every piece (a new run).
    void Reset();
    void Step(float dt);
    // Pieces gliding back now (the tests and the built-in player look).
    bool Sliding() const { return !slides.empty(); }

  private:
    struct Watch {
        engine::Ref<engine::Transform> piece;
        // The view whose areas held it when first seen: it is swept there while that view's rubbish job
        // lasts, then in the next rubbish job's view.
        std::optional<ToolView> home;
        float still = 0.0f, out = 0.0f;
    };
    struct Slide {
        engine::Ref<engine::Transform> piece;
        engine::Vec3 from{0.0f}, to{0.0f};
        engine::Quat fromTurn{1, 0, 0, 0}, toTurn{1, 0, 0, 0};
        float seconds = 0.0f, length = 0.0f;
    };
    void Begin(Watch& w, const engine::Vec3& to);
    void Glide(float dt);
    void Finish(const Slide& s);
    bool Sliding(const engine::Transform* piece) const;

    PlayerMgr& pm;
    std::vector<Watch> watched;
    std::vector<Slide> slides;
};

}  // namespace scour

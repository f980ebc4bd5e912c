#pragma once
// How a fly looks alive and dead, on the fly's root beside its Animator. Only the fly's drawn parts
// move: the root, its colliders and its body stay where physics puts them.
//
//   alive  the drawn parts rise and fall between 0 and `hover` units above their rest, `hoverRate` times a second, and the
//          children "WingLeft" / "WingRight" flap about the fly's long axis by up to `flap` degrees,
//          `flapRate` times a second
//   dead   (its Animator in "death1", or its tag no longer "Fly") every drawn part is turned 180 degrees
//          about the long axis through `axisHeight`, so the fly lies on its back, wings still
//
//   {"type": "FlyLook", "hover": 0.012, "hoverRate": 3, "flap": 35, "flapRate": 18, "axisHeight": 0.022}
//
// The pose is a function of the fly's own clock (scaled time, from when it first updates), so a paused
// game holds the flies still.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace scour {

class FlyLook : public engine::Component {
  public:
    float hover = 0.012f;
    float hoverRate = 3.0f;
    float flap = 35.0f;
    float flapRate = 18.0f;
    float axisHeight = 0.022f;

    static void Register();

    bool IsDead() const;
    // Poses the drawn parts for `clock` seconds of life (or as dead); Update calls it each frame.
    void Pose(float clock);

    void Update() override;

  private:
    struct Rest {
        engine::Transform* part;
        engine::Vec3 position;
        engine::Quat rotation;
        int wing;  // -1 left, 1 right, 0 not a wing
    };
    void TakeRest();
    std::vector<Rest> rest;
    bool rested = false;
    float clock = 0;
};

}  // namespace scour

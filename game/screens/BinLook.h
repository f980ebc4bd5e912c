#pragma once
// The HUD's bin taking a load: on the bin's root beside its Animator. While the animator is in a state
// with a length (the "Throw" and "Two" the HUD plays when the dustpan empties), the lid is open (the
// child "Rubbish/Bin/Lid" shows `lidOpen` instead of `lidShut`) until `shutAt` of the state, and the
// bin ("Rubbish/Bin", its body and lid) hops up to `hop` canvas units twice, landing squashed by
// `squash`; in a state without a length it stands at rest, its lid shut. Only the bin's drawn children
// move: the root, and the "Rubbish" rectangle the dustpan aims at, stay where the layout puts them.
//
//   {"type": "BinLook", "lidShut": "textures/UI/Bin_lid", "lidOpen": "textures/UI/Bin_lid_open",
//    "hop": 12, "squash": 0.12, "shutAt": 0.7}
//
// A bin without those children is one error line and stays as it is; a lid picture with no file
// behind it is the asset store's error line, and the lid keeps the picture it has.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace scour {

class BinLook : public engine::Component {
  public:
    std::string lidShut = "textures/UI/Bin_lid";
    std::string lidOpen = "textures/UI/Bin_lid_open";
    float hop = 12.0f;
    float squash = 0.12f;
    float shutAt = 0.7f;

    static void Register();

    // The bin's pose `k` of the way through a throw (0..1; outside: at rest).
    struct Pose {
        float rise = 0;             // canvas units above its rest
        engine::Vec2 scale{1.0f};   // about the bin's pivot
        bool open = false;
        bool operator==(const Pose&) const = default;
    };
    Pose At(float k) const;

    void Update() override;

  private:
    bool Find();

    bool looked = false;
    engine::Ref<engine::Transform> bin;
    engine::Ref<engine::Image> lid;
    engine::Vec3 restPosition{0.0f};
    engine::Vec3 restScale{1.0f};
    bool shownOpen = false;
    Pose shown;  // the pose last written
};

}  // namespace scour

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
// The thrown pictures ("Image" and "Image1" on the root, whose sprites the HUD sets) drop from their
// places into the bin's mouth, shrinking, and fade as the lid shuts.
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

    // A thrown picture ("Image", and "Image1" in a throw of two) `k` of the way through a throw: it shows
    // at its place in the window and drops into the bin's mouth, shrinking, until `dropEnd`, then fades out
    // by `fadeEnd`; outside a throw it is not seen.
    struct Drop {
        float alpha = 0;
        float t = 0;       // 0 at its own place .. 1 at the bin's mouth
        float scale = 1;
        bool operator==(const Drop&) const = default;
    };
    Drop DropAt(float k) const;
    float dropEnd = 0.55f;
    float fadeEnd = 0.7f;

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
    // The thrown pictures, their places in the window, and the drop last written.
    engine::Ref<engine::Image> thrown[2];
    engine::Vec3 thrownRest[2]{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    Drop dropShown[2];
};

}  // namespace scour

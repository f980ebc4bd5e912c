#pragma once
// How wet a stain looks. The kettle's water wets a stain while it soaks it (each fade of the stain's
// alpha adds the same share of water: the whole soak from alpha 1 to 0.6 wets it fully; a stain
// already soaked that the spray touches again is wetted fully at once). A wet stain is shaded darker
// (its material's colour is the dry colour times WET_SHADE at full water), and it dries in the air:
// its water falls by 1 every DRY_SECONDS, down to DAMP, where a soaked stain stays (it can still be
// wiped, and still shows it). The alpha is the kettle's; the look changes only red, green and blue.
// Over the stain a sheen of water shines: a child "Sheen" (a quad a hair in front of the stain, the
// picture SHEEN_TEXTURE) made at the first water, its alpha SHEEN_ALPHA times the water.
//
// The kettle adds one to a stain at its first contact; it goes with its stain.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace scour {

class StainWet : public engine::Component {
  public:
    // The dry colour times this is the colour at full water.
    static constexpr engine::Color WET_SHADE{0.8f, 0.55f, 0.6f, 1.0f};
    static constexpr float DRY_SECONDS = 25.0f;
    static constexpr float DAMP = 0.3f;
    static constexpr float SHEEN_ALPHA = 0.75f;
    static constexpr const char* SHEEN_TEXTURE = "textures/Effects/WetSheen";
    static constexpr int SHEEN_ORDER = 10;  // drawn after the stain

    // Adds `amount` of water (0..1 in all).
    void Wet(float amount);
    // `seconds` of drying in the air.
    void Dry(float seconds);
    float Water() const { return water; }
    // The colour of the stain with `water` on it, from its dry colour (the alpha is kept).
    static engine::Color Tint(const engine::Color& dry, float water);

    // Dries by the frame's scaled time and shades the stain's material.
    void Update() override;

  private:
    void Paint();
    void MakeSheen();

    float water = 0;
    bool known = false;        // the dry colour below was read from the material, the sheen made
    engine::Ref<engine::MeshRenderer> sheen;
    engine::Color dry{1.0f};  // the material's colour before any water
};

}  // namespace scour

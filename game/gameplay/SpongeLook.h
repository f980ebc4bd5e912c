#pragma once
// How the sponge looks: the colour of its soft body (the template's child "Soft") and of its scouring
// pad ("Scourer"), and a picture printed on the body (an asset path; empty for a plain body). The
// picture is tinted by the body's colour, so a white-and-grey pattern takes the look's colour.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace scour {

class SpongeLook {
  public:
    engine::Color soft{1.0f};
    engine::Color scourer{1.0f};
    std::string pattern;

    // Paints a sponge made from Prefab/Tool/Sponge. A sponge without one of the two parts keeps that
    // part as it is, with one error line naming it; a pattern with no picture behind it is the asset
    // store's error line and a plain body.
    void ApplyTo(engine::Transform& sponge) const;

    bool operator==(const SpongeLook&) const = default;
};

}  // namespace scour

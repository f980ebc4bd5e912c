#pragma once
// On a stain object of a room: how much of its texture the sponge must wipe away before the stain is
// clean (a share of all its pixels; the stain is clean once strictly more are wiped). The rooms' script
// writes it for each stain: {"type": "Stain", "percent": 0.24}.
#include "engine/core/Component.h"

namespace scour {

class Stain : public engine::Component {
  public:
    // The share of a stain without a Stain component.
    static constexpr float DEFAULT_PERCENT = 0.7f;
    float percent = DEFAULT_PERCENT;
};

}  // namespace scour

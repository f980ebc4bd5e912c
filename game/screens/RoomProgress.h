#pragma once
// The HUD's room progress bar: hazards cleaned in the run over the hazards the level's jobs clean.
// In the HUD template: a "RoomProgress" component on the bar's background, its child "Fill" (Image)
// anchored at the left, widened to the share of the background's width.
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "game/gameplay/LevelScript.h"
#include "game/gameplay/RunState.h"

namespace scour {

// Cleaned / total, between 0 and 1; 0 for a level without jobs.
float RoomShare(const LevelScript& script, const RunState& run);

class RoomProgress : public engine::Component {
  public:
    void Awake() override;
    void Update() override;
    static void Register();

  private:
    engine::Ref<engine::Image> fill;
};

}  // namespace scour

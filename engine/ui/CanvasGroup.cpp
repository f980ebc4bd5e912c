/*
 * Combines the enabled groups on an object and its ancestors: alphas multiply, and each flag stays
 * true only if every group met has it true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    // NaN is tested first because clamp would let it through.
    alpha = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

CanvasGroup::Combined CanvasGroup::At(const GameObject& go) {
    Combined c;
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // A value read from a file may lie outside 0..1; the fade uses it clamped.
            c.alpha *= std::isnan(g->alpha) ? 0.0f : std::clamp(g->alpha, 0.0f, 1.0f);
            c.interactable = c.interactable && g->interactable;
            c.blocksRaycasts = c.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the whole object, so its other groups still count; groups further up do
        // not.
        if (stop) break;
    }
    return c;
}

}  // namespace engine

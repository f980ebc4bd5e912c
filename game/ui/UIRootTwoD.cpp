/*
 * Holds the layer canvases that windows are parented to: Awake makes the first root the one found
 * through Instance, and SortWindow asks CanvasOf for the layer's canvas.
 */
#include "game/ui/UIRootTwoD.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace scour {

engine::Canvas* UIRootTwoD::CanvasOf(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas.Get();
        case WindowType::Modal:
            return modalCanvas.Get();
        case WindowType::Tips:
            return tipCanvas.Get();
        case WindowType::System:
            return systemCanvas.Get();
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
    engine::Canvas* canvas = CanvasOf(winType);
    if (!canvas) return;
    winTransform.SetParent(&canvas->GetTransform(), false);
}

void UIRootTwoD::Awake() {
    if (instance && instance.Get() != this) {
        // DestroyImmediate takes this component with its object, so after it the branch touches no
        // member and returns before instance can be overwritten.
        engine::DestroyImmediate(&GetGameObject());
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
}

}  // namespace scour

#pragma once
// The UI root of the first scene: four layer canvases (set on the scene file), kept across scene
// loads with every window under them. A second root destroys itself.
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/ui/WindowType.h"

namespace scour {

class UIRootTwoD : public engine::Component {
  public:
    // The live root; null before the first root woke (and once it is gone).
    static UIRootTwoD* Instance() { return instance.Get(); }

    engine::Ref<engine::Canvas> normalCanvas;
    engine::Ref<engine::Canvas> modalCanvas;
    engine::Ref<engine::Canvas> tipCanvas;
    engine::Ref<engine::Canvas> systemCanvas;

    // Makes the window a child of its layer's canvas, keeping its local values; a layer outside
    // 0..3 (or a canvas the file did not set) leaves it where it is.
    void SortWindow(engine::Transform& winTransform, WindowType winType);
    engine::Canvas* CanvasOf(WindowType winType) const;

    void Awake() override;

  private:
    static inline engine::Ref<UIRootTwoD> instance;
};

}  // namespace scour

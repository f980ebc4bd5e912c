/*
 * Works out a canvas's pixel scale from the screen size, and walks up the parents to find the
 * nearest enabled canvas, whether one lies above, and whose sorting values apply. Of is the step
 * these walks share.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

float Canvas::ScaleFactorFor(const Vec2& screen, const Vec2& reference, float match) {
    // Also catches NaN, for which each comparison is false.
    if (!(reference.x > 0 && reference.y > 0 && screen.x > 0 && screen.y > 0)) return 1.0f;
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    // A 1440x1280 screen against 720x1280 has logarithms 1 and 0, so a match of 0.5 gives 2^0.5,
    // about 1.41.
    const float s = std::exp2(byWidth + (byHeight - byWidth) * m);
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

static Vec2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

float Canvas::DefaultScaleFactor() {
    return ScaleFactorFor(ScreenSize(), DEFAULT_REFERENCE_RESOLUTION, 0.0f);
}

static Canvas* EnabledCanvasOn(const GameObject& go) {
    for (Canvas* c : go.GetComponents<Canvas>())
        if (c->Enabled()) return c;
    return nullptr;
}

Canvas* Canvas::Of(const GameObject& go) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (Canvas* c = EnabledCanvasOn(t->GetGameObject())) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, since Of would otherwise find this canvas when it is enabled.
    const Transform* p = GetTransform().Parent();
    return !p || !Of(p->GetGameObject());
}

const Canvas& Canvas::SortingCanvas() const {
    const Canvas* c = this;
    // Each turn moves to a canvas strictly higher up, so the walk ends at an overriding canvas or
    // the outermost one.
    while (!c->overrideSorting) {
        const Transform* p = c->GetTransform().Parent();
        const Canvas* outer = p ? Of(p->GetGameObject()) : nullptr;
        if (!outer) break;
        c = outer;
    }
    return *c;
}

GameObject* Canvas::WorldCameraObject() const {
    if (renderMode != RenderMode::ScreenSpaceCamera || worldCamera.empty()) return nullptr;
    return FindGameObject(worldCamera);
}

}  // namespace engine

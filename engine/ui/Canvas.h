#pragma once
// The root of a UI tree, and the order its elements are drawn and hit in.
//
// Order, back to front: canvases drawn over the scene through a camera (ScreenSpaceCamera) before the
// overlay ones; then by sortingLayer, then sortingOrder (higher in front); canvases equal in all three
// follow the hierarchy (later in front). Inside a canvas, later in the hierarchy is in front. A canvas
// inside another one sorts with its outer canvas unless it sets overrideSorting.
//
// Scaling: a top-level canvas covers the screen, and one of its units is ScaleFactor() pixels. The
// factor matches the screen to the reference resolution (720x1280, the game's portrait layout) by
// width (matchWidthOrHeight 0, the default), by height (1), or in between on a logarithmic blend. The
// default matches width because the windows are laid out for the full width of a portrait phone and
// taller phones only add room above and below.
//
// ScreenSpaceCamera names its camera by object name (worldCamera); the layout and the hit tests treat
// it as covering the screen, as an overlay does.
#include <array>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/EnumField.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
  public:
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{720.0f, 1280.0f};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::string worldCamera;  // object name of the camera of a ScreenSpaceCamera canvas
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;  // for a canvas inside another: sort by its own values
    Vec2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit for the current screen (1 when the reference resolution is not positive).
    float ScaleFactor() const;
    static float ScaleFactorFor(const Vec2& screen, const Vec2& reference, float match);
    // The factor of the default reference resolution, matched by width.
    static float DefaultScaleFactor();

    // No canvas above it.
    bool IsRootCanvas() const;
    // The canvas whose sorting values this one uses: itself when top-level or overriding.
    const Canvas& SortingCanvas() const;
    // The camera's object for ScreenSpaceCamera (first active object of that name); null otherwise.
    GameObject* WorldCameraObject() const;

    // The nearest enabled canvas on this object or above it; null when none.
    static Canvas* Of(const GameObject& go);
};

template <>
struct FieldCodec<RenderMode> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, RenderMode& out, FieldContext& ctx) {
        static constexpr std::array<std::pair<const char*, RenderMode>, 2> NAMES{
            {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}}};
        return detail::ReadEnumName<RenderMode>(j, out, ctx, NAMES);
    }
};

}  // namespace engine

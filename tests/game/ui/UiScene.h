#pragma once
// A first scene with only the UI root (four layer canvases and "UICamera") and small window
// templates for the window tests, written into the test's asset folder.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace scour::test {

constexpr const char* UI_ROOT_SCENE = R"({"objects": [
  {"name": "UIRoot", "components": [{"type": "UIRootTwoD", "normalCanvas": "UIRoot/NormalCanvas",
     "modalCanvas": "UIRoot/ModalCanvas", "tipCanvas": "UIRoot/TipCanvas", "systemCanvas": "UIRoot/SystemCanvas"}],
   "children": [{"name": "UICamera"},
     {"name": "NormalCanvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
     {"name": "ModalCanvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "sortingOrder": 1}]},
     {"name": "TipCanvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "sortingOrder": 2}]},
     {"name": "SystemCanvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "sortingOrder": 3}]}]}
]})";

// A window template: the window component `cls` and a WindowInfo with the given fields (JSON members).
inline std::string WindowTemplate(const std::string& cls, const std::string& infoFields,
                                  const std::string& children = "[]") {
    return R"({"name": "W", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0]}, "components": [{"type": ")" +
           cls + R"("}, {"type": "WindowInfo")" + (infoFields.empty() ? "" : ", " + infoFields) +
           R"(}], "children": )" + children + "}";
}

constexpr const char* MASK_TEMPLATE = R"({"name": "M", "transform": {"type": "RectTransform"},
  "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]})";
constexpr const char* CLOSE_TEMPLATE = R"({"name": "C", "transform": {"type": "RectTransform",
  "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Image", "color": [0, 0, 0, 0]}, {"type": "Button"}]})";

inline void WriteUiRoot(TestWorld& world) {
    world.WriteAsset("scenes/UI.json", UI_ROOT_SCENE);
    world.WriteAsset("ui/Prefab/WindowMask.json", MASK_TEMPLATE);
    world.WriteAsset("ui/Prefab/WindowClose.json", CLOSE_TEMPLATE);
}

}  // namespace scour::test

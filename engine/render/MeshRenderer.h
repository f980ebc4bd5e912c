#pragma once
// Draws the object's MeshFilter mesh with its own material. Level files write the material's fields
// on the renderer:
//
//   {"type": "MeshRenderer", "color": [1, 1, 1, 1], "texture": "textures/Level_1/Wall",
//    "shader": "transparent", "sortingOrder": 0}
//
// A texture path with no picture behind it is an error line naming the file, the place and the object;
// the material then has no texture.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() : material(std::make_unique<Material>()) {}

    // This renderer's own material (never shared with another renderer).
    Material& GetMaterial() { return *material; }
    const Material& GetMaterial() const { return *material; }

    // Among transparent renderers, a higher order draws later (on top).
    int sortingOrder = 0;

  private:
    std::unique_ptr<Material> material;
};

}  // namespace engine

#pragma once
// A soft round shadow under an object, on whatever surface lies straight below it: a dark blurred disc
// that grows paler and wider as the object rises, gone past `reach`. It stands in for a shadow map on
// renderers that cannot afford one. Physics finds the surface each frame (the first collider below the
// object that is not the object's own or a child's); the frame draws the disc there (RenderFrame).
//
//   {"type": "ContactShadow", "radius": 0.06, "strength": 0.5, "reach": 1.2}
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class ContactShadow : public Component {
  public:
    float radius = 0.08f;    // of the disc when the object rests on the surface, in world units
    float strength = 0.5f;   // darkness at the disc's middle when resting (0..1)
    float reach = 1.5f;      // above this height over the surface, no shadow
    float lift = 0.05f;      // the ray starts this far above `center`
    Vec3 center{0.0f};       // where the object stands, in its own axes (the ray starts over it)

    // Set by the physics each frame: whether there is a surface within reach, where and how high over it.
    bool grounded = false;
    Vec3 ground{0.0f};
    Vec3 groundNormal{0.0f, 1.0f, 0.0f};
    float height = 0.0f;

    // A repaired field's message, or empty.
    std::string Repair();

    // With `fit`, each frame the shadow stands under the middle of the lowest face of the box round the
    // opaque meshes drawn under the object, and its radius is half that box's width (kept within
    // minRadius .. maxRadius): for objects whose origin is not where they stand (a tool held by its
    // handle, a mop tipped over). `center` and `radius` are then not used.
    bool fit = false;
    float minRadius = 0.05f, maxRadius = 0.25f;

    // The world box round the opaque meshes drawn under the object; false when there are none.
    bool DrawnBounds(Vec3& lo, Vec3& hi) const;
};

}  // namespace engine

#pragma once
// A view into the world: where it looks from, how wide, and how its picture maps to the screen.
//
// Handedness. Level content is written with +X right, +Y up and +Z forward (left-handed), and a camera
// looks along its transform's +Z (Transform::Forward()) with its +Y up and +X to the right of the
// screen. The numbers of positions and rotations are used as written; only the view matrix turns them
// into OpenGL's right-handed eye space by mirroring Z (eye = diag(1, 1, -1) * inverse(camera pose)).
// The mirror reverses the winding on screen: a triangle counter-clockwise about its outward normal
// (the order Mesh uses) appears clockwise, so a renderer sets glFrontFace(GL_CW).
//
// Screen points are pixels from the bottom-left corner of the screen (y up), over the whole screen
// (engine/platform/Screen.h, set by the backend). A screen point's z is the depth: the distance along
// the camera's forward axis in world units (negative behind the camera). The camera's scale is ignored.
//
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//    "backgroundColor": [0.2, 0.3, 0.5, 1], "depth": 0, "orthographic": false, "orthographicSize": 5}
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera : public Component {
  public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
    static constexpr float DEFAULT_NEAR = 0.3f;
    static constexpr float DEFAULT_FAR = 1000.0f;
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;

    // Fields, as level files write them.
    float fieldOfView = DEFAULT_FIELD_OF_VIEW;  // vertical, in degrees, between 0 and 180
    float nearClipPlane = DEFAULT_NEAR;         // above 0
    float farClipPlane = DEFAULT_FAR;           // beyond the near plane
    bool orthographic = false;
    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};    // the colour the view is cleared with
    float depth = 0;                                     // drawing order: lower depths draw first
    // The layers it draws, one bit per layer (bit 5: "UI"); all by default. The UI's camera draws only
    // the UI layer, so it never draws the room over the room's own camera.
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

    // The screen the camera draws on, in pixels (at least 1 each way).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // World to OpenGL eye space (right-handed, looking along -Z): see the handedness note above.
    Mat4 ViewMatrix() const;
    // Eye space to OpenGL clip space (depth -1 at the near plane, 1 at the far plane).
    Mat4 ProjectionMatrix() const;

    // The ray from the near plane through a screen point (pixels), with a unit direction.
    Ray ScreenPointToRay(const Vec2& screenPixels) const;
    // A world point on the screen: x, y in pixels, z its depth (see above).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at screen pixels (x, y) and depth z.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    // Puts bad values back to defaults; empty when all were fine, else what was wrong. Level files
    // go through it as they load.
    std::string Repair();

  private:
    // The view's half extent at depth 1 (perspective) or in world units (orthographic), per axis.
    Vec2 HalfExtent() const;
};

}  // namespace engine

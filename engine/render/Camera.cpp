/*
 * Turns a camera's pose and lens fields into view and projection matrices, and converts between
 * screen pixels and world space. The camera looks along its local +z, and pixel y grows with local
 * +y. HalfExtent is the shared base: half the visible size, at depth 1 for perspective and at
 * every depth for orthographic. Bad lens values are replaced by defaults on use without changing
 * the fields; Repair is what writes them back.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <sstream>

#include "engine/core/Transform.h"
#include "engine/log/Assert.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Both ends are excluded: at 0 the view has no size to divide by, and towards 180 the tangent
// grows without bound.
bool FovOk(float fov) {
    return std::isfinite(fov) && fov > 0.0f && fov < 180.0f;
}
bool PlanesOk(float nearPlane, float farPlane) {
    return std::isfinite(nearPlane) && std::isfinite(farPlane) && nearPlane > 0.0f && farPlane > nearPlane;
}
bool SizeOk(float size) {
    return std::isfinite(size) && size > 0.0f;
}

// Depths this close to the camera's plane are taken as this far, so that no division gives infinity.
constexpr float MIN_DEPTH = 1e-6f;

// Scale is left out, so a scaled object does not distort its camera's view.
struct Pose {
    Vec3 position;
    Quat rotation;
};
Pose PoseOf(const Camera& c) {
    const Transform& t = c.GetTransform();
    return {t.Position(), t.Rotation()};
}

// Stream formatting keeps messages short: 60 prints as 60, not 60.000000.
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// At least 1, so that Aspect and the pixel conversions never divide by zero.
int Camera::PixelWidth() const {
    return Screen::Width() > 1 ? Screen::Width() : 1;
}
int Camera::PixelHeight() const {
    return Screen::Height() > 1 ? Screen::Height() : 1;
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Vec2 Camera::HalfExtent() const {
    // Code that sets the fields is trusted; files are checked by Repair as they load.
    if (orthographic) {
        SCOUR_ASSERT(SizeOk(orthographicSize), "Camera: orthographicSize must be above 0");
        // Falls back to the default should the run go on past the assertion.
        const float h = SizeOk(orthographicSize) ? orthographicSize : DEFAULT_ORTHOGRAPHIC_SIZE;
        return {h * Aspect(), h};
    }
    SCOUR_ASSERT(FovOk(fieldOfView), "Camera: fieldOfView must be between 0 and 180 degrees");
    const float fov = FovOk(fieldOfView) ? fieldOfView : DEFAULT_FIELD_OF_VIEW;
    // The field of view is vertical: 90 degrees gives a half height of tan 45 = 1 at depth 1, and
    // the width follows from the aspect.
    const float h = std::tan(fov * 0.5f * DEG2RAD);
    return {h * Aspect(), h};
}

Mat4 Camera::ViewMatrix() const {
    const Pose p = PoseOf(*this);
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
    // The z flip bridges two conventions: a point 5 units ahead has local z 5, but glm's
    // projections expect it at -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    SCOUR_ASSERT(PlanesOk(nearClipPlane, farClipPlane),
                 "Camera: the near plane must be above 0 and before the far plane");
    const bool ok = PlanesOk(nearClipPlane, farClipPlane);
    const float n = ok ? nearClipPlane : DEFAULT_NEAR, f = ok ? farClipPlane : DEFAULT_FAR;
    const Vec2 half = HalfExtent();
    if (orthographic) return glm::ortho(-half.x, half.x, -half.y, half.y, n, f);
    // frustum wants the extents on the near plane, so the depth 1 extents are multiplied by n.
    return glm::frustum(-half.x * n, half.x * n, -half.y * n, half.y * n, n, f);
}

Ray Camera::ScreenPointToRay(const Vec2& screenPixels) const {
    const Pose p = PoseOf(*this);
    const Vec2 half = HalfExtent();
    // Maps pixels to -1..1: at a width of 800, x 0 gives -1, 400 gives 0 and 800 gives 1. Pixels
    // off the screen are not clamped.
    const float nx = screenPixels.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    const float ny = screenPixels.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    const float n = PlanesOk(nearClipPlane, farClipPlane) ? nearClipPlane : DEFAULT_NEAR;
    Ray r;
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel moves the origin and not the direction.
        r.origin = p.position + p.rotation * Vec3(nx * half.x, ny * half.y, n);
        r.direction = p.rotation * Vec3(0.0f, 0.0f, 1.0f);
    } else {
        const Vec3 local(nx * half.x, ny * half.y, 1.0f);  // at depth 1
        // Scaling the depth 1 point by n puts the origin on the near plane, so nothing nearer than
        // that is hit.
        r.origin = p.position + p.rotation * (local * n);
        r.direction = glm::normalize(p.rotation * local);
    }
    return r;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Pose p = PoseOf(*this);
    // For a unit quaternion the conjugate is the inverse, which takes the offset into camera
    // space.
    const Vec3 local = glm::conjugate(p.rotation) * (world - p.position);
    const Vec2 half = HalfExtent();
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(local.x, local.y) / half;
    } else {
        // Keeps the sign of the depth. Points behind the camera come out mirrored, and the
        // returned z, which is not clamped, tells them apart by being negative.
        const float z = std::fabs(local.z) < MIN_DEPTH ? (local.z < 0 ? -MIN_DEPTH : MIN_DEPTH) : local.z;
        ndc = Vec2(local.x, local.y) / (half * z);
    }
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight()), local.z};
}

// The reverse of WorldToScreenPoint. screen.z is depth along the view axis, not distance: with a
// 90 degree view and a square screen, the middle of the right edge at z 10 is local (10, 0, 10).
// In perspective, z 0 gives the camera's position for every pixel.
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Pose p = PoseOf(*this);
    const Vec2 half = HalfExtent();
    const float nx = screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    const float scale = orthographic ? 1.0f : screen.z;
    const Vec3 local(nx * half.x * scale, ny * half.y * scale, screen.z);
    return p.position + p.rotation * local;
}

std::string Camera::Repair() {
    std::string why;
    auto add = [&why](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
    if (!FovOk(fieldOfView)) {
        add("field of view " + Number(fieldOfView) + " is not between 0 and 180 degrees, using " +
            Number(DEFAULT_FIELD_OF_VIEW));
        fieldOfView = DEFAULT_FIELD_OF_VIEW;
    }
    if (!PlanesOk(nearClipPlane, farClipPlane)) {
        add("near plane " + Number(nearClipPlane) + " and far plane " + Number(farClipPlane) +
            " need 0 < near < far, using " + Number(DEFAULT_NEAR) + " and " + Number(DEFAULT_FAR));
        // Both planes are replaced together, as a default for one might not fit the other's value.
        nearClipPlane = DEFAULT_NEAR;
        farClipPlane = DEFAULT_FAR;
    }
    // Checked in perspective too, so switching to orthographic later finds a usable size.
    if (!SizeOk(orthographicSize)) {
        add("orthographic size " + Number(orthographicSize) + " is not above 0, using " +
            Number(DEFAULT_ORTHOGRAPHIC_SIZE));
        orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    }
    return why;
}

}  // namespace engine

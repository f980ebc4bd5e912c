#include "app/CheckLevelGeometry.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

namespace app {
namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Vec3;

// How far a point may be inside a surface and still count as lying on it (a stain is drawn a few
// millimetres off the floor, a wall stain touches the wall).
constexpr float ON_SURFACE = 0.005f;
// How far outside the room's extent an object may stand (the placements of the tools allow as much).
constexpr float ROOM_MARGIN = 0.05f;
// A scale smaller than this on an axis flattens the object to nothing.
constexpr float LEAST_SCALE = 1e-6f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Point(const Vec3& v) {
    return fmt::format("({:.4g}, {:.4g}, {:.4g})", v.x, v.y, v.z);
}

void Grow(std::optional<Bounds>& box, const Vec3& p) {
    if (!box) box = Bounds{p, p};
    box->min = glm::min(box->min, p);
    box->max = glm::max(box->max, p);
}

// A box in the object's own axes, put into world axes (its eight corners).
void GrowByLocalBox(std::optional<Bounds>& box, const engine::Transform& t, const Vec3& lo, const Vec3& hi) {
    for (int k = 0; k < 8; ++k)
        Grow(box, t.TransformPoint(Vec3((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z)));
}

// The world extent of what can be seen or touched on the object itself: its mesh and its colliders.
std::optional<Bounds> OwnBox(const GameObject& go) {
    std::optional<Bounds> box;
    const engine::Transform& t = go.GetTransform();
    auto* filter = go.GetComponent<engine::MeshFilter>();
    auto mesh = filter ? filter->GetMesh() : nullptr;
    if (mesh && !mesh->vertices.empty()) {
        const Bounds b = mesh->GetBounds();
        GrowByLocalBox(box, t, b.min, b.max);
    }
    for (const auto* c : go.GetComponents<engine::Collider>()) {
        if (const auto* b = dynamic_cast<const engine::BoxCollider*>(c)) {
            GrowByLocalBox(box, t, b->center - b->size * 0.5f, b->center + b->size * 0.5f);
        } else if (const auto* s = dynamic_cast<const engine::SphereCollider*>(c)) {
            GrowByLocalBox(box, t, s->center - Vec3(s->radius), s->center + Vec3(s->radius));
        } else if (const auto* cap = dynamic_cast<const engine::CapsuleCollider*>(c)) {
            Vec3 half(cap->radius);
            if (cap->direction >= 0 && cap->direction <= 2)
                half[cap->direction] = std::max(cap->radius, cap->height * 0.5f);
            GrowByLocalBox(box, t, cap->center - half, cap->center + half);
        }
        // A mesh collider is the object's mesh, counted above.
    }
    return box;
}

std::optional<Bounds> HierarchyBox(const GameObject& go) {
    std::optional<Bounds> box;
    go.VisitHierarchy(true, [&](const GameObject& part) {
        if (auto b = OwnBox(part)) {
            Grow(box, b->min);
            Grow(box, b->max);
        }
        return true;
    });
    return box;
}

bool IsHazard(const GameObject& go) {
    return go.CompareTag("Blood") || go.CompareTag("GroundBlood") || go.CompareTag("Fly") ||
           go.CompareTag("Obstacle") || go.CompareTag("Target");
}

bool InWorld(const Vec3& p) {
    return std::abs(p.x) <= WORLD_EXTENT && std::abs(p.y) <= WORLD_EXTENT && std::abs(p.z) <= WORLD_EXTENT;
}

double MeshArea(const engine::Mesh& m) {
    double area = 0;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const Vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                   c = m.vertices[m.triangles[i + 2]];
        area += 0.5 * static_cast<double>(glm::length(glm::cross(b - a, c - a)));
    }
    return area;
}

struct RoomPart {
    const GameObject* go;
    Bounds box;
};

class GeometryCheck {
  public:
    GeometryCheck(const std::string& path, const std::string& level, const GameObject& env)
        : path(path), level(level), env(env) {}

    void Run() {
        const engine::Transform* roomRoot = env.GetTransform().Find(level + "/Room");
        roomObject = roomRoot ? &roomRoot->GetGameObject() : nullptr;
        if (roomObject) {
            roomObject->VisitHierarchy(true, [&](const GameObject& go) {
                auto b = OwnBox(go);
                if (b && Finite(b->min) && Finite(b->max) && InWorld(b->min) && InWorld(b->max))
                    parts.push_back({&go, *b});
                return true;
            });
        }
        room = RoomBounds(env, level);
        Visit(env, false);
    }

  private:
    void Error(const GameObject& go, const std::string& rule) const {
        engine::Log::Error(path + ": " + go.Name() + ": " + rule);
    }

    // Depth first. An object whose position is broken is reported once: its children go with it.
    void Visit(const GameObject& go, bool inRoom) {
        inRoom = inRoom || &go == roomObject;
        if (!CheckPosition(go, inRoom)) return;
        const bool scaled = CheckScale(go);
        CheckMesh(go);
        if (scaled && IsHazard(go)) CheckRest(go);
        for (const engine::Transform* child : go.GetTransform().Children()) Visit(child->GetGameObject(), inRoom);
    }

    bool CheckPosition(const GameObject& go, bool inRoom) {
        const Vec3 p = go.GetTransform().Position();
        if (!Finite(p)) {
            Error(go, "its position is not a finite number (an offset or a scale too large for the world)");
            return false;
        }
        if (!InWorld(p)) {
            Error(go, fmt::format("its position {} is farther than {:g} m from the origin, outside any room",
                                  Point(p), WORLD_EXTENT));
            return false;
        }
        const bool seen = go.GetComponent<engine::MeshFilter>() || go.GetComponent<engine::Collider>() ||
                          go.GetComponent<engine::Camera>() || IsHazard(go);
        if (!inRoom && seen && room &&
            (glm::any(glm::lessThan(p, room->min - ROOM_MARGIN)) ||
             glm::any(glm::greaterThan(p, room->max + ROOM_MARGIN)))) {
            Error(go, fmt::format("its position {} is outside the room, which spans {} to {}", Point(p),
                                  Point(room->min), Point(room->max)));
            return false;
        }
        return true;
    }

    bool CheckScale(const GameObject& go) {
        const Vec3 s = go.GetTransform().LocalScale();
        std::string axes;
        for (int i = 0; i < 3; ++i)
            if (std::abs(s[i]) < LEAST_SCALE) axes += (axes.empty() ? "" : ", ") + std::string(1, "xyz"[i]);
        if (axes.empty()) return true;
        Error(go, fmt::format("its scale {} is 0 on {}: it cannot be seen or touched", Point(s), axes));
        return false;
    }

    void CheckMesh(const GameObject& go) {
        auto* filter = go.GetComponent<engine::MeshFilter>();
        auto mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh) return;  // none, or broken (its own error line)
        const Vec3 size = mesh->GetBounds().Size();
        const double extent = static_cast<double>(glm::dot(size, size));
        if (MeshArea(*mesh) <= 1e-6 * extent)
            Error(go, "its mesh has no area (every triangle is a line or a point): it cannot be seen or touched");
    }

    // A hazard's lowest point, under its middle, must lie on a part of the room: not inside one, and not
    // over nothing.
    void CheckRest(const GameObject& go) {
        if (parts.empty()) return;  // no room to rest on: reported with the room
        const auto box = HierarchyBox(go);
        if (!box) return;
        const Vec3 c = box->Center();
        const Vec3 low(c.x, box->min.y, c.z);
        for (const RoomPart& part : parts) {
            const Bounds& b = part.box;
            if (glm::all(glm::greaterThan(low, b.min + ON_SURFACE)) &&
                glm::all(glm::lessThan(low, b.max - ON_SURFACE))) {
                Error(go, fmt::format("its lowest point {} is inside {} of the room (which spans {} to {}): "
                                      "no tool can reach it",
                                      Point(low), part.go->Name(), Point(b.min), Point(b.max)));
                return;
            }
        }
        for (const RoomPart& part : parts) {
            const Bounds& b = part.box;
            if (low.x >= b.min.x && low.x <= b.max.x && low.z >= b.min.z && low.z <= b.max.z &&
                b.max.y <= low.y + ON_SURFACE)
                return;  // something to rest on
        }
        Error(go, fmt::format("nothing of the room is under its lowest point {}: it is under the floor or "
                              "off it, where no tool can reach it",
                              Point(low)));
    }

    const std::string& path;
    const std::string& level;
    const GameObject& env;
    const GameObject* roomObject = nullptr;  // "Level_N/Room": its parts make the room
    std::vector<RoomPart> parts;
    std::optional<Bounds> room;
};

}  // namespace

std::optional<Bounds> RoomBounds(const GameObject& env, const std::string& level) {
    const engine::Transform* room = env.GetTransform().Find(level + "/Room");
    if (!room) return std::nullopt;
    std::optional<Bounds> out;
    room->GetGameObject().VisitHierarchy(true, [&](const GameObject& go) {
        auto* filter = go.GetComponent<engine::MeshFilter>();
        auto mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh) return true;
        const Bounds b = mesh->GetBounds();
        std::optional<Bounds> part;
        GrowByLocalBox(part, go.GetTransform(), b.min, b.max);
        // A part far outside the world is reported on its own and does not stretch the room.
        if (part && Finite(part->min) && Finite(part->max) && InWorld(part->min) && InWorld(part->max)) {
            Grow(out, part->min);
            Grow(out, part->max);
        }
        return true;
    });
    return out;
}

void CheckGeometry(const std::string& path, const std::string& level, const GameObject& env) {
    GeometryCheck(path, level, env).Run();
}

}  // namespace app

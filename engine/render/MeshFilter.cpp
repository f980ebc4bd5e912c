/*
 * Turns an object's mesh fields into a shared mesh on first request and keeps the result. A
 * primitive name takes precedence over the vertex lists, and a failure is logged and leaves null.
 * SetMesh fills the same cache, so the fields are passed over.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<const Mesh> MeshFilter::GetMesh() {
    if (tried) return built;
    // Set before any work, so a broken mesh is logged once, not at every call. Later edits to the
    // fields have no effect.
    tried = true;
    const std::string who = "MeshFilter on " + GetGameObject().Name() + ": ";
    if (!mesh.empty()) {
        if (auto type = ParsePrimitive(mesh)) {
            built = Mesh::Primitive(*type);
        } else {
            Log::Error(who + "no primitive mesh \"" + mesh +
                       "\" (Box, Quad, Plane, Sphere, Cylinder or Capsule): the object has no mesh");
        }
        return built;
    }
    if (vertices.empty() && triangles.empty()) return built;  // no mesh asked for
    auto m = std::make_shared<Mesh>();
    m->name = GetGameObject().Name();
    m->vertices = vertices;
    m->normals = normals;
    m->uv = uv;
    m->shade = shade;
    m->triangles.reserve(triangles.size());
    for (int64_t t : triangles) {
        // Checked before narrowing, which would turn 4294967296 into the valid-looking index 0.
        if (t < 0 || t > static_cast<int64_t>(UINT32_MAX)) {
            Log::Error(who + "triangle index " + std::to_string(t) +
                       " is out of range: the object has no mesh");
            return built;
        }
        m->triangles.push_back(static_cast<uint32_t>(t));
    }
    if (std::string problem = m->Problem(); !problem.empty()) {
        Log::Error(who + problem + ": the object has no mesh");
        return built;
    }
    m->RecalculateNormals();
    built = std::move(m);
    return built;
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> m) {
    built = std::move(m);
    tried = true;
}

}  // namespace engine

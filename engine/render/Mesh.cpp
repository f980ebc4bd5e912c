/*
 * Builds the six primitive shapes and checks, measures and completes triangle meshes. The makers
 * append vertices and indices through small helpers: flat faces for the box and quad, a grid for
 * the plane, and a profile turned round the Y axis for the round shapes, whose normals are filled
 * in afterwards. Primitive keeps one shared copy of each shape, while MakePrimitive builds a new
 * one at each call. Problem is meant to pass before a mesh from outside is used, and
 * RecalculateNormals then supplies normals where none were given.
 */
#include "engine/render/Mesh.h"

#include "engine/base/TextCompare.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// In the order of PrimitiveType: ParsePrimitive turns a position here into the enum value and
// PrimitiveName does the reverse, so both lists must change together.
constexpr std::array<const char*, 6> NAMES = {"Box", "Quad", "Plane", "Sphere", "Cylinder", "Capsule"};

// The number the next added vertex will get. Take it before adding, as the base for the new
// triangles.
uint32_t Index(const Mesh& m) {
    return static_cast<uint32_t>(m.vertices.size());
}

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
}

// A quad of four vertices given counter-clockwise seen from the front (a, b, c, d), uv from (0,0) at a.
void AddFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const uint32_t i = Index(m);
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {1, 1});
    AddVertex(m, d, n, {0, 1});
    // Two triangles sharing the diagonal a-c, both wound the same way as the corners.
    m.triangles.insert(m.triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Faces share no vertices, as a corner needs a different normal and texture coordinate on each of
// its three faces: 6 faces of 4 make 24.
Mesh MakeBox() {
    Mesh m;
    const float h = 0.5f;
    // Each face seen from outside, counter-clockwise from its lower left.
    AddFace(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // +Z
    AddFace(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // -Z
    AddFace(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // +X
    AddFace(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // -X
    AddFace(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // +Y
    AddFace(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // -Y
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    // Front towards -Z.
    AddFace(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    // The corners above are counter-clockwise seen from +Z: turn the winding over.
    for (size_t t = 0; t < m.triangles.size(); t += 3) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    return m;
}

Mesh MakePlane() {
    Mesh m;
    const int cells = 10;
    // Both ends are included, so 10 cells need 11 vertices per row, 121 in all.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            AddVertex(m, {u * 10 - 5, 0, v * 10 - 5}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row is 11 vertices long: the cell at x = 2, z = 1 has a = 13, b = 14, c = 24 and d
            // = 25.
            const uint32_t a = static_cast<uint32_t>(z * (cells + 1) + x), b = a + 1;
            const uint32_t c = a + cells + 1, d = c + 1;
            // Counter-clockwise seen from above (+Y): a, c, d and a, d, b.
            m.triangles.insert(m.triangles.end(), {a, c, d, a, d, b});
        }
    return m;
}

// A surface of revolution around Y: profile points (radius, y, v) from bottom to top.
void AddRevolution(Mesh& m, const std::vector<Vec3>& profile, int segments) {
    // Indices count from here, so a surface can be added to a mesh that already has vertices.
    const uint32_t start = Index(m);
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        // The last column repeats the first one's position with u = 1. Sharing the vertices
        // instead would run the texture backwards from nearly 1 to 0 across the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float a = u * glm::two_pi<float>();
            const Vec3 p(profile[r].x * std::cos(a), profile[r].y, profile[r].x * std::sin(a));
            // The zero normal is a placeholder. The caller must set it, as only the caller knows
            // the shape's true slope.
            AddVertex(m, p, Vec3(0.0f), {u, profile[r].z});
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Each row holds segments + 1 vertices. With 24 segments, r = 1 and s = 2 give a =
            // start + 27, and c, one row up, is start + 52.
            const uint32_t a = start + static_cast<uint32_t>(r * (segments + 1) + s), b = a + 1;
            const uint32_t c = a + static_cast<uint32_t>(segments + 1), d = c + 1;
            // Counter-clockwise seen from outside (the angle grows from +X towards +Z).
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
}

Mesh MakeSphere() {
    Mesh m;
    const int rings = 16, segments = 24;
    std::vector<Vec3> profile;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        // Latitude from -90 to 90 degrees. At v = 0.25 it is -45 degrees, so the ring has radius
        // 0.354 and y = -0.354.
        const float phi = (v - 0.5f) * glm::pi<float>();
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), v});
    }
    AddRevolution(m, profile, segments);
    // The sphere is centred on the origin, so a vertex's own direction is its normal.
    for (size_t i = 0; i < m.vertices.size(); ++i) m.normals[i] = glm::normalize(m.vertices[i]);
    // The poles: a zero-length normal where the radius is 0 has the pole's direction.
    for (size_t i = 0; i < m.vertices.size(); ++i)
        if (glm::length(Vec2(m.vertices[i].x, m.vertices[i].z)) < 1e-6f)
            m.normals[i] = {0, m.vertices[i].y > 0 ? 1.f : -1.f, 0};
    return m;
}

// A flat disc as a fan round a middle vertex. It has its own rim vertices because its normals
// point along Y, while those of the side at the same places point outwards.
void AddCap(Mesh& m, float y, float radius, int segments, bool up) {
    const Vec3 n(0, up ? 1.f : -1.f, 0);
    const uint32_t centre = Index(m);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * glm::two_pi<float>();
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim starts one past the centre, and its last vertex repeats the first position, so b
        // needs no wrap-around.
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
        // The angle grows from +X towards +Z, which is clockwise seen from above, so the upper cap
        // takes b before a to face +Y.
        if (up)
            m.triangles.insert(m.triangles.end(), {centre, b, a});
        else
            m.triangles.insert(m.triangles.end(), {centre, a, b});
    }
}

Mesh MakeCylinder() {
    Mesh m;
    const int segments = 24;
    AddRevolution(m, {{0.5f, -1, 0}, {0.5f, 1, 1}}, segments);
    // Must run before the caps are added: it rewrites the normals of all vertices so far, and a
    // cap's centre has no sideways direction to normalize.
    for (size_t i = 0; i < m.vertices.size(); ++i)
        m.normals[i] = glm::normalize(Vec3(m.vertices[i].x, 0, m.vertices[i].z));
    AddCap(m, 1, 0.5f, segments, true);
    AddCap(m, -1, 0.5f, segments, false);
    return m;
}

Mesh MakeCapsule() {
    Mesh m;
    const int segments = 24, capRings = 8;
    std::vector<Vec3> profile;
    std::vector<float> centres;            // the centre each profile point's normal points away from
    // Both half-spheres include their equator, at y = -0.5 and y = 0.5. The band of triangles
    // between those two rows is the straight side of the capsule.
    for (int r = 0; r <= capRings; ++r) {  // lower half-sphere, centre y = -0.5
        const float phi = -glm::half_pi<float>() + glm::half_pi<float>() * r / capRings;
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), 0});
        centres.push_back(-0.5f);
    }
    for (int r = 0; r <= capRings; ++r) {  // upper half-sphere, centre y = 0.5
        const float phi = glm::half_pi<float>() * r / capRings;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), 0});
        centres.push_back(0.5f);
    }
    // By height, not by angle: the lower equator at y = -0.5 gets v = 0.25.
    for (Vec3& p : profile) p.z = (p.y + 1) / 2;  // v from bottom to top
    AddRevolution(m, profile, segments);
    const int perRow = segments + 1;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        // The mesh was empty before the revolution, so dividing by the row length gives the
        // profile row: vertex 60 is in row 2.
        const Vec3 c(0, centres[i / static_cast<size_t>(perRow)], 0);
        const Vec3 d = m.vertices[i] - c;
        m.normals[i] = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, c.y > 0 ? 1.f : -1.f, 0);
    }
    return m;
}

}  // namespace

std::optional<PrimitiveType> ParsePrimitive(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (EqualsIgnoreCase(name, NAMES[i])) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

const char* PrimitiveName(PrimitiveType type) {
    return NAMES[static_cast<size_t>(type)];
}

Bounds Mesh::GetBounds() const {
    // An empty mesh has a zero-sized box at the origin.
    if (vertices.empty()) return {};
    Bounds b{vertices[0], vertices[0]};
    for (const Vec3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

// Returns the first problem found. Texture coordinates, shades and normals may each be missing
// altogether, but a list that is present must match the vertices one to one, since all are read by
// the same index.
std::string Mesh::Problem() const {
    if (vertices.empty()) return "no vertices";
    if (triangles.empty()) return "no triangles";
    if (triangles.size() % 3 != 0)
        return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    if (!uv.empty() && uv.size() != vertices.size())
        return std::to_string(uv.size()) + " texture coordinates for " + std::to_string(vertices.size()) +
               " vertices";
    if (!shade.empty() && shade.size() != vertices.size())
        return std::to_string(shade.size()) + " shades for " + std::to_string(vertices.size()) + " vertices";
    for (float v : shade)
        if (!std::isfinite(v) || v < 0.0f || v > 1.0f) return "a shade is not a number from 0 to 1";
    if (!normals.empty() && normals.size() != vertices.size())
        return std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) +
               " vertices";
    // The message counts triangles from 0: a bad entry at position 10 is in triangle 3.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertices.size())
            return "triangle " + std::to_string(i / 3) + " names vertex " + std::to_string(triangles[i]) +
                   " of " + std::to_string(vertices.size());
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "a vertex is not a finite number";
    return {};
}

void Mesh::RecalculateNormals() {
    // Normals that were supplied are kept as they are.
    if (!normals.empty()) return;
    normals.assign(vertices.size(), Vec3(0.0f));
    // Stops before an incomplete last triple: with 7 indices, only two triangles are read.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is twice the triangle's area long, so adding it unnormalized lets
        // large triangles weigh more. Triangles that share a vertex blend into a smooth normal
        // there; a hard edge needs separate vertices.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // area-weighted
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex in no triangle, or whose sum cancels out, gets +Y, as a zero vector cannot be
    // normalized.
    for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
}

Mesh Mesh::MakePrimitive(PrimitiveType type) {
    Mesh m;
    switch (type) {
        case PrimitiveType::Box:
            m = MakeBox();
            break;
        case PrimitiveType::Quad:
            m = MakeQuad();
            break;
        case PrimitiveType::Plane:
            m = MakePlane();
            break;
        case PrimitiveType::Sphere:
            m = MakeSphere();
            break;
        case PrimitiveType::Cylinder:
            m = MakeCylinder();
            break;
        case PrimitiveType::Capsule:
            m = MakeCapsule();
            break;
    }
    // Set last, because each assignment above replaces the whole mesh, name included.
    m.name = PrimitiveName(type);
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    // Immutable once made, so one set serves every runtime of the process.
    static std::array<std::shared_ptr<const Mesh>, NAMES.size()> made;
    auto& slot = made[static_cast<size_t>(type)];
    // Made on first request. Later calls return the same pointer, so users share one copy of the
    // vertices.
    if (!slot) slot = std::make_shared<const Mesh>(MakePrimitive(type));
    return slot;
}

}  // namespace engine

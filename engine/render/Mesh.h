#pragma once
// Triangle mesh data: positions, normals, texture coordinates and triangles (three indices each, counter-
// clockwise seen from the front). Plain data shared by the renderers, colliders and ray casts that use
// it; a mesh never changes once it is handed out (MeshFilter holds it as shared const).
//
// The primitives are those of the level content, one unit across, centred on the origin:
//   Box      1x1x1 cube, 24 vertices (each face has its own normals and the full 0..1 texture square)
//   Quad     1x1 square in the XY plane whose front faces -Z, uv (0,0) at (-0.5,-0.5) and (1,1) at (0.5,0.5)
//   Plane    10x10 square in the XZ plane facing +Y, 10x10 cells, uv 0..1 over the whole plane
//   Sphere   radius 0.5, 24 segments by 16 rings, uv: u around from +X, v from bottom (0) to top (1)
//   Cylinder radius 0.5, height 2 (y from -1 to 1), with caps
//   Capsule  radius 0.5, height 2 (y from -1 to 1) including its half-sphere ends
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType { Box, Quad, Plane, Sphere, Cylinder, Capsule };

// The primitive of a name as level files write it ("Box", "Quad", ...; any letter case); none otherwise.
std::optional<PrimitiveType> ParsePrimitive(std::string_view name);
const char* PrimitiveName(PrimitiveType type);

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

class Mesh {
  public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, or empty (then worked out from the triangles)
    std::vector<Vec2> uv;       // one per vertex, or empty
    // One brightness per vertex (0..1, multiplied into the colour: corners darkened ahead of time), or
    // empty (all 1).
    std::vector<float> shade;
    std::vector<uint32_t> triangles;

    size_t TriangleCount() const { return triangles.size() / 3; }
    Bounds GetBounds() const;

    // Empty when the mesh is usable; otherwise what is wrong ("triangle 3 names vertex 9 of 8").
    std::string Problem() const;
    // Fills in normals from the triangles (area-weighted, per vertex) when there are none.
    void RecalculateNormals();

    // The shared, immutable primitive of a type (made once per process).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A fresh primitive mesh, for code that wants to change it before sharing.
    static Mesh MakePrimitive(PrimitiveType type);
};

}  // namespace engine

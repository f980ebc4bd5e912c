#pragma once
// The mesh of an object, for its renderer and its mesh collider. A level file names a primitive or lists
// the vertices itself:
//
//   {"type": "MeshFilter", "mesh": "Box"}
//   {"type": "MeshFilter", "vertices": [[0,0,0], [1,0,0], [1,1,0]], "uv": [[0,0], [1,0], [1,1]],
//    "shade": [1, 0.8, 1], "triangles": [0, 2, 1]}
//
// ("shade": a brightness per vertex, for corners darkened ahead of time; see Mesh.)
//
// A mesh that does not hold together (an index past the vertices, a count that is not a multiple of 3,
// a primitive name that does not exist) is one error line naming the object, and the object has no mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    // The mesh, built from the fields on first use; null when there is none or it is broken.
    std::shared_ptr<const Mesh> GetMesh();
    // Code that builds its own mesh (the fields are then not read).
    void SetMesh(std::shared_ptr<const Mesh> m);

    // Fields, as level files write them.
    std::string mesh;  // a primitive name; empty when the lists below describe the mesh
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<float> shade;
    std::vector<int64_t> triangles;

  private:
    std::shared_ptr<const Mesh> built;
    bool tried = false;
};

}  // namespace engine

// Primitive meshes and meshes listed in level files.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace {

// Checks mesh data from both places it comes from: the built-in primitives, and a MeshFilter that
// ObjectBuilder makes from JSON. The first test compares each primitive's bounds, winding, normals
// and texture coordinates with a table of expected sizes. The second passes component fields
// through Build, then reads the filter's mesh and the captured log together, since a broken list
// has to show up in both: no mesh, and an error line. Its cases make, check and destroy their own
// object in turn.
TEST(MeshTest, EveryPrimitiveHoldsTogetherFacesOutwardAndHasItsSize) {
    const struct {
        PrimitiveType type;
        Vec3 size;
    } cases[] = {
        {PrimitiveType::Box, {1, 1, 1}},      {PrimitiveType::Quad, {1, 1, 0}},
        {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PrimitiveName(c.type));
        const auto mesh = Mesh::Primitive(c.type);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Problem(), "");
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        const Bounds b = mesh->GetBounds();
        // On curved shapes this also asks that vertices reach the extremes of each axis. Quad and
        // Plane are flat, so one of their three sizes is 0.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.Size()[i], c.size[i], 1e-3f) << "axis " << i;
        EXPECT_NEAR(glm::length(b.Center()), 0.0f, 1e-4f);
        // Each triangle's winding agrees with its vertices' normals (front faces point out).
        size_t against = 0;
        // The loop reads t + 1 and t + 2, so it relies on the index count being a multiple of 3.
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const Vec3 a = mesh->vertices[mesh->triangles[t]], p = mesh->vertices[mesh->triangles[t + 1]],
                       q = mesh->vertices[mesh->triangles[t + 2]];
            // The cross product gives the facing side: a = (0,0,0), p = (1,0,0), q = (0,1,0)
            // yields (0,0,1). Its length is twice the area, and as just the sign of the dot
            // product counts, nothing is normalised.
            const Vec3 face = glm::cross(p - a, q - a);
            // Without this skip a triangle with no area would give a dot product of 0 and be
            // counted as facing the wrong way.
            if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
            const Vec3 n = mesh->normals[mesh->triangles[t]] + mesh->normals[mesh->triangles[t + 1]] +
                           mesh->normals[mesh->triangles[t + 2]];
            // The comparison adds 0 or 1, so a bad mesh is reported as one count and not as a
            // failure per triangle.
            against += glm::dot(face, n) <= 0;
        }
        EXPECT_EQ(against, 0u);
        for (const Vec2& uv : mesh->uv) {
            EXPECT_GE(uv.x, -1e-6f);
            EXPECT_LE(uv.x, 1 + 1e-6f);
            EXPECT_GE(uv.y, -1e-6f);
            EXPECT_LE(uv.y, 1 + 1e-6f);
        }
        EXPECT_EQ(Mesh::Primitive(c.type), mesh) << "one shared mesh per primitive";
    }
    // Names match whole and without regard to case. An unknown one gives nullopt, not a default
    // shape.
    EXPECT_EQ(ParsePrimitive("cube"), std::nullopt);
    EXPECT_EQ(ParsePrimitive("sPhErE"), PrimitiveType::Sphere);
    // The quad's front faces -Z with uv (0,0) at its lower left corner.
    const auto quad = Mesh::Primitive(PrimitiveType::Quad);
    EXPECT_EQ(quad->normals[0], Vec3(0, 0, -1));
    // The quad spans -0.5 to 0.5, so adding 0.5 maps corner (-0.5, -0.5) to uv (0, 0) and (0.5,
    // 0.5) to (1, 1).
    for (size_t i = 0; i < quad->vertices.size(); ++i)
        EXPECT_EQ(quad->uv[i], Vec2(quad->vertices[i].x + 0.5f, quad->vertices[i].y + 0.5f));
}

GameObject* Build(const std::string& text) {
    return ObjectBuilder::BuildTemplate(nlohmann::json::parse(text), "Prefab/Test/stain.json");
}

TEST(MeshTest, AListedMeshIsBuiltOnceAndABrokenOneIsAnErrorLineAndNoMesh) {
    const struct {
        const char* what;
        const char* fields;
        const char* error;  // null: a usable mesh
    } cases[] = {
        {"a listed triangle",
         R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "uv": [[0,0],[1,0],[1,1]], "triangles": [0,1,2])",
         nullptr},
        {"a primitive", R"("mesh": "Cylinder")", nullptr},
        {"an index past the vertices", R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1,3])",
         "MeshFilter on Stain: triangle 0 names vertex 3 of 3: the object has no mesh"},
        {"an unfinished triangle", R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,1])",
         "MeshFilter on Stain: the triangle list has 2 indices, not a multiple of 3"},
        {"too few texture coordinates",
         R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "uv": [[0,0]], "triangles": [0,1,2])",
         "MeshFilter on Stain: 1 texture coordinates for 3 vertices"},
        {"a negative index", R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "triangles": [0,-1,2])",
         "MeshFilter on Stain: triangle index -1 is out of range"},
        {"an unknown primitive", R"("mesh": "Teapot")", "MeshFilter on Stain: no primitive mesh \"Teapot\""},
        {"a shade per vertex",
         R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "shade": [1, 0.5, 0.8], "triangles": [0,1,2])", nullptr},
        {"too few shades", R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "shade": [1], "triangles": [0,1,2])",
         "MeshFilter on Stain: 1 shades for 3 vertices"},
        {"a shade past 1", R"("vertices": [[0,0,0],[1,0,0],[1,1,0]], "shade": [1, 2, 1], "triangles": [0,1,2])",
         "MeshFilter on Stain: a shade is not a number from 0 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The raw string leaves the component object open after a comma, so the fields must hold
        // at least one member; the tail closes component, list and object.
        const std::string text =
            std::string(R"({"name": "Stain", "components": [{"type": "MeshFilter", )") + c.fields + "}]}";
        GameObject* go = Build(text);
        ASSERT_NE(go, nullptr);
        auto* filter = go->GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        // The mesh is asked for before the log is read, so the error line counts whether it is
        // written at load or at first use.
        const auto mesh = filter->GetMesh();
        if (c.error) {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_TRUE(log.Has(LogLevel::Error, c.error)) << c.error;
        } else {
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->Problem(), "");
            EXPECT_FALSE(log.Has(LogLevel::Error, ""));
            // One case lists shades; the other usable meshes must leave the list empty.
            EXPECT_TRUE(mesh->shade.empty() || mesh->shade == std::vector<float>({1.0f, 0.5f, 0.8f}));
        }
        EXPECT_EQ(filter->GetMesh(), mesh) << "built once";
        DestroyImmediate(go);
    }
}

}  // namespace

// The world part of a frame, made without any graphics API: the passes by camera depth, each one's draw
// lists in drawing order, its camera's layers only, and the lights as the shaders take them.
#include "engine/render/RenderFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {

// Sets up a small world of boxes, cameras, lights and particles, has WorldFrame::Build turn it
// into draw lists, and checks those lists without drawing. Each box carries its identity in the
// red channel of its colour, which Names reads back, so the order of a whole list can be compared
// in one line. A frame holds the items and lights for the world, while its passes hold pointers to
// the items each camera draws. A built frame is a snapshot, so the tests build a new one after
// changing a mask or adding lights.
Camera* MakeCamera(const Vec3& position, float depth, uint32_t mask = 0xFFFFFFFFu) {
    GameObject* go = GameObject::Create("Cam");
    go->GetTransform().SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    cam->cullingMask = mask;
    return cam;
}

// A box at z with a colour whose red channel names it, in a shader and sorting order.
MeshRenderer* MakeBox(float z, float name, const std::string& shader = "opaque", int order = 0, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->GetTransform().SetPosition(Vec3(0, 0, z));
    go->SetLayer(layer);
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Box));
    auto* r = go->AddComponent<MeshRenderer>();
    r->GetMaterial().shader = shader;
    // The red value reaches the draw item unchanged, so tests may compare it exactly with the same
    // float literal.
    r->GetMaterial().color = Color(name, 1, 1, 1);
    r->sortingOrder = order;
    return r;
}

std::vector<float> Names(const std::vector<const DrawItem*>& items) {
    std::vector<float> out;
    for (const DrawItem* d : items) out.push_back(d->color.r);
    return out;
}

}  // namespace

TEST(RenderFrame, PassesFollowCameraDepthAndSortEachListForItsEye) {
    // Built in an order that is neither near-to-far nor far-to-near from either camera.
    MakeBox(5, 0.5f);
    MakeBox(1, 0.1f);
    MakeBox(9, 0.9f);
    MakeBox(3, 0.3f, "transparent", 1);
    MakeBox(7, 0.7f, "transparent", 0);
    MakeBox(2, 0.2f, "transparent", 0);
    // The camera with the higher depth is made first, so the order of the passes cannot come from
    // the order of creation.
    Camera* behind = MakeCamera(Vec3(0, 0, 20), 1);  // drawn second
    behind->backgroundColor = Color(0, 0, 1, 1);
    Camera* front = MakeCamera(Vec3(0, 0, -10), 0);
    front->backgroundColor = Color(1, 0, 0, 1);

    WorldFrame frame;
    frame.Build(RenderWorld::Get());
    ASSERT_EQ(frame.passes.size(), 2u);
    const CameraPass& first = frame.passes[0];
    const CameraPass& second = frame.passes[1];
    EXPECT_TRUE(first.clearColor);
    // The second pass draws over the first one's picture, so clearing the colour again would wipe
    // it out.
    EXPECT_FALSE(second.clearColor);
    EXPECT_EQ(first.background.r, 1.0f) << "the lower depth goes first";
    // The distances from z = -10 are 11, 15 and 19.
    EXPECT_EQ(Names(first.opaque), (std::vector<float>{0.1f, 0.5f, 0.9f})) << "near to far from z = -10";
    // The cameras are not turned, so the boxes lie ahead of one and behind the other. Both lists
    // still run by distance from the eye; a signed depth would give the two cameras the same
    // order.
    EXPECT_EQ(Names(second.opaque), (std::vector<float>{0.9f, 0.5f, 0.1f})) << "near to far from z = 20";
    // Lower orders first; within one order far to near.
    EXPECT_EQ(Names(first.transparent), (std::vector<float>{0.7f, 0.2f, 0.3f}));
    // From z = 20, box 0.2 is 18 away and box 0.7 is 13 away, so 0.2 is drawn first. Box 0.3 comes
    // last because of its sorting order of 1, although it is 17 away.
    EXPECT_EQ(Names(second.transparent), (std::vector<float>{0.2f, 0.7f, 0.3f}));
    EXPECT_EQ(first.view, front->ViewMatrix());
    EXPECT_EQ(second.projection, behind->ProjectionMatrix());
}

TEST(RenderFrame, ACameraDrawsOnlyTheLayersItsMaskHolds) {
    MakeBox(1, 0.1f, "opaque", 0, 0);
    MakeBox(2, 0.2f, "opaque", 0, 5);
    MakeBox(3, 0.3f, "transparent", 0, 5);
    GameObject* dust = GameObject::Create("Dust");
    dust->SetLayer(5);
    auto* ps = dust->AddComponent<ParticleSystem>();
    // With no rate the burst alone decides the count, so the vertex count below is exact.
    ps->rate = 0;
    ps->burst = 3;
    ps->Play();
    ps->Simulate(0.01f);
    ASSERT_EQ(ps->ParticleCount(), 3);
    struct Case {
        uint32_t mask;
        std::vector<float> opaque, transparent;
        size_t particleBatches;
    };
    // Bit n of the mask stands for layer n: 1 << 5 lets through the second box, the transparent
    // one and the dust. A mask of 0 still gives a pass, with empty lists.
    const Case cases[] = {
        {0xFFFFFFFFu, {0.1f, 0.2f}, {0.3f}, 1},
        {1u << 0, {0.1f}, {}, 0},
        {1u << 5, {0.2f}, {0.3f}, 1},
        {0u, {}, {}, 0},
    };
    Camera* cam = MakeCamera(Vec3(0, 0, -10), 0);
    for (const Case& c : cases) {
        // One camera serves all cases, as Build reads the mask each time it runs.
        cam->cullingMask = c.mask;
        WorldFrame frame;
        frame.Build(RenderWorld::Get());
        ASSERT_EQ(frame.passes.size(), 1u);
        EXPECT_EQ(Names(frame.passes[0].opaque), c.opaque) << c.mask;
        EXPECT_EQ(Names(frame.passes[0].transparent), c.transparent) << c.mask;
        ASSERT_EQ(frame.passes[0].particles.size(), c.particleBatches) << c.mask;
        // A batch is a flat vertex list with no shared corners, so three particles take 18
        // entries.
        if (c.particleBatches) EXPECT_EQ(frame.passes[0].particles[0].size(), 3u * 6u) << "two triangles a particle";
    }
}

TEST(RenderFrame, LightsAddAmbientAndKeepFourDirections) {
    MakeBox(1, 0.1f);
    MakeBox(2, 0.2f, "unlit");
    MakeCamera(Vec3(0, 0, -10), 0);
    {
        WorldFrame frame;
        frame.Build(RenderWorld::Get());
        // Item 0 is the first box made and item 1 the unlit one; the checks below rely on that
        // order.
        EXPECT_FALSE(frame.opaque[0].lit) << "no light in the world: surfaces show their own colour";
    }
    for (int i = 0; i < 2; ++i) {
        auto* l = GameObject::Create("Ambient")->AddComponent<Light>();
        l->lightType = LightType::Ambient;
        l->color = Color(0.25f, 0.5f, 0, 1);
        l->intensity = 1;
    }
    // Six lights are more than the frame keeps, so the two lists must both stop at MAX_DIRECTIONAL
    // and stay the same length.
    for (int i = 0; i < 6; ++i) {
        auto* l = GameObject::Create("Sun")->AddComponent<Light>();
        l->lightType = LightType::Directional;
        l->intensity = 2;
    }
    WorldFrame frame;
    frame.Build(RenderWorld::Get());
    // Ambient lights are summed as colour times intensity: twice (0.25, 0.5, 0) * 1.
    EXPECT_EQ(frame.ambient, Vec3(0.5f, 1.0f, 0.0f));
    EXPECT_EQ(frame.lightDirections.size(), size_t(WorldFrame::MAX_DIRECTIONAL));
    EXPECT_EQ(frame.lightColors.size(), size_t(WorldFrame::MAX_DIRECTIONAL));
    EXPECT_FLOAT_EQ(glm::length(frame.lightDirections[0]), 1.0f);
    // The colour is left at its default, white, so an intensity of 2 gives 2 in each channel. The
    // intensity goes into the colour, and the direction keeps length 1.
    EXPECT_EQ(frame.lightColors[0], Vec3(2.0f));
    ASSERT_EQ(frame.opaque.size(), 2u);
    EXPECT_TRUE(frame.opaque[0].lit);
    EXPECT_FALSE(frame.opaque[1].lit) << "unlit stays unlit under lights";
}

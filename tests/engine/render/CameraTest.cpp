// Cameras: looking along +Z with +X on the right, projection round trips, screen rays, the matrices a
// renderer uses, screen size changes, and bad camera fields in level files.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace {

Camera* MakeCamera(const Vec3& position, const Vec3& euler, bool orthographic = false) {
    GameObject* go = GameObject::Create("Cam");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = orthographic;
    return cam;
}

// Distance from a point to the line of a ray, and how far along the ray its foot lies.
float DistanceToRay(const Ray& r, const Vec3& p, float* along) {
    const float t = glm::dot(p - r.origin, r.direction);
    *along = t;
    return glm::length(p - r.GetPoint(t));
}

struct Pose {
    Vec3 position;
    Vec3 euler;
    bool orthographic;
};
// A level camera placed like the game's views, a tilted one, a rolled one, and an orthographic one.
const Pose POSES[] = {
    {{0, 0, 0}, {0, 0, 0}, false},
    {{-13.5f, 2.25f, 10.2f}, {35, 20, 0}, false},
    {{-23.6f, 1.8f, -7.7f}, {-10, -150, 25}, false},
    {{3, -2, 1}, {80, 0, 0}, false},
    {{0, 0, -10}, {0, 30, 0}, true},
};
const Vec3 POINTS[] = {{0, 0, 5}, {1.5f, -0.7f, 2.4f}, {-3, 2, 40}, {0.2f, 0.1f, 0.5f}, {7, -4, 120}};
const std::pair<int, int> SCREENS[] = {{720, 1280}, {1280, 720}, {333, 333}};

TEST(CameraTest, LooksAlongItsForwardWithPlusXToTheRightAndPlusYUp) {
    Screen::SetSize(720, 1280);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 360, 1e-3f);
    EXPECT_NEAR(centre.y, 640, 1e-3f);
    EXPECT_FLOAT_EQ(centre.z, 5) << "depth is the distance along the view";
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 360) << "+X is right of centre";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 640) << "+Y is above centre (y counts up)";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";

    // Turned a quarter about Y it looks along world +X, and its right (Transform::Right) is world -Z.
    cam->GetTransform().SetEulerAngles({0, 90, 0});
    const Vec3 right = cam->GetTransform().Right();
    EXPECT_NEAR(right.z, -1, 1e-5f);
    const Vec3 ahead = cam->WorldToScreenPoint({5, 0, 0});
    EXPECT_NEAR(ahead.x, 360, 1e-3f);
    EXPECT_NEAR(ahead.z, 5, 1e-5f);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(5, 0, 0) + right).x, 360);

    // The matrices a renderer draws with agree: +X lands on the right half of clip space.
    const Vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * Vec4(Vec3(5, 0, 0) + right, 1);
    EXPECT_GT(clip.x / clip.w, 0);
}

TEST(CameraTest, WorldToScreenToWorldComesBackAtTheSameDepth) {
    for (auto [w, h] : SCREENS) {
        Screen::SetSize(w, h);
        for (const Pose& pose : POSES) {
            Camera* cam = MakeCamera(pose.position, pose.euler, pose.orthographic);
            for (const Vec3& offset : POINTS) {
                // Each point is placed in front of the camera, in its own axes.
                const Vec3 p = cam->GetTransform().TransformPoint(offset);
                SCOPED_TRACE(::testing::Message()
                             << w << "x" << h << " pose " << pose.euler.x << "," << pose.euler.y << ","
                             << pose.euler.z << " point " << offset.x << "," << offset.y << "," << offset.z);
                const Vec3 s = cam->WorldToScreenPoint(p);
                EXPECT_NEAR(s.z, offset.z, 1e-4f * offset.z);
                const Vec3 back = cam->ScreenToWorldPoint(s);
                const float scale = std::max(1.0f, glm::length(p - pose.position));
                EXPECT_LE(glm::length(back - p), 1e-4f * scale);

                float along = 0;
                const Ray ray = cam->ScreenPointToRay(Vec2(s));
                EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
                EXPECT_LE(DistanceToRay(ray, p, &along), 1e-4f * scale) << "the ray passes through the point";
                EXPECT_GT(along, 0) << "the point lies ahead on the ray";
                EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f)
                    << "the ray starts on the near plane";
            }
            DestroyImmediate(&cam->GetGameObject());
        }
    }
}

TEST(CameraTest, ViewAndProjectionMatricesMatchTheScreenOperations) {
    Screen::SetSize(720, 1280);
    for (const Pose& pose : POSES) {
        Camera* cam = MakeCamera(pose.position, pose.euler, pose.orthographic);
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 200;
        const Mat4 viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (const Vec3& offset : POINTS) {
            const Vec3 p = cam->GetTransform().TransformPoint(offset);
            const Vec4 clip = viewProj * Vec4(p, 1);
            const Vec3 ndc = Vec3(clip) / clip.w;
            const Vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 720, s.x, 1e-2f);
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1280, s.y, 1e-2f);
            EXPECT_NEAR(-(cam->ViewMatrix() * Vec4(p, 1)).z, s.z, 1e-3f) << "eye space looks along -Z";
        }
        // The near and far planes map to the ends of OpenGL's depth range.
        for (auto [depth, want] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
            const Vec4 clip = viewProj * Vec4(cam->GetTransform().TransformPoint({0.3f, -0.2f, depth}), 1);
            EXPECT_NEAR(clip.z / clip.w, want, 1e-3f) << "depth " << depth;
        }
        DestroyImmediate(&cam->GetGameObject());
    }
}

TEST(CameraTest, FollowsTheScreenSizeTheBackendSets) {
    Screen::SetSize(720, 1280);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vec3 p(1, 1, 5);
    const Vec3 tall = cam->WorldToScreenPoint(p);
    Screen::SetSize(1280, 720);
    const Vec3 wide = cam->WorldToScreenPoint(p);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1280.0f / 720.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 640, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).y, 360, 1e-3f);
    // The field of view is vertical: a unit step covers as many pixels across as up, in proportion to
    // the screen's height.
    EXPECT_NEAR(wide.x - 640, wide.y - 360, 1e-2f);
    EXPECT_NEAR((tall.y - 640) / (wide.y - 360), 1280.0f / 720.0f, 1e-4f);
    // A screen point keeps meaning the same pixel after the change.
    EXPECT_LE(glm::length(cam->ScreenToWorldPoint(wide) - p), 1e-4f * glm::length(p));
    // A window shrunk to nothing does not divide by zero.
    Screen::SetSize(0, 0);
    const Vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(CameraTest, BadFieldsInAFileAreOneErrorLineNamingTheObjectAndTheCameraStaysUsable) {
    const struct {
        const char* fields;
        const char* what;
    } cases[] = {
        {R"("fieldOfView": -10)", "field of view -10 is not between 0 and 180 degrees"},
        {R"("fieldOfView": 180)", "field of view 180 is not between 0 and 180 degrees"},
        {R"("nearClipPlane": 5, "farClipPlane": 1)", "near plane 5 and far plane 1 need 0 < near < far"},
        {R"("nearClipPlane": 2, "farClipPlane": 2)", "near plane 2 and far plane 2 need 0 < near < far"},
        {R"("nearClipPlane": 0)", "near plane 0 and far plane 1000 need 0 < near < far"},
        {R"("orthographic": true, "orthographicSize": -1)", "orthographic size -1 is not above 0"},
        {R"("fieldOfView": -1, "nearClipPlane": 9, "farClipPlane": 3)",
         "using 60; near plane 9 and far plane 3 need 0 < near < far"},
        {R"("fieldOfView": "wide")", "expected a number (Camera on NormalCa)"},
    };
    Screen::SetSize(720, 1280);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        LogCapture log;
        const std::string text =
            std::string(R"({"name": "NormalCa", "components": [{"type": "Camera", )") + c.fields + "}]}";
        GameObject* go =
            ObjectBuilder::BuildTemplate(nlohmann::json::parse(text), "Prefab/Enviroment/Level_1.json");
        ASSERT_NE(go, nullptr);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find("Prefab/Enviroment/Level_1.json: /components/0"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("NormalCa"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        auto* cam = go->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr) << "the camera is kept, with usable values";
        EXPECT_EQ(cam->Repair(), "");
        GameObject* live = Instantiate(*go);
        const Vec3 s = live->GetComponent<Camera>()->WorldToScreenPoint({0.5f, 0.5f, 3});
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        DestroyImmediate(live);
        DestroyImmediate(go);
    }
}

}  // namespace

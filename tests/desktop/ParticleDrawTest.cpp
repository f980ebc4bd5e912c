// Particle systems as the GL renderer draws them, on SDL's offscreen driver: round soft dots where the
// particles are, one draw per system, the camera's culling mask, and the level-end sparkle as shipped.
// The pictures stay in the build folder (desktop-shots/) to look at.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectBuilder.h"

using namespace engine;

namespace {

constexpr int W = 720, H = 1280;

// The frame just drawn, read back: RGBA rows from the bottom (GL's order), x right, y up.
struct Frame {
    std::vector<uint8_t> rgba;
    std::array<int, 3> At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels inside [x0, x1) × [y0, y1) that are warm and bright: red high, red over blue.
    int Sparkling(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = At(x, y);
                n += c[0] > 120 && c[0] > c[2] + 40;
            }
        return n;
    }
    void Save(const std::string& name) const {
        std::filesystem::create_directories(SCOUR_SHOTS_DIR);
        const auto file = std::filesystem::path(SCOUR_SHOTS_DIR) / name;
        stbi_flip_vertically_on_write(1);
        stbi_write_png(file.c_str(), W, H, 4, rgba.data(), W * 4);
        stbi_flip_vertically_on_write(0);
    }
};

class ParticleDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DesktopOptions o;
        std::string error;
        backend = DesktopBackend::Open(std::move(o), error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<GlRenderer>();  // drawn into the backend's context
        // A camera 3 m in front of the origin, looking at it (+Z) over a dark blue room.
        GameObject* go = GameObject::Create("Cam");
        go->GetTransform().SetPosition(Vec3(0, 0, -3));
        camera = go->AddComponent<Camera>();
        camera->backgroundColor = Color(0.05f, 0.07f, 0.2f, 1.0f);
    }

    Frame Draw() {
        renderer->DrawFrame(W, H);
        Frame f;
        f.rgba.resize(static_cast<size_t>(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        return f;
    }

    static ParticleSystem* Emitter(const Vec3& at) {
        GameObject* go = GameObject::Create("Sparks");
        go->GetTransform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rate = 0;
        ps->lifetime = 10;
        ps->startColor = ps->endColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
        return ps;
    }

    std::unique_ptr<DesktopBackend> backend;
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
};

// At 3 m with a 60° vertical view over 1280 pixels, a metre is 640 / (3 tan 30°) ≈ 369.5 pixels.
constexpr float PIXELS_PER_METRE = 640.0f / (3.0f * 0.57735f);

TEST_F(ParticleDraw, ABurstLightsPixelsAroundWhereItWasEmittedInOneDraw) {
    const Vec3 at(0.5f, 0.3f, 0.0f);
    ParticleSystem* ps = Emitter(at);
    ps->burst = 100;
    ps->speed = 0.3f;
    ps->spread = 180;
    ps->size = 0.05f;
    ps->Simulate(0.0f);
    ps->Simulate(0.5f);                                        // 0.15 m out in every direction
    ps->GetTransform().SetPosition(Vec3(-0.5f, -0.3f, 0.0f));  // world space: they stay
    const Frame f = Draw();
    f.Save("particles-burst.png");
    EXPECT_EQ(renderer->ParticleDraws(), 1);

    const int cx = static_cast<int>(360 + at.x * PIXELS_PER_METRE),
              cy = static_cast<int>(640 + at.y * PIXELS_PER_METRE);
    const int reach = static_cast<int>((0.15f + 0.05f) * PIXELS_PER_METRE);
    const int near = f.Sparkling(cx - reach, cy - reach, cx + reach, cy + reach);
    EXPECT_GT(near, 1500) << "a hundred dots of about 18 pixels around (" << cx << ", " << cy << ")";
    EXPECT_EQ(f.Sparkling(0, 0, W, H), near) << "and nothing anywhere else";

    // A camera that does not draw the object's layer leaves the picture alone.
    ps->GetGameObject().SetLayer(5);
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Draw().Sparkling(0, 0, W, H), 0);
    EXPECT_EQ(renderer->ParticleDraws(), 0);
}

TEST_F(ParticleDraw, AParticleIsARoundDotBrightestInTheMiddle) {
    ParticleSystem* ps = Emitter(Vec3(0.0f));
    ps->burst = 1;
    ps->speed = 0;
    ps->size = 0.5f;  // about 185 pixels across
    ps->Simulate(0.0f);
    const Frame f = Draw();
    const int half = static_cast<int>(0.25f * PIXELS_PER_METRE);
    const auto centre = f.At(360, 640), core = f.At(360 + half * 35 / 100, 640),
               edge = f.At(360 + half * 6 / 10, 640), corner = f.At(360 + half * 9 / 10, 640 + half * 9 / 10);
    EXPECT_GT(std::min({centre[0], centre[1], centre[2]}), 180) << "a white-hot centre";
    EXPECT_GT(core[0], 210) << "around it a core in the particle's colour";
    EXPECT_GT(core[1], 160);
    EXPECT_LT(core[2], 80);
    EXPECT_GT(edge[0], 13 + 10) << "a glow towards the rim";
    EXPECT_LT(edge[0], core[0] - 60) << "fainter than the core";
    EXPECT_LT(corner[0], 13 + 3) << "round: the quad's corner shows the room";
    EXPECT_LT(corner[2], 51 + 3);
}

TEST_F(ParticleDraw, TheLevelEndSparkleIsAGoldenBurstAboutHalfAMetreAcrossThatEnds) {
    const auto file = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/Prefab/Particle/shanguang.json";
    const ObjectBuilder::TemplateBuild t = ObjectBuilder::BuildTemplateFile(file);
    ASSERT_NE(t.root, nullptr);
    GameObject* sparkle = Instantiate(*t.root);
    auto* ps = sparkle->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying()) << "plays when it is spawned";
    EXPECT_FALSE(ps->loop);

    float t0 = 0;
    for (; t0 < 0.5f; t0 += 1.0f / 60) ps->Simulate(1.0f / 60);
    const Frame f = Draw();
    f.Save("sparkle.png");
    // How far the bright pixels reach from the middle, left to right and up and down.
    int left = W, right = 0, bottom = H, top = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const auto c = f.At(x, y);
            if (c[0] > 120 && c[0] > c[2] + 40) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    const float across = (right - left) / PIXELS_PER_METRE, high = (top - bottom) / PIXELS_PER_METRE;
    EXPECT_GT(across, 0.3f);
    EXPECT_LT(across, 1.0f);
    EXPECT_GT(high, 0.3f);
    EXPECT_LT(high, 1.0f);
    EXPECT_GT(f.Sparkling(0, 0, W, H), 1500) << "seventy-odd dots of some 80 pixels";

    for (; t0 < 1.6f; t0 += 1.0f / 60) ps->Simulate(1.0f / 60);
    EXPECT_FALSE(ps->IsAlive()) << "over within about a second and a half";
    EXPECT_EQ(Draw().Sparkling(0, 0, W, H), 0);
}

}  // namespace

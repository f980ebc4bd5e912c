// A drawn frame of the window build on SDL's offscreen driver (EGL, Mesa's llvmpipe: the CPU draws),
// side by side with the floor: a bare program on the same context that clears and draws one textured
// quad. The room: a camera, two lights, a textured 10x10 floor, 30 boxes, 5 transparent panes, a
// canvas of 20 images and 4 texts in the windows' style (rounded, edged, shaded, shadowed; outlined),
// in the rooms' look: every surface with a repeating material picture (with its smaller levels) and a
// shade per vertex, and a contact shadow under each of the 30 boxes. BM_GameFrame is Runtime::RunFrame
// (poll, the frame's steps, draw, swap); BM_GameFrameFlat the same room in flat colours without the
// shadows (the look before materials); BM_GameFrameWalls the game frame with three walls round the
// room besides (more pixels to shade: where the corner darkening shows);
// BM_WipeFrame the same while a 32x32 square of the floor's 512x512 texture changes every frame (the
// wipe brush's upload). Each iteration ends with glFinish, so the drawing itself is counted. The last
// lines are the ratios of the medians, as "ratio: <what> = <number>".
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_render && ./build-rel/bench/bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// `bench_render --count-frames N [--flat] [--walls]` draws N game frames and then N bare ones, for
// counting instructions under callgrind (bench/render_instructions.sh): on a shared machine the count
// stays put where times swing.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BareQuad.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ContactShadow.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

std::unique_ptr<DesktopBackend> backend;
std::unique_ptr<Texture2D> floorTexture;
std::unique_ptr<Texture2D> materialTexture;  // a 128x128 repeating picture, like the rooms' paint
std::vector<MeshRenderer*> surfaces;         // what the look puts the material on
std::vector<ContactShadow*> shadows;
std::vector<GameObject*> walls;

// The look of the room: the materials and shadows on, or flat colours.
void SetLook(bool materials) {
    for (MeshRenderer* r : surfaces) {
        r->GetMaterial().SetMainTexture(materials ? materialTexture.get() : nullptr);
        r->GetMaterial().tiled = materials;
        r->GetMaterial().tiling = Vec2(materials ? 3.0f : 1.0f);
    }
    for (ContactShadow* c : shadows) c->SetEnabled(materials);
}

void SetWalls(bool on) {
    for (GameObject* w : walls) w->SetActive(on);
}

// A box primitive with a shade per vertex darker towards its bottom (the rooms' corner darkening).
std::shared_ptr<const Mesh> ShadedBox() {
    Mesh m = Mesh::MakePrimitive(PrimitiveType::Box);
    for (const Vec3& v : m.vertices) m.shade.push_back(0.75f + 0.25f * (v.y + 0.5f));
    return std::make_shared<Mesh>(std::move(m));
}

GameObject* MakeMesh(const char* name, PrimitiveType type, Vec3 at, Vec3 scale, Color c,
                     const char* shader = "opaque") {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(type));
    auto* r = go->AddComponent<MeshRenderer>();
    r->GetMaterial().color = c;
    r->GetMaterial().shader = shader;
    return go;
}

void MakeRoom() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition(Vec3(0, 6, -9));
    cam->GetTransform().SetLocalEulerAngles(Vec3(30, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetLocalEulerAngles(Vec3(50, 30, 0));
    sun->AddComponent<Light>();
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<Light>()->lightType = LightType::Ambient;

    floorTexture = std::make_unique<Texture2D>("Floor", 512, 512);
    std::vector<Color> tiles(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            tiles[y * 512 + x] = ((x / 64 + y / 64) % 2) ? Color(0.8f) : Color(0.5f);
    floorTexture->SetPixels(tiles);
    floorTexture->Apply();
    materialTexture = std::make_unique<Texture2D>("Material", 128, 128);
    std::vector<Color> grain(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            grain[y * 128 + x] = Color(0.8f + 0.2f * static_cast<float>((x * 7919 + y * 104729) % 97) / 97.0f);
    materialTexture->SetPixels(grain);
    materialTexture->Apply();
    const std::shared_ptr<const Mesh> shaded = ShadedBox();
    GameObject* ground = GameObject::Create("Ground");  // what the shadows fall on
    ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(10, 1, 10);
    for (int i = 0; i < 3; ++i) {  // the back and side walls
        GameObject* wall = MakeMesh("Wall", PrimitiveType::Box, Vec3(i == 0 ? 0.0f : (i == 1 ? -5.0f : 5.0f), 1.5f, i == 0 ? 5.0f : 0.0f),
                                    i == 0 ? Vec3(10, 3, 0.2f) : Vec3(0.2f, 3, 10), Color(0.9f, 0.85f, 0.75f, 1));
        wall->GetComponent<MeshFilter>()->SetMesh(shaded);
        surfaces.push_back(wall->GetComponent<MeshRenderer>());
        walls.push_back(wall);
    }
    SetWalls(false);
    MakeMesh("Floor", PrimitiveType::Plane, Vec3(0), Vec3(1), Color(1))
        ->GetComponent<MeshRenderer>()
        ->GetMaterial()
        .SetMainTexture(floorTexture.get());
    for (int i = 0; i < 30; ++i) {
        GameObject* box = MakeMesh("Box", i % 3 ? PrimitiveType::Box : PrimitiveType::Sphere,
                                   Vec3(static_cast<float>(i % 6) - 2.5f, 0.5f, static_cast<float>(i / 6) - 2.0f),
                                   Vec3(0.6f), Color(0.2f + 0.02f * i, 0.5f, 0.7f, 1));
        if (i % 3) box->GetComponent<MeshFilter>()->SetMesh(shaded);
        surfaces.push_back(box->GetComponent<MeshRenderer>());
        auto* shadow = box->AddComponent<ContactShadow>();
        shadow->center = Vec3(0, -0.5f, 0);
        shadow->radius = 0.4f;
    }
    for (int i = 0; i < 5; ++i)
        MakeMesh("Pane", PrimitiveType::Quad, Vec3(static_cast<float>(i) - 2.0f, 1.5f, -3.0f), Vec3(0.8f),
                 Color(1, 1, 1, 0.4f), "transparent");

    GameObject* canvas = GameObject::Create<RectTransform>("Hud");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 24; ++i) {
        GameObject* e = GameObject::Create<RectTransform>(i < 20 ? "Icon" : "Label");
        e->GetTransform().SetParent(&canvas->GetTransform(), false);
        auto& rt = static_cast<RectTransform&>(e->GetTransform());
        rt.SetSizeDelta(i < 20 ? Vec2(80, 80) : Vec2(600, 60));
        rt.SetAnchoredPosition(i < 20 ? Vec2(-300 + (i % 5) * 150, 500 - (i / 5) * 100)
                                      : Vec2(0, -300 - (i - 20) * 80));
        // In the windows' style: rounded images with an edge, a shade and a soft shadow, outlined texts.
        if (i < 20) {
            auto* img = e->AddComponent<Image>();
            img->SetColor(Color(1, 0.8f, 0.2f, 0.9f));
            ImageStyle& look = img->Style();
            look.cornerRadius = 24;
            look.borderWidth = 4;
            look.borderColor = Color(0, 0, 0, 0.3f);
            look.shade = 0.1f;
            look.shadowColor = Color(0, 0, 0, 0.35f);
            look.shadowOffset = Vec2(0, -6);
            look.shadowBlur = 8;
        } else {
            auto* t = e->AddComponent<Text>();
            t->SetText("Level 12   Coins 3,450");
            t->SetFontSize(40);
            t->Style().outlineWidth = 3;
        }
    }
}

void Finish(benchmark::State& state) {
    glFinish();
    if (!state.counters.count("pixels"))
        state.counters["pixels"] = backend->PixelWidth() * backend->PixelHeight();
}

// Frames of the room in a look (materials or flat colours), with or without its walls; the room is left
// in the game look without walls, as the other benches draw it.
void Frames(benchmark::State& state, bool materials, bool withWalls) {
    Runtime& runtime = Runtime::Current();
    SetLook(materials);
    SetWalls(withWalls);
    runtime.RunFrame();
    for (auto _ : state) {
        runtime.RunFrame();
        Finish(state);
    }
    SetLook(true);
    SetWalls(false);
}

void BM_GameFrame(benchmark::State& state) {
    Frames(state, true, false);
}

void BM_GameFrameFlat(benchmark::State& state) {
    Frames(state, false, false);
}

void BM_GameFrameWalls(benchmark::State& state) {
    Frames(state, true, true);
}

void BM_WipeFrame(benchmark::State& state) {
    Runtime& runtime = Runtime::Current();
    SetLook(true);
    int n = 0;
    for (auto _ : state) {
        const int x0 = (n * 37) % 480, y0 = (n * 91) % 480;
        ++n;
        const Color c = n % 2 ? Color(1, 0, 0, 1) : Color(0.8f);
        for (int y = y0; y < y0 + 32; ++y)
            for (int x = x0; x < x0 + 32; ++x) floorTexture->SetPixel(x, y, c);
        floorTexture->Apply();
        runtime.RunFrame();
        Finish(state);
    }
}

// The floor: one program, one textured quad, clear, draw, swap.
void BM_BareClearQuad(benchmark::State& state) {
    const bench_support::BareQuad quad(floorTexture->Data());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    for (auto _ : state) {
        quad.Draw(backend->PixelWidth(), backend->PixelHeight());
        SDL_GL_SwapWindow(window);
        Finish(state);
    }
}

// The two texture uploads the renderer makes, on a 1024x1024 texture: the rectangle that Apply changed
// (100x100, read out of the texture's rows with GL_UNPACK_ROW_LENGTH, as GlRenderer does) against the
// whole texture (what every frame of wiping would cost without the rectangle). Each ends in glFinish,
// so the driver's copy is inside the time.
struct UploadTexture {
    GLuint id = 0;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(1024 * 1024 * 4, 128);
    UploadTexture() {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    ~UploadTexture() { glDeleteTextures(1, &id); }
};

void BM_UploadChangedRect100(benchmark::State& state) {
    UploadTexture t;
    int n = 0;
    for (auto _ : state) {
        const int x = (n * 97) % 900, y = (n * 61) % 900;
        ++n;
        t.pixels[(static_cast<size_t>(y) * 1024 + x) * 4] = static_cast<uint8_t>(n);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 1024);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 100, 100, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glFinish();
    }
}

void BM_UploadWhole1024(benchmark::State& state) {
    UploadTexture t;
    int n = 0;
    for (auto _ : state) {
        ++n;
        t.pixels[static_cast<size_t>(n % 1024) * 4] = static_cast<uint8_t>(n);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        glFinish();
    }
}

// The frames counted under callgrind (bench/render_instructions.sh), kept out of line so that their
// names can switch the count on.
__attribute__((noinline)) void MeasuredFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Runtime::Current().RunFrame();
        glFinish();
    }
}

__attribute__((noinline)) void MeasuredBare(const bench_support::BareQuad& quad, int n) {
    for (int i = 0; i < n; ++i) {
        quad.Draw(backend->PixelWidth(), backend->PixelHeight());
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        glFinish();
    }
}

void CountFrames(int n, bool flat, bool withWalls) {
    SetLook(!flat);
    SetWalls(withWalls);
    for (int i = 0; i < 3; ++i) Runtime::Current().RunFrame();  // the look's first draws
    const bench_support::BareQuad quad(floorTexture->Data());
    MeasuredBare(quad, 1);  // its program's first draw
    MeasuredFrames(n);
    MeasuredBare(quad, n);
}

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameWalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WipeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClearQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadChangedRect100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UploadWhole1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Runtime runtime;
    int count = 0;
    bool flat = false, withWalls = false;
    if (argc >= 3 && std::string(argv[1]) == "--count-frames") {
        count = std::atoi(argv[2]);
        for (int i = 3; i < argc; ++i) {
            flat = flat || std::string(argv[i]) == "--flat";
            withWalls = withWalls || std::string(argv[i]) == "--walls";
        }
        if (count <= 0) {
            std::fprintf(stderr, "error: --count-frames wants a number of frames above 0\n");
            return 1;
        }
        argc = 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::string error;
    backend = DesktopBackend::Open(DesktopOptions{}, error);
    if (!backend) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    runtime.SetBackend(backend.get());
    MakeRoom();
    for (int i = 0; i < 3; ++i) runtime.RunFrame();  // uploads, Start
    if (count > 0) {
        CountFrames(count, flat, withWalls);
        runtime.SetBackend(nullptr);
        backend.reset();
        floorTexture.reset();
        materialTexture.reset();
        return 0;
    }
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    bench_support::PrintRatio(reporter, "game frame / bare clear+quad", "BM_GameFrame", "BM_BareClearQuad");
    bench_support::PrintRatio(reporter, "flat game frame / bare clear+quad", "BM_GameFrameFlat", "BM_BareClearQuad");
    bench_support::PrintRatio(reporter, "game frame / flat game frame", "BM_GameFrame", "BM_GameFrameFlat");
    bench_support::PrintRatio(reporter, "game frame with walls / bare clear+quad", "BM_GameFrameWalls",
                              "BM_BareClearQuad");
    bench_support::PrintRatio(reporter, "frame with a 32x32 wipe upload / game frame", "BM_WipeFrame",
                              "BM_GameFrame");
    bench_support::PrintRatio(reporter, "whole 1024x1024 upload / changed 100x100 rectangle",
                              "BM_UploadWhole1024", "BM_UploadChangedRect100");
    runtime.SetBackend(nullptr);
    backend.reset();
    floorTexture.reset();  // engine objects: they go before the runtime
    materialTexture.reset();
    benchmark::Shutdown();
    return 0;
}

// The window backend on SDL's offscreen driver: the pointer from mouse and touch events, quitting, and
// the renderer's texture uploads and pictures.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Each test gets its own DesktopBackend with a real window and GL context. Tests queue SDL events
// with Push, Mouse or Finger, let one Poll take them in, and then read the result from Input,
// Screen or the backend. The picture tests draw through the same context.
class Desktop : public ::testing::Test {
  protected:
    // The variable has to be set before Open starts SDL's video, because SDL picks its driver at
    // that moment. The last argument, 1, replaces a driver already named in the environment. A
    // failed ASSERT here makes gtest skip the test body, so tests may use backend without checking
    // it.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DesktopOptions o;
        o.keepLastFrame = true;
        std::string error;
        backend = DesktopBackend::Open(std::move(o), error);
        ASSERT_TRUE(backend) << error;
    }
    // Runs before the fixture's members are destroyed, so the runtime lets go of its raw pointer
    // while the backend still exists. Tests that never registered the backend pass through here
    // unharmed.
    void TearDown() override { Runtime::Current().SetBackend(nullptr); }

    // SDL copies the event into its queue, so the local may go out of scope. SDL_PushEvent returns
    // 1 when the event was queued, 0 when a filter dropped it and a negative number on an error,
    // hence the exact comparison.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL_Event is a union, so the type decides which member is filled: motion for
    // SDL_MOUSEMOTION, button for the rest. Coordinates are SDL's window pixels, with y counted
    // down from the top. The argument which names the mouse; SDL_TOUCH_MOUSEID marks an event
    // derived from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, with y down, unlike the
    // pixels that Mouse takes. The id tells fingers apart; all of them belong to one touch device.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // The pointer after one poll: (pressed, held, released) and position.
    struct Seen {
        bool down, held, up;
        Vec2 at;
    };
    // Everything queued since the last poll is taken in together, so several pushes before one
    // call count as a single frame. The check is an EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    Seen PollOnce() {
        EXPECT_TRUE(backend->Poll());
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                Input::MousePosition()};
    }

    std::unique_ptr<DesktopBackend> backend;
};

// The pixel positions in the other tests rest on this default size of 720 by 1280.
TEST_F(Desktop, TheScreenIsTheDrawableSizePortraitByDefault) {
    EXPECT_EQ(backend->VideoDriver(), "offscreen");
    EXPECT_EQ(backend->PixelWidth(), 720);
    EXPECT_EQ(backend->PixelHeight(), 1280);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
}

TEST_F(Desktop, TheScreenFollowsAResizedWindow) {
    // The test has no handle to the window from the backend, but the backend's GL context is
    // current on this thread, so SDL can name its window.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 400, 600);
    EXPECT_TRUE(backend->Poll());
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 600);
    // The pointer follows the new size: the top-left corner is (0, 600).
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    EXPECT_EQ(PollOnce().at, Vec2(0, 600));
}

// SDL counts y from the top and Input from the bottom, so y becomes height minus y: 200 gives 1280
// - 200 = 1080, and 1279 gives 1. The down and up flags hold for the one poll that took in the
// press or release, while held spans the polls between them.
TEST_F(Desktop, TheLeftMouseButtonDrivesThePointerInPixelsWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Seen s = PollOnce();
    EXPECT_TRUE(s.down && s.held && !s.up);
    EXPECT_EQ(s.at, Vec2(100, 1080));

    Mouse(SDL_MOUSEMOTION, 150, 1000);
    s = PollOnce();
    EXPECT_TRUE(!s.down && s.held && !s.up);
    EXPECT_EQ(s.at, Vec2(150, 280));

    Mouse(SDL_MOUSEBUTTONUP, 160, 1279);
    s = PollOnce();
    EXPECT_TRUE(!s.down && !s.held && s.up);
    EXPECT_EQ(s.at, Vec2(160, 1));

    // The mouse events SDL makes up from touches do not count twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    s = PollOnce();
    EXPECT_FALSE(s.down || s.held);
}

// A touch fraction is scaled to pixels and its y flipped: (0.5, 0.25) becomes (0.5 * 720, 0.75 *
// 1280) = (360, 960). The finger that went down first owns the pointer until it lifts; events with
// another id change nothing in the meantime.
TEST_F(Desktop, TheFirstFingerDrivesThePointerAndASecondIsIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Seen s = PollOnce();
    EXPECT_TRUE(s.down && s.held);
    EXPECT_EQ(s.at, Vec2(360, 960));

    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    s = PollOnce();
    EXPECT_TRUE(!s.down && s.held);
    EXPECT_EQ(s.at, Vec2(360, 960)) << "the second finger moves nothing";

    // The owning finger's move and the other finger's lift arrive in the same poll, so the lift
    // has to be told apart by its id and not by being the latest event.
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    s = PollOnce();
    EXPECT_TRUE(s.held && !s.up) << "the second finger's lift releases nothing";
    EXPECT_EQ(s.at, Vec2(180, 640));

    // No motion event comes before this lift, so the final position (540, 0) can only come from
    // the lift event itself.
    Finger(SDL_FINGERUP, 7, 0.75f, 1.0f);
    s = PollOnce();
    EXPECT_TRUE(!s.held && s.up);
    EXPECT_EQ(s.at, Vec2(540, 0));

    // Once the first finger is up, the next one down takes over.
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    s = PollOnce();
    EXPECT_TRUE(s.down);
    EXPECT_EQ(s.at, Vec2(360, 640));
}

TEST_F(Desktop, EscapeAndClosingTheWindowEndTheRun) {
    struct Case {
        const char* what;
        SDL_Event event;
    };
    SDL_Event escape{}, quit{}, other{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    quit.type = SDL_QUIT;
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_SPACE;

    Push(other);
    EXPECT_TRUE(backend->Poll()) << "another key goes on";
    for (const Case& c : {Case{"Escape", escape}, Case{"quit", quit}}) {
        // Closes the old window before SetUp opens the next. Without this, the assignment in SetUp
        // would open the new backend while the old one still existed. A new backend also ensures
        // that a false from Poll is due to this case's event and not to the one before.
        backend.reset();
        SetUp();  // a fresh window each time
        Push(c.event);
        EXPECT_FALSE(backend->Poll()) << c.what;
    }
}

// TakePauseChange reports the difference between the state last told and the state after the poll,
// and taking it clears it. An empty optional means no change, true means paused and false means
// resumed.
TEST_F(Desktop, LosingFocusPausesTheGameAndRegainingItResumes) {
    SDL_Event lost{}, gained{};
    lost.type = gained.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Takes in whatever events opening the window left in the queue, so the test starts from a
    // known state with no change pending.
    ASSERT_TRUE(backend->Poll());
    EXPECT_EQ(backend->TakePauseChange(), std::nullopt);
    Push(lost);
    ASSERT_TRUE(backend->Poll());
    EXPECT_EQ(backend->TakePauseChange(), std::optional<bool>(true));
    EXPECT_EQ(backend->TakePauseChange(), std::nullopt) << "told once";
    Push(lost);  // still paused: no change
    ASSERT_TRUE(backend->Poll());
    EXPECT_EQ(backend->TakePauseChange(), std::nullopt);
    Push(gained);
    ASSERT_TRUE(backend->Poll());
    EXPECT_EQ(backend->TakePauseChange(), std::optional<bool>(false));
    Push(lost);
    // The last state told was resumed, and after both events it is resumed again, so nothing is
    // reported although focus was lost in between.
    Push(gained);  // away and back within one frame
    ASSERT_TRUE(backend->Poll());
    EXPECT_EQ(backend->TakePauseChange(), std::nullopt);
}

using testing_support::LoadPng;
using testing_support::Picture;

TEST_F(Desktop, ATextureGoesUpWholeOnceThenOnlyItsChangedRectangle) {
    GameObject* cam = GameObject::Create("Cam");
    cam->GetTransform().SetPosition(Vec3(0, 0, -2));
    cam->AddComponent<Camera>();
    GameObject* wall = GameObject::Create("Wall");
    // The quad becomes 2 units wide and high, so each of the 4 by 4 texels covers half a unit.
    wall->GetTransform().SetLocalScale(Vec3(2.0f));
    wall->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto* renderer = wall->AddComponent<MeshRenderer>();
    Texture2D tex("Wall", 4, 4);
    std::vector<Color> red(16, Color(1, 0, 0, 1));
    tex.SetPixels(red);
    tex.Apply();
    renderer->GetMaterial().SetMainTexture(&tex);
    // The pixel checks at the end expect red and green close to full strength, which shading by
    // lights would alter.
    renderer->GetMaterial().shader = "unlit";

    Runtime& runtime = Runtime::Current();
    runtime.SetBackend(backend.get());
    ASSERT_TRUE(runtime.RunFrame());
    const GlRenderer::UploadStats first = backend->Renderer().Uploads();
    // At least one and not exactly one, since the frame may upload other textures besides this
    // one. The later checks compare against this count.
    EXPECT_GE(first.wholeUploads, 1);
    EXPECT_EQ(first.partialUploads, 0);

    tex.SetPixel(1, 2, Color(0, 1, 0, 1));
    tex.Apply();
    ASSERT_TRUE(runtime.RunFrame());
    const GlRenderer::UploadStats second = backend->Renderer().Uploads();
    EXPECT_EQ(second.wholeUploads, first.wholeUploads) << "no whole upload after a one-pixel change";
    EXPECT_EQ(second.partialUploads, 1);
    EXPECT_EQ(second.lastPartial, (RectInt{1, 2, 1, 1}));

    ASSERT_TRUE(runtime.RunFrame());
    EXPECT_EQ(backend->Renderer().Uploads().partialUploads, 1) << "nothing changed, nothing goes up";

    // The picture: texel (1, 2) is left of the middle and above it (the camera's +X is the screen's
    // right, row 0 of a texture is its bottom), its mirror image right of the middle stays red.
    std::filesystem::create_directories(SCOUR_SHOTS_DIR);
    const auto file = std::filesystem::path(SCOUR_SHOTS_DIR) / "texture-upload.png";
    std::string error;
    ASSERT_TRUE(backend->SaveLastFrame(file, error)) << error;
    const Picture p = LoadPng(file);
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    // Texel (1, 2) has its centre at (-0.25, 0.25) in the world. The numbers fit a vertical field
    // of view of 60 degrees: at distance 2 a unit is about 554 pixels, so the centre lies 139
    // pixels left of and 138 above the middle (360, 640). Picture rows count down from the top,
    // giving (221, 502); the mirrored texel is at 360 + 139 = 499.
    const auto green = p.At(221, 502);
    EXPECT_LT(green[0], 40);
    EXPECT_GT(green[1], 215);
    const auto mirror = p.At(499, 502);
    EXPECT_GT(mirror[0], 215);
    EXPECT_LT(mirror[1], 40);
}

// The pixels of the current frame inside a rectangle (pixels, y up), counted by their colour.
struct Pixels {
    int white = 0, green = 0;
    // The starting values lie beyond any real column, so the first lit pixel replaces both. With
    // nothing lit, left stays greater than right.
    int left = 1 << 30, right = -1;  // the columns of the leftmost and rightmost lit pixel
};
// Reads the framebuffer of the current GL context, so it must follow the DrawFrame it is to
// measure. x1 and y1 are exclusive. A half-bright pixel, such as grey 150 on the edge of a letter,
// widens left and right but counts as neither white nor green.
Pixels CountPixels(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> rgba(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Pixels n;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        n.white += r > 200 && g > 200 && b > 200;
        n.green += g > 200 && r < 60 && b < 60;
        if (r > 100 || g > 100 || b > 100) {
            // Pixels come row by row, so the remainder by the width is the column: with x0 = 60
            // and a width of 600, pixel 601 is in column 60 + 1 = 61.
            const int x = x0 + static_cast<int>(i / 4) % (x1 - x0);
            n.left = std::min(n.left, x);
            n.right = std::max(n.right, x);
        }
    }
    return n;
}
int WhitePixels(int x0, int y0, int x1, int y1) {
    return CountPixels(x0, y0, x1, y1).white;
}

TEST_F(Desktop, WithoutTheFontFileTextIsDrawnInTheBitmapFont) {
    GameObject* hud = GameObject::Create<RectTransform>("Hud");
    hud->AddComponent<Canvas>();
    GameObject* label = GameObject::Create<RectTransform>("Label");
    label->GetTransform().SetParent(&hud->GetTransform(), false);
    auto& rt = static_cast<RectTransform&>(label->GetTransform());
    rt.SetSizeDelta(Vec2(600, 200));  // centred: pixels 60..660 by 540..740
    auto* text = label->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleCenter);

    // A font file cut short in an assets folder: stb_truetype must never see it.
    testing_support::TempFolder assets;
    const std::string whole = testing_support::TempFolder::Read(GlRenderer::DEFAULT_FONT);
    const std::string cut = assets.Write("DejaVuSans.ttf", std::string_view(whole).substr(0, whole.size() / 3)).string();
    struct Case {
        std::string font;
        bool trueType;
        LogLevel level;  // of the line saying the font cannot be read
    };
    // A missing file is expected to log a warning and a damaged one an error; both then fall back
    // to the bitmap font. For the readable font the level only says which line must be absent.
    for (const Case& c : {Case{GlRenderer::DEFAULT_FONT, true, LogLevel::Warning},
                          Case{"/no/such/font.ttf", false, LogLevel::Warning}, Case{cut, false, LogLevel::Error}}) {
        LogCapture log;
        // A second renderer beside the backend's own, drawing in the context SetUp opened. The
        // font is read during construction, so the log capture has to exist before it.
        GlRenderer renderer(c.font);
        EXPECT_EQ(renderer.HasTrueTypeFont(), c.trueType) << c.font;
        EXPECT_EQ(log.Has(c.level, c.font + ": cannot be read as a font"), !c.trueType) << c.font;
        renderer.DrawFrame(720, 1280);
        EXPECT_GT(WhitePixels(60, 540, 660, 740), 300) << c.font << ": the word is drawn";
        // Rows count from the bottom here, so this is the strip below the label, whose rectangle
        // starts at row 540.
        EXPECT_EQ(WhitePixels(0, 0, 720, 500), 0) << c.font << ": nothing outside its rectangle";
    }
}

// Four equal letters make the halves comparable: the plain word gives the extent and the amount of
// white, then the marked word is measured against both. The text is centred, so tags that took up
// width would shift its outer columns.
TEST_F(Desktop, AColourRunIsDrawnInItsColourAndItsTagsTakeNoRoom) {
    GameObject* hud = GameObject::Create<RectTransform>("Hud");
    hud->AddComponent<Canvas>();
    GameObject* label = GameObject::Create<RectTransform>("Label");
    label->GetTransform().SetParent(&hud->GetTransform(), false);
    static_cast<RectTransform&>(label->GetTransform()).SetSizeDelta(Vec2(600, 200));  // 60..660 by 540..740
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleCenter);

    for (const char* font : {GlRenderer::DEFAULT_FONT, "/no/such/font.ttf"}) {
        LogCapture log;
        GlRenderer renderer(font);
        text->SetText("HHHH");
        renderer.DrawFrame(720, 1280);
        const Pixels plain = CountPixels(0, 0, 720, 1280);
        text->SetText("<color=#00FF00>HH</color>HH");
        renderer.DrawFrame(720, 1280);
        const Pixels marked = CountPixels(0, 0, 720, 1280);
        // The middle column falls in the gap between the second and third letter and is left out
        // of both halves. With left 200 and right 519 it is 359, so the halves cover 200 to 358
        // and 360 to 519.
        const int middle = (plain.left + plain.right) / 2;
        const Pixels leftHalf = CountPixels(plain.left, 540, middle, 740);
        const Pixels rightHalf = CountPixels(middle + 1, 540, plain.right + 1, 740);

        ASSERT_GT(plain.white, 300) << font;
        EXPECT_EQ(plain.green, 0) << font;
        EXPECT_EQ(marked.left, plain.left) << font << ": the tags take no room";
        EXPECT_EQ(marked.right, plain.right) << font << ": the tags take no room";
        // Two of the four letters should hold about half of the plain word's white pixels; asking
        // for a quarter leaves room for differences at the edges.
        EXPECT_GT(leftHalf.green, plain.white / 4) << font << ": the run is green";
        EXPECT_EQ(leftHalf.white, 0) << font;
        EXPECT_GT(rightHalf.white, plain.white / 4) << font << ": after the run, the text's own white";
        EXPECT_EQ(rightHalf.green, 0) << font;
    }
}

}  // namespace

/*
 * Runs the game in an SDL window: opens it with an OpenGL context, turns window events into
 * pointer input, pause changes and a quit flag, and shows the frames the renderer draws. Open is
 * the one way in and makes things in a fixed order: video system, window, context, renderer. Each
 * frame then goes through Poll, which sets the time step and handles events, and Render, which
 * draws, reads the picture back when it is wanted, writes requested files and swaps. The pixel
 * size measured by UpdateSize is shared by input, drawing and the files written.
 */
#include "engine/desktop/DesktopBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <utility>

#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiFrame.h"

namespace engine {

// Upper limit for a measured frame: after a stall of 2 seconds the game still moves on by only
// 0.1.
static constexpr float MAX_FRAME_DELTA = 0.1f;

// Owns the SDL side. The context goes before the window it belongs to, and the video system last;
// null members are skipped, so a half-finished Open cleans up through here too.
struct DesktopBackend::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool DesktopBackend::DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Every failure fills error and returns null. Once b exists, dropping it undoes what was made so
// far.
std::unique_ptr<DesktopBackend> DesktopBackend::Open(DesktopOptions o, std::string& error) {
    // Without a display SDL would try X11 and Wayland first and print its own error: choose the
    // offscreen driver outright.
    if (!DisplayAvailable()) {
        if (!o.offscreen) {
            error = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
            return nullptr;
        }
        // Has to come before the video system starts, which is when SDL picks its driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Touches drive the pointer themselves; the mouse events SDL would make up from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The renderer's font bakes on another thread while SDL loads the graphics driver and makes the
    // context (some 50 ms of waiting here on a software renderer).
    Font::BakeAhead(GlRenderer::DEFAULT_FONT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopBackend> b(new DesktopBackend);
    b->window = std::make_unique<Window>();
    b->keepLastFrame = o.keepLastFrame;
    b->fixedFrameSeconds = o.fixedFrameSeconds;
    b->script = std::move(o.script);

    // Asks SDL which driver it took instead of looking at o.offscreen: the option does nothing
    // when a display is there.
    const bool offscreen = std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    int w = o.width, h = o.height;
    SDL_Rect usable;
    // Only a default size is shrunk. With 1000 usable points of height, 720x1280 becomes 562x1000;
    // the width is worked out first because it needs the old height.
    if (!o.sizeGiven && !offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        h > usable.h) {
        // A portrait phone's screen is taller than most monitors: keep its shape, fit its height.
        w = std::max(1, w * usable.h / h);
        h = usable.h;
    }
    // SDL reads these attributes when it makes the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    b->window->window = SDL_CreateWindow("Scour", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    b->window->context = SDL_GL_CreateContext(b->window->window);
    if (!b->window->context) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(b->window->window, b->window->context);
    // epoxy gives the version as ten times major plus minor: 33 is 3.3, and 31 is reported as 3.1.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // Vertical sync in a real window; offscreen frames go as fast as they can.
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    b->renderer = std::make_unique<GlRenderer>();
    b->UpdateSize();
    // Time counts from here, so the first Poll does not charge the game for the opening.
    b->lastCounter = SDL_GetPerformanceCounter();
    Log::Debug(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return b;
}

DesktopBackend::~DesktopBackend() {
    // GL deletions act on the current context, so ours is made current first. The Window member
    // goes after this body.
    if (window && window->context) SDL_GL_MakeCurrent(window->window, window->context);
    renderer.reset();  // its GL objects go while the context is alive
}

std::string DesktopBackend::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Measures the window in points and in pixels. A window 720 points and 1440 pixels wide gives 2
// pixels per point; a size of zero becomes 1 pixel and a ratio of 1, so nothing divides by zero.
void DesktopBackend::UpdateSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    SDL_GL_GetDrawableSize(window->window, &pw, &ph);
    pixelWidth = std::max(1, pw);
    pixelHeight = std::max(1, ph);
    pixelsPerPointX = w > 0 ? static_cast<float>(pixelWidth) / w : 1.0f;
    pixelsPerPointY = h > 0 ? static_cast<float>(pixelHeight) / h : 1.0f;
    Screen::SetSize(pixelWidth, pixelHeight);
}

// Takes an untyped pointer so that SDL's event type stays out of the header.
void DesktopBackend::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Window points (y down) to drawable pixels (y up).
    auto fromMouse = [this](int x, int y) {
        // At 2 pixels per point and 2560 pixels of height, a click 10 points from the top has y
        // 2540.
        return Vec2(static_cast<float>(x) * pixelsPerPointX,
                    static_cast<float>(pixelHeight) - static_cast<float>(y) * pixelsPerPointY);
    };
    // Fingers are fractions of the window (y down).
    auto fromFinger = [this](float x, float y) {
        return Vec2(x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight));
    };
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
            break;
        // The mouse events SDL makes up from touches are left out: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer.MouseDown(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer.MouseUp(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer.MouseMove(fromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            pointer.FingerDown(static_cast<int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointer.FingerMove(static_cast<int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointer.FingerUp(static_cast<int64_t>(e.tfinger.fingerId), fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

// The order is the clock, the events, the script, then the pointer. Quitting only sets a flag, so
// the rest of the frame's input is still handled before false is returned.
bool DesktopBackend::Poll() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    // A fixed step replaces the measured time and is not clamped.
    delta = fixedFrameSeconds > 0.0f ? fixedFrameSeconds : std::clamp(static_cast<float>(seconds), 0.0f, MAX_FRAME_DELTA);

    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
    if (script) {
        script->Step();
        // A screenshot the script asked for just before its quit is taken when this frame is drawn: the
        // run then ends at the next frame.
        if (script->QuitRequested() && shots.empty() && textDumps.empty()) quit = true;
    }
    if (!DrivePointer()) quit = true;
    return !quit;
}

float DesktopBackend::FrameDelta() {
    return delta;
}

void DesktopBackend::Render() {
    renderer->DrawFrame(pixelWidth, pixelHeight);
    // Reading back makes the CPU wait for the drawing, so it is done only when the picture is
    // wanted. It comes before the swap, after which the back buffer's content is undefined.
    if (keepLastFrame || !shots.empty()) {
        lastFrameWidth = pixelWidth;
        lastFrameHeight = pixelHeight;
        lastFrame.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame.data());
    }
    for (const auto& file : shots) {
        std::string error;
        if (SaveLastFrame(file, error))
            Log::Info("screenshot: " + file.string());
        else
            Log::Error(error);
    }
    // Emptied whether or not the writing worked: a failed file is not tried again, and Poll's wait
    // for open requests ends.
    shots.clear();
    for (const auto& file : textDumps) WriteTexts(file);
    textDumps.clear();
    SDL_GL_SwapWindow(window->window);
}

// Reads the UI list of the renderer's last drawing, so it runs after DrawFrame.
void DesktopBackend::WriteTexts(const std::filesystem::path& file) const {
    const UiFrame& ui = renderer->LastUi();
    nlohmann::json texts = nlohmann::json::array();
    const float h = static_cast<float>(pixelHeight);
    for (size_t i = 0; i < ui.placed.size(); ++i) {
        const UiPlaced& p = ui.placed[i];
        if (!p.text) continue;
        nlohmann::json colors = nlohmann::json::array();
        for (const Color& c : p.colors) colors.push_back({c.r, c.g, c.b, c.a});
        // Turns y up into y down: at a height of 1280, a text from y 100 to 140 gets top 1140 and
        // bottom 1180.
        texts.push_back({{"text", p.string},
                         {"rect", {p.rect.min.x, h - p.rect.max.y, p.rect.max.x, h - p.rect.min.y}},
                         {"colors", colors},
                         {"pixels", p.pixels},
                         {"alpha", p.alpha},
                         {"covered", ui.CoveredLater(i)}});
    }
    const nlohmann::json out{{"width", pixelWidth}, {"height", pixelHeight}, {"texts", texts}};
    std::ofstream f(file);
    f << out.dump(1) << "\n";
    if (!f)
        Log::Error(file.string() + ": cannot be written");
    else
        Log::Info("texts: " + file.string());
}

// Uses the size stored with the pixels, not the present window size, so a resize after the read
// does not skew the rows.
bool DesktopBackend::SaveLastFrame(const std::filesystem::path& file, std::string& error) const {
    if (lastFrame.empty()) {
        error = file.string() + ": no frame was drawn";
        return false;
    }
    // The frame is read bottom row first; PNG rows go top first. Every pixel is opaque on screen.
    std::vector<uint8_t> rows(lastFrame.size());
    const size_t stride = static_cast<size_t>(lastFrameWidth) * 4;
    // For 1280 rows, output row 0 is taken from row 1279.
    for (int y = 0; y < lastFrameHeight; ++y)
        std::copy_n(&lastFrame[static_cast<size_t>(lastFrameHeight - 1 - y) * stride], stride,
                    &rows[y * stride]);
    // Blending can leave alpha below 255 in the frame, which a PNG viewer would show as
    // see-through.
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    stbi_write_png_compression_level = 5;
    if (!stbi_write_png(file.c_str(), lastFrameWidth, lastFrameHeight, 4, rows.data(),
                        static_cast<int>(stride))) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

// Goes on to the log line only when the latch's Set returns true; TakePauseChange passes on what
// the latch holds.
void DesktopBackend::SetPaused(bool value) {
    if (!pause.Set(value)) return;
    Log::Debug(value ? "window: focus lost, the game pauses" : "window: focus gained, the game resumes");
}

std::optional<bool> DesktopBackend::TakePauseChange() {
    return pause.Take();
}

}  // namespace engine

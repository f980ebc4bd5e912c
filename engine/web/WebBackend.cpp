/*
 * Ties the browser page to the engine's frame loop. Open makes the context, the renderer and the
 * listeners; page events then go straight into the pointer and the pause latch as they arrive,
 * already converted to canvas pixels. Each frame calls Poll before Render: Poll measures the time
 * and refreshes the size that Render draws with, and Render ends by opening the input of the next
 * frame. The listeners hold a bare pointer to the backend, so they must not outlive it.
 */
#include "engine/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr float MAX_FRAME_DELTA = 0.1f;
enum { DOWN = 0, MOVE = 1, UP = 2 };

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
    // Whatever is neither a press nor a release counts as a move; Open registers this handler for
    // those three types only.
    const int kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? DOWN : type == EMSCRIPTEN_EVENT_MOUSEUP ? UP : MOVE;
    static_cast<WebBackend*>(user)->OnMouse(kind, e->targetX, e->targetY, e->button);
    return EM_FALSE;
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    // A cancelled touch ends up as UP, just like a finished one, so a finger the browser takes
    // away does not stay pressed.
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? DOWN : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? MOVE : UP;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event. Without the test, a second
        // finger landing would send DOWN again for the first.
        if (t.isChanged) b->OnTouch(kind, t.identifier, t.targetX, t.targetY);
    }
    return EM_TRUE;  // no made-up mouse events, no scrolling
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebBackend*>(user)->OnAttention(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebBackend*>(user)->OnAttention(type == EMSCRIPTEN_EVENT_BLUR);
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::Open(std::optional<InputScript> script, std::string& error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.antialias = EM_FALSE;
    a.preserveDrawingBuffer = EM_TRUE;  // so that the page can be photographed between frames
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(CANVAS, &a);
    // Zero or a negative handle means failure. No listener is registered yet, so there is nothing
    // to undo.
    if (ctx <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    // The glGetString calls below ask the current context, so this has to come before them.
    emscripten_webgl_make_context_current(ctx);
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<WebBackend> b(new WebBackend);
    b->context = static_cast<int>(ctx);
    b->script = std::move(script);
    b->UpdateSize();
    b->renderer = std::make_unique<GlRenderer>();
    Log::Info(std::string("browser: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Returning b moves only the owning pointer; the object keeps its address, so self stays valid
    // in the callbacks until the destructor.
    WebBackend* self = b.get();
    emscripten_set_mousedown_callback(CANVAS, self, EM_TRUE, OnMouseEvent);
    // Ups and moves from the whole page, so that a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnMouseEvent);
    emscripten_set_mousemove_callback(CANVAS, self, EM_TRUE, OnMouseEvent);
    emscripten_set_touchstart_callback(CANVAS, self, EM_TRUE, OnTouchEvent);
    emscripten_set_touchmove_callback(CANVAS, self, EM_TRUE, OnTouchEvent);
    emscripten_set_touchend_callback(CANVAS, self, EM_TRUE, OnTouchEvent);
    emscripten_set_touchcancel_callback(CANVAS, self, EM_TRUE, OnTouchEvent);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    Haptics::SetMotor([](int ms) { EM_ASM({ Module.scourVibrate($0); }, ms); });
    // Starts the clock here, so that the first Poll measures from the end of Open and not from
    // zero.
    b->lastTime = emscripten_get_now();
    return b;
}

WebBackend::~WebBackend() {
    // The listeners go first, since they point at this object. The call removes every listener set
    // through the html5 API, not just the ones from Open.
    emscripten_html5_remove_all_event_listeners();
    Haptics::SetMotor({});
    // The renderer is destroyed while its own context is current and still exists, so GL calls
    // made on the way out reach the right context.
    if (context > 0) emscripten_webgl_make_context_current(context);
    renderer.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
}

void WebBackend::UpdateSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(CANVAS, &w, &h);
    // At least 1, because ToPixels divides by both sizes; a canvas that is not laid out may report
    // 0.
    cssWidth = std::max(1.0, w);
    cssHeight = std::max(1.0, h);
    const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
    // Rounded to the nearest pixel: 412.5 CSS pixels at a ratio of 1.5 are 618.75, which gives
    // 619.
    const int pw = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it even when the value is the same, so an unchanged size
    // stops here. The CSS sizes above are already updated by then.
    if (pw == pixelWidth && ph == pixelHeight) return;
    pixelWidth = pw;
    pixelHeight = ph;
    emscripten_set_canvas_element_size(CANVAS, pixelWidth, pixelHeight);
    Screen::SetSize(pixelWidth, pixelHeight);
}

// Scales CSS pixels to canvas pixels and flips y. With a canvas of 400 by 800 CSS pixels backed by
// 800 by 1600, the point (100, 200) becomes (200, 1200).
Vec2 WebBackend::ToPixels(double x, double y) const {
    return Vec2(static_cast<float>(x / cssWidth * pixelWidth),
                static_cast<float>(pixelHeight - y / cssHeight * pixelHeight));
}

void WebBackend::OnMouse(int kind, double x, double y, int button) {
    // Moves pass whatever button they report.
    if (kind != MOVE && button != 0) return;  // the left button only
    const Vec2 p = ToPixels(x, y);
    if (kind == DOWN)
        pointer.MouseDown(p);
    else if (kind == UP)
        pointer.MouseUp(p);
    else
        pointer.MouseMove(p);
}

void WebBackend::OnTouch(int kind, long long finger, double x, double y) {
    const Vec2 p = ToPixels(x, y);
    if (kind == DOWN)
        pointer.FingerDown(finger, p);
    else if (kind == UP)
        pointer.FingerUp(finger, p);
    else
        pointer.FingerMove(finger, p);
}

void WebBackend::OnAttention(bool lost) {
    // Hiding a page can bring both a blur and a visibility event; a line is logged only when Set
    // returns true.
    if (pause.Set(lost)) Log::Debug(lost ? "page: hidden or blurred, the game pauses" : "page: back, the game resumes");
}

bool WebBackend::Poll() {
    const double now = emscripten_get_now();
    // Milliseconds become seconds: a gap of 16 ms gives 0.016, one of 5 s gives 0.1, and a
    // negative one gives 0.
    delta = std::clamp(static_cast<float>((now - lastTime) / 1000.0), 0.0f, MAX_FRAME_DELTA);
    lastTime = now;
    UpdateSize();
    // The page's events came in between frames, straight into the pointer: this frame's presses and
    // releases are the ones since the last frame began.
    if (script) {
        script->Step();
        if (script->QuitRequested()) quit = true;
    }
    // Runs even when the script has just asked to quit. Nothing sets quit back to false, so after
    // one false result Poll keeps returning false.
    if (!DrivePointer()) quit = true;
    return !quit;
}

// Gives what the last Poll measured, or 1/60 s before the first one.
float WebBackend::FrameDelta() {
    return delta;
}

void WebBackend::Render() {
    renderer->DrawFrame(pixelWidth, pixelHeight);
    // The files this frame changed go to the browser's store (web.pre.js).
    EM_ASM({ Module.scourStore.flush(); });
    // Input for the next frame starts now: the events that come before it are that frame's.
    Input::BeginFrame();
}

}  // namespace engine

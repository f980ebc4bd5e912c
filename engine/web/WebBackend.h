#pragma once
// The game in a web page: Emscripten's html5 API for the canvas (#canvas), its pointer, touches and the
// page's visibility, and a WebGL 2 context for the GlRenderer.
//
// - The canvas fills the page (in portrait: on a landscape page it is the tallest 9:16 column, centred,
//   by the page's own style); its backing store follows the element's size times the device pixel
//   ratio every frame, and engine::Screen follows it.
// - The mouse and the first finger drive the primary pointer (PrimaryPointer), in canvas pixels with y
//   up; touches are kept from becoming made-up mouse events and from scrolling the page.
// - A page hidden or a window blurred is a lost focus (the game pauses), shown or focused again a
//   regained one.
// - Frames measure their time, clamped to 0.1 s. After each frame, the data folder's changed files
//   are written back to the browser's store (web.pre.js).
//
// Emscripten and the browser stay inside this folder: nothing under engine/ includes it, only the
// browser build's app does.
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/platform/Backend.h"
#include "engine/platform/PrimaryPointer.h"

namespace engine {

class GlRenderer;

class WebBackend : public Backend {
  public:
    // Makes the WebGL 2 context on the page's canvas; null with `error` set when the browser has none.
    static std::unique_ptr<WebBackend> Open(std::optional<InputScript> script, std::string& error);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool Poll() override;
    float FrameDelta() override;
    void Render() override;
    std::optional<bool> TakePauseChange() override { return pause.Take(); }

    InputScript* Script() { return script ? &*script : nullptr; }
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }

    // Called by the page's event handlers (html5 callbacks), in CSS pixels from the canvas's top left.
    void OnMouse(int kind, double x, double y, int button);
    void OnTouch(int kind, long long finger, double x, double y);
    void OnAttention(bool lost);

  private:
    WebBackend() = default;
    void UpdateSize();
    Vec2 ToPixels(double cssX, double cssY) const;

    int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<GlRenderer> renderer;
    std::optional<InputScript> script;
    PrimaryPointer pointer;
    PauseLatch pause;
    int pixelWidth = 1, pixelHeight = 1;
    double cssWidth = 1, cssHeight = 1;
    double lastTime = 0;
    float delta = 1.0f / 60.0f;
    bool quit = false;
};

}  // namespace engine

#pragma once
// The game in a window: SDL2 for the window, the pointer and touch, an OpenGL 3.3 core context
// (through libepoxy) for the GlRenderer.
//
// - The window is resizable and high-DPI aware; engine::Screen follows the drawable size in pixels,
//   so a 720x1280 window on a 2x display is a 1440x2560 screen.
// - The primary pointer (engine::Input) is the left mouse button or the first finger down, in
//   drawable pixels with y up. While that finger is down every other finger is ignored; the mouse
//   events SDL makes up from touches are ignored too.
// - Closing the window or pressing Escape ends the run (Poll returns false).
// - Frames measure their time, clamped to 0.1 s.
// - Focus lost and gained are logged (debug); the frame loop has no pause yet.
// - With no display (no DISPLAY or WAYLAND_DISPLAY), Open fails unless `offscreen` is asked for:
//   SDL's offscreen driver then draws through EGL and Mesa into a window nobody sees (screenshots).
//
// SDL and OpenGL stay inside this folder: nothing under engine/ includes it, only app/ does.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/platform/Backend.h"
#include "engine/platform/PrimaryPointer.h"

namespace engine {

class GlRenderer;

struct DesktopOptions {
    int width = 720;  // window size in window points
    int height = 1280;
    bool sizeGiven = false;      // false: a default size, shrunk to fit the display when it is smaller
    bool offscreen = false;      // use SDL's offscreen driver when there is no display
    bool keepLastFrame = false;  // read each frame back before it is shown, for SaveLastFrame
    // Each frame counts this many seconds of game time whatever it takes (0: the time it took), as a
    // headless run's do: runs that are photographed or checked then play the same on a loaded machine.
    float fixedFrameSeconds = 0.0f;
    std::optional<InputScript> script;
};

class DesktopBackend : public Backend {
  public:
    // True when a window system is reachable (DISPLAY or WAYLAND_DISPLAY set, or SDL_VIDEODRIVER
    // chosen by the user).
    static bool DisplayAvailable();

    // Opens the window and its GL context; null with `error` set when that fails.
    static std::unique_ptr<DesktopBackend> Open(DesktopOptions options, std::string& error);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    bool Poll() override;
    // A lost focus pauses the application, a regained one resumes it.
    std::optional<bool> TakePauseChange() override;
    float FrameDelta() override;
    void Render() override;

    InputScript* Script() { return script ? &*script : nullptr; }
    // The drawable size in pixels (what engine::Screen is set to).
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    // The renderer (its upload counts, for tests).
    const GlRenderer& Renderer() const { return *renderer; }
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    // Writes the last frame shown as PNG (needs keepLastFrame); false with `error` set on failure.
    bool SaveLastFrame(const std::filesystem::path& file, std::string& error) const;
    // Writes this frame, once drawn, as PNG (an input script's `screenshot FILE`); a failure is an error line.
    void RequestShot(std::filesystem::path file) { shots.push_back(std::move(file)); }
    // Writes where this frame's texts are drawn, once it is drawn, as JSON (an input script's
    // `texts FILE`): the screen's size and, per text in drawing order, its string, the rectangle its
    // glyphs cover in pixels (x right, y down from the top, as in the PNG: [left, top, right, bottom]),
    // the colours its glyphs are drawn in, its font size in pixels, its alpha, and whether an image drawn later covers part of
    // it. A failure is an error line.
    void RequestTexts(std::filesystem::path file) { textDumps.push_back(std::move(file)); }

  private:
    std::vector<std::filesystem::path> shots;
    std::vector<std::filesystem::path> textDumps;
    void WriteTexts(const std::filesystem::path& file) const;
    DesktopBackend() = default;
    void UpdateSize();
    void HandleEvent(const void* sdlEvent);
    void SetPaused(bool value);

    PauseLatch pause;

    struct Window;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::optional<InputScript> script;
    bool keepLastFrame = false;
    float fixedFrameSeconds = 0.0f;
    std::vector<uint8_t> lastFrame;  // RGBA, bottom row first
    int lastFrameWidth = 0, lastFrameHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
    float pixelsPerPointX = 1.0f, pixelsPerPointY = 1.0f;
    bool quit = false;
    PrimaryPointer pointer;
    uint64_t lastCounter = 0;
    float delta = 1.0f / 60.0f;
};

}  // namespace engine

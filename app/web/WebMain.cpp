// The browser build's program: the page's URL parameters become the command line (WebArguments), the
// game runs on the page's animation frames (RunGame below), and main returns at once while the page
// goes on.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/GameSession.h"
#include "app/WebArguments.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/web/WebAudioDevice.h"
#include "engine/web/WebBackend.h"

namespace app {

namespace {

// What lives as long as the page: the run, its backend.
struct PageRun {
    explicit PageRun(const GameOptions& o) : session(o) {}
    GameSession session;
    std::unique_ptr<engine::WebBackend> backend;
};

void Frame(void* arg) {
    auto* run = static_cast<PageRun*>(arg);
    if (run->session.RunFrame()) return;
    emscripten_cancel_main_loop();
    const int code = run->session.End();
    engine::Log::Info("the run ended with exit code " + std::to_string(code));
}

// The URL's parameters, in order (name, value).
// (No backslashes in here: this text is kept as a C string on its way to the page.)
EM_JS(char*, scour_page_parameters, (), {
    var newline = String.fromCharCode(10);
    var flat = function(text) { return text.split(newline).join(" ").split(String.fromCharCode(13)).join(" "); };
    var lines = [];
    new URLSearchParams(location.search).forEach(function(value, name) {
        lines.push(flat(name) + newline + flat(value));
    });
    var text = lines.join(newline);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

}  // namespace

int RunGame(const GameOptions& o) {
    if (o.headless) {
        engine::Log::Error("the browser build always draws: leave out headless");
        return 2;
    }
    auto* run = new PageRun(o);  // the page's: never freed while the page is open
    if (std::optional<int> failed = run->session.Prepare()) return *failed;
    std::string error;
    run->backend = engine::WebBackend::Open(run->session.TakeScript(), error);
    if (!run->backend) {
        engine::Log::Error(error);
        engine::Trace::Close();
        return 1;
    }
    engine::WebAudioDevice::Install();
    if (std::optional<int> failed = run->session.Begin(*run->backend, run->backend->Script(), true, {}))
        return *failed;
    emscripten_set_main_loop_arg(Frame, run, 0, 0);
    return 0;
}

}  // namespace app

// Where a UI element (a name or a path's end, as input scripts name them) is on the canvas, in its
// pixels with y up: the page's Module.scourLocate (web.pre.js) turns it into page points, for people and
// tests that drive the page from outside. False when no live element has that name.
extern "C" EMSCRIPTEN_KEEPALIVE int scour_locate(const char* name, float* xy) {
    const std::optional<engine::Vec2> at = engine::EventSystem::LocateElement(name);
    if (!at) return 0;
    xy[0] = at->x;
    xy[1] = at->y;
    return 1;
}

int main() {
    // Made first and kept for the page's life: the game's objects, routines, assets and preference store
    // live in it (main returns while the page goes on, so it cannot live on main's stack).
    new engine::Runtime;
    engine::Paths::SetDataDir("/data");
    std::vector<std::pair<std::string, std::string>> pairs;
    char* text = app::scour_page_parameters();
    std::string all = text;
    std::free(text);
    std::vector<std::string> lines;
    for (size_t start = 0; !all.empty();) {
        const size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (size_t i = 0; i + 1 < lines.size(); i += 2) pairs.emplace_back(lines[i], lines[i + 1]);
    std::vector<std::string> errors;
    std::vector<std::string> args = app::WebArguments(pairs, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int code = app::RunCommandLine(static_cast<int>(args.size()), argv.data());
    if (code != 0) std::fprintf(stderr, "error: the game did not start (exit code %d)\n", code);
    return code;
}

/*
 * Runs one frame in a fixed order: time, component updates, routines, fixed steps, tweens, end of
 * frame, then the render hooks and the backend. Hooks sit in one static set of lists and run in
 * the order they were added.
 */
#include "engine/time/FrameLoop.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Backend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
struct Hooks {
    std::vector<std::function<void()>> fixed, tweens, render;
    double fixedAccumulator = 0;
};
Hooks& H() {
    static Hooks h;
    return h;
}
void RunHooks(std::vector<std::function<void()>>& hooks, const char* what) {
    for (size_t i = 0; i < hooks.size(); ++i) {
        // Caught per hook, so one that throws a std::exception does not stop the others.
        try {
            hooks[i]();
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + ": " + e.what());
        }
    }
}
}  // namespace

void FrameLoop::AddHook(Phase phase, std::function<void()> hook) {
    auto& h = H();
    (phase == Phase::FixedStep ? h.fixed
     : phase == Phase::Tweens  ? h.tweens
                               : h.render)
        .push_back(std::move(hook));
}

void FrameLoop::Step(float unscaledDelta) {
    Hooks& h = H();
    Time::BeginFrame(unscaledDelta);
    World& w = World::Get();
    w.UpdateComponents();
    RoutineScheduler::Get().ResumeReady();
    h.fixedAccumulator += Time::DeltaTime();
    // A delta of 2.5 fixed steps runs two and carries half a step over. The small tolerance keeps
    // rounding from delaying a step that is due.
    while (h.fixedAccumulator + 1e-7 >= Time::FIXED_DELTA) {
        h.fixedAccumulator -= Time::FIXED_DELTA;
        RunHooks(h.fixed, "fixed step");
    }
    RunHooks(h.tweens, "tweens");
    w.EndOfFrame();
}

bool FrameLoop::RunFrame(Backend& backend) {
    if (!backend.Poll()) return false;
    Step(backend.FrameDelta());
    RunHooks(H().render, "render");
    backend.Render();
    return true;
}

}  // namespace engine

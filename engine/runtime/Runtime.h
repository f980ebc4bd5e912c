#pragma once
// The running engine: one object that owns the world, the routine scheduler, the asset and template
// stores, the component types, the tags and layers, the audio device, the preference store, the clock,
// the pointer, the screen settings and an ordered list of subsystems, and walks the frame's phases.
//
// main() makes one (and the test main one per test); everything in the engine reaches its part through
// it while it lives, and the game keeps its own state in the runtime's StateSlots (engine/base). It goes
// in reverse order of start-up: subsystems, then the world (with its objects' OnDestroy), routines, the
// game's state, assets, audio, and the preference store last.
//
//   engine::Runtime runtime;
//   runtime.Add(std::make_unique<Physics>());
//   runtime.SetBackend(&backend);
//   while (runtime.RunFrame()) {}
#include <array>
#include <memory>
#include <vector>

#include "engine/base/RuntimeContext.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime in use (the one made last that is still alive).
    static Runtime& Current();

    // Takes a subsystem in and starts it; subsystems run in each phase in the order they were added.
    template <class T>
    T& Add(std::unique_ptr<T> subsystem) {
        T& s = *subsystem;
        AddSubsystem(std::move(subsystem));
        return s;
    }
    // The first subsystem of type T; null when none was added.
    template <class T>
    T* Find() const {
        for (const auto& s : subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Shuts one down and lets it go (with its component notifications).
    void Remove(Subsystem& subsystem);

    // The platform of this run (not owned); null between runs.
    void SetBackend(Backend* backend) { context.backend = backend; }
    Backend* GetBackend() const { return context.backend; }

    // One frame with the backend: poll, the frame's steps, render. False when the backend asked to
    // stop (the frame is then not run).
    bool RunFrame();
    // The frame's steps without a backend, with a given unscaled delta (tests step the world with it).
    void Step(float unscaledDelta);

    RuntimeContext& Context() { return context; }

  private:
    void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
    void RunPhase(FramePhase phase, float delta);

    RuntimeContext context;
    RuntimeContext* previous = nullptr;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    std::array<std::vector<Subsystem*>, FRAME_PHASE_COUNT> byPhase;
    double fixedAccumulator = 0;
};

}  // namespace engine

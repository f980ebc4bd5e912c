#pragma once
// A part of the runtime that plugs into the frame (physics, tweens, the UI's events, the renderer).
// It names the phases it runs in, is started and shut down by the Runtime in order, and hears about the
// components of the types it watches as they come and go (see ComponentListener), so that it keeps its
// own lists instead of scanning the world.
//
//   class Physics : public engine::Subsystem {
//     public:
//       Physics() : Subsystem("Physics", {engine::FramePhase::FixedStep}) { Watch<Rigidbody>(); }
//       void Step(engine::FramePhase, float dt) override { ... }
//       void OnComponentEvent(engine::Component& c, engine::ComponentEvent e) override { ... }
//   };
//   runtime.Add(std::make_unique<Physics>());
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/ComponentListener.h"

namespace engine {

// The frame, in order: poll the backend -> scene loads in progress -> Update of every component ->
// AfterUpdate -> routines -> FixedStep (0.02 s of scaled time each, as many as are due) -> Tweens
// (unscaled time) -> Late -> end-of-frame destruction -> Render.
enum class FramePhase : uint8_t { AfterUpdate, FixedStep, Tweens, Late, Render };
inline constexpr int FRAME_PHASE_COUNT = 5;
const char* FramePhaseName(FramePhase phase);

class Subsystem : public ComponentListener {
  public:
    Subsystem(std::string name, std::initializer_list<FramePhase> phases);
    ~Subsystem() override = default;

    const std::string& Name() const { return name; }
    bool RunsIn(FramePhase phase) const { return (phaseMask >> static_cast<int>(phase)) & 1u; }

    // Called when the runtime takes the subsystem in, and before it goes (in reverse order of start-up).
    virtual void Startup() {}
    virtual void Shutdown() {}
    // One step of a phase it runs in. `delta` is the fixed step (0.02 s) in FixedStep, the unscaled
    // frame time in Tweens and Render, and the scaled frame time otherwise.
    virtual void Step(FramePhase phase, float delta) {
        (void)phase;
        (void)delta;
    }
    void OnComponentEvent(Component& component, ComponentEvent event) override {
        (void)component;
        (void)event;
    }

    const std::vector<ComponentFilter>& Watched() const { return watched; }

  protected:
    // Asks to hear about components of type T (and types derived from it). Call it in the constructor.
    template <class T>
    void Watch() {
        watched.push_back(&IsComponentOf<T>);
    }

  private:
    std::string name;
    uint32_t phaseMask = 0;
    std::vector<ComponentFilter> watched;
};

}  // namespace engine

#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/StateSlots.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/object/ObjectTable.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderWorld.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Runtime::Runtime() : previous(detail::currentContext) {
    context.runtime = this;
    detail::currentContext = &context;
    // Bottom up: each part may use those made before it.
    context.objects = new ObjectTable;
    context.state = new StateSlots;
    context.time = new TimeState;
    context.pointer = new PointerState;
    context.screen = new ScreenState;
    context.paths = new PathSettings;
    context.random = new RandomState;
    context.trace = new TraceState;
    context.tags = new TagTables;
    context.componentTypes = new ComponentTypes;
    context.world = new World;
    context.routines = new RoutineScheduler;
    context.assets = new AssetStore;
    context.templates = new TemplateStore;
    context.sceneLoads = new SceneLoads;
    context.audio = new NullAudioDevice;
    context.renderWorld = new RenderWorld;
    context.renderWorld->Listen(*context.world);
    RegisterEngineComponents();
    for (auto& list : byPhase) list.reserve(4);
    Add(std::make_unique<EventSystem>());
    Add(std::make_unique<TweenSystem>());
    Add(std::make_unique<Physics>());
}

Runtime::~Runtime() {
    SCOUR_ASSERT(detail::currentContext == &context, "runtimes must end in reverse order of their making");
    while (!subsystems.empty()) Remove(*subsystems.back());
    context.backend = nullptr;
    // Top down, the reverse of start-up. Objects go first, with their callbacks, while everything they
    // may call is still there; the preference store is closed last, after anything that may write to it.
    delete context.sceneLoads;  // a load cut short destroys what it built, while the world is there
    context.sceneLoads = nullptr;
    delete context.world;
    context.world = nullptr;
    delete context.renderWorld;  // after the world, which tells it of the components that go
    context.renderWorld = nullptr;
    delete context.routines;
    context.routines = nullptr;
    // The game's state, last made first, once no object is left to call it from its OnDestroy; the
    // assets, the audio device, the object table and the preference store are still there for it.
    context.state->Clear();
    delete context.state;
    context.state = nullptr;
    delete context.templates;
    delete context.assets;
    delete context.audio;
    delete context.componentTypes;
    delete context.tags;
    delete context.trace;
    delete context.random;
    delete context.paths;
    delete context.screen;
    delete context.pointer;
    delete context.time;
    delete context.objects;
    delete context.prefs;
    context = RuntimeContext{};
    detail::currentContext = previous;
}

Runtime& Runtime::Current() {
    return *Ctx().runtime;
}

void Runtime::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
    SCOUR_ASSERT(subsystem, "Runtime::Add needs a subsystem");
    if (!subsystem) return;
    Subsystem* s = subsystem.get();
    subsystems.push_back(std::move(subsystem));
    for (int p = 0; p < FRAME_PHASE_COUNT; ++p)
        if (s->RunsIn(static_cast<FramePhase>(p))) byPhase[static_cast<size_t>(p)].push_back(s);
    for (ComponentFilter f : s->Watched()) context.world->AddListener(*s, f);
    try {
        s->Startup();
    } catch (const std::exception& e) {
        Log::Error(s->Name() + ".Startup: " + e.what());
    }
}

void Runtime::Remove(Subsystem& s) {
    try {
        s.Shutdown();
    } catch (const std::exception& e) {
        Log::Error(s.Name() + ".Shutdown: " + e.what());
    }
    context.world->RemoveListener(s);
    for (auto& list : byPhase) std::erase(list, &s);
    std::erase_if(subsystems, [&s](const std::unique_ptr<Subsystem>& p) { return p.get() == &s; });
}

void Runtime::RunPhase(FramePhase phase, float delta) {
    auto& list = byPhase[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        Subsystem* s = list[i];
        try {
            s->Step(phase, delta);
        } catch (const std::exception& e) {
            Log::Error(s->Name() + "." + FramePhaseName(phase) + ": " + e.what());
        } catch (...) {
            Log::Error(s->Name() + "." + FramePhaseName(phase) + ": unknown failure");
        }
    }
}

void Runtime::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    SceneManager::StepLoads();
    World& w = *context.world;
    w.UpdateComponents();
    RunPhase(FramePhase::AfterUpdate, Time::DeltaTime());
    context.routines->ResumeReady();
    fixedAccumulator += Time::DeltaTime();
    while (fixedAccumulator + 1e-7 >= Time::FIXED_DELTA) {
        Time::BeginFixedStep(fixedAccumulator);
        fixedAccumulator -= Time::FIXED_DELTA;
        RunPhase(FramePhase::FixedStep, Time::FIXED_DELTA);
    }
    RunPhase(FramePhase::Tweens, Time::UnscaledDeltaTime());
    RunPhase(FramePhase::Late, Time::DeltaTime());
    w.EndOfFrame();
    // Preferences that could not be written in the frame (a lock held by another program) go in later.
    if (context.prefs) context.prefs->SaveKeptBack();
}

bool Runtime::RunFrame() {
    Backend* backend = context.backend;
    SCOUR_ASSERT(backend, "RunFrame needs a backend: SetBackend first, or Step without one");
    if (!backend) return false;
    if (!backend->Poll()) return false;
    if (const std::optional<bool> pause = backend->TakePauseChange())
        context.world->SendApplicationPause(*pause);
    Step(backend->FrameDelta());
    RunPhase(FramePhase::Render, Time::UnscaledDeltaTime());
    backend->Render();
    return true;
}

}  // namespace engine

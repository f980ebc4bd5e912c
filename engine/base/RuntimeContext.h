#pragma once
// The state of the running engine, reached through one pointer. engine::Runtime (engine/runtime) fills
// it in when it starts and empties it when it goes; every folder below it finds its own part here, so
// that no folder keeps process-wide state of its own. Only forward declarations: this is the bottom of
// the engine, and it knows none of the types it points at.
namespace engine {

class ObjectTable;
struct TimeState;
struct PointerState;
struct ScreenState;
struct PathSettings;
struct RandomState;
struct TraceState;
struct SceneLoads;
struct TagTables;
struct ComponentTypes;
class World;
class RoutineScheduler;
class AssetStore;
class TemplateStore;
class AudioDevice;
class RenderWorld;
class PreferenceStore;
class Backend;
class Runtime;
class EventSystem;
class TweenSystem;
class Physics;
class StateSlots;

struct RuntimeContext {
    Runtime* runtime = nullptr;
    ObjectTable* objects = nullptr;
    TimeState* time = nullptr;
    PointerState* pointer = nullptr;
    ScreenState* screen = nullptr;
    PathSettings* paths = nullptr;
    RandomState* random = nullptr;
    TraceState* trace = nullptr;
    TagTables* tags = nullptr;
    ComponentTypes* componentTypes = nullptr;
    World* world = nullptr;
    RoutineScheduler* routines = nullptr;
    AssetStore* assets = nullptr;
    TemplateStore* templates = nullptr;
    AudioDevice* audio = nullptr;
    RenderWorld* renderWorld = nullptr;  // the cameras, renderers and lights taking part
    PreferenceStore* prefs = nullptr;    // opened on first use, closed last
    SceneLoads* sceneLoads = nullptr;    // scene loads spread over frames
    Backend* backend = nullptr;          // set while a run has one
    EventSystem* eventSystem = nullptr;  // the UI's pointer events, while that subsystem runs
    TweenSystem* tweens = nullptr;       // the running tweens, while that subsystem runs
    Physics* physics = nullptr;          // while that subsystem runs
    StateSlots* state = nullptr;         // what the game keeps beside the engine, freed with the runtime
};

namespace detail {
inline RuntimeContext* currentContext = nullptr;
[[noreturn]] void NoRuntime();
}  // namespace detail

// The running engine's state. Using the engine with no Runtime alive is a programmer error.
inline RuntimeContext& Ctx() {
    if (!detail::currentContext) detail::NoRuntime();
    return *detail::currentContext;
}
inline bool HasRuntime() {
    return detail::currentContext != nullptr;
}

}  // namespace engine

#pragma once
// How a part of the runtime (physics, the renderer, the UI) hears that components of the types it
// cares about came into the live world, were enabled or disabled, or went, so that it can keep its
// own list instead of scanning every object each frame.
//
// - Added: the component is filed in the live world (a scene loaded, a clone made live, AddComponent
//   on a live object), whether or not its object is active. Templates never notify.
// - Enabled / Disabled: it starts or stops taking part (its OnEnable / OnDisable), with its own flag
//   or its object's activation.
// - Removed: it is being destroyed (its object's or its own destruction); its memory stays valid
//   until the end of the frame.
// A listener keeps lists: it must not create, destroy, enable or move objects while it is told.
namespace engine {

class Component;

enum class ComponentEvent { Added, Enabled, Disabled, Removed };

class ComponentListener {
  public:
    virtual ~ComponentListener() = default;
    virtual void OnComponentEvent(Component& component, ComponentEvent event) = 0;
    // At the end of the frame, once its destructions are done and before their memory is freed: the
    // listener may call components here (physics reports the contacts that ended with a collider that
    // went), and the components it was told of as Removed are still readable.
    virtual void OnDestructionsDone() {}
};

// Whether a component is of the type a listener asked for.
using ComponentFilter = bool (*)(const Component&);

template <class T>
bool IsComponentOf(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

}  // namespace engine

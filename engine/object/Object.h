#pragma once
// Base of everything the runtime hands out by reference: game objects, components, assets.
// Each live object holds a slot in a generational table; a Ref<T> keeps (slot, generation) and
// reads as empty as soon as the object is destroyed, even if its memory is reclaimed later.
#include <cstdint>
#include <string>

#include "engine/base/RuntimeContext.h"
#include "engine/object/ObjectTable.h"

namespace engine {

class Object {
  public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    // Unique for the process, never reused.
    int64_t GetInstanceID() const { return instanceId; }
    ObjectHandle Handle() const { return handle; }
    bool IsDestroyed() const { return destroyed; }

    // Looks a handle up; null when its object is gone.
    static Object* Resolve(ObjectHandle h) { return HasRuntime() ? Ctx().objects->Resolve(h) : nullptr; }
    // The running engine's object table; null with no runtime.
    static const ObjectTable* Table() { return HasRuntime() ? Ctx().objects : nullptr; }

  protected:
    friend class World;
    // Called by the owner when the object is destroyed: every Ref to it reads empty from now on.
    void MarkDestroyed();

  private:
    void ReleaseSlot();

    std::string name;
    ObjectTable* table;
    int64_t instanceId;
    ObjectHandle handle;
    bool destroyed = false;
};

}  // namespace engine

#include "engine/object/Object.h"

#include "engine/base/RuntimeContext.h"
#include "engine/object/ObjectTable.h"

namespace engine {

ObjectHandle ObjectTable::Acquire(Object* o) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = o;
    return {index, slots[index].generation};
}

void ObjectTable::Release(ObjectHandle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    ++s.generation;
    freeSlots.push_back(h.index);
    ++releases;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string n) : name(std::move(n)), table(Ctx().objects) {
    instanceId = table->NextInstanceId();
    handle = table->Acquire(this);
}

void Object::ReleaseSlot() {
    // An object that outlives its runtime (one kept by a static at exit) has no table left to leave.
    if (HasRuntime() && Ctx().objects == table) table->Release(handle);
}

Object::~Object() {
    if (!destroyed) ReleaseSlot();
}

void Object::MarkDestroyed() {
    if (destroyed) return;
    destroyed = true;
    ReleaseSlot();
}

}  // namespace engine

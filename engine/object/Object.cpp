#include "engine/object/Object.h"

#include "engine/base/RuntimeContext.h"
#include "engine/object/ObjectTable.h"

#include <atomic>

namespace engine {

namespace {
// The only process-wide state of the object model: what makes handles and ids unique across runtimes.
std::atomic<uint32_t> lastGeneration{0};
std::atomic<int64_t> lastInstanceId{0};

uint32_t NextGeneration() {
    uint32_t g = ++lastGeneration;
    while (g == 0) g = ++lastGeneration;  // after a wrap: 0 marks a free slot
    return g;
}
}  // namespace

int64_t ObjectTable::NextInstanceId() {
    return ++lastInstanceId;
}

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
    slots[index].generation = NextGeneration();
    return {index, slots[index].generation};
}

void ObjectTable::Release(ObjectHandle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    s.generation = 0;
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

/*
 * Gives each object an instance id and a handle into one shared table, so that a handle can still
 * be looked up after its object is gone. Construction takes a slot; MarkDestroyed or the
 * destructor gives it back, whichever comes first. From then on Resolve returns null for the old
 * handle.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> freeSlots;
    int64_t nextInstanceId = 1;

    ObjectHandle Acquire(Object* o) {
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

    void Release(ObjectHandle h) {
        if (h.index == 0 || h.index >= slots.size()) return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation) return;
        s.object = nullptr;
        // Outdates the old handle before the slot is reused: once {5, 1} is released, the next
        // object in slot 5 gets {5, 2}, and {5, 1} still resolves to null.
        ++s.generation;
        freeSlots.push_back(h.index);
    }
};

ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable;  // outlives every static object that may hold Refs
    return *table;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string n) : name(std::move(n)) {
    ObjectTable& t = Table();
    instanceId = t.nextInstanceId++;
    handle = t.Acquire(this);
}

Object::~Object() {
    if (!destroyed) Table().Release(handle);
}

// Lets handles go null while the object's memory still exists.
void Object::MarkDestroyed() {
    if (destroyed) return;
    destroyed = true;
    Table().Release(handle);
}

Object* Object::Resolve(ObjectHandle h) {
    ObjectTable& t = Table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine

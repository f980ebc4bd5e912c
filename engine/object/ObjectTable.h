#pragma once
// The generational slot table behind Ref<T>: every live Object holds one slot, and a handle is
// (slot, generation), so a handle to a destroyed object never finds a newer one in its slot.
// Generations come from one process-wide count, not from the slot: each runtime has a table of its own,
// and a handle kept from a runtime that is gone (or from another one alive) never matches an object of
// this one. The count wraps after 2^32 objects made in one process.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectHandle {
    uint32_t index = 0;  // 0 is never a valid slot
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class ObjectTable {
  public:
    ObjectHandle Acquire(Object* o);
    void Release(ObjectHandle h);
    Object* Resolve(ObjectHandle h) const {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    // Process-wide, never reused.
    static int64_t NextInstanceId();
    // Goes up by one whenever an object leaves its slot: a holder of handles that saw the same count
    // last time knows that all of them still resolve as they did.
    uint64_t ReleaseCount() const { return releases; }
    const uint64_t& ReleaseCounter() const { return releases; }
    // Objects holding a slot now.
    size_t LiveCount() const { return slots.size() - 1 - freeSlots.size(); }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;  // 0 while free: no handle of an object has it
    };
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> freeSlots;
    uint64_t releases = 0;
};

}  // namespace engine

#pragma once
// The state a program built on the engine keeps beside it (the game's managers, its static events and
// handler lists, its table caches): one slot per kind, made on first use while a runtime runs and
// destroyed with that runtime, last made first. The runtime owns one StateSlots (Ctx().state), so
// nothing of the game outlives it: a second runtime in the same process (a test after another, an
// editor's reload) starts with none of the first one's state.
//
// Code reaches a slot through a RuntimeLocal<T>, usually a static:
//
//   static inline engine::RuntimeLocal<std::map<int32_t, RefShop>> cacheMap;
//   cacheMap->find(id);   // the current runtime's map, made empty on first use
//
// A RuntimeLocal keeps the slot it found until a slot of that runtime goes (each StateSlots, and each
// destruction in one, takes a new version from a process-wide count), so a look-up costs one compare.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/RuntimeContext.h"

namespace engine {

class StateSlots {
  public:
    StateSlots();
    ~StateSlots() { Clear(); }
    StateSlots(const StateSlots&) = delete;
    StateSlots& operator=(const StateSlots&) = delete;

    // The object filed under `key`; null when there is none.
    void* Find(uint64_t key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : slots[it->second].object;
    }
    // Files `object` (made by its holder) under `key`, to be freed by `destroy` when the slots go.
    // The key must be free.
    void Add(uint64_t key, void* object, void (*destroy)(void*));
    // Destroys every slot, the last made first. A slot made while this runs (a destructor reaching for
    // state that went before it) is destroyed too before it returns.
    void Clear();

    size_t Count() const { return slots.size(); }
    // Differs from every version this or any other StateSlots had before a slot of it went.
    uint64_t Version() const { return version; }

    // A process-wide key never handed out before.
    static uint64_t NewKey();

  private:
    struct Slot {
        uint64_t key;
        void* object;
        void (*destroy)(void*);
    };
    std::vector<Slot> slots;  // in order of making
    std::unordered_map<uint64_t, size_t> index;
    uint64_t version;
};

// One T per runtime, made on first use in it (by `new T()`, or by the maker given to Get) and freed with
// it. Meant for statics: each RuntimeLocal takes a key of its own on first use, so two of them never
// share a slot.
template <class T>
class RuntimeLocal {
  public:
    constexpr RuntimeLocal() = default;
    RuntimeLocal(const RuntimeLocal&) = delete;
    RuntimeLocal& operator=(const RuntimeLocal&) = delete;

    T& Get() {
        return Get([]() -> T* { return new T(); });
    }
    // `make` returns a new T; a class whose constructor is private passes a maker it is friends with.
    template <class Make>
    T& Get(Make&& make) {
        StateSlots& slots = *Ctx().state;
        if (version == slots.Version() && cached) return *cached;
        if (key == 0) key = StateSlots::NewKey();
        T* found = static_cast<T*>(slots.Find(key));
        if (!found) {
            found = make();  // may file slots of its own first: they go after it
            slots.Add(key, found, [](void* p) { delete static_cast<T*>(p); });
        }
        cached = found;
        version = slots.Version();
        return *found;
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

    // The current runtime's T if it was made; never makes one.
    T* Peek() const {
        if (key == 0 || !HasRuntime() || !Ctx().state) return nullptr;
        return static_cast<T*>(Ctx().state->Find(key));
    }

  private:
    uint64_t key = 0;
    uint64_t version = 0;
    T* cached = nullptr;
};

}  // namespace engine

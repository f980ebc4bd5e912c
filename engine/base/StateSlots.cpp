#include "engine/base/StateSlots.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Process-wide counts: what keeps keys and versions from meeting those of another StateSlots.
std::atomic<uint64_t> lastKey{0};
std::atomic<uint64_t> lastVersion{0};
}  // namespace

uint64_t StateSlots::NewKey() {
    return ++lastKey;
}

StateSlots::StateSlots() : version(++lastVersion) {}

void StateSlots::Add(uint64_t key, void* object, void (*destroy)(void*)) {
    if (!index.emplace(key, slots.size()).second) {
        std::fputs("fatal: a runtime state slot was made twice: its constructor reached for its own "
                   "instance (X::Instance() inside X's constructor)\n",
                   stderr);
        std::abort();
    }
    slots.push_back({key, object, destroy});
}

void StateSlots::Clear() {
    while (!slots.empty()) {
        const Slot last = slots.back();
        slots.pop_back();
        index.erase(last.key);
        version = ++lastVersion;  // before the destructor runs: it may look state up again
        last.destroy(last.object);
    }
    version = ++lastVersion;
}

}  // namespace engine

#pragma once
// A hash map from 64-bit keys to 32-bit values, for the routine scheduler's indexes (routine id -> slot,
// host -> its first routine). Open addressing with linear probing, at most half full; an erase shifts
// the rest of its probe run back instead of leaving a tombstone, so a steady mix of inserts and erases
// keeps the table as it is and never allocates.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class IdMap {
  public:
    static constexpr uint32_t kMissing = UINT32_MAX;  // never stored as a value

    // The value under key; kMissing when absent.
    uint32_t Find(uint64_t key) const;
    // Adds key or replaces its value.
    void Set(uint64_t key, uint32_t value);
    // False when key was absent.
    bool Erase(uint64_t key);
    size_t Size() const { return count; }

  private:
    struct Slot {
        uint64_t key = 0;
        uint32_t value = kMissing;  // kMissing: an empty slot
    };
    size_t Home(uint64_t key) const;
    // The slot holding key, or the empty slot that ends its probe run. The table is not empty.
    size_t Probe(uint64_t key) const;
    void Grow();

    std::vector<Slot> slots;  // power-of-two size
    size_t count = 0;
};

}  // namespace engine

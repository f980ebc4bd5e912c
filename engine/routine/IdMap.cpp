/*
 * Looks up, adds and erases keys by walking from a key's home slot to a match or an empty slot.
 * Set grows the table before it passes half full, so Probe's walk has an empty slot to end on.
 */
#include "engine/routine/IdMap.h"

#include "engine/log/Assert.h"

namespace engine {

size_t IdMap::Home(uint64_t key) const {
    // The mixing step of splitmix64: consecutive ids and handles spread over the whole table.
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    // The mask stands in for a modulo because the size is a power of two.
    return static_cast<size_t>(key) & (slots.size() - 1);
}

size_t IdMap::Probe(uint64_t key) const {
    const size_t mask = slots.size() - 1;
    size_t i = Home(key);
    while (slots[i].value != kMissing && slots[i].key != key) i = (i + 1) & mask;
    return i;
}

uint32_t IdMap::Find(uint64_t key) const {
    // This also covers a table without slots, where Probe would have nothing to read.
    if (count == 0) return kMissing;
    return slots[Probe(key)].value;
}

void IdMap::Set(uint64_t key, uint32_t value) {
    SCOUR_ASSERT(value != kMissing, "IdMap::Set with the value that marks an empty slot");
    // With 16 slots, a Set at 8 entries grows to 32, even if it only replaces a value.
    if ((count + 1) * 2 > slots.size()) Grow();
    Slot& s = slots[Probe(key)];
    if (s.value == kMissing) ++count;
    s.key = key;
    s.value = value;
}

bool IdMap::Erase(uint64_t key) {
    if (count == 0) return false;
    const size_t mask = slots.size() - 1;
    size_t hole = Probe(key);
    if (slots[hole].value == kMissing) return false;
    // Every later slot of the run whose home is not cyclically within (hole, j] moves into the hole.
    for (size_t j = (hole + 1) & mask; slots[j].value != kMissing; j = (j + 1) & mask) {
        const size_t home = Home(slots[j].key);
        // With the hole at 3 and j at 5, home 4 stays but home 3 moves. Wrapped, with the hole at
        // 14 and j at 1, homes 15, 0 and 1 stay.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        slots[hole] = slots[j];
        hole = j;
    }
    slots[hole] = Slot{};
    --count;
    return true;
}

void IdMap::Grow() {
    std::vector<Slot> old(slots.empty() ? 16 : slots.size() * 2);
    old.swap(slots);
    count = 0;
    for (const Slot& s : old)
        if (s.value != kMissing) {
            // A bigger mask changes the homes, so entries are placed anew.
            Slot& to = slots[Probe(s.key)];
            to = s;
            ++count;
        }
}

}  // namespace engine

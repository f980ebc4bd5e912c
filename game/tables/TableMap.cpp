/*
 * Keeps rows in a vector in the order they were added and finds them through a separate slot table
 * that holds entry numbers and hashes. Adding a row enlarges the slot table before probing, so at
 * least half the slots stay empty and every probe comes to an end. No method removes a row, so
 * probing needs no marks for deleted slots.
 */
#include "game/tables/TableMap.h"

#include "engine/log/Assert.h"
#include <functional>
#include <limits>

namespace scour {

uint32_t TableMap::Hash(std::string_view key) {
    uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t TableMap::Probe(std::string_view key, uint32_t hash) const {
    size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (true) {
        const Slot& s = slots[i];
        if (s.index == 0) return i;
        // Comparing hashes first spares a string comparison when they differ; equal hashes can
        // still belong to different keys.
        if (s.hash == hash && entries[s.index - 1].first == key) return i;
        i = (i + 1) & mask;
    }
}

const RowMap* TableMap::Find(std::string_view key) const {
    if (slots.empty()) return nullptr;
    const Slot& s = slots[Probe(key, Hash(key))];
    return s.index == 0 ? nullptr : &entries[s.index - 1].second;
}

RowMap* TableMap::TryEmplace(std::string_view key) {
    SCOUR_ASSERT(entries.size() < std::numeric_limits<uint32_t>::max() - 1, "TableMap holds at most 2^32-2 rows");
    // Must precede Probe, since growing moves the slots. With 16 slots, the ninth row asks for 18
    // and the table doubles to 32.
    if ((entries.size() + 1) * 2 > slots.size()) Grow((entries.size() + 1) * 2);
    uint32_t hash = Hash(key);
    size_t i = Probe(key, hash);
    if (slots[i].index != 0) return nullptr;
    entries.emplace_back(std::string(key), RowMap());
    // Taken after the append, the size is the new entry's index plus one, which keeps 0 free to
    // mean empty.
    slots[i] = {static_cast<uint32_t>(entries.size()), hash};
    // The pointer is good only until entries reallocates, which a later add can cause.
    return &entries.back().second;
}

bool TableMap::TryAdd(std::string_view key, RowMap row) {
    RowMap* slot = TryEmplace(key);
    if (!slot) return false;
    *slot = std::move(row);
    return true;
}

void TableMap::Reserve(size_t rows) {
    entries.reserve(rows);
    if (rows * 2 > slots.size()) Grow(rows * 2);
}

void TableMap::Grow(size_t minSlots) {
    size_t n = slots.empty() ? 16 : slots.size();
    while (n < minSlots) n *= 2;
    if (n == slots.size()) return;
    std::vector<Slot> old = std::move(slots);
    slots.assign(n, Slot{});
    size_t mask = n - 1;
    for (const Slot& s : old) {
        if (s.index == 0) continue;
        // The stored hash gives the new place without reading the keys, and as they are distinct,
        // the first free slot will do.
        size_t i = s.hash & mask;
        while (slots[i].index != 0) i = (i + 1) & mask;
        slots[i] = s;
    }
}

}  // namespace scour

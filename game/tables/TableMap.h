#pragma once
// A parsed design table: row key -> row, in file order (the first row added comes first), with
// hashed look-up by key.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/tables/RowMap.h"

namespace scour {

class TableMap {
  public:
    using Entry = std::pair<std::string, RowMap>;

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries.end(); }
    const Entry& At(size_t index) const { return entries.at(index); }

    // The row under key; null when absent.
    const RowMap* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Appends an empty row under key and returns it; null (and no change) when the key is present.
    RowMap* TryEmplace(std::string_view key);
    bool TryAdd(std::string_view key, RowMap row);

    void Reserve(size_t rows);

  private:
    struct Slot {
        uint32_t index = 0;  // entry index + 1; 0 is an empty slot
        uint32_t hash = 0;
    };
    static uint32_t Hash(std::string_view key);
    // The slot holding key, or the empty slot where it would go.
    size_t Probe(std::string_view key, uint32_t hash) const;
    void Grow(size_t minSlots);

    std::vector<Entry> entries;
    std::vector<Slot> slots;  // open addressing, power-of-two size, at most half full
};

}  // namespace scour

/*
 * Stores a row as a list of values whose positions follow a header that several rows can share. A
 * look-up asks the header for the name's slot and uses it to index the values, so both lists must
 * keep the same length. Names are found by a scan in narrow headers and through a hash index in
 * wide ones.
 */
#include "game/tables/RowMap.h"

#include "engine/log/Assert.h"

namespace scour {

std::shared_ptr<const RowMap::Header> RowMap::Header::FromColumns(const std::vector<std::string>& columns) {
    auto h = std::make_shared<Header>();
    h->slotOfColumn.reserve(columns.size());
    for (const std::string& c : columns) h->AddColumn(c);
    return h;
}

int32_t RowMap::Header::Slot(std::string_view name) const {
    // Once built, the index holds every name, so a miss here is final and needs no scan.
    if (!index.empty()) {
        auto it = index.find(name);
        return it == index.end() ? -1 : static_cast<int32_t>(it->second);
    }
    // Tables have a handful of columns: a scan beats hashing here.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    return -1;
}

uint32_t RowMap::Header::AddColumn(std::string_view name) {
    int32_t found = Slot(name);
    uint32_t slot = found >= 0 ? static_cast<uint32_t>(found) : static_cast<uint32_t>(names.size());
    if (found < 0) {
        names.emplace_back(name);
        if (!index.empty()) {
            // A built index must take each new name as well, or Slot would report it absent.
            index.emplace(names.back(), slot);
        } else if (names.size() > kScanLimit) {
            // The 17th distinct name triggers this, and all 17 are entered, the new one included.
            for (uint32_t i = 0; i < names.size(); ++i) index.emplace(names[i], i);
        }
    }
    // Repeated columns are recorded too: A, B, A gives names A, B and slotOfColumn 0, 1, 0.
    slotOfColumn.push_back(slot);
    return slot;
}

RowMap::RowMap(std::shared_ptr<const Header> h, std::vector<std::string> v)
    : header(std::move(h)), values(std::move(v)) {
    SCOUR_ASSERT(header && values.size() == header->names.size(), "RowMap needs one value per header name");
}

RowMap::RowMap(std::initializer_list<std::pair<std::string, std::string>> fields) {
    for (const auto& [name, value] : fields) Set(name, value);
}

const std::string* RowMap::Find(std::string_view field) const {
    if (!header) return nullptr;
    int32_t slot = header->Slot(field);
    return slot < 0 ? nullptr : &values[static_cast<size_t>(slot)];
}

void RowMap::Set(std::string_view field, std::string value) {
    if (header) {
        int32_t slot = header->Slot(field);
        if (slot >= 0) {
            values[static_cast<size_t>(slot)] = std::move(value);
            return;
        }
    }
    // A new field: this row gets a header of its own (the table's shared one stays as it is).
    auto h = header ? std::make_shared<Header>(*header) : std::make_shared<Header>();
    h->AddColumn(field);
    // The new name took the last slot, so appending its value keeps values in step with names.
    values.push_back(std::move(value));
    header = std::move(h);
}

const std::vector<std::string>& RowMap::Names() const {
    // Static, so a row without a header can still return a reference that outlives the call.
    static const std::vector<std::string> none;
    return header ? header->names : none;
}

}  // namespace scour

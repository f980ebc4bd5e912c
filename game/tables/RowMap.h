#pragma once
// One row of a design table: field name -> cell text, for every field of the table's header.
// The rows of one table share their header, so a row costs one vector of cell texts.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scour {

class RowMap {
  public:
    // The field names of a table, as read from its header line.
    struct Header {
        std::vector<std::string> names;      // distinct names, in order of first appearance
        std::vector<uint32_t> slotOfColumn;  // header column -> index into names (a repeated name
                                             // maps its columns to one slot: the later column wins)
        // Builds the header from the column names in order.
        static std::shared_ptr<const Header> FromColumns(const std::vector<std::string>& columns);
        // Index into names; -1 when absent.
        int32_t Slot(std::string_view name) const;
        // Appends a column; gives its slot (an existing one for a repeated name).
        uint32_t AddColumn(std::string_view name);

      private:
        struct NameHash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        // Built once a header is wide enough for a scan to cost more than a hash (and so that a
        // hostile header of many thousand columns stays linear).
        static constexpr size_t kScanLimit = 16;
        std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> index;
    };

    RowMap() = default;
    RowMap(std::shared_ptr<const Header> header, std::vector<std::string> values);
    // A row built by hand: pairs in order; a repeated name keeps its first place and its last value.
    RowMap(std::initializer_list<std::pair<std::string, std::string>> fields);

    // The cell text of a field; null when the table has no such field.
    const std::string* Find(std::string_view field) const;
    bool Contains(std::string_view field) const { return Find(field) != nullptr; }
    // Sets a field, adding it when missing.
    void Set(std::string_view field, std::string value);

    size_t Size() const { return values.size(); }
    bool Empty() const { return values.empty(); }
    // Fields in header order, with their values at the same positions.
    const std::vector<std::string>& Names() const;
    const std::vector<std::string>& Values() const { return values; }

  private:
    std::shared_ptr<const Header> header;
    std::vector<std::string> values;  // one per header name
};

}  // namespace scour

#pragma once
// The design-table parser. Two stages:
//   text stage  (LoadTableByText): table text -> table map (row key -> field name -> cell text)
//   typed stage (LoadByTable):     table map  -> records of one class in that class's map
// Line rules the designers write against: lines are cut at line feeds; empty pieces take no line
// number; a line of only white space takes its number and is skipped; the header is line fieldLine,
// rows start at contentLine, lines in between and before are notes. A CR LF file keeps "\r" in each
// line, which trimming removes from names and cells (a CR LF "blank" line is "\r": it takes a number).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "game/core/EnumNames.h"
#include "game/tables/CellText.h"
#include "game/tables/RefBase.h"
#include "game/tables/RowMap.h"
#include "game/tables/TableMap.h"

namespace engine {
class TextAsset;
}

namespace scour {

class D2TableMgr {
  public:
    // The text stage on a packaged text asset (its name names the table); an absent asset gives an
    // empty table without a message (the asset loader has reported it).
    static TableMap LoadTable(const engine::TextAsset* tableText, int32_t fieldLine, int32_t contentLine);
    static TableMap LoadTableByText(std::string_view tableName, std::string_view tableText, int32_t fieldLine,
                                    int32_t contentLine);

    // The typed stage: one record of V per row, in file order, row numbers from 3; adds to _table
    // (a later row with the same key replaces the earlier). Always true.
    template <class K, class V>
    static bool LoadByTable(std::map<K, V>& _table, const TableMap& tableInfo);
    // One record from one row. Gives the failure's message when the key does not convert (the
    // table is then unchanged), nothing on success.
    template <class K, class V>
    static std::optional<std::string> LoadGenericLineBySelf(std::map<K, V>& _table, const RowMap& _value,
                                                            int32_t _line);

    // A record class's table name: its class name without the first three letters, lower-cased
    // (RefShop -> shop).
    static std::string ShortName(std::string_view className);

  private:
    // The key cell as a key; the failure's message when it cannot be one.
    template <class K>
    static bool KeyFromCell(const std::string* text, std::string_view column, K& key, std::string& failure);
};

// --- templates ---

template <class K>
bool D2TableMgr::KeyFromCell(const std::string* text, std::string_view column, K& key, std::string& failure) {
    if constexpr (std::is_same_v<K, int32_t>) {
        // Designers' note: a key that is not a number files the row under 0, without a message.
        key = text ? CellText::ParseInt32(*text).value_or(0) : 0;
        return true;
    } else if constexpr (std::is_same_v<K, std::string>) {
        if (!text) {
            failure = fmt::format("key column {0} is missing: the row has no key", column);
            return false;
        }
        key = *text;
        return true;
    } else if constexpr (NamedEnum<K>) {
        std::optional<K> v = text ? ParseEnum<K>(*text) : std::nullopt;
        if (!v) {
            failure = fmt::format("key {0} of column {1} is no member of {2}", text ? *text : std::string(),
                                  column, EnumInfo<K>::name);
            return false;
        }
        key = *v;
        return true;
    } else {
        key = K{};
        return true;
    }
}

template <class K, class V>
std::optional<std::string> D2TableMgr::LoadGenericLineBySelf(std::map<K, V>& _table, const RowMap& _value,
                                                             int32_t _line) {
    V record;
    std::string column = record.GetFirstKeyName();
    K key{};
    std::string failure;
    if (!KeyFromCell<K>(_value.Find(column), column, key, failure)) return failure;
    if constexpr (std::is_same_v<K, int32_t>)
        if (const std::string* text = _value.Find(column); text && !CellText::ParseInt32(*text))
            RefBase::ReportZeroedCell(_value, column, *text, true);
    record.LoadByLine(_value, _line);
    record.ClearData();
    _table.insert_or_assign(std::move(key), std::move(record));
    return std::nullopt;
}

template <class K, class V>
bool D2TableMgr::LoadByTable(std::map<K, V>& _table, const TableMap& tableInfo) {
    const std::string name = ShortName(V::className);
    int32_t line = 3;
    for (const auto& entry : tableInfo) {
        if (std::optional<std::string> failure = LoadGenericLineBySelf<K, V>(_table, entry.second, line)) {
            engine::Log::Error(*failure);
            engine::Log::Error(
                fmt::format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, line));
        }
        ++line;
    }
    engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, _table.size()));
    return true;
}

}  // namespace scour

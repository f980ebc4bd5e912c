#pragma once
// Base of every design-table record. While a record loads, its row is the current row (one shared
// slot, main thread only) and the typed getters read cells from it, each with a fixed fallback and
// a fixed error line when a cell is missing or wrong.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/base/StateSlots.h"
#include "engine/log/Log.h"
#include "game/core/EnumNames.h"
#include "game/tables/CellText.h"
#include "game/tables/RowMap.h"

namespace scour {

template <class T>
class BaseRefDataMgr;

// The value types a cell can be read as: 32- and 64-bit integers, float, bool, text, named enumerations.
template <class T>
concept CellValue = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || NamedEnum<T>;

class RefBase {
  public:
    RefBase() = default;
    virtual ~RefBase() = default;

    // The column that keys the record's table.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Makes the row current and remembers its row number; subclasses then read their fields.
    virtual void LoadByLine(const RowMap& _value, int32_t _line);
    // The record class's name, as named in error lines ("RefShop"). Each record class also has a
    // static className of the same text, which names its table in the typed stage (RefShop -> shop).
    virtual std::string_view ClassName() const { return "RefBase"; }

    // Drops the current row.
    void ClearData() { lineValue = nullptr; }

    // A number cell read as 0 because its text is no number or one out of range. The game reads such
    // cells silently; the designers' checker (scour tables) listens and says so.
    struct ZeroedCell {
        const RowMap* row;  // the row the cell is in
        std::string_view column;
        std::string_view text;
        bool integer;     // read as a 32-bit integer (else as a decimal number)
        bool outOfRange;  // written as a number, but too large or too small for its type
    };
    using ZeroedCellListener = std::function<void(const ZeroedCell&)>;
    // Sets the one listener (an empty one: none) and gives back the one before.
    static ZeroedCellListener SetZeroedCellListener(ZeroedCellListener listener);
    // Tells the listener of a cell read as 0; a blank cell is 0 on purpose and is not told.
    static void ReportZeroedCell(const RowMap& row, std::string_view column, std::string_view text,
                                 bool integer);

    // Row number the record came from (3 for the first content row).
    int32_t line = 0;

  protected:
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    template <NamedEnum E>
    E GetEnum(std::string_view key) const;

    // Several values in one cell, separated by ';'.
    template <CellValue T>
    std::vector<T> GetList(std::string_view key) const;
    // Several values in the text itself, separated by separator.
    template <CellValue T>
    static std::vector<T> GetList(std::string_view orgi, char separator);

    // The current row, shared by every record of every class; null outside LoadByLine.
    static inline const RowMap* lineValue = nullptr;

    // The bad-cell error line: table, row number, column and the text found there.
    void LogBadCell(std::string_view key, std::string_view text) const;  // E1

  private:
    template <class T>
    friend class BaseRefDataMgr;

    // The cell text, or null (after logging the bad-cell line) when the column is missing.
    const std::string* Cell(std::string_view key) const;
    static inline engine::RuntimeLocal<ZeroedCellListener> zeroedCellListener;  // kept with the runtime
    static void LogBadEnum(std::string_view key, std::string_view enumName, std::string_view text);  // E2

    // Text to a value; nothing (after an error line) when it does not convert.
    template <CellValue T>
    static std::optional<T> ParseValue(std::string_view _value);
    template <CellValue T>
    static std::string_view TypeName();
};

// --- templates ---

template <NamedEnum E>
E RefBase::GetEnum(std::string_view key) const {
    const std::string* text = Cell(key);
    if (!text) {
        LogBadEnum(key, EnumInfo<E>::name, "");
        return E{};
    }
    if (text->empty()) return E{};
    if (auto v = ParseEnum<E>(*text)) return *v;
    LogBadEnum(key, EnumInfo<E>::name, *text);
    return E{};
}

template <CellValue T>
std::vector<T> RefBase::GetList(std::string_view key) const {
    std::vector<T> list;
    const std::string* text = Cell(key);
    if (!text || text->empty()) return list;
    std::string_view cell = *text;
    size_t start = 0;
    while (true) {
        size_t end = cell.find(';', start);
        std::string_view piece = cell.substr(start, end == std::string_view::npos ? cell.npos : end - start);
        std::optional<T> v = ParseValue<T>(piece);
        if (!v) LogBadCell(key, cell);
        list.push_back(v ? std::move(*v) : T{});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return list;
}

template <CellValue T>
std::vector<T> RefBase::GetList(std::string_view orgi, char separator) {
    std::vector<T> list;
    if (orgi.empty()) {
        engine::Log::Error(fmt::format("原字符串{0}：为空", orgi));
        return list;
    }
    size_t start = 0;
    while (true) {
        size_t end = orgi.find(separator, start);
        std::string_view piece = orgi.substr(start, end == std::string_view::npos ? orgi.npos : end - start);
        std::optional<T> v = ParseValue<T>(piece);
        if (!v) engine::Log::Error(fmt::format("字符串转换失败,原字符串为{0}", orgi));
        list.push_back(v ? std::move(*v) : T{});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return list;
}

template <CellValue T>
std::string_view RefBase::TypeName() {
    if constexpr (NamedEnum<T>)
        return EnumInfo<T>::name;
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int32";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "int64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else
        return "string";
}

template <CellValue T>
std::optional<T> RefBase::ParseValue(std::string_view _value) {
    if (_value.empty()) return T{};
    std::string_view text = CellText::Trim(_value);
    std::optional<T> result;
    const char* failure = "";
    if constexpr (NamedEnum<T>) {
        result = ParseEnum<T>(text);
        failure = "no member has that name or number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        result = std::string(text);
    } else if constexpr (std::is_same_v<T, float>) {
        if (text.empty() || text == "0") return 0.0f;
        result = CellText::ParseFloat(text);
        failure = "not a decimal number";
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (text.empty()) return 0;
        result = CellText::ParseInt32(text);
        failure = "not a 32-bit decimal integer";
    } else if constexpr (std::is_same_v<T, int64_t>) {
        result = CellText::ParseInt64(text);
        failure = "not a 64-bit decimal integer";
    } else if constexpr (std::is_same_v<T, bool>) {
        result = CellText::ParseBool(text);
        failure = "not true or false";
    }
    if (!result)
        engine::Log::Error(
            fmt::format("ParseValue type:{0}, value:{1}, failed: {2}", TypeName<T>(), _value, failure));
    return result;
}

}  // namespace scour

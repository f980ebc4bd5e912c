/*
 * Gives records typed access to the cells of the row that LoadByLine makes current. The getters
 * here go through Cell, which logs a missing column, and they fall back to zero, false or empty
 * text instead of stopping the load. Bad numbers go to the listener, if one is set, while bad
 * truth values go to the log. The row pointer is shared by all records, so loads must not overlap,
 * and the row must stay alive until ClearData.
 */
#include "game/tables/RefBase.h"
#include "engine/log/Assert.h"

namespace scour {

void RefBase::LoadByLine(const RowMap& _value, int32_t _line) {
    lineValue = &_value;
    line = _line;
}

const std::string* RefBase::Cell(std::string_view key) const {
    SCOUR_ASSERT(lineValue, "a RefBase getter runs only inside LoadByLine, while a row is current");
    const std::string* text = lineValue ? lineValue->Find(key) : nullptr;
    if (!text) LogBadCell(key, "");
    return text;
}

void RefBase::LogBadCell(std::string_view key, std::string_view text) const {
    engine::Log::Error(
        fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line, key, text));
}

void RefBase::LogBadEnum(std::string_view key, std::string_view enumName, std::string_view text) {
    engine::Log::Error(
        fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, enumName, text));
}

// After the swap the parameter holds the former listener, so a caller can put it back when done.
RefBase::ZeroedCellListener RefBase::SetZeroedCellListener(ZeroedCellListener listener) {
    std::swap(listener, *zeroedCellListener);
    return listener;
}

// The row and both views are borrowed from the caller, so a listener that keeps them must copy
// them. "abc" arrives with outOfRange false, "99999999999" with true.
void RefBase::ReportZeroedCell(const RowMap& row, std::string_view column, std::string_view text,
                               bool integer) {
    if (!*zeroedCellListener || CellText::IsBlank(text)) return;
    (*zeroedCellListener)({&row, column, text, integer, CellText::IsOutOfRange(text, integer)});
}

int32_t RefBase::GetInt(std::string_view key) const {
    const std::string* text = Cell(key);
    if (!text || text->empty()) return 0;
    if (auto v = CellText::ParseInt32(*text)) return *v;
    ReportZeroedCell(*lineValue, key, *text, true);  // the game reads a bad number as 0, silently
    return 0;
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* text = Cell(key);
    if (!text || text->empty()) return 0.0f;
    if (auto v = CellText::ParseFloat(*text)) return *v;
    ReportZeroedCell(*lineValue, key, *text, false);  // the game reads a bad number as 0, silently
    return 0.0f;
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* text = Cell(key);
    if (!text || text->empty()) return false;
    if (auto v = CellText::ParseBool(*text)) return *v;
    LogBadCell(key, *text);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* text = Cell(key);
    return text ? *text : std::string();
}

}  // namespace scour

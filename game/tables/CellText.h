#pragma once
// Locale-free reading of table cell text: trimming and the number and truth-value forms that
// designers write. Numbers never depend on the machine's locale (a decimal point, never a comma).
#include <cstdint>
#include <optional>
#include <string_view>

namespace scour {

class CellText {
  public:
    // Space, tab, carriage return, line feed, vertical tab and form feed.
    static constexpr bool IsWhiteSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(std::string_view text);

    // Decimal integer with an optional sign; white space around it is allowed. Nothing for anything
    // else, including values out of range.
    static std::optional<int32_t> ParseInt32(std::string_view text);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    // Decimal number: optional sign, digits with an optional decimal point, optional exponent.
    // No hexadecimal, infinity or NaN forms.
    static std::optional<float> ParseFloat(std::string_view text);
    // Whether text that ParseInt32 (integer) or ParseFloat refuses is written as a number, only one
    // too large or too small for the type ("99999999999999999999", "1e50").
    static bool IsOutOfRange(std::string_view text, bool integer);
    // The words true and false in any letter case, white space around them allowed.
    static std::optional<bool> ParseBool(std::string_view text);
};

}  // namespace scour

/*
 * Turns table cell text into numbers and truth values, giving nothing rather than a partial result
 * when characters are left over. ParseInt32 and ParseInt64 share one template; the number parsers
 * trim first and convert with std::from_chars, which ignores the locale. IsOutOfRange is asked
 * afterwards, about text a parser has refused, to tell a number that does not fit from text that
 * is no number. No state is kept, and Trim returns a view into the caller's text, which must
 * outlive it.
 */
#include "game/tables/CellText.h"

#include <charconv>
#include <system_error>

#include "game/core/EnumNames.h"

namespace scour {
namespace {

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = CellText::Trim(text);
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars takes a minus sign but no plus sign.
    if (b != e && *b == '+') {
        ++b;
        // Without this check "+-5" would read as -5, because from_chars accepts the minus sign
        // left after the plus.
        if (b != e && *b == '-') return std::nullopt;
    }
    if (b == e) return std::nullopt;
    I value{};
    auto [p, ec] = std::from_chars(b, e, value, 10);
    // Both tests are needed: "12x" converts without an error but stops at the x, while
    // "3000000000" is consumed whole but overflows an int32_t.
    if (ec != std::errc() || p != e) return std::nullopt;
    return value;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string_view CellText::Trim(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsWhiteSpace(text[b])) ++b;
    while (e > b && IsWhiteSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool CellText::IsBlank(std::string_view text) {
    for (char c : text)
        if (!IsWhiteSpace(c)) return false;
    return true;
}

std::optional<int32_t> CellText::ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> CellText::ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> CellText::ParseFloat(std::string_view text) {
    text = Trim(text);
    const char* b = text.data();
    const char* e = b + text.size();
    const char* body = b;
    if (body != e && (*body == '+' || *body == '-')) ++body;
    // Only plain decimal forms: the text must start with a digit or a decimal point followed by one,
    // which keeps out "inf", "nan" and doubled signs.
    if (body == e) return std::nullopt;
    if (!IsDigit(*body) && !(*body == '.' && body + 1 != e && IsDigit(body[1]))) return std::nullopt;
    // A minus stays in the range for from_chars to apply; only the plus, which it refuses, is
    // stepped over.
    if (*b == '+') b = body;
    float value = 0.0f;
    auto [p, ec] = std::from_chars(b, e, value, std::chars_format::general);
    if (ec != std::errc() || p != e) return std::nullopt;
    return value;
}

// Checks the written form and not the size, so "12" gives true as well: the answer has meaning
// only after a refusal. "1e50" passes with one digit and a complete exponent; "1e" fails for want
// of exponent digits.
bool CellText::IsOutOfRange(std::string_view text, bool integer) {
    text = Trim(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsFrom = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (integer) return i > digitsFrom && i == text.size();
    // The decimal forms ParseFloat takes; such a text it refuses does not fit in a float.
    size_t digits = i - digitsFrom;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionFrom = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits += i - fractionFrom;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponentFrom = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i == exponentFrom) return false;
    }
    return i == text.size();
}

std::optional<bool> CellText::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace scour

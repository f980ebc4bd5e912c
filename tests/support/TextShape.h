#pragma once
// Whether a text has a fixed shape, character by character: in `shape`, '9' stands for a decimal digit,
// 'x' for a lower-case hexadecimal digit, and every other character for itself.
#include <string_view>

namespace testing_support {

inline bool HasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (shape[i] == '9' ? !digit : shape[i] == 'x' ? !(digit || (c >= 'a' && c <= 'f')) : c != shape[i])
            return false;
    }
    return true;
}

// A random version 4 UUID in lower case: xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx, y one of 8, 9, a, b.
inline bool IsUuid4(std::string_view text) {
    return HasShape(text, "xxxxxxxx-xxxx-4xxx-xxxx-xxxxxxxxxxxx") &&
           std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

}  // namespace testing_support

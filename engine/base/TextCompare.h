#pragma once
// Equality of two texts ignoring the letter case of A-Z (names in files: "Box" or "box", "True" or "true").
// ASCII only, locale-free, so that the same file reads the same way on every machine.
#include <string_view>

namespace engine {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace engine

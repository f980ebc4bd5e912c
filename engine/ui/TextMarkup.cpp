#include "engine/ui/TextMarkup.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view OPEN = "<color=", CLOSE = "</color>";
constexpr size_t LONGEST_VALUE = 9;  // "#RRGGBBAA"

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A tag's colour value: "#RRGGBB", "#RRGGBBAA" (hexadecimal, either case) or one of the names.
bool ReadColor(std::string_view value, Color& out) {
    static const std::array<std::pair<std::string_view, Color>, 6> NAMES{{
        {"red", Color(1, 0, 0, 1)},
        {"green", Color(0, 0.5f, 0, 1)},
        {"blue", Color(0, 0, 1, 1)},
        {"white", Color(1, 1, 1, 1)},
        {"black", Color(0, 0, 0, 1)},
        {"yellow", Color(1, 1, 0, 1)},
    }};
    for (const auto& [name, c] : NAMES)
        if (value == name) {
            out = c;
            return true;
        }
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return false;
    Color c(1.0f);
    for (size_t k = 0; k * 2 + 1 < value.size(); ++k) {
        const int hi = HexDigit(value[1 + k * 2]), lo = HexDigit(value[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = c;
    return true;
}

struct Tag {
    enum Kind { NONE, OPENS, CLOSES } kind = NONE;
    size_t length = 0;
    Color color{1.0f};
};

// The tag that starts at text[i], if a whole, well-formed one does.
Tag ReadTag(std::string_view text, size_t i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(CLOSE)) return {Tag::CLOSES, CLOSE.size(), {}};
    if (!rest.starts_with(OPEN)) return {};
    // The '>' is looked for only as far as the longest value goes: a text of many "<color=" stays linear.
    const size_t end = rest.substr(0, OPEN.size() + LONGEST_VALUE + 1).find('>', OPEN.size());
    if (end == std::string_view::npos) return {};
    Tag tag{Tag::OPENS, end + 1, {}};
    if (!ReadColor(rest.substr(OPEN.size(), end - OPEN.size()), tag.color)) return {};
    return tag;
}

}  // namespace

std::vector<MarkupChar> ParseMarkup(std::string_view text, const Color& base) {
    std::vector<MarkupChar> out;
    out.reserve(text.size());
    std::vector<Color> runs;  // open runs, innermost last, their alpha already times the base's
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const Tag tag = ReadTag(text, i);
            if (tag.kind == Tag::OPENS) {
                runs.emplace_back(Vec3(tag.color), tag.color.a * base.a);
                i += tag.length;
                continue;
            }
            if (tag.kind == Tag::CLOSES && !runs.empty()) {
                runs.pop_back();
                i += tag.length;
                continue;
            }
        }
        const uint32_t code = NextUtf8Char(text, i);
        out.push_back({code, runs.empty() ? base : runs.back()});
    }
    return out;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const MarkupChar& c : ParseMarkup(text, Color(1.0f))) AppendUtf8(out, c.code);
    return out;
}

}  // namespace engine

#pragma once
// Colour markup inside a UI text: "<color=#RRGGBB>", "<color=#RRGGBBAA>" or "<color=NAME>" (red, green,
// blue, white, black, yellow) starts a run in that colour, "</color>" ends the innermost run and goes back
// to the colour before it. A run's colour replaces the text's colour, and its alpha is multiplied by the
// text's alpha, so a fading canvas group fades the runs too. Anything that is not a whole, well-formed tag
// ("<b>", "<color=#GG0000>", a '<' with no '>', a "</color>" with no run open) is plain text; a run left
// open lasts to the end of the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/math/Math.h"

namespace engine {

// One visible character of a marked-up text and the colour it is drawn in.
struct MarkupChar {
    uint32_t code = 0;  // Unicode code point; '?' for bytes that are not UTF-8 (NextUtf8Char)
    Color color{1.0f};
};

// The visible characters of `text`, each in its colour; `base` is the colour outside every run (the text's
// effective colour).
std::vector<MarkupChar> ParseMarkup(std::string_view text, const Color& base);

// The visible text with the tags taken out: ParseMarkup's characters as UTF-8, so a byte that is no
// part of a whole character is a '?' here too, and the text reads back as the same characters.
std::string StripMarkup(std::string_view text);

}  // namespace engine

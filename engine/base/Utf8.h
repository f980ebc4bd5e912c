#pragma once
// Reading and writing UTF-8 one character at a time.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Decodes the character at text[i] and moves i past it (i < text.size()). Only the shortest form of a
// code point up to U+10FFFF that is no surrogate is a character; any other byte gives '?', one for each
// longest start of a character that breaks off (so "\xE2\x82" before a '<' is one '?', and the '<'
// is left to read).
uint32_t NextUtf8Char(std::string_view text, size_t& i);

// Appends the code point as UTF-8; a surrogate or one past U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine

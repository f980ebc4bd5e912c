/*
 * Converts between UTF-8 bytes and code points, one character per call. The decoder takes the
 * length and the bounds of the second byte from the lead byte; the encoder picks the length from
 * the size of the code point. Neither reports an error: bad input becomes a replacement character.
 */
#include "engine/base/Utf8.h"

namespace engine {

uint32_t NextUtf8Char(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte gives the length; the range of the second byte rules out overlong forms,
    // surrogates (after 0xED) and code points past U+10FFFF (after 0xF4).
    int extra = 0;
    uint32_t cp = 0;
    uint8_t low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so they end in the '?' branch, as do stray
    // continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that did not fit, so the next call reads it as a new start.
        if (i >= text.size() || byte(i) < low || byte(i) > high) return '?';
        // For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(i++) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine

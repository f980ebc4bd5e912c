// Colour markup in UI texts: the visible characters and the colour of each, tags that are not
// well-formed kept as plain text, and the runs' alpha times the text's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/TextMarkup.h"

using namespace engine;

namespace {

const Color BASE(0.5f, 0.5f, 0.5f, 1.0f);
const Color RED(1, 0, 0, 1), GREEN(0, 1, 0, 1), BLUE(0, 0, 1, 1);

// The visible text as code points, and one letter per character for its colour: '.' the base colour,
// 'r', 'g', 'b' red, green, blue, 'h' half-transparent red; '?' anything else.
struct Expected {
    std::u32string chars;
    std::string colors;
};

char ColorLetter(const Color& c) {
    const auto same = [&](const Color& k) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(c[i] - k[i]) > 1.0f / 512) return false;
        return true;
    };
    if (same(BASE)) return '.';
    if (same(RED)) return 'r';
    if (same(GREEN)) return 'g';
    if (same(BLUE)) return 'b';
    if (same(Color(1, 0, 0, 128.0f / 255))) return 'h';
    return '?';
}

TEST(TextMarkupTest, RunsColourTheirCharactersAndEverythingElseIsPlainText) {
    struct Case {
        const char* text;
        Expected want;
    };
    const Case cases[] = {
        {"120/300", {U"120/300", "......."}},
        {"", {U"", ""}},
        {"<color=#00FF00>120</color>/300", {U"120/300", "ggg...."}},
        {"<color=#ff0000>120</color>/300", {U"120/300", "rrr...."}},
        {"a<color=#FF0000>b<color=#0000FF>c</color>d</color>e", {U"abcde", ".rbr."}},
        {"<color=#FF000080>x</color>y", {U"xy", "h."}},
        {"<color=red>r</color><color=blue>b</color>", {U"rb", "rb"}},
        {"<b>x</b>", {U"<b>x</b>", "........"}},
        {"<color=#GG0000>x", {U"<color=#GG0000>x", "................"}},
        {"<color=#FF00>x", {U"<color=#FF00>x", ".............."}},
        {"<color=#FF0000x", {U"<color=#FF0000x", "..............."}},
        {"<color=#FF0000", {U"<color=#FF0000", ".............."}},
        {"<color=>x", {U"<color=>x", "........."}},
        {"<color=purple>x", {U"<color=purple>x", "..............."}},
        {"a</color>b", {U"a</color>b", ".........."}},
        {"<color=#FF0000>a</color></color>b", {U"a</color>b", "r........."}},
        {"<color=#0000FF>open to the end", {U"open to the end", "bbbbbbbbbbbbbbb"}},
        {"<<color=#00FF00>x>", {U"<x>", ".gg"}},
        {"<color=#FF0000>\u00e9t\u00e9 \u20ac</color>!", {U"\u00e9t\u00e9 \u20ac!", "rrrrr."}},
        {"<color=#00FF00>a\nb</color>", {U"a\nb", "ggg"}},
    };
    for (const Case& c : cases) {
        const std::vector<MarkupChar> got = ParseMarkup(c.text, BASE);
        std::u32string chars;
        std::string colors;
        for (const MarkupChar& m : got) {
            chars += static_cast<char32_t>(m.code);
            colors += ColorLetter(m.color);
        }
        EXPECT_TRUE(chars == c.want.chars) << "characters of \"" << c.text << "\"";
        EXPECT_EQ(colors, c.want.colors) << "colours of \"" << c.text << "\"";
    }
}

TEST(TextMarkupTest, ARunsAlphaIsMultipliedByTheTextsSoAFadeFadesItToo) {
    const Color faded(0.2f, 0.4f, 0.6f, 0.5f);
    const std::vector<MarkupChar> got =
        ParseMarkup("<color=#00FF0080>a</color><color=#FF0000>b</color>c", faded);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[0].color.a, 128.0f / 255 * 0.5f);
    EXPECT_FLOAT_EQ(got[0].color.g, 1.0f) << "the run's own colour, not mixed with the text's";
    EXPECT_FLOAT_EQ(got[0].color.r, 0.0f);
    EXPECT_FLOAT_EQ(got[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(got[1].color.r, 1.0f);
    EXPECT_EQ(got[2].color, faded) << "outside the runs, the text's colour as given";
    for (const MarkupChar& m : ParseMarkup("<color=#FFFFFF>x", Color(1, 1, 1, 0)))
        EXPECT_EQ(m.color.a, 0.0f) << "a text faded out hides its runs";
}

TEST(TextMarkupTest, StrippingLeavesTheVisibleTextByteForByte) {
    struct Case {
        const char* text;
        const char* visible;
    };
    const Case cases[] = {
        {"<color=#00FF00>120</color>/300", "120/300"},
        {"a<color=#FF0000>b<color=#0000FF80>c</color>d</color>e", "abcde"},
        {"<b>bold</b> <color=#GG0000>x", "<b>bold</b> <color=#GG0000>x"},
        {"</color>stray", "</color>stray"},
        {"<color=#FF0000>caf\u00e9", "caf\u00e9"},
        {"bad \xff byte", "bad ? byte"},
        {"<color=#FF0000", "<color=#FF0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripMarkup(c.text), c.visible) << c.text;
}

TEST(TextMarkupTest, BytesThatAreNotUtf8AreOneQuestionMarkEachAndNeverEatATag) {
    // A lead byte whose continuation is cut short by a tag: the tag still counts.
    const std::vector<MarkupChar> got = ParseMarkup("\xc3<color=#0000FF>x\xe2\x82", BASE);
    std::u32string chars;
    std::string colors;
    for (const MarkupChar& m : got) {
        chars += static_cast<char32_t>(m.code);
        colors += ColorLetter(m.color);
    }
    EXPECT_TRUE(chars == U"?x?");
    EXPECT_EQ(colors, ".bb");
}

// Broken UTF-8 beside a tag: each byte that is no part of a whole character is one '?', the tag
// still counts, and the stripped text holds exactly the characters the parser gives (the halves of a
// character cut by a tag are never glued together, and no overlong form turns into a '<').
TEST(TextMarkupTest, BrokenUtf8NextToATagReadsTheSameStrippedAsParsed) {
    struct Case {
        const char* text;
        const char* stripped;
        std::u32string parsed;
    };
    const Case cases[] = {
        {"\xc3<color=red>\xa9", "??", U"??"},                      // "é" cut in two by the tag
        {"\xe2\x82<color=red>\xac", "??", U"??"},                  // "€" cut after two bytes
        {"\xf0\x9f<color=red>\x98\x80", "???", U"???"},            // a four-byte character cut
        {"x\xe2\x82</color>\xac", "x?</color>?", U"x?</color>?"},  // a stray end tag is text
        {"<color=red>\xc3</color>\xa9", "??", U"??"},
        {"\xc0\xbc"
         "color=red>x",
         "??color=red>x", U"??color=red>x"},               // an overlong '<'
        {"\xe0\x80\xbc<color=red>y", "???y", U"???y"},     // a three-byte overlong '<'
        {"\xed\xa0\x80<color=red>z", "???z", U"???z"},     // a surrogate
        {"\xf4\x90\x80\x80<color=red>", "????", U"????"},  // past U+10FFFF
        {"\xff<color=red>\xfe", "??", U"??"},
        {"<color=red>caf\xc3\xa9</color>", "caf\xc3\xa9", U"caf\u00e9"},  // whole characters stay
        {"<color=red>\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        std::u32string parsed;
        for (const MarkupChar& m : ParseMarkup(c.text, BASE)) parsed += static_cast<char32_t>(m.code);
        EXPECT_TRUE(parsed == c.parsed) << c.text;
        const std::string stripped = StripMarkup(c.text);
        EXPECT_EQ(stripped, c.stripped) << c.text;
        // Read again, the stripped text gives the same characters and no tag.
        std::u32string again;
        for (const MarkupChar& m : ParseMarkup(stripped, BASE)) again += static_cast<char32_t>(m.code);
        EXPECT_TRUE(again == parsed) << c.text;
    }
}

}  // namespace

/*
 * Checks how look rows become RefLook records: colour text on its own, a written row with a bad
 * colour cell, and the shipped table with its pictures. The loaded records land in
 * RefLook::cacheMap, which outlives a single test, so a test empties it and loads its own rows
 * before reading. LogCapture holds the error lines, which tells a silent load from a reported one.
 */
#include "game/tables/RefLook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "game/tables/D2TableMgr.h"
#include "tests/game/tables/ShippedTable.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RefLookTest, ColoursReadAsHexOrNotAtAll) {
    struct Case {
        const char* text;
        bool reads;
        engine::Color colour;
    };
    const Case cases[] = {
        {"#FF8000", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"ff8000", true, {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
        {"  #00ff7F ", true, {0.0f, 1.0f, 127.0f / 255.0f, 1.0f}},
        {"#FF800", false, {}},
        {"#FF80001", false, {}},
        {"#GG0000", false, {}},
        {"red", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        // Outer spaces, a missing # and either letter case are accepted, but the digits must
        // number exactly six: "  #00ff7F " gives 0, 255 and 127 over 255, with alpha 1.
        const std::optional<engine::Color> got = RefLook::ParseColour(c.text);
        ASSERT_EQ(got.has_value(), c.reads) << '"' << c.text << '"';
        if (!c.reads) continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ((*got)[i], c.colour[i]) << '"' << c.text << "\" channel " << i;
    }
}

TEST(RefLookTest, ABadColourIsTheBadCellLineAndWhite) {
    RefLook::cacheMap->clear();
    LogCapture capture;
    D2TableMgr::LoadByTable<int32_t, RefLook>(
        *RefLook::cacheMap, D2TableMgr::LoadTableByText("look",
                                                       "n\nItemId\tName\tSoft\tScourer\tPattern\n"
                                                       "3\tMud\tbrown\t#102030\t Dots \n",
                                                       2, 3));
    ASSERT_EQ(RefLook::cacheMap->size(), 1u);
    const RefLook& r = RefLook::cacheMap->at(3);
    // A colour that does not read costs only its own cell: Soft turns white while Scourer on the
    // same row still loads, its last pair 30 in hex being 48.
    EXPECT_EQ(r.Soft, engine::Color(1.0f));
    EXPECT_FLOAT_EQ(r.Scourer.b, 48.0f / 255.0f);
    EXPECT_EQ(r.PatternPath(), "textures/Sponge/Dots");
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("表\"RefLook\"：第3行第Soft列数据填写错误: brown"));
}

TEST(RefLookTest, EveryShippedPatternHasItsPicture) {
    LogCapture capture;
    test::LoadShippedTable<RefLook>();
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    ASSERT_FALSE(RefLook::cacheMap->empty());
    EXPECT_TRUE(RefLook::cacheMap->at(0).Pattern.empty()) << "the starter sponge is the plain one";
    for (const auto& [id, look] : *RefLook::cacheMap) {
        EXPECT_FALSE(look.Name.empty()) << id;
        // An empty Pattern means a plain sponge, so there is no picture to look for.
        if (look.Pattern.empty()) continue;
        EXPECT_TRUE(
            std::filesystem::exists(std::string(SCOUR_SOURCE_DIR) + "/assets/" + look.PatternPath() + ".png"))
            << look.PatternPath();
    }
}

}  // namespace
}  // namespace scour

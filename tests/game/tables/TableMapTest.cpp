/*
 * Checks the two containers behind the tables: TableMap, which keeps rows in insertion order with
 * lookup by key, and RowMap, whose fields are found through a header that several rows can share.
 * The tests press on growth, copying, repeated column names and wide headers.
 */
#include "game/tables/TableMap.h"

#include <gtest/gtest.h>

#include <string>

namespace scour {
namespace {

TEST(TableMapTest, KeepsInsertionOrderAndFindsEveryKeyAcrossGrowth) {
    TableMap t;
    const int n = 5000;
    // 7919 and 5000 share no factor, so i * 7919 % n differs for every i and no key is added
    // twice; i = 1 gives 2919.
    for (int i = 0; i < n; ++i) {
        // Keys that differ only late, plus the empty key, plus a key that is a prefix of another.
        std::string key = i == 0 ? "" : "row-key-with-a-long-common-prefix-" + std::to_string(i * 7919 % n);
        ASSERT_TRUE(t.TryAdd(key, RowMap{{"V", std::to_string(i)}})) << key;
    }
    ASSERT_EQ(t.Size(), static_cast<size_t>(n));
    for (size_t i = 0; i < t.Size(); ++i) {
        const auto& [key, row] = t.At(i);
        EXPECT_EQ(*row.Find("V"), std::to_string(i));
        // Addresses are compared, so lookup by key must reach the very row stored at that
        // position, not an equal one.
        ASSERT_EQ(t.Find(key), &row);
    }
    // A second row under an existing key is refused and the first stays: the value remains "0" and
    // the size does not grow.
    EXPECT_FALSE(t.TryAdd("", RowMap{{"V", "again"}}));
    EXPECT_EQ(*t.Find("")->Find("V"), "0");
    EXPECT_EQ(t.Find("row-key-with-a-long-common-prefix-"), nullptr);
    EXPECT_EQ(t.Size(), static_cast<size_t>(n));

    TableMap copy = t;  // the index holds positions, so a copy looks up on its own
    t = TableMap();
    EXPECT_EQ(*copy.Find("")->Find("V"), "0");
    EXPECT_EQ(t.Find(""), nullptr);
}

TEST(TableMapTest, RowMapSetAddsOrReplacesWithoutTouchingASharedHeader) {
    auto header = RowMap::Header::FromColumns({"A", "B", "A"});
    RowMap shared(header, {"a", "b"});
    RowMap other = shared;
    // Adding C needs one more name, which must not appear in the header that shared still uses.
    other.Set("C", "c");
    other.Set("A", "z");
    EXPECT_EQ(shared.Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(other.Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(*other.Find("A"), "z");
    EXPECT_EQ(*shared.Find("A"), "a");
    // The third column repeats A and so points back to slot 0, which leaves two values per row for
    // three columns.
    EXPECT_EQ(header->slotOfColumn, (std::vector<uint32_t>{0, 1, 0}));
}

TEST(TableMapTest, WideHeadersFindEveryFieldAndRepeatsShareASlot) {
    std::vector<std::string> columns;
    for (int i = 0; i < 300; ++i) columns.push_back("F" + std::to_string(i % 120));
    auto header = RowMap::Header::FromColumns(columns);
    ASSERT_EQ(header->names.size(), 120u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(header->slotOfColumn[i], static_cast<uint32_t>(i % 120));
    EXPECT_EQ(header->Slot("F119"), 119);
    EXPECT_EQ(header->Slot("F120"), -1);
    RowMap row(header, std::vector<std::string>(120, "v"));
    row.Set("Extra", "e");  // a copied wide header keeps finding its names
    EXPECT_EQ(*row.Find("Extra"), "e");
    EXPECT_EQ(*row.Find("F7"), "v");
    EXPECT_EQ(header->Slot("Extra"), -1);
}

}  // namespace
}  // namespace scour

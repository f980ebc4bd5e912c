#include "game/tables/D2TableMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "game/tables/RefShop.h"
#include "game/tables/TaskType.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TableMap Parse(std::string_view text, std::string_view name = "t") {
    return D2TableMgr::LoadTableByText(name, text, 2, 3);
}

std::vector<std::string> Keys(const TableMap& t) {
    std::vector<std::string> keys;
    for (const auto& [k, row] : t) keys.push_back(k);
    return keys;
}

std::string Field(const TableMap& t, std::string_view key, std::string_view field) {
    const RowMap* row = t.Find(key);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and a placeholder text is returned instead of following a null pointer.
    EXPECT_NE(row, nullptr) << "no row " << key;
    if (!row) return "<no row>";
    const std::string* v = row->Find(field);
    return v ? *v : "<no field>";
}

TEST(D2TableMgrTest, ReadsRowsInFileOrderWithTrimmedCellsAndUntrimmedKeys) {
    LogCapture capture;
    TableMap t = Parse(
        "Id\tName\tCount\n"
        "Id\tName\tCount\n"
        "30\t  gold coin \t 5\n"
        " 7\tsponge\t1\n"
        "12\tmop\t-2\n");
    EXPECT_THAT(Keys(t), ElementsAre("30", " 7", "12"));
    EXPECT_EQ(Field(t, "30", "Name"), "gold coin");
    EXPECT_EQ(Field(t, "30", "Count"), "5");
    EXPECT_EQ(Field(t, " 7", "Id"), "7");  // the key keeps its space, the field does not
    EXPECT_FALSE(t.Contains("7"));
    EXPECT_THAT(t.At(0).second.Names(), ElementsAre("Id", "Name", "Count"));
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(D2TableMgrTest, CrLfLinesLoseTheirCarriageReturns) {
    LogCapture capture;
    TableMap t = Parse("notes\r\nA\tB\r\nx\ty\r\nz\tw \r\n");
    ASSERT_EQ(t.Size(), 2u);
    // The header is trimmed as well: a field left as "B\r" would not be found by the name "B" in
    // the checks below.
    EXPECT_THAT(t.At(0).second.Names(), ElementsAre("A", "B"));
    EXPECT_EQ(Field(t, "x", "B"), "y");
    EXPECT_EQ(Field(t, "z", "B"), "w");
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(D2TableMgrTest, CrLfBlankLineBeforeTheHeaderLosesTheTable) {
    // "\r" is a line of white space: it takes number 2, the header becomes line 3 and is read as a row.
    LogCapture capture;
    TableMap t = Parse("notes\r\n\r\nA\tB\r\nx\ty\r\n", "shop");
    // Reading stops at the first content line when no fields are known, so there is one error for
    // the table and not one per row.
    EXPECT_TRUE(t.Empty());
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("ParseTable fieldCnt null(fieldLine: 2), name: shop"));
}

TEST(D2TableMgrTest, EmptyPiecesTakeNoNumberButWhiteSpaceLinesDo) {
    LogCapture capture;
    // Lines: 1 notes, (empty piece), 2 header, 3 "   " skipped, 4 row, (empty pieces), 5 one cell,
    // 6 tab and space skipped, 7 row.
    TableMap t = Parse("\nnotes\n\nA\tB\n   \na\t1\n\n\nlonely\n\t \nb\t2\n\n", "tbl");
    EXPECT_THAT(Keys(t), ElementsAre("a", "b"));
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("这是一个空行,表:tbl , 行:5"));
}

TEST(D2TableMgrTest, TrulyEmptySecondLineIsNotCountedSoTheNextLineIsTheHeader) {
    LogCapture capture;
    TableMap t = Parse("notes\n\nA\tB\nx\ty\n");
    EXPECT_EQ(Field(t, "x", "B"), "y");
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(D2TableMgrTest, HeaderOfOnlySpacesStopsAtTheFirstContentLine) {
    LogCapture capture;
    TableMap t = Parse("notes\n   \t \nx\ty\nz\tw\n", "task");
    EXPECT_TRUE(t.Empty());
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("ParseTable fieldCnt null(fieldLine: 2), name: task"));
}

TEST(D2TableMgrTest, HeaderAfterTheFirstContentLineIsNeverReached) {
    LogCapture capture;
    TableMap t = D2TableMgr::LoadTableByText("t", "a\tb\nc\td\nA\tB\ne\tf\n", 3, 2);
    EXPECT_TRUE(t.Empty());
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("ParseTable fieldCnt null(fieldLine: 3), name: t"));
}

TEST(D2TableMgrTest, RowLengthRules) {
    struct Case {
        const char* header;
        const char* row;
        bool accepted;
        std::vector<std::string> values;  // in header order
    };
    // A row with a single cell is refused when the header has more than one field. Otherwise the
    // header decides the width: a short row is padded with empty values and a long one is cut.
    const Case cases[] = {
        {"A\tB", "only", false, {}},                       // one cell, two fields
        {"A", "only", true, {"only"}},                     // one cell, one field
        {"A\tB\tC\tD", "k\tv", true, {"k", "v", "", ""}},  // short row: missing cells are empty
        {"A\tB", "k\tv\textra\tmore", true, {"k", "v"}},   // long row: extra cells ignored
        {"A\tB\tC", "k\t\t", true, {"k", "", ""}},         // empty cells are kept
        {"A\t\tC", "k\tmid\tc", true, {"k", "mid", "c"}},  // two tabs make an empty field name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " | " + c.row);
        LogCapture capture;
        TableMap t = Parse(std::string("notes\n") + c.header + "\n" + c.row + "\n");
        if (!c.accepted) {
            EXPECT_TRUE(t.Empty());
            EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("这是一个空行,表:t , 行:3"));
            continue;
        }
        ASSERT_EQ(t.Size(), 1u);
        EXPECT_EQ(t.At(0).second.Values(), c.values);
        EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
    }
}

TEST(D2TableMgrTest, RepeatedFieldNameTakesTheLaterColumnEvenWhenItIsMissing) {
    TableMap t = Parse("n\nA\tB\tA\nk\tfirst\tsecond\nm\tonly\n");
    EXPECT_THAT(t.At(0).second.Names(), ElementsAre("A", "B"));
    // The row key still comes from the first cell, "k", although field A holds the third cell. The
    // repeated name keeps its first position in Names but takes its value from the later column.
    EXPECT_EQ(Field(t, "k", "A"), "second");
    EXPECT_EQ(Field(t, "m", "A"), "");  // the third cell is missing: the later, empty column wins
    EXPECT_EQ(Field(t, "m", "B"), "only");
}

TEST(D2TableMgrTest, DuplicateTextKeyKeepsTheFirstRow) {
    LogCapture capture;
    TableMap t = Parse("n\nId\tV\n1\tfirst\n2\tother\n1\tsecond\n", "shop");
    EXPECT_THAT(Keys(t), ElementsAre("1", "2"));
    EXPECT_EQ(Field(t, "1", "V"), "first");
    auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("表:shop"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("键:1"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("行:5"));
}

TEST(D2TableMgrTest, LoadTableUsesTheAssetNameAndGivesNothingForNoAsset) {
    LogCapture capture;
    // A null asset gives an empty table with nothing logged at any level, so a caller has to
    // report the missing asset itself.
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).Empty());
    EXPECT_TRUE(capture.Entries().empty());
    engine::TextAsset asset("sign", "n\nDay\tRewardType\nx\n");
    D2TableMgr::LoadTable(&asset, 2, 3);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("这是一个空行,表:sign , 行:3"));
}

TEST(D2TableMgrTest, ShortNameDropsThePrefixAndLowerCases) {
    // This short form is the one that appears in the typed stage's log lines, such as
    // "LoadTable:<shop>".
    EXPECT_EQ(D2TableMgr::ShortName("RefShop"), "shop");
    EXPECT_EQ(D2TableMgr::ShortName("RefTaskInfo"), "taskinfo");
    EXPECT_EQ(D2TableMgr::ShortName("Ref"), "");
}

// --- typed stage ---

constexpr const char* kShopHeader = "notes\nItemId\tUnLockType\tParam\tDesc\n";

TEST(D2TableMgrTest, TypedStageBuildsRecordsAndLogsTheCount) {
    LogCapture capture;
    std::map<int32_t, RefShop> shop;
    TableMap t = Parse(std::string(kShopHeader) + "1\tNone\t0\tFree\n2\tGold\t300\tCosts {0} gold\n");
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the template arguments.
    EXPECT_TRUE((D2TableMgr::LoadByTable<int32_t, RefShop>(shop, t)));
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[2].ItemId, 2);
    EXPECT_EQ(shop[2].UnLockType, UnLockType::Gold);
    EXPECT_EQ(shop[2].Param, 300);
    EXPECT_EQ(shop[2].Desc, "Costs {0} gold");
    // Row numbers start at 3, the first content line, so the second accepted row is 4.
    EXPECT_EQ(shop[1].line, 3);
    EXPECT_EQ(shop[2].line, 4);
    EXPECT_THAT(capture.Messages(LogLevel::Info), ElementsAre("LoadTable:<shop> end !!! cnt:2"));
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(D2TableMgrTest, TypedRowNumbersCountAcceptedRowsNotFileLines) {
    LogCapture capture;
    std::map<int32_t, RefShop> shop;
    // No Desc column: every record reports it, with row numbers 3 and 4 although the rows sit on lines 4
    // and 6.
    TableMap t = Parse("notes\nItemId\tUnLockType\tParam\n  \n1\tNone\t0\nx\n2\tGold\t5\n");
    // The text stage reports "x" by its file line, 5, but the typed stage numbers the surviving
    // rows from 3. The two kinds of number in one log therefore cannot be compared directly.
    D2TableMgr::LoadByTable<int32_t, RefShop>(shop, t);
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("这是一个空行,表:t , 行:5", "表\"RefShop\"：第3行第Desc列数据填写错误: ",
                            "表\"RefShop\"：第4行第Desc列数据填写错误: "));
    // A missing column does not drop the record; the field is left empty and the row still enters
    // the map.
    EXPECT_EQ(shop.at(2).Desc, "");
}

TEST(D2TableMgrTest, LaterTypedKeyWinsAndBadIntegerKeysFallToZero) {
    LogCapture capture;
    std::map<int32_t, RefShop> shop;
    // "1" and " 1" are different text keys but the same item id; "abc" and "" both become 0.
    TableMap t = Parse(std::string(kShopHeader) +
                       "1\tGold\t10\tfirst\n 1\tTask\t20\tsecond\nabc\tGold\t1\tzero-a\n\tGold\t2\tzero-b\n");
    ASSERT_EQ(t.Size(), 4u);
    // The integer keys come out as 1, 1, 0, 0 and a later record overwrites an earlier one, while
    // the text stage keeps the first of two equal keys. Item 1 therefore ends with row number 4,
    // and the unreadable "abc" is not reported.
    D2TableMgr::LoadByTable<int32_t, RefShop>(shop, t);
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop.at(1).Desc, "second");
    EXPECT_EQ(shop.at(1).line, 4);
    EXPECT_EQ(shop.at(0).Desc, "zero-b");
    EXPECT_THAT(capture.Messages(LogLevel::Error), IsEmpty());
}

TEST(D2TableMgrTest, LoadingTwiceReplacesSameKeysAndKeepsTheOthers) {
    LogCapture capture;
    std::map<int32_t, RefShop> shop;
    D2TableMgr::LoadByTable<int32_t, RefShop>(
        shop, Parse(std::string(kShopHeader) + "1\tNone\t0\ta\n2\tNone\t0\tb\n"));
    // The map is not cleared before loading: key 1 stays, key 2 is replaced and key 3 is added.
    // The logged count is the size of the map, 3, and not the two rows of this table.
    D2TableMgr::LoadByTable<int32_t, RefShop>(
        shop, Parse(std::string(kShopHeader) + "2\tGold\t9\tB\n3\tNone\t0\tc\n"));
    ASSERT_EQ(shop.size(), 3u);
    EXPECT_EQ(shop.at(1).Desc, "a");
    EXPECT_EQ(shop.at(2).Desc, "B");
    EXPECT_THAT(capture.Messages(LogLevel::Info),
                ElementsAre("LoadTable:<shop> end !!! cnt:2", "LoadTable:<shop> end !!! cnt:3"));
}

// Records keyed by text and by an enumeration, to reach the key rules the game's own tables do not use.
struct RefNamed : RefBase {
    static constexpr std::string_view className = "RefNamed";
    // Names the column that supplies the typed key; it need not be the first column of the table.
    std::string GetFirstKeyName() const override { return "Name"; }
    std::string_view ClassName() const override { return className; }
    void LoadByLine(const RowMap& v, int32_t l) override {
        // The base call makes v the current row, which GetInt then reads, so it has to come before
        // the getters.
        RefBase::LoadByLine(v, l);
        Value = GetInt("Value");
    }
    int32_t Value = 0;
};

// Loading is inherited, so what differs from RefNamed is the key column and the class name shown
// in messages.
struct RefCounter : RefNamed {
    static constexpr std::string_view className = "RefCounter";
    std::string GetFirstKeyName() const override { return "Type"; }
    std::string_view ClassName() const override { return className; }
};

TEST(D2TableMgrTest, TextKeyWithoutItsColumnFailsEveryRow) {
    LogCapture capture;
    std::map<std::string, RefNamed> named;
    D2TableMgr::LoadByTable<std::string, RefNamed>(named, Parse("n\nId\tValue\na\t1\nb\t2\n"));
    EXPECT_TRUE(named.empty());
    auto errors = capture.Messages(LogLevel::Error);
    // Two errors for each of the two rows: one that names the missing column, then one for the
    // failed row.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Name"));
    EXPECT_EQ(errors[1], "named表第3行解析错误 字段填写错误或是枚举不存在或是存在空行");
    EXPECT_EQ(errors[3], "named表第4行解析错误 字段填写错误或是枚举不存在或是存在空行");
    EXPECT_THAT(capture.Messages(LogLevel::Info), ElementsAre("LoadTable:<named> end !!! cnt:0"));
}

TEST(D2TableMgrTest, TextKeysAreTheTrimmedCell) {
    std::map<std::string, RefNamed> named;
    // The key column is second here. The text stage keys these rows "1" and "2", while the typed
    // stage keys them "mop" and "". An empty cell is a valid text key as long as its column
    // exists.
    D2TableMgr::LoadByTable<std::string, RefNamed>(named, Parse("n\nValue\tName\n1\t mop \n2\t\n"));
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named.at("mop").Value, 1);
    EXPECT_EQ(named.at("").Value, 2);
}

TEST(D2TableMgrTest, EnumerationKeysByNameOrNumberAndBadOnesFail) {
    LogCapture capture;
    std::map<TaskType, RefCounter> counters;
    D2TableMgr::LoadByTable<TaskType, RefCounter>(
        counters, Parse("n\nType\tValue\ngradenum\t1\n3\t2\nBogus\t3\n\t4\n9\t5\n"));
    // "gradenum" matches whatever its case and "3" is taken as the number of BestScore. "Bogus",
    // the empty cell and 9 are refused on rows 5, 6 and 7 with two errors each, which makes six; a
    // bad enumeration key does not fall back to a default as a bad integer key does.
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters.at(TaskType::GradeNum).Value, 1);
    EXPECT_EQ(counters.at(TaskType::BestScore).Value, 2);
    auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Bogus"));
    EXPECT_EQ(errors[1], "counter表第5行解析错误 字段填写错误或是枚举不存在或是存在空行");
    EXPECT_EQ(errors[3], "counter表第6行解析错误 字段填写错误或是枚举不存在或是存在空行");
    EXPECT_EQ(errors[5], "counter表第7行解析错误 字段填写错误或是枚举不存在或是存在空行");
}

}  // namespace
}  // namespace scour

/*
 * Checks how a record turns the text cells of its current row into numbers, booleans, enumerations
 * and lists, and what is logged on the way. RefProbe opens the getters of RefBase to the tests and
 * loads one row built in memory; E1 and E2 build the messages expected for a bad or missing cell
 * and for an unknown enumeration member. The getters give a default value instead of failing, so
 * the log is what tells a bad cell from a real zero or false. ParseValue, tested last, reports
 * failure through an empty optional instead.
 */
#include "game/tables/RefBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RewardType.h"
#include "game/tables/TaskType.h"
#include "game/tables/UnLockType.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A record that hands its getters to the test while its row is current.
class RefProbe : public RefBase {
  public:
    static constexpr std::string_view className = "RefProbe";
    std::string_view ClassName() const override { return className; }
    using RefBase::GetBool;
    using RefBase::GetEnum;
    using RefBase::GetFloat;
    using RefBase::GetInt;
    using RefBase::GetList;
    using RefBase::GetString;

    // Keeps its own copy of the row: the current row is only borrowed.
    explicit RefProbe(RowMap r, int32_t rowNumber = 3) : row(std::move(r)) { LoadByLine(row, rowNumber); }
    // A destructor body runs before the members are destroyed, so the borrowed row is dropped
    // while it still exists. The RefBase part is destroyed after row, which would be too late.
    ~RefProbe() override { ClearData(); }

  private:
    RowMap row;
};

// A missing column gives the same message as a bad cell, with the text left empty.
std::string E1(int line, std::string_view column, std::string_view text) {
    return fmt::format("表\"RefProbe\"：第{}行第{}列数据填写错误: {}", line, column, text);
}
std::string E2(std::string_view column, std::string_view enumName, std::string_view text) {
    return fmt::format("字段名{}:填写错误 {}枚举不存在{}这个值, 将返回一个默认值", column, enumName, text);
}

TEST(RefBaseTest, LoadByLineMakesTheRowCurrentAndClearDataDropsIt) {
    RowMap row{{"A", "1"}};
    {
        RefProbe probe(row, 7);
        EXPECT_EQ(probe.line, 7);
        EXPECT_EQ(probe.GetInt("A"), 1);
    }
    RefBase plain;
    // A record that does not override GetFirstKeyName looks for a key column called "refbase".
    EXPECT_EQ(plain.GetFirstKeyName(), "refbase");
}

TEST(RefBaseTest, IntAndFloatAreSilentOnBadTextAndReportAMissingColumn) {
    LogCapture capture;
    // Text that is not a number gives 0 without a log entry; a column that is not in the row gives
    // 0 and an error.
    RefProbe probe(RowMap{{"I", "42"},
                          {"Neg", "-17"},
                          {"Plus", "+8"},
                          {"Spaced", " 12 "},
                          {"Letters", "abc"},
                          {"Frac", "1.5"},
                          {"Big", "3000000000"},
                          {"Empty", ""},
                          {"F", "2.5"},
                          {"Exp", "-1e2"},
                          {"Dot", ".25"},
                          {"Comma", "1,5"},
                          {"Inf", "inf"}});
    EXPECT_EQ(probe.GetInt("I"), 42);
    EXPECT_EQ(probe.GetInt("Neg"), -17);
    EXPECT_EQ(probe.GetInt("Plus"), 8);
    EXPECT_EQ(probe.GetInt("Spaced"), 12);
    EXPECT_EQ(probe.GetInt("Letters"), 0);
    // A fraction is refused as a whole and not cut to 1.
    EXPECT_EQ(probe.GetInt("Frac"), 0);
    // Above 2147483647, the largest 32-bit value; the result is 0 and not a wrapped number.
    EXPECT_EQ(probe.GetInt("Big"), 0);
    EXPECT_EQ(probe.GetInt("Empty"), 0);
    EXPECT_FLOAT_EQ(probe.GetFloat("F"), 2.5f);
    EXPECT_FLOAT_EQ(probe.GetFloat("Exp"), -100.0f);
    EXPECT_FLOAT_EQ(probe.GetFloat("Dot"), 0.25f);
    EXPECT_FLOAT_EQ(probe.GetFloat("I"), 42.0f);
    EXPECT_EQ(probe.GetFloat("Comma"), 0.0f);  // no locale: a comma is no decimal point
    EXPECT_EQ(probe.GetFloat("Inf"), 0.0f);
    EXPECT_EQ(probe.GetFloat("Letters"), 0.0f);
    EXPECT_EQ(probe.GetFloat("Empty"), 0.0f);
    // Checked at every log level, and before the missing columns are read, so the errors below can
    // come from those two calls alone.
    EXPECT_THAT(capture.Entries(), IsEmpty());

    EXPECT_EQ(probe.GetInt("Nope"), 0);
    EXPECT_EQ(probe.GetFloat("Gone"), 0.0f);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre(E1(3, "Nope", ""), E1(3, "Gone", "")));
}

// The game reads bad numbers as 0 silently; a listener (the designers' checker) hears of each, told
// whether the text was a number out of range. Good numbers and blank cells are not told.
TEST(RefBaseTest, AZeroedCellListenerHearsOfEachBadNumberAndWhetherItIsOutOfRange) {
    // integer chooses GetInt or GetFloat, told says whether the listener is called, and outOfRange
    // is what it should then hear. "+2147483648" is one above the int32 limit and counts as out of
    // range, as does "-1e-50", which is too small for a float; "1e" is malformed and does not.
    struct Case {
        const char* text;
        bool integer;
        bool told;
        bool outOfRange;
    } cases[] = {
        {"99999999999999999999", true, true, true}, {"-3000000000", true, true, true},
        {"+2147483648", true, true, true},          {"abc", true, true, false},
        {"1.5", true, true, false},                 {"-", true, true, false},
        {"12x", true, true, false},                 {"1e50", false, true, true},
        {"-1e-50", false, true, true},              {"123456789e40", false, true, true},
        {"1,5", false, true, false},                {"inf", false, true, false},
        {"1e", false, true, false},                 {".", false, true, false},
        {"2147483647", true, false, false},         {" 7 ", true, false, false},
        {"2.5e3", false, false, false},             {"", true, false, false},
        {" \t ", true, false, false},                {"  ", false, false, false},
    };
    std::vector<RefBase::ZeroedCell> heard;
    // Owned copies of the text, so the comparison below does not depend on how long cell.text
    // stays valid.
    std::vector<std::string> texts;
    auto previous = RefBase::SetZeroedCellListener([&](const RefBase::ZeroedCell& cell) {
        heard.push_back(cell);
        texts.emplace_back(cell.text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Earlier entries point at the row of a probe that no longer exists, so they are dropped
        // before the next case.
        heard.clear();
        RowMap row{{"K", "1"}, {"N", c.text}};
        RefProbe probe(row);
        // A cell that is told must read as 0. Otherwise the value is compared with a direct parse,
        // where a blank cell has no number and counts as 0.
        if (c.integer)
            EXPECT_EQ(probe.GetInt("N"), c.told ? 0 : CellText::ParseInt32(c.text).value_or(0));
        else
            EXPECT_EQ(probe.GetFloat("N"), c.told ? 0.0f : CellText::ParseFloat(c.text).value_or(0.0f));
        ASSERT_EQ(heard.size(), c.told ? 1u : 0u);
        if (!c.told) continue;
        EXPECT_EQ(heard[0].column, "N");
        // texts is not cleared between cases, so the entry for this case is the last one.
        EXPECT_EQ(texts.back(), c.text);
        EXPECT_EQ(heard[0].integer, c.integer);
        EXPECT_EQ(heard[0].outOfRange, c.outOfRange);
        ASSERT_NE(heard[0].row, nullptr);
        // Column K identifies the row. The probe is alive until the end of this pass, so its row
        // can still be read here.
        EXPECT_EQ(*heard[0].row->Find("K"), "1") << "the row is the one being read";
    }
    // The lambda refers to the local vectors, so the previous listener is put back before they go
    // out of scope.
    RefBase::SetZeroedCellListener(std::move(previous));
}

TEST(RefBaseTest, BoolIsReportedWhenItIsNotAWord) {
    LogCapture capture;
    RefProbe probe(RowMap{{"T", "TRUE"}, {"F", "false"}, {"Yes", "yes"}, {"Empty", ""}}, 5);
    EXPECT_TRUE(probe.GetBool("T"));
    EXPECT_FALSE(probe.GetBool("F"));
    // An empty cell is a silent false, while "yes" and a missing column also give false but are
    // reported.
    EXPECT_FALSE(probe.GetBool("Empty"));
    EXPECT_THAT(capture.Entries(), IsEmpty());
    EXPECT_FALSE(probe.GetBool("Yes"));
    EXPECT_FALSE(probe.GetBool("Missing"));
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre(E1(5, "Yes", "yes"), E1(5, "Missing", "")));
}

TEST(RefBaseTest, StringGivesTheCellOrEmpty) {
    LogCapture capture;
    RefProbe probe(RowMap{{"S", "Costs {0} gold"}});
    EXPECT_EQ(probe.GetString("S"), "Costs {0} gold");
    EXPECT_EQ(probe.GetString("Desc"), "");
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre(E1(3, "Desc", "")));
}

TEST(RefBaseTest, EnumByNameInAnyCaseOrByNumber) {
    struct Case {
        const char* cell;
        UnLockType expected;
        bool reported;
    };
    const Case cases[] = {
        {"Gold", UnLockType::Gold, false}, {"gold", UnLockType::Gold, false},
        {"TASK", UnLockType::Task, false}, {"2", UnLockType::Task, false},
        {"", UnLockType::None, false},     {"Silver", UnLockType::None, true},
        {"7", UnLockType::None, true},     {"-1", UnLockType::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // A fresh capture for each cell, so one case's error cannot be taken for another's.
        LogCapture capture;
        RefProbe probe(RowMap{{"UnLockType", c.cell}});
        // Numbers must belong to a member: "2" gives Task, but "7" and "-1" fall back to None and
        // are reported like the unknown name "Silver". An empty cell gives None without a report.
        EXPECT_EQ(probe.GetEnum<UnLockType>("UnLockType"), c.expected);
        if (c.reported)
            EXPECT_THAT(capture.Messages(LogLevel::Error),
                        ElementsAre(E2("UnLockType", "UnLockType", c.cell)));
        else
            EXPECT_THAT(capture.Entries(), IsEmpty());
    }
}

TEST(RefBaseTest, EnumWithoutItsColumnReportsBothLines) {
    LogCapture capture;
    RefProbe probe(RowMap{{"Other", "1"}}, 4);
    // The missing column is reported first with its row number, then its empty text is reported as
    // an unknown member. An empty cell in a column that exists logs neither.
    EXPECT_EQ(probe.GetEnum<TaskType>("TaskType"), TaskType::Nothing);
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre(E1(4, "TaskType", ""), E2("TaskType", "TaskType", "")));
}

TEST(RefBaseTest, ListFromACell) {
    LogCapture capture;
    RefProbe probe(RowMap{{"Ints", "1;;2"}, {"Kinds", "coin; Item"}, {"Bad", "1;x;3"}, {"Empty", ""}}, 6);
    // The empty piece between the two separators becomes 0, so later values keep their position.
    EXPECT_THAT(probe.GetList<int32_t>("Ints"), ElementsAre(1, 0, 2));
    EXPECT_THAT(probe.GetList<RewardType>("Kinds"), ElementsAre(RewardType::Coin, RewardType::Item));
    EXPECT_THAT(probe.GetList<std::string>("Kinds"), ElementsAre("coin", "Item"));
    // An empty cell gives an empty list, not a list holding one 0.
    EXPECT_THAT(probe.GetList<int32_t>("Empty"), IsEmpty());
    EXPECT_THAT(capture.Entries(), IsEmpty());

    // A bad piece also becomes 0 and keeps its place. It logs two lines: one for the piece "x" and
    // one for the cell with its whole text and row number.
    EXPECT_THAT(probe.GetList<int32_t>("Bad"), ElementsAre(1, 0, 3));
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("ParseValue type:int32, value:x, failed: not a 32-bit decimal integer",
                            E1(6, "Bad", "1;x;3")));
    capture.Clear();
    EXPECT_THAT(probe.GetList<int32_t>("Missing"), IsEmpty());
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre(E1(6, "Missing", "")));
}

TEST(RefBaseTest, ListFromText) {
    LogCapture capture;
    // This overload is static and takes the text and separator directly, so its messages can quote
    // the text but no row or column.
    EXPECT_THAT(RefProbe::GetList<float>("1.5|2| 3", '|'), ElementsAre(1.5f, 2.0f, 3.0f));
    EXPECT_THAT(capture.Entries(), IsEmpty());
    EXPECT_THAT(RefProbe::GetList<bool>("true,maybe", ','), ElementsAre(true, false));
    // Empty text is reported here, unlike the empty cell in the test above.
    EXPECT_THAT(RefProbe::GetList<int32_t>("", ','), IsEmpty());
    EXPECT_THAT(capture.Messages(LogLevel::Error),
                ElementsAre("ParseValue type:bool, value:maybe, failed: not true or false",
                            "字符串转换失败,原字符串为true,maybe", "原字符串：为空"));
}

TEST(RefBaseTest, ParseValueByType) {
    using Mgr = RefDataMgr;
    LogCapture capture;
    // The result is an optional. An empty one is unequal to any plain value, so the comparison
    // with false below also proves that the parse succeeded.
    EXPECT_EQ(Mgr::ParseValue<float>("0"), 0.0f);
    EXPECT_EQ(Mgr::ParseValue<float>("   "), 0.0f);
    EXPECT_EQ(Mgr::ParseValue<float>(" -0.5 "), -0.5f);
    EXPECT_EQ(Mgr::ParseValue<int32_t>(""), 0);
    EXPECT_EQ(Mgr::ParseValue<int32_t>("  "), 0);
    EXPECT_EQ(Mgr::ParseValue<int32_t>(" 12 "), 12);
    EXPECT_EQ(Mgr::ParseValue<int64_t>("9000000000"), 9000000000LL);
    EXPECT_EQ(Mgr::ParseValue<std::string>("  a b  "), "a b");
    EXPECT_EQ(Mgr::ParseValue<std::string>(""), "");
    EXPECT_EQ(Mgr::ParseValue<bool>(" False "), false);
    EXPECT_EQ(Mgr::ParseValue<TaskType>("bestscore"), TaskType::BestScore);
    EXPECT_EQ(Mgr::ParseValue<TaskType>(""), TaskType::Nothing);
    EXPECT_THAT(capture.Entries(), IsEmpty());

    EXPECT_EQ(Mgr::ParseValue<int32_t>("ab"), std::nullopt);
    // Blank text is refused for int64 although int32 and float read it as 0.
    EXPECT_EQ(Mgr::ParseValue<int64_t>("  "), std::nullopt);
    // The name is refused because no member matches, not because of its spaces; the message quotes
    // the text untrimmed.
    EXPECT_EQ(Mgr::ParseValue<TaskType>(" Jumps "), std::nullopt);
    EXPECT_THAT(
        capture.Messages(LogLevel::Error),
        ElementsAre("ParseValue type:int32, value:ab, failed: not a 32-bit decimal integer",
                    "ParseValue type:int64, value:  , failed: not a 64-bit decimal integer",
                    "ParseValue type:TaskType, value: Jumps , failed: no member has that name or number"));
}

}  // namespace
}  // namespace scour

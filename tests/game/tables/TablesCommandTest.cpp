// Runs the real executable: scour tables [--as ...] FILE...
#include <stdio.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace scour {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What one run of the program left behind, for the tests to compare.
struct CommandRun {
    // Stays -1 when the pipe could not be opened, and is -1 too when the shell did not exit
    // normally, so it never equals an expected 0, 1 or 2.
    int status = -1;
    std::vector<std::string> out;  // standard output, by line
    std::string err;
};

// Runs the program through the shell and waits for it to end. popen hands over a single stream, so
// standard output comes through the pipe and standard error goes to a file in the folder, which is
// read afterwards. The args are pasted in unchanged, so file paths have to go through Quote. A
// second run in the same folder overwrites stderr.txt, but the earlier CommandRun keeps its own
// copy of the text.
CommandRun RunScour(const testing_support::TempFolder& folder, const std::string& args) {
    CommandRun r;
    const std::string errPath = (folder.Path() / "stderr.txt").string();
    const std::string cmd = std::string("'") + SCOUR_BINARY + "' " + args + " 2>'" + errPath + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "popen failed: " << cmd;
        return r;
    }
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
    // The pipe has been drained by now, so the program cannot be stuck on a full one. pclose waits
    // for the end of the run, which makes the error file complete before it is opened below. It
    // returns a wait status, from which the exit code still has to be taken.
    int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(all);
    for (std::string l; std::getline(lines, l);) r.out.push_back(l);
    std::ifstream e(errPath, std::ios::binary);
    std::ostringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

// Single quotes keep the shell from splitting a path at spaces or expanding characters in it.
std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(TablesCommandTest, PrintsRowsInFileOrderThenRecordsInKeyOrder) {
    testing_support::TempFolder folder;
    auto file = folder.Write("shop.txt",
                             "item\tunlock\tparam\tdesc\r\n"
                             "ItemId\tUnLockType\tParam\tDesc\r\n"
                             "12\tGold\t500\tCosts {0} gold\r\n"
                             "3\ttask\t1001\tReach a best score of {0}\r\n"
                             "12\tNone\t0\tdropped\r\n"
                             "lonely\r\n"
                             "abc\tPlatinum\tx\r\n");
    CommandRun r = RunScour(folder, "tables --log-format plain --as shop " + Quote(file));
    EXPECT_EQ(r.status, 1) << "the checker fails on its error lines: " << r.err;
    // Rows keep the order of the file: 12, 3, abc. Records follow their numeric key: "abc" is no
    // number and lands under 0, so it comes first, before 3 and 12. Rows show the cell as typed
    // ("task"), records the value it was read as ("Task").
    EXPECT_THAT(
        r.out,
        ElementsAre(
            R"({"row":"12","fields":{"ItemId":"12","UnLockType":"Gold","Param":"500","Desc":"Costs {0} gold"}})",
            R"({"row":"3","fields":{"ItemId":"3","UnLockType":"task","Param":"1001","Desc":"Reach a best score of {0}"}})",
            R"({"row":"abc","fields":{"ItemId":"abc","UnLockType":"Platinum","Param":"x","Desc":""}})",
            R"({"record":{"ItemId":0,"UnLockType":"None","Param":0,"Desc":""}})",
            R"({"record":{"ItemId":3,"UnLockType":"Task","Param":1001,"Desc":"Reach a best score of {0}"}})",
            R"({"record":{"ItemId":12,"UnLockType":"Gold","Param":500,"Desc":"Costs {0} gold"}})"));
    EXPECT_THAT(r.err, HasSubstr("error: 这是一个空行,表:shop , 行:6\n"));
    EXPECT_THAT(r.err, HasSubstr("键:12 , 行:5"));
    EXPECT_THAT(
        r.err,
        HasSubstr("error: 字段名UnLockType:填写错误 UnLockType枚举不存在Platinum这个值, 将返回一个默认值\n"));
    // Three of the five data lines count: the repeated key and the line with a single cell are
    // left out.
    EXPECT_THAT(r.err, HasSubstr("info: LoadTable:<shop> end !!! cnt:3\n"));
}

// The missing file is given first, so the rows of the second prove that the command goes on after
// a failure, and the status still reports it.
TEST(TablesCommandTest, UnreadableFileIsNamedAndTheOthersStillPrint) {
    testing_support::TempFolder folder;
    auto good = folder.Write("task.txt", "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n");
    auto missing = folder.Path() / "nothere.txt";
    CommandRun r = RunScour(folder, "tables --as task " + Quote(missing) + " " + Quote(good));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(missing.string()));
    EXPECT_THAT(
        r.out,
        ElementsAre(R"({"row":"1001","fields":{"TaskId":"1001","TaskType":"BestScore","Condition":"500"}})",
                    R"({"record":{"TaskId":1001,"TaskType":"BestScore","Condition":500}})"));
}

// A table is read whole: one past the size any table reaches (or a device that never ends) is not read,
// with a line saying why, and the other files still print.
TEST(TablesCommandTest, AFileLargerThanAnyTableIsRefusedAndTheOthersStillPrint) {
    testing_support::TempFolder folder;
    auto good = folder.Write("task.txt", "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n");
    // The first line alone is one byte over 16 MiB, so the refusal does not depend on what the
    // rows hold.
    auto huge = folder.Write("huge.txt", "n" + std::string(16 * 1024 * 1024, 'x') + "\nKey\tV\n1\t2\n");
    // /dev/zero has no end and no useful size to ask for in advance, so the limit must also hold
    // while reading; otherwise this run would not come back.
    for (const std::string& big : {huge.string(), std::string("/dev/zero")}) {
        CommandRun r = RunScour(folder, "tables --log-format plain " + Quote(big) + " " + Quote(good));
        EXPECT_EQ(r.status, 1) << r.err;
        // Standard error is compared whole, so the refusal has to be its only line and the good
        // file must add nothing.
        EXPECT_EQ(r.err, "error: tables: " + big + ": larger than 16 MiB, more than any design table holds: not read\n");
        EXPECT_THAT(r.out, ElementsAre(R"({"row":"1001","fields":{"TaskId":"1001","TaskType":"BestScore","Condition":"500"}})"));
    }
}

TEST(TablesCommandTest, StrayBytesInACellStillGiveJsonLines) {
    testing_support::TempFolder folder;
    auto file =
        folder.Write("sign.txt", std::string("n\nDay\tRewardType\tRewardNum\n1\tCoin\t\xff\xfe 5\n", 34));
    CommandRun r = RunScour(folder, "tables --as sign " + Quote(file));
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 2u);
    for (const std::string& line : r.out) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(r.out[1])["record"]["RewardNum"], 0);
}

TEST(TablesCommandTest, TheCheckerFailsOnAnyErrorLineAndSaysWhenATableIsEmpty) {
    struct Case {
        const char* what;
        const char* text;
        int status;
        const char* says;  // in standard error; null for no error line at all
    };
    const Case cases[] = {
        {"a clean table", "n\nTaskId\tTaskType\tCondition\n1001\tBestScore\t500\n", 0, nullptr},
        {"a bad enumeration name", "n\nTaskId\tTaskType\tCondition\n1001\tWorstScore\t500\n", 1,
         "WorstScore"},
        {"a duplicate key", "n\nTaskId\tTaskType\tCondition\n1\tBestScore\t5\n1\tBestScore\t6\n", 1, "键:1"},
        {"nothing at all", "", 1, "no header"},
        {"notes only", "the notes line\n", 1, "no header"},
        {"a blank field-name line", "n\n \t \nTaskId\tTaskType\n", 1, "no header"},
        {"a header and no rows", "n\nTaskId\tTaskType\tCondition\n", 1, "no rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        auto file = folder.Write("task.txt", c.text);
        CommandRun r = RunScour(folder, "tables --log-format plain --as task " + Quote(file));
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.says) {
            EXPECT_THAT(r.err, HasSubstr(c.says));
        } else {
            // The plain log format starts an error line with "error:", so its absence means no
            // error was logged at all; other lines may still be there.
            EXPECT_THAT(r.err, ::testing::Not(HasSubstr("error:")));
        }
        // The texts starting with "no " are checked again with the full prefix, which must name
        // the file. The null pointer is replaced first, because a string_view cannot be built from
        // one.
        if (std::string_view(c.says ? c.says : "").starts_with("no ")) {
            EXPECT_THAT(r.err, HasSubstr("error: tables: " + file.string() + ": " + c.says));
        }
    }
}

// The game reads a number cell that is no number, or out of range, as 0 without a word; the checker
// says so for each such cell with --as, as a warning that leaves the exit status as it was.
TEST(TablesCommandTest, EachNumberCellReadAsZeroIsAWarningNamingTableRowAndColumn) {
    testing_support::TempFolder folder;
    // Row 1 has an empty HazardScore and a TimePenalty of -2147483648, the lowest 32-bit value;
    // row "two" has a TimeBonus of one space. None of these draws a warning: blank cells pass
    // quietly and the lowest value fits. The third row is sound throughout.
    auto file = folder.Write("reward.txt",
                             "notes\n"
                             "Level\tGold\tExp\tHazardScore\tTimeBonus\tTimePenalty\tStar2\tStar3\n"
                             "1\t99999999999999999999\tx\t\t0\t-2147483648\t1\t2\n"
                             "two\t50\t1.5\t-3000000000\t \t7\t1\t2\n"
                             "3\t20\t5\t10\t2\t1\t1\t2\n");
    CommandRun r = RunScour(folder, "tables --log-format plain --as reward " + Quote(file));
    EXPECT_EQ(r.status, 0) << "warnings do not fail the check: " << r.err;
    // Lines of other levels are left aside; the warnings that remain must come row by row, and by
    // column within a row.
    std::vector<std::string> warnings;
    std::istringstream lines(r.err);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("warning: ", 0) == 0) warnings.push_back(l);
    EXPECT_THAT(warnings,
                ElementsAre(R"(warning: tables: reward: row "1", column Gold: "99999999999999999999" is out of )"
                            R"(range for a 32-bit integer: read as 0)",
                            R"(warning: tables: reward: row "1", column Exp: "x" is not a whole number: read as 0)",
                            R"(warning: tables: reward: row "two", column Level: "two" is not a whole number: )"
                            R"(read as 0)",
                            R"(warning: tables: reward: row "two", column Exp: "1.5" is not a whole number: )"
                            R"(read as 0)",
                            R"(warning: tables: reward: row "two", column HazardScore: "-3000000000" is out of )"
                            R"(range for a 32-bit integer: read as 0)"));
    // Without --as nothing is read as a number: rows only, no warnings.
    CommandRun rows = RunScour(folder, "tables --log-format plain " + Quote(file));
    EXPECT_EQ(rows.status, 0);
    EXPECT_THAT(rows.err, ::testing::Not(HasSubstr("warning:")));
    // An error line still fails the check, warnings or not.
    auto bad = folder.Write("task.txt", "n\nTaskId\tTaskType\tCondition\n1001\tWorstScore\t1e99\n");
    // "1e99" is reported as not being a whole number rather than as out of range, since its form
    // already rules it out. The status 1 comes from WorstScore, as warnings alone left it at 0
    // above.
    CommandRun failing = RunScour(folder, "tables --log-format plain --as task " + Quote(bad));
    EXPECT_EQ(failing.status, 1);
    EXPECT_THAT(failing.err, HasSubstr(R"(warning: tables: task: row "1001", column Condition: "1e99" is not a )"
                                       R"(whole number: read as 0)"));
}

TEST(TablesCommandTest, AWideTablePrintsEveryFieldInColumnOrder) {
    // 20,000 columns: the fields of each row come out whole and in the order of the header.
    const int columns = 20000;
    std::string notes, names, row;
    for (int i = 0; i < columns; ++i) {
        // The last column ends the line instead of adding a tab, so notes, names and row each have
        // exactly 20,000 cells.
        const char* tab = i + 1 < columns ? "\t" : "\n";
        notes += "note" + std::to_string(i) + tab;
        names += "F" + std::to_string(i) + tab;
        // Cell i holds i * 7, so F3 must carry 21 and a value moved to a neighbouring column would
        // show.
        row += (i == 0 ? std::string("key") : std::to_string(i * 7)) + tab;
    }
    testing_support::TempFolder folder;
    auto file = folder.Write("wide.txt", notes + names + row);
    CommandRun r = RunScour(folder, "tables " + Quote(file));
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    // ordered_json keeps members in the order they were printed. The plain json type sorts them by
    // name, with F10 before F2, and the order could not be checked.
    const auto j = nlohmann::ordered_json::parse(r.out[0]);
    EXPECT_EQ(j["row"], "key");
    ASSERT_EQ(j["fields"].size(), static_cast<size_t>(columns));
    int i = 0;
    for (const auto& [name, value] : j["fields"].items()) {
        // ASSERT stops at the first mismatch; one shifted column would otherwise report thousands
        // of failures.
        ASSERT_EQ(name, "F" + std::to_string(i));
        ASSERT_EQ(value, i == 0 ? std::string("key") : std::to_string(i * 7));
        ++i;
    }
}

TEST(TablesCommandTest, HelpCarriesTheDesignersNotesAndBadUsageFails) {
    testing_support::TempFolder folder;
    CommandRun help = RunScour(folder, "tables --help");
    EXPECT_EQ(help.status, 0);
    std::string text;
    for (const auto& l : help.out) text += l + "\n";
    EXPECT_THAT(text, HasSubstr("CR LF"));
    EXPECT_THAT(text, HasSubstr("whole table is lost"));
    EXPECT_THAT(text, HasSubstr("under key 0"));
    // Wrong usage ends with 2, apart from the 1 of a failed check. The file x.txt was not written
    // by this test, yet the unknown table name decides the result.
    EXPECT_EQ(RunScour(folder, "tables --as dragons x.txt").status, 2);
    EXPECT_EQ(RunScour(folder, "tables").status, 2);
}

}  // namespace
}  // namespace scour

/*
 * Checks the bundle's log helper: the text of a line, the rule for which lines are written, and
 * the way its three line kinds map to the game log's levels. Level and on/off switch are static
 * state shared by the tests, so a test that depends on them sets them itself through Initialize or
 * DisableLogs. LogCapture sits behind the helper and shows what really reached the game log.
 */
#include "game/analytics/ZephLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kind = ZephLog::LineKind;

TEST(ZephLogTest, FormatIsTheDateAndTimeThenTheBundleTagAndTheMessage) {
    const std::string line = ZephLog::Format("ZephSDKBundle", "Initializing Analytics");
    // en-US local date and time: month/day/year hour:minutes:seconds AM|PM, then the rest.
    const std::string rest = " - SDKBundle/ZephSDKBundle: Initializing Analytics";
    // Sizes are unsigned, so without this check a line shorter than the tail would make the
    // subtraction below wrap around.
    ASSERT_GT(line.size(), rest.size());
    EXPECT_EQ(line.substr(line.size() - rest.size()), rest) << line;
    const std::string when = line.substr(0, line.size() - rest.size());
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    // Seven fields are converted; %n stores how many characters were read and does not add to the
    // returned count. The two-letter half of the day needs three chars because of the terminator.
    ASSERT_EQ(std::sscanf(when.c_str(), "%d/%d/%d %d:%2d:%2d %2s%n", &month, &day, &year, &hour, &minute,
                          &second, half, &used),
              7)
        << when;
    // The whole prefix must have been read, so nothing stray stands between the time and the tag.
    EXPECT_EQ(used, static_cast<int>(when.size())) << when;
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 1 && hour <= 12) << when;
    EXPECT_TRUE(std::strcmp(half, "AM") == 0 || std::strcmp(half, "PM") == 0) << when;
    // The hour has no leading zero: in "9:05" the colon stands two places after the space, in
    // "10:05" three, and the bool adds that one. The scan alone would also accept "09".
    EXPECT_EQ(when.find(':'), when.find(' ') + 2 + (hour >= 10))
        << "minutes and seconds have two digits: " << when;
}

TEST(ZephLogTest, InsideTheEditorTheLevelChoosesTheLinesOnADeviceEveryLineIsWritten) {
    // The nine editor rows pair every kind with every level. The three device rows all use ERROR,
    // the strictest level, where a filter would show first.
    const struct {
        Kind kind;
        ZephLogLevel level;
        bool editor;
        bool writes;
    } cases[] = {
        {Kind::Info, ZephLogLevel::ERROR, true, false},     {Kind::Warning, ZephLogLevel::ERROR, true, false},
        {Kind::Error, ZephLogLevel::ERROR, true, true},     {Kind::Info, ZephLogLevel::WARNING, true, false},
        {Kind::Warning, ZephLogLevel::WARNING, true, true}, {Kind::Error, ZephLogLevel::WARNING, true, true},
        {Kind::Info, ZephLogLevel::DEBUG, true, true},      {Kind::Warning, ZephLogLevel::DEBUG, true, true},
        {Kind::Error, ZephLogLevel::DEBUG, true, true},     {Kind::Info, ZephLogLevel::ERROR, false, true},
        {Kind::Warning, ZephLogLevel::ERROR, false, true},  {Kind::Error, ZephLogLevel::ERROR, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZephLog::Writes(c.kind, c.level, c.editor), c.writes)
            << static_cast<int>(c.kind) << " at " << static_cast<int>(c.level)
            << (c.editor ? " in the editor" : "");
}

TEST(ZephLogTest, ANormalBuildWritesEveryLineAtTheErrorLevel) {
    ASSERT_FALSE(ZephLog::IsInEditor()) << "normal builds are not the editor's";
    // ERROR would hide the first two lines in the editor, so seeing all three below proves the
    // level is not applied here.
    ZephLog::Initialize(ZephLogLevel::ERROR);
    LogCapture capture(LogLevel::Debug);
    ZephLog::Log("T", "info");
    ZephLog::LogW("T", "warning");
    ZephLog::LogE("T", "error");
    // The bundle's information is the game log's debug level: the game says what runs in one line.
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "SDKBundle/T: info"));
    EXPECT_FALSE(capture.Has(LogLevel::Info, "SDKBundle/T: info"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "SDKBundle/T: warning"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "SDKBundle/T: error"));
}

TEST(ZephLogTest, TheSwitchGatesOnlyTheBundlesOwnLines) {
    LogCapture capture(LogLevel::Debug);
    ZephLog::DisableLogs();
    EXPECT_FALSE(ZephLog::IsLogsEnabled());
    ZephLog::LogE("T", "bundle line");
    engine::Log::Info("the game's own line");
    // A single entry means the error line was held back, and that switching off logs nothing
    // itself.
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "the game's own line"));
    ZephLog::Initialize(ZephLogLevel::DEBUG);  // switches the bundle's lines on again
    EXPECT_TRUE(ZephLog::IsLogsEnabled());
    ZephLog::Log("T", "again");
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "SDKBundle/T: again"));
}

}  // namespace
}  // namespace scour

#include "game/analytics/ZephLog.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/log/Log.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Kind = ZephLog::LineKind;

TEST(ZephLogTest, FormatIsTheDateAndTimeThenTheBundleTagAndTheMessage) {
    const std::string line = ZephLog::Format("ZephSDKBundle", "Initializing Analytics");
    // en-US local date and time: month/day/year hour:minutes:seconds AM|PM.
    static const std::regex form(
        R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM) - SDKBundle/ZephSDKBundle: Initializing Analytics)");
    EXPECT_TRUE(std::regex_match(line, form)) << line;
}

TEST(ZephLogTest, InsideTheEditorTheLevelChoosesTheLinesOnADeviceEveryLineIsWritten) {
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
    ZephLog::Initialize(ZephLogLevel::ERROR);
    LogCapture capture;
    ZephLog::Log("T", "info");
    ZephLog::LogW("T", "warning");
    ZephLog::LogE("T", "error");
    EXPECT_TRUE(capture.Has(LogLevel::Info, "SDKBundle/T: info"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "SDKBundle/T: warning"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "SDKBundle/T: error"));
}

TEST(ZephLogTest, TheSwitchGatesOnlyTheBundlesOwnLines) {
    LogCapture capture;
    ZephLog::DisableLogs();
    EXPECT_FALSE(ZephLog::IsLogsEnabled());
    ZephLog::LogE("T", "bundle line");
    engine::Log::Info("the game's own line");
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "the game's own line"));
    ZephLog::Initialize(ZephLogLevel::DEBUG);  // switches the bundle's lines on again
    EXPECT_TRUE(ZephLog::IsLogsEnabled());
    ZephLog::Log("T", "again");
    EXPECT_TRUE(capture.Has(LogLevel::Info, "SDKBundle/T: again"));
}

}  // namespace
}  // namespace scour

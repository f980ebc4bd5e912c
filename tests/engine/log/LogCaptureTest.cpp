// LogCapture: a capture asked for lines from a lower level than the log's gets them while it lives, and
// the log's level is what it was afterwards; a plain capture sees only what passes the log's level.
#include <gtest/gtest.h>

#include <optional>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(LogCaptureTest, ACaptureFromALevelSeesThoseLinesAndPutsTheLogsLevelBack) {
    const struct {
        LogLevel logLevel;
        std::optional<LogLevel> from;  // none: a plain capture
        bool seesDebug, seesInfo;
    } cases[] = {
        {LogLevel::Info, std::nullopt, false, true},     {LogLevel::Info, LogLevel::Debug, true, true},
        {LogLevel::Error, LogLevel::Info, false, true},  {LogLevel::Debug, LogLevel::Info, true, true},
        {LogLevel::Warning, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        Log::SetLevel(c.logLevel);
        {
            std::optional<LogCapture> capture;
            if (c.from)
                capture.emplace(*c.from);
            else
                capture.emplace();
            Log::Debug("a detail");
            Log::Info("a fact");
            EXPECT_EQ(capture->Has(LogLevel::Debug, "a detail"), c.seesDebug) << static_cast<int>(c.logLevel);
            EXPECT_EQ(capture->Has(LogLevel::Info, "a fact"), c.seesInfo) << static_cast<int>(c.logLevel);
        }
        EXPECT_EQ(Log::Level(), c.logLevel) << "the log's level is put back";
    }
    Log::SetLevel(LogLevel::Info);
}

}  // namespace
}  // namespace engine

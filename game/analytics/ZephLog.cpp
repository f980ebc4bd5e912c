/*
 * Builds the bundle's log lines and hands them to the game's log. Log, LogW and LogE differ only
 * in the kind they give to Write, which checks the switch and the level before it formats the
 * line.
 */
#include "game/analytics/ZephLog.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/log/Log.h"

namespace scour {

void ZephLog::Initialize(ZephLogLevel level) {
    state->level = level;
    // Lines come back on here even after an earlier DisableLogs.
    EnableLogs();
}

void ZephLog::Log(std::string_view tag, std::string_view message) {
    Write(LineKind::Info, tag, message);
}
void ZephLog::LogW(std::string_view tag, std::string_view message) {
    Write(LineKind::Warning, tag, message);
}
void ZephLog::LogE(std::string_view tag, std::string_view message) {
    Write(LineKind::Error, tag, message);
}

std::string ZephLog::Format(std::string_view tag, std::string_view message) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // The 12-hour clock has no hour 0: 0 and 12 both give 12, and 18 gives 6.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 print as 12 and 2026.
    const std::string when =
        fmt::format("{}/{}/{} {}:{:02}:{:02} {}", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour12, t.tm_min,
                    t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    return fmt::format("{} - {}/{}: {}", when, TAG, tag, message);
}

bool ZephLog::Writes(LineKind kind, ZephLogLevel level, bool inEditor) {
    // Outside the editor the level has no effect; only the enabled switch can silence a line.
    if (!inEditor) return true;
    switch (kind) {
        case LineKind::Info:
            return level == ZephLogLevel::DEBUG;
        case LineKind::Warning:
            return level == ZephLogLevel::WARNING || level == ZephLogLevel::DEBUG;
        case LineKind::Error:
            return true;
    }
    return true;
}

void ZephLog::Write(LineKind kind, std::string_view tag, std::string_view message) {
    if (!state->enabled || !Writes(kind, state->level, IsInEditor())) return;
    const std::string line = Format(tag, message);
    switch (kind) {
        case LineKind::Info:
            // The bundle's chatter: the game's log says in one line what runs (ZephSDKBundleBehaviour).
            engine::Log::Debug(line);
            break;
        case LineKind::Warning:
            engine::Log::Warning(line);
            break;
        case LineKind::Error:
            engine::Log::Error(line);
            break;
    }
}

}  // namespace scour

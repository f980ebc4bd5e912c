/*
 * Filters each line by level, prints it through one spdlog logger and then hands it to the
 * registered listeners. Logger, level and listener list share one state. LogCapture is such a
 * listener: it registers in its constructor, stores what reaches it and unregisters in its
 * destructor.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include "engine/log/Assert.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    LogLevel level = LogLevel::Info;
    std::vector<LogListener*> listeners;

    LogState() {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>(spdlog::color_mode::never);
        logger = std::make_shared<spdlog::logger>("scour", sink);
        // The logger lets every level through, because Write filters first; listeners and standard
        // error thus get the same lines.
        logger->set_level(spdlog::level::trace);
        logger->set_pattern("%l: %v");
    }
};

LogState& State() {
    // Built on first use, so logging also works from the constructors of other statics.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.level) return;
    // The message is an argument, not the format string, so braces in it print as they stand.
    s.logger->log(ToSpd(level), "{}", message);
    // Copy: a listener may remove itself while being told.
    auto listeners = s.listeners;
    for (LogListener* l : listeners) l->OnLog(level, message);
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

void Log::SetFormat(LogFormat format) {
    State().logger->set_pattern(format == LogFormat::Plain ? "%l: %v" : "[%H:%M:%S.%e] [%^%l%$] %v");
}

void Log::AddListener(LogListener* listener) {
    SCOUR_ASSERT(listener, "Log::AddListener needs a listener");
    State().listeners.push_back(listener);
}

void Log::RemoveListener(LogListener* listener) {
    auto& v = State().listeners;
    // Drops every entry of this listener, and does nothing for one that was never added.
    v.erase(std::remove(v.begin(), v.end(), listener), v.end());
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// Takes only the exact names from LevelName: "warn" or "Info" gives false and leaves `out` as it
// was.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (text == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture() {
    Log::AddListener(this);
}
LogCapture::LogCapture(LogLevel from) : restoreLevel(true), levelBefore(Log::Level()) {
    // Only lowers the level: at Info, Debug lowers it, while Error leaves it at Info and warnings
    // are still captured.
    if (from < levelBefore) Log::SetLevel(from);
    Log::AddListener(this);
}
LogCapture::~LogCapture() {
    Log::RemoveListener(this);
    // Puts back the level the constructor found, undoing any SetLevel made since, so nested
    // captures must end innermost first.
    if (restoreLevel) Log::SetLevel(levelBefore);
}

void LogCapture::OnLog(LogLevel level, std::string_view message) {
    // Copied, since the view need not outlive the call.
    entries.push_back({level, std::string(message)});
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; });
}

}  // namespace engine

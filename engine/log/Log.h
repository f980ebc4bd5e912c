#pragma once
// The runtime's log: info, warning, error and debug lines, behind spdlog.
// With the plain format every line is exactly "<level>: <message>" on standard error.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };
enum class LogFormat { Plain, Pretty };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Receives every line that passes the level filter; see LogCapture for tests.
class LogListener {
  public:
    virtual ~LogListener() = default;
    virtual void OnLog(LogLevel level, std::string_view message) = 0;
};

class Log {
  public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static void SetFormat(LogFormat format);

    static void AddListener(LogListener* listener);
    static void RemoveListener(LogListener* listener);

    static const char* LevelName(LogLevel level);
    static bool ParseLevel(std::string_view text, LogLevel& out);
};

// Collects log lines while alive (tests read them back): those that pass the log's level, or with
// LogCapture(LogLevel::Debug) every line from that level up (the log's level is lowered meanwhile
// and put back at the end).
class LogCapture : public LogListener {
  public:
    LogCapture();
    explicit LogCapture(LogLevel from);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void OnLog(LogLevel level, std::string_view message) override;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    // True when some line of that level contains the text.
    bool Has(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }

  private:
    std::vector<LogEntry> entries;
    bool restoreLevel = false;
    LogLevel levelBefore = LogLevel::Info;
};

}  // namespace engine

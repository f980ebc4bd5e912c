#pragma once
// The analytics bundle's own log lines: "<local date and time> - SDKBundle/<tag>: <message>". Log's
// lines are at the game log's debug level, LogW's and LogE's at warning and error.
// The bundle's switch (EnableLogs, DisableLogs) turns only these lines on and off, never the rest of the
// game's log. Lines never carry a settings value, a token or the user id: callers pass plain words.
#include <string>
#include <string_view>

#include "engine/base/StateSlots.h"
#include "game/analytics/ZephLogLevel.h"

namespace scour {

class ZephLog {
  public:
    static constexpr const char* TAG = "SDKBundle";
    enum class LineKind { Info, Warning, Error };

    static void Initialize(ZephLogLevel level);
    static ZephLogLevel Level() { return state->level; }

    static void Log(std::string_view tag, std::string_view message);
    static void LogW(std::string_view tag, std::string_view message);
    static void LogE(std::string_view tag, std::string_view message);

    // "{0} - {1}/{2}: {3}": the local date and time in the en-US form ("12/23/2026 6:57:17 PM"),
    // "SDKBundle", the tag and the message.
    static std::string Format(std::string_view tag, std::string_view message);

    static void EnableLogs() { state->enabled = true; }
    static void DisableLogs() { state->enabled = false; }
    static bool IsLogsEnabled() { return state->enabled; }

    // True when the game was built as part of the authoring editor (the SCOUR_AUTHORING_EDITOR build
    // option, off in normal builds).
    static constexpr bool IsInEditor() {
#ifdef SCOUR_AUTHORING_EDITOR
        return true;
#else
        return false;
#endif
    }
    // Whether a line of this kind is written at this level: on a device every line; inside the editor
    // info lines need DEBUG, warnings WARNING or DEBUG, errors always.
    static bool Writes(LineKind kind, ZephLogLevel level, bool inEditor);

  private:
    static void Write(LineKind kind, std::string_view tag, std::string_view message);

    struct State {  // kept with the runtime
        ZephLogLevel level = ZephLogLevel::ERROR;
        bool enabled = true;
    };
    static inline engine::RuntimeLocal<State> state;
};

}  // namespace scour

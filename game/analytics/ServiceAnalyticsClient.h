#pragma once
// Our own stand-in for the analytics service's client package: a component on its own object named
// "ServiceAnalytics", an initialize step, and progression and design events. Each event is one JSON
// line appended to <data dir>/analytics/events.jsonl and flushed before the call returns:
//   {"time": "2026-12-23T18:57:17.123Z", "kind": "progression", "status": "start", "progression": "1",
//    "score": 0, "user": "<user id>"}
//   {"time": ..., "kind": "design", "event": "shop_open", "value": 2.5, "user": ...}
// Only whole lines go in: a write cut short (a full disk) is cut back to the last whole line, and a
// line left unfinished by an earlier run is cut off before the next event, with a warning. A file that
// cannot be written is one error line for the run; events then go nowhere and the game goes on. Whole
// lines already in the file are never rewritten. At 8 MiB the file is renamed to events.1.jsonl (the
// one older file kept; the one before it goes) and a new one begins.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/StateSlots.h"
#include "engine/core/Component.h"

namespace scour {

// The client's own numbering; Undefined is never sent.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail", "undefined"

class ServiceAnalyticsClient : public engine::Component {
  public:
    static constexpr const char* OBJECT_NAME = "ServiceAnalytics";

    // Keeps its object across scene loads.
    void Awake() override;

    static void Initialize();
    static bool IsInitialized() { return state->initialized; }

    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                    std::optional<int32_t> score = std::nullopt);
    static void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);

    static std::filesystem::path EventsFile();       // <data dir>/analytics/events.jsonl
    static std::filesystem::path OlderEventsFile();  // <data dir>/analytics/events.1.jsonl
    static constexpr int64_t ROTATE_BYTES = 8 * 1024 * 1024;

    // The lines of an events file: JSON objects with a "kind" text, and the other lines with
    // something on them (damaged or cut short). A missing file has none.
    struct LineCount {
        int64_t events = 0;
        int64_t notEvents = 0;
    };
    static LineCount CountLines(const std::filesystem::path& file);

  private:
    static void Append(const std::string& line);

    struct State {  // kept with the runtime
        bool initialized = false;
        bool reportedFailure = false;
    };
    static inline engine::RuntimeLocal<State> state;
};

}  // namespace scour

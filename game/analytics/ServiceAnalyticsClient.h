#pragma once
// Our own stand-in for the analytics service's client package: a component on its own object named
// "ServiceAnalytics", an initialize step, and progression and design events. Each event is one JSON
// line appended to <data dir>/analytics/events.jsonl and flushed before the call returns:
//   {"time": "2026-12-23T18:57:17.123Z", "kind": "progression", "status": "start", "progression": "1",
//    "score": 0, "user": "<user id>"}
//   {"time": ..., "kind": "design", "event": "shop_open", "value": 2.5, "user": ...}
// A file that cannot be written is one error line for the run; events then go nowhere and the game
// goes on. Lines already in the file are never rewritten.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
    static bool IsInitialized() { return _initialized; }

    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                    std::optional<int32_t> score = std::nullopt);
    static void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);

    static std::filesystem::path EventsFile();  // <data dir>/analytics/events.jsonl

  private:
    static void Append(const std::string& line);

    static inline bool _initialized = false;
    static inline bool _reportedFailure = false;
};

}  // namespace scour

#include "game/analytics/ServiceAnalyticsClient.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/analytics/AnalyticsUserIdHelper.h"

namespace scour {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm t{};
    gmtime_r(&secs, &t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", t.tm_year + 1900, t.tm_mon + 1,
                       t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ms));
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
        case ProgressionStatus::Undefined:
            break;
    }
    return "undefined";
}

void ServiceAnalyticsClient::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
}

void ServiceAnalyticsClient::Initialize() {
    _initialized = true;
}

std::filesystem::path ServiceAnalyticsClient::EventsFile() {
    return engine::Paths::DataDir() / "analytics" / "events.jsonl";
}

void ServiceAnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                                 std::optional<int32_t> score) {
    SCOUR_ASSERT(status != ProgressionStatus::Undefined, "a progression event needs start, complete or fail");
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["kind"] = "progression";
    j["status"] = ProgressionStatusName(status);
    j["progression"] = progression;
    if (score) j["score"] = *score;
    j["user"] = AnalyticsUserIdHelper::GetUserId();
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ServiceAnalyticsClient::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["kind"] = "design";
    j["event"] = eventId;
    if (value) j["value"] = *value;
    j["user"] = AnalyticsUserIdHelper::GetUserId();
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ServiceAnalyticsClient::Append(const std::string& line) {
    const auto file = EventsFile();
    std::string why;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) why = ec.message();
    if (why.empty()) {
        // O_APPEND and one write of the whole line: what is in the file stays, and a line goes in whole.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            const std::string text = line + "\n";
            const ssize_t n = ::write(fd, text.data(), text.size());
            if (n != static_cast<ssize_t>(text.size())) why = n < 0 ? std::strerror(errno) : "short write";
            if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
        }
    }
    if (why.empty() || _reportedFailure) return;
    _reportedFailure = true;
    engine::Log::Error(fmt::format("{}: cannot be written ({}); analytics events of this run are not kept",
                                   file.string(), why));
}

}  // namespace scour

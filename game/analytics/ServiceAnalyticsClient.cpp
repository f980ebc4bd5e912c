/*
 * Records analytics events as lines of JSON in a file under the data directory. Each event method
 * builds one object with time, kind, details and user id and gives it to Append, which trims an
 * unfinished last line, moves a full file aside and writes. CountLines reads such a file back and
 * tells events from other lines. A flag in the shared state limits write failures to one error
 * line, though later events are still attempted.
 */
#include "game/analytics/ServiceAnalyticsClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/analytics/AnalyticsUserIdHelper.h"

namespace scour {
namespace {

std::string UtcNow() {
    // Seconds and milliseconds come from one clock reading, since two could fall on either side of
    // a second. A count of 1700000000123 ms gives ".123Z".
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm t{};
    gmtime_r(&secs, &t);
    // std::tm counts years from 1900 and months from 0, hence the two additions.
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
    // Undefined and values outside the enumeration end here. With no default case, a compiler can
    // warn when a new status is not handled.
    return "undefined";
}

void ServiceAnalyticsClient::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
}

void ServiceAnalyticsClient::Initialize() {
    state->initialized = true;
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
    // Left out when absent, so a reader can tell "no score" from a score of 0.
    if (score) j["score"] = *score;
    j["user"] = AnalyticsUserIdHelper::GetUserId();
    // An indent of -1 keeps the object on one line, which the line-based file needs, and line
    // breaks inside texts are escaped. The replace handler swaps invalid UTF-8 for a replacement
    // character, where the default handler would throw.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ServiceAnalyticsClient::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    nlohmann::ordered_json j;
    j["time"] = UtcNow();
    j["kind"] = "design";
    j["event"] = eventId;
    // Left out when absent; JSON has no NaN or infinity, so the library writes those as null.
    if (value) j["value"] = *value;
    j["user"] = AnalyticsUserIdHelper::GetUserId();
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::filesystem::path ServiceAnalyticsClient::OlderEventsFile() {
    return engine::Paths::DataDir() / "analytics" / "events.1.jsonl";
}

ServiceAnalyticsClient::LineCount ServiceAnalyticsClient::CountLines(const std::filesystem::path& file) {
    LineCount count;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // Blank lines count neither as events nor as anything else.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string error;
        const auto j = engine::JsonFile::Parse(line, file.string(), error);
        // Any object with a text under "kind" counts, whatever the text says; broken JSON, arrays
        // and other objects go to the second count. The parse error itself is dropped.
        if (j && j->is_object() && j->contains("kind") && (*j)["kind"].is_string())
            ++count.events;
        else
            ++count.notEvents;
    }
    return count;
}

namespace {

// The file's size with an unfinished last line cut off (a line a crash or a full disk left half
// written); -1 with `why` when the file cannot be read or cut.
off_t CutToWholeLines(int fd, const std::filesystem::path& file, std::string& why) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    off_t end = st.st_size;
    char last = '\n';
    if (end == 0 || ::pread(fd, &last, 1, end - 1) != 1 || last == '\n') return end;
    // Back to just after the last newline.
    char buf[4096];
    off_t cut = 0;
    // Searches backwards in blocks of at most 4096 bytes, so a long file is not read whole: with
    // an end of 10000 the blocks start at 5904, 1808 and 0. In a 6-byte file "{a}\n{b" the newline
    // is at offset 3, so the cut is 4 and two bytes go. With no newline at all the cut stays 0 and
    // the file is emptied.
    for (off_t at = end; at > 0 && cut == 0;) {
        const off_t from = at > static_cast<off_t>(sizeof buf) ? at - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = ::pread(fd, buf, static_cast<size_t>(at - from), from);
        if (n <= 0) break;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buf[i] == '\n') {
                cut = from + i + 1;
                break;
            }
        at = from;
    }
    if (::ftruncate(fd, cut) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    engine::Log::Warning(fmt::format("{}: its last line was unfinished ({} bytes); cut off", file.string(),
                                     static_cast<long long>(end - cut)));
    return cut;
}

}  // namespace

void ServiceAnalyticsClient::Append(const std::string& line) {
    const auto file = EventsFile();
    const std::string text = line + "\n";
    // Empty means no failure so far; the steps below test it before going on, and its text ends up
    // in the error line.
    std::string why;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) why = ec.message();
    int fd = -1;
    if (why.empty()) {
        // O_APPEND and one write of the whole line: what is in the file stays, and a line goes in whole.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) why = std::strerror(errno);
    }
    // Must come before the size test and the write: the new line would otherwise join a
    // half-written one. The size returned is also the length to cut back to if the write falls
    // short, and -1 skips both the rotation and the write.
    off_t size = fd >= 0 ? CutToWholeLines(fd, file, why) : -1;
    // An empty file is never rotated, so a line longer than the limit still gets written. Reaching
    // the limit exactly is allowed: with a limit of 1000 and a size of 900, a text of 100 bytes
    // stays and one of 101 rotates.
    if (size > 0 && size + static_cast<off_t>(text.size()) > ROTATE_BYTES) {
        // The older file goes; this one becomes the older, and the line starts a new one.
        ::close(fd);
        fd = -1;
        // The rename replaces an earlier older file, so at most two files are kept. If it fails,
        // the descriptor stays -1 and this event is not written.
        if (::rename(file.c_str(), OlderEventsFile().c_str()) != 0) {
            why = fmt::format("cannot rename it to {}: {}", OlderEventsFile().string(), std::strerror(errno));
        } else {
            fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (fd < 0) why = std::strerror(errno);
            size = 0;
        }
    }
    if (fd >= 0 && why.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // A write may take only part of the bytes, for instance on a nearly full disk, so the
        // count is compared and not just the sign.
        if (n != static_cast<ssize_t>(text.size())) {
            why = n < 0 ? std::strerror(errno) : fmt::format("only {} of {} bytes written", n, text.size());
            // A part of a line would glue itself to the next event: cut it back.
            if (n > 0 && ::ftruncate(fd, size) != 0)
                why += fmt::format("; cannot cut the part written: {}", std::strerror(errno));
        }
    }
    // Closing can bring up a late write error; it is kept only when nothing failed earlier, so the
    // first cause is the one reported.
    if (fd >= 0 && ::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    // The flag is tested after the attempt, so it silences repeated error lines without stopping
    // later writes.
    if (why.empty() || state->reportedFailure) return;
    state->reportedFailure = true;
    engine::Log::Error(fmt::format("{}: cannot be written ({}); analytics events of this run are not kept",
                                   file.string(), why));
}

}  // namespace scour

#include "engine/log/Trace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/RuntimeContext.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
FILE*& File() {
    static FILE* none = nullptr;  // without a runtime there is no trace
    return HasRuntime() ? Ctx().trace->file : none;
}
}  // namespace

TraceState::~TraceState() {
    if (file) std::fclose(file);
}

bool Trace::Open(const std::string& path) {
    Close();
    SCOUR_ASSERT(HasRuntime(), "Trace::Open needs a runtime: make the engine::Runtime first");
    if (!HasRuntime()) return false;
    TraceState& state = *Ctx().trace;
    state.path = path;
    state.failed = false;
    auto fail = [&](FILE* f) {
        const std::string reason = std::strerror(errno);
        if (f) std::fclose(f);
        Log::Error("cannot write the trace file " + path + ": " + reason);
        return false;
    };
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return fail(nullptr);
    // One byte, flushed and taken back: a full disk or a file size limit shows before the run. Devices
    // and pipes are left as they are (a byte would reach the reader).
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
        if (std::fputc('\n', f) == EOF || std::fflush(f) != 0 || ::ftruncate(::fileno(f), 0) != 0 ||
            std::fseek(f, 0, SEEK_SET) != 0)
            return fail(f);
    }
    state.file = f;
    return true;
}

void Trace::Close() {
    if (File()) std::fclose(File());
    File() = nullptr;
}

void Trace::Write(const std::string& event, const nlohmann::ordered_json& fields) {
    FILE* f = File();
    if (!f) return;
    nlohmann::ordered_json line;
    line["frame"] = HasRuntime() ? Time::FrameCount() : 0;
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    errno = 0;
    if (std::fputs(text.c_str(), f) == EOF || std::fputc('\n', f) == EOF || std::fflush(f) != 0) {
        // Closed first: the error line is a message, which would be traced again.
        const std::string reason = std::strerror(errno);
        TraceState& state = *Ctx().trace;
        std::fclose(f);
        state.file = nullptr;
        state.failed = true;
        Log::Error("cannot write the trace file " + state.path + ": " + reason + " (the trace stops here)");
    }
}

}  // namespace engine

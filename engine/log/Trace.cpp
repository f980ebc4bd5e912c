#include "engine/log/Trace.h"

#include <cstdio>

#include "engine/base/RuntimeContext.h"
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
    File() = std::fopen(path.c_str(), "w");
    if (!File()) {
        Log::Error("cannot open the trace file " + path);
        return false;
    }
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
    std::fputs(text.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

}  // namespace engine

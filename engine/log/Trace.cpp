#include "engine/log/Trace.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
FILE*& File() {
    static FILE* f = nullptr;
    return f;
}
}  // namespace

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

bool Trace::Enabled() {
    return File() != nullptr;
}

void Trace::Write(const std::string& event, const nlohmann::ordered_json& fields) {
    FILE* f = File();
    if (!f) return;
    nlohmann::ordered_json line;
    line["frame"] = Time::FrameCount();
    line["event"] = event;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

}  // namespace engine

#pragma once
// --trace FILE: one JSON object per line for every message, state switch, window and scene event,
// each with the frame number it happened in. Tests and people read it to see what the game did.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/RuntimeContext.h"

namespace engine {

// The open trace file of a runtime; closed when the runtime goes.
struct TraceState {
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;  // a write failed: the file was closed with one error line
    ~TraceState();
};

class Trace {
  public:
    // Opens (empties) the file. A regular file is written to once before this returns, so that a full
    // disk or a size limit shows now. False, with one error line naming the file and why, when it cannot
    // be written.
    static bool Open(const std::string& path);
    static void Close();
    // Whether a write failed since Open: the trace then stopped with one error line.
    static bool Failed() { return HasRuntime() && Ctx().trace && Ctx().trace->failed; }
    // Read by every message send, so kept inline.
    static bool Enabled() { return HasRuntime() && Ctx().trace && Ctx().trace->file; }
    // Writes {"frame": N, "event": EVENT, ...fields} as one line.
    static void Write(const std::string& event, const nlohmann::ordered_json& fields);
};

}  // namespace engine

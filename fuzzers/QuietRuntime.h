#pragma once
// The runtime a fuzz target's code runs in, made once for the whole run, with the log above every
// level: the code under test still formats its lines, nothing is written.
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

inline void StartQuietRuntime() {
    static engine::Runtime* runtime = new engine::Runtime;
    (void)runtime;
    engine::Log::SetLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

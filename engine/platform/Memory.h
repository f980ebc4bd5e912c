#pragma once
// What the process holds in memory, for soak runs and benches.
#include <cstdint>

namespace engine {

// The process's resident set in bytes (Linux: /proc/self/statm); 0 where it cannot be read.
uint64_t ResidentBytes();

}  // namespace engine

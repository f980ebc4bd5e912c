/*
 * Turns the kernel's count of resident pages into bytes.
 */
#include "engine/platform/Memory.h"

#include <unistd.h>

#include <cstdio>

namespace engine {

uint64_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    // The count is in pages: 2560 pages of 4096 bytes give 10485760.
    return page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

}  // namespace engine

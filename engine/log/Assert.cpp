/*
 * Handles a failed SCOUR_ASSERT. Without SCOUR_ASSERTS it returns, and the caller runs on with the
 * condition still false.
 */
#include "engine/log/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
#ifdef SCOUR_ASSERTS
    // Goes straight to stderr, so it needs no working Log.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
#else
    Log::Error(std::string("programmer error: ") + message + " (" + condition + " at " + file + ":" +
               std::to_string(line) + ")");
#endif
}

}  // namespace engine::detail

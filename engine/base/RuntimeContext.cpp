/*
 * Ends the process with a message when Ctx() finds no runtime, having no reference to return.
 */
#include "engine/base/RuntimeContext.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void NoRuntime() {
    std::fputs("fatal: the engine was used with no engine::Runtime alive: create one first "
               "(main() and the test main do)\n",
               stderr);
    std::abort();
}

}  // namespace engine::detail

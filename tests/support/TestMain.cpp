// The test program's main: one runtime for the process, as the game's main() makes one. Each test runs
// in its own process (ctest), so every test starts with a fresh runtime.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Runtime runtime;
    return RUN_ALL_TESTS();
}

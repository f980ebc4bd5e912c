// The test program's main: a fresh runtime for every test, made before the test's fixture and gone
// after it, as the game's main() makes one for the run. The game's state lives in the runtime, so the
// tests of one process are as independent as tests run in processes of their own (ctest runs one
// process a test; `scour_tests` with no filter runs them all in one).
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/Runtime.h"

namespace {

class RuntimePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { runtime = std::make_unique<engine::Runtime>(); }
    void OnTestEnd(const testing::TestInfo&) override { runtime.reset(); }

    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}

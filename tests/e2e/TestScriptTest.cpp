// The ./test script's arguments: what reaches ctest, and that a mistaken argument stops the script
// with exit code 2 before it sets anything up or builds. The script runs from a copy whose set-up
// scripts, cmake and ctest are stand-ins that only write down how they were called.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Runs a copy of the ./test script in a temporary folder where the programs it calls are replaced
// by small shell scripts that log their calls. SetUp builds that folder, Run starts the copy with
// the folder's bin first on PATH, and Calls returns the log. The tests compare the log as a whole,
// so a missing, extra or misplaced call fails. Each test gets a fresh folder, but the cases inside
// one test share it, and the log grows from run to run unless it is removed.
class TestScript : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(SCOUR_SOURCE_DIR) / "test", dir / "test");
        // Each stand-in writes one line: its name and its arguments (ctest's -jN left out: it is the
        // machine's number of cores).
        Tool("tools/deps.sh", "deps");
        Tool("tools/configure.sh", "configure");
        // cmake and ctest are found through PATH, unlike the two above, which stand at their own
        // places under tools.
        Tool("bin/cmake", "cmake");
        Tool("bin/ctest", "ctest");
    }

    // env sets PATH for the child alone and leaves the test's own environment as it is. The old
    // PATH stays behind bin, so the ordinary commands are still found.
    testing_support::ProcessResult Run(const std::vector<std::string>& args) {
        std::vector<std::string> all{"PATH=" + (dir / "bin").string() + ":" + std::getenv("PATH"),
                                     (dir / "test").string()};
        all.insert(all.end(), args.begin(), args.end());
        return testing_support::RunProgram("env", all);
    }

    // Where nothing was called the log was never created, and the tests expect an empty string for
    // that.
    std::string Calls() const { return TempFolder::Read(dir / "calls.txt"); }

    TempFolder dir;

  private:
    void Tool(const std::string& at, const std::string& name) {
        const auto file =
            dir.Write(at, "#!/bin/sh\nline=" + name +
                              "\nfor a; do case $a in -j*) ;; *) line=\"$line $a\" ;; esac; done\n"
                              "echo \"$line\" >> \"" +
                              (dir / "calls.txt").string() + "\"\n");
        std::filesystem::permissions(file, std::filesystem::perms(0755));
    }
};

const std::string kSetUp = "deps\nconfigure build -DSCOUR_ASSERTS=ON\ncmake --build build\n";
const std::string kSetUpSanitized =
    "deps\nconfigure build-sanitize -DSCOUR_ASSERTS=ON -DSCOUR_SANITIZE=ON\ncmake --build build-sanitize\n";
// No newline at the end, so that a case can add its arguments to the same line.
const std::string kCtest = "ctest --test-dir build --output-on-failure --no-tests=error";

TEST_F(TestScript, ItsOwnArgumentsAndThoseAfterTwoDashesReachCtest) {
    // --sanitize counts before or after -R, and picks another build folder. After "--" it is no
    // longer the script's own option: the last case builds normally and hands it to ctest.
    const struct {
        std::vector<std::string> args;
        std::string calls;
    } cases[] = {
        {{}, kSetUp + kCtest + "\n"},
        {{"-R", "Bus"}, kSetUp + kCtest + " -R Bus\n"},
        {{"-E", "Slow", "-R", "Bus"}, kSetUp + kCtest + " -E Slow -R Bus\n"},
        {{"--sanitize", "-R", "Bus"},
         kSetUpSanitized + "ctest --test-dir build-sanitize --output-on-failure --no-tests=error -R Bus\n"},
        {{"-R", "Bus", "--sanitize"},
         kSetUpSanitized + "ctest --test-dir build-sanitize --output-on-failure --no-tests=error -R Bus\n"},
        {{"--", "-L", "slow", "--sanitize"}, kSetUp + kCtest + " -L slow --sanitize\n"},
    };
    for (const auto& c : cases) {
        // Otherwise the calls of the previous case would stand before this one's. On the first
        // turn there is no file, and remove then just returns false.
        std::filesystem::remove(dir / "calls.txt");
        const auto r = Run(c.args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err;
        EXPECT_EQ(Calls(), c.calls) << what;
    }
}

TEST_F(TestScript, AMistakenArgumentIsNamedAndStopsTheScriptBeforeItBuilds) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "error: unknown option '--bogus' (see ./test --help)"},
        {{"--sanitise"}, "error: unknown option '--sanitise' (see ./test --help)"},
        {{"-r", "Bus"}, "error: unknown option '-r' (see ./test --help)"},
        {{"Bus"}, "error: unknown option 'Bus' (see ./test --help)"},
        {{"-R", "Bus", "extra"}, "error: unknown option 'extra' (see ./test --help)"},
        {{"-R"}, "error: -R needs a pattern (see ./test --help)"},
        {{"--sanitize", "-E"}, "error: -E needs a pattern (see ./test --help)"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(r.exitCode, 2) << what;
        // The whole error output is compared, so the message must be the only line.
        EXPECT_EQ(r.err, c.message + "\n") << what;
        EXPECT_EQ(r.out, "") << what;
        // The log is not removed between these cases, because each must leave it empty.
        EXPECT_EQ(Calls(), "") << what << ": nothing is set up or built";
    }
}

TEST_F(TestScript, HelpShowsTheUsageAndDoesNothingElse) {
    const auto r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"./test --sanitize", "./test -R PATTERN", "./test -- CTEST_ARGS..."})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // "set -e" is a command of the script, so finding it would mean that the help ran on past the
    // opening comment into the code.
    EXPECT_EQ(r.out.find("set -e"), std::string::npos) << "the comment only: " << r.out;
    EXPECT_EQ(Calls(), "");
}

}  // namespace

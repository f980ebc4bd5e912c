// The real executable with the real assets, when its preference store cannot take a write: the level
// played does not depend on it, no frame waits on it, and the run ends with a line naming what was not
// saved. The same last line for a run a signal stopped, with the shell's exit code for the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunScour;

// Runs the game as a child process while its preference store is locked, on a full disk, in use by
// another game, or while a signal stops the run, then checks the exit code and the lines on
// standard error. Each test makes its own data folder and sets up the obstacle before the run it
// checks. Args builds the command line, Errors picks out the error lines, and Pref reads the store
// back through a separate process, so it sees what reached the file and not what the game kept in
// memory.
const std::filesystem::path kAssets = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets";

// The plain log format matters here: Errors looks for "error:" at the very start of a line. A
// test's own options go after the common ones.
std::vector<std::string> Args(const std::filesystem::path& data, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless",  "--log-format", "plain",          "--data-dir",
                                  data.string(), "--assets",     kAssets.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// rfind with position 0 matches only at the start of a line, so an "info:" line that mentions an
// error is not counted. The order is kept, so front and back are the first and last errors
// printed.
std::vector<std::string> Errors(const ProcessResult& r) {
    std::vector<std::string> errors;
    for (const auto& l : r.ErrLines())
        if (l.rfind("error:", 0) == 0) errors.push_back(l);
    return errors;
}

// The value comes back with the newline the command prints, hence "5\n" in the tests. A failed
// read gives "(none)", which matches no value expected here.
std::string Pref(const std::filesystem::path& data, const std::string& key) {
    auto p = RunScour({"--data-dir", data.string(), "prefs", "get", key});
    return p.exitCode == 0 ? p.out : "(none)";
}

TEST(Saving, ALockedStoreStillPlaysTheLevelAndTheRunEndsNamingWhatWasNotSaved) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    // This creates the store, so that there is a file to lock, and leaves a known value to compare
    // after the run.
    ASSERT_EQ(RunScour({"--data-dir", data.string(), "prefs", "set", "Gold", "int", "5"}).exitCode, 0);
    const auto file = data / "prefs.sqlite3";
    // Another program holds the store's write lock for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take no lock before its first
    // statement, and this connection runs none, so the game would find the store free.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto r = RunScour(Args(data, {"--autoplay"}));
    // The lock goes before Pref looks at the store. This transaction changed nothing, so the value
    // read later is the one set at the start.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto errors = Errors(r);
    // One line for the first save that fails and one at the end: a win writes many keys, and a
    // line for each would break this count.
    ASSERT_EQ(errors.size(), 2u) << r.err;
    EXPECT_NE(errors[0].find(file.string() + ": cannot save "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("(database is locked); kept in memory"), std::string::npos) << errors[0];
    const auto lines = r.ErrLines();
    EXPECT_EQ(lines.back(), errors[1]) << "the run ends with it";
    EXPECT_EQ(errors[1].rfind("error: " + file.string() + ": not saved: ", 0), 0u) << errors[1];
    // The first keys by name are listed (a win writes more than the list holds: "level" is among the
    // rest); the gold, the best score and the experience are among them.
    for (const char* key : {"\"Gold\"", "\"Exp\"", "\"BestScore\""})
        EXPECT_NE(errors[1].find(key), std::string::npos) << key << " in " << errors[1];
    EXPECT_EQ(r.err.find("Level_0"), std::string::npos) << r.err;
    EXPECT_EQ(Pref(data, "Gold"), "5\n") << "the file keeps the last value it took";
}

// In the first case the store cannot even be created; in the second it exists but cannot take
// more. The expected first and last error lines differ accordingly.
TEST(Saving, AFirstLaunchOnAFullDiskPlaysLevelOneAndSaysNothingWasSaved) {
    struct Case {
        const char* name;
        bool storeFirst;  // a store with other keys (and no "level") made before the disk filled
        const char* openLine;
        const char* lastLine;
    } cases[] = {
        {"no store yet", false, "nothing will be saved", "nothing was saved; not saved: "},
        {"a store without a level", true, "kept in memory", ": not saved: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder dir;
        // Declared after dir, so it is destroyed first, while the folder holding the mount point
        // still exists.
        testing_support::SmallDisk disk(dir / "disk", "size=256k,mode=0700");
        if (!disk.Mounted()) {
            // The skip leaves the whole test, not just this turn of the loop, so the second case
            // is not tried either.
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.error << ")";
        }
        const auto data = disk.at / "data";
        // Another reader keeps the store's journal files there, as a run that ended badly leaves them.
        sqlite3* reader = nullptr;
        if (c.storeFirst) {
            ASSERT_EQ(RunScour({"--data-dir", data.string(), "prefs", "set", "Music", "int", "1"}).exitCode, 0);
            ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &reader), SQLITE_OK);
            // Opening alone reads nothing from the file; the query makes SQLite really use it. The
            // connection then stays open until the game has ended.
            ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // Filling comes after the store is made, since the "prefs set" above needs room to write.
        disk.Fill();
        auto r = RunScour(Args(data, {"--autoplay"}));
        // In the case without a store, reader is still null, and sqlite3_close does nothing with a
        // null pointer.
        sqlite3_close(reader);
        EXPECT_EQ(r.exitCode, 0) << "the built-in player won level 1: " << r.err;
        const auto errors = Errors(r);
        // With a single error the first and last would be the same line, so at least two are
        // needed for the checks below to mean anything.
        ASSERT_GE(errors.size(), 2u) << r.err;
        EXPECT_NE(errors[0].find(c.openLine), std::string::npos) << errors[0];
        EXPECT_EQ(r.ErrLines().back(), errors.back());
        EXPECT_NE(errors.back().find(c.lastLine), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("\"Gold\""), std::string::npos) << errors.back();
        EXPECT_EQ(r.err.find("Level_0"), std::string::npos) << r.err;
    }
}

// True once the file holds the text; false when time ran out.
bool WaitForText(const std::filesystem::path& file, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        // The file is read afresh on each turn because the game is still adding to it.
        if (testing_support::ReadAll(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Saving, ASignalDuringALevelSaysTheLevelIsNotSavedAndExitsWithTheShellsCode) {
    // The shell's code is 128 plus the signal's number: SIGINT is 2, giving 130, and SIGTERM is
    // 15, giving 143.
    const struct {
        int signal;
        int exitCode;
        const char* last;
    } cases[] = {
        {SIGINT, 130, "info: stopped by SIGINT: not saved: the level being played (level 1)"},
        {SIGTERM, 143, "info: stopped by SIGTERM: not saved: the level being played (level 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        testing_support::TempFolder dir;
        // The last wait is far longer than the test, so the run cannot end by itself before the
        // signal comes.
        const auto script = dir.Write("play.txt", "wait-state Main\nclick-ui btnStart\nwait-state Battle\n"
                                                  "wait 100000000\n");
        const auto trace = dir / "trace.jsonl";
        testing_support::RunningScour run(
            Args(dir / "data", {"--input", script.string(), "--trace", trace.string()}));
        ASSERT_TRUE(run.Started());
        // A signal sent before the battle state would find no level being played, and the last
        // line would differ.
        ASSERT_TRUE(WaitForText(trace, R"("to":"Battle")")) << run.Err();
        run.Signal(c.signal);
        // Starts as true so that the check below passes only if Finish sets it to false: the game
        // must exit by itself with the code, not be killed by the signal.
        bool signalled = true;
        auto r = run.Finish(std::chrono::seconds(30), &signalled);
        EXPECT_FALSE(signalled);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        ASSERT_FALSE(r.ErrLines().empty());
        EXPECT_EQ(r.ErrLines().back(), c.last);
        EXPECT_TRUE(Errors(r).empty()) << r.err;
        EXPECT_EQ(Pref(dir / "data", "level"), "1\n");
    }
}

TEST(Saving, ASecondGameOnTheSameDataFolderSaysItIsInUseAndTheReadersStillWork) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    ASSERT_EQ(RunScour({"--data-dir", data.string(), "prefs", "set", "Gold", "int", "40"}).exitCode, 0);
    // With no script and no built-in player, this game keeps running until the signal below.
    testing_support::RunningScour first(Args(data, {}));
    ASSERT_TRUE(first.Started());
    // Without this wait the second game could reach the data folder first, and the wrong one would
    // be refused.
    ASSERT_TRUE(first.WaitForErr("running until interrupted", std::chrono::seconds(30))) << first.Err();

    auto second = RunScour(Args(data, {"--autoplay"}));
    EXPECT_EQ(second.exitCode, 1) << second.err;
    const auto errors = Errors(second);
    ASSERT_EQ(errors.size(), 1u) << second.err;
    // The expected text stops before the process number, which changes from run to run.
    EXPECT_EQ(errors[0].rfind("error: the data folder " + data.string() + " is in use by another game (process ", 0),
              0u)
        << errors[0];
    EXPECT_EQ(second.err.find("Launch Awake"), std::string::npos) << "it stops before the game starts";

    // Reading works beside the game; writing waits for its end.
    EXPECT_EQ(Pref(data, "Gold"), "40\n");
    auto list = RunScour({"--data-dir", data.string(), "prefs", "list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("Gold\tint\t40\n"), std::string::npos) << list.out;
    auto analytics = RunScour({"--data-dir", data.string(), "analytics"});
    EXPECT_EQ(analytics.exitCode, 0) << analytics.err;
    // The count covers the first game only: the refused launch adds none.
    EXPECT_NE(analytics.out.find("games: 1\n"), std::string::npos) << analytics.out;
    auto set = RunScour({"--log-format", "plain", "--data-dir", data.string(), "prefs", "set", "Gold", "int", "9"});
    EXPECT_EQ(set.exitCode, 1) << set.err;
    EXPECT_NE(set.err.find("is in use by a running game"), std::string::npos) << set.err;
    // The refused write must leave the value alone: still 40, not 9.
    EXPECT_EQ(Pref(data, "Gold"), "40\n");

    first.Signal(SIGTERM);
    auto r = first.Finish(std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 143) << r.err;
    // The folder is free again.
    auto later = RunScour(Args(data, {"--frames", "1"}));
    EXPECT_EQ(later.exitCode, 0) << later.err;
}

}  // namespace

/*
 * Tests the prefs command at two levels. The fixture's tests call RunPrefsCommand in this process,
 * with the data folder set to a temporary one and stdout and log messages captured separately; the
 * process test runs the real executable once per command, so values can pass between runs only
 * through the store file. Exit codes carry the outcome: 0 for success, 1 when a key is absent or
 * the store cannot be read or saved, and 2 for a usage error or a bad value.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "app/Subcommands.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

struct Result {
    int code;
    std::string out;
};

// Each test has a runtime of its own: the command's store opens in this test's folder.
class PrefsCommandTest : public testing::Test {
  protected:
    PrefsCommandTest() { engine::Paths::SetDataDir(tmp.Path()); }

    // Runs one command in this process and returns its exit code with what it printed. Reading the
    // captured text also ends the capture, which lets the next call start its own; log messages go
    // to capture instead and pile up there until Clear.
    Result Prefs(std::vector<std::string> args) {
        testing::internal::CaptureStdout();
        int code = RunPrefsCommand(args);
        return {code, testing::internal::GetCapturedStdout()};
    }

    testing_support::TempFolder tmp;
    engine::LogCapture capture;
};

TEST_F(PrefsCommandTest, SetThenListAndGet) {
    EXPECT_EQ(Prefs({"set", "level", "int", "3"}).code, 0);
    EXPECT_EQ(Prefs({"set", "volume", "float", "0.1"}).code, 0);
    EXPECT_EQ(Prefs({"set", "LastSignedTime", "string", "12/18/2026 9:46:05 AM"}).code, 0);
    EXPECT_EQ(Prefs({"set", "Gold", "int", "-20"}).code, 0);

    Result list = Prefs({"list"});
    EXPECT_EQ(list.code, 0);
    // Rows are tab separated and ordered by key in byte order, not in the order they were set, so
    // the capitals in Gold and LastSignedTime come before level and volume.
    EXPECT_EQ(list.out,
              "Gold\tint\t-20\n"
              "LastSignedTime\tstring\t12/18/2026 9:46:05 AM\n"
              "level\tint\t3\n"
              "volume\tfloat\t0.1\n");

    EXPECT_EQ(Prefs({"get", "volume"}).out, "0.1\n");
    EXPECT_EQ(Prefs({"get", "LastSignedTime"}).out, "12/18/2026 9:46:05 AM\n");
    // Exact equality is meant: the text 0.1 has to be stored as the same float as the literal
    // 0.1f, and the fallback of 0 would show up a missing key.
    EXPECT_EQ(engine::PreferenceStore::Default().GetFloat("volume", 0.f), 0.1f);

    // A later set replaces value and type.
    EXPECT_EQ(Prefs({"set", "level", "string", "two"}).code, 0);
    EXPECT_EQ(Prefs({"get", "level"}).out, "two\n");
    EXPECT_TRUE(capture.Messages(engine::LogLevel::Error).empty());
}

TEST_F(PrefsCommandTest, GetOfAnAbsentKeyFails) {
    Result r = Prefs({"get", "level"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "no preference \"level\""));
}

TEST_F(PrefsCommandTest, BadValuesAndUsageErrorsExit2AndStoreNothing) {
    // Too few or too many words, unknown commands and types, and values that do not parse whole or
    // do not fit: 12x has a tail, 3000000000 exceeds the int limit of 2147483647, and 1e39 exceeds
    // the largest float, about 3.4e38.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"get"},
        {"set", "k", "int"},
        {"set", "k", "int", "12x"},
        {"set", "k", "int", "3000000000"},
        {"set", "k", "int", " 3"},
        {"set", "k", "int", ""},
        {"set", "k", "float", "1,5"},
        {"set", "k", "float", "1e39"},
        {"set", "k", "bool", "1"},
        {"reset", "now"},
    };
    for (const auto& args : bad) {
        std::string shown;
        // Brackets keep blank arguments visible in a failure: " 3" shows as [ 3] and an empty one
        // as [].
        for (const auto& a : args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        capture.Clear();
        EXPECT_EQ(Prefs(args).code, 2);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "usage: scour prefs"));
    }
    EXPECT_EQ(Prefs({"list"}).out, "");
}

TEST_F(PrefsCommandTest, ReadingCommandsFailWhenTheStoreCannotBeOpened) {
    // A file where the data folder should be: there is no store to read.
    {
        std::FILE* f = std::fopen((tmp.Path() / "blocked").c_str(), "w");
        std::fclose(f);
    }
    engine::Paths::SetDataDir(tmp.Path() / "blocked");
    // A store file that is no database: a reader says so and leaves it be.
    const auto damaged = tmp.Path() / "damaged";
    std::filesystem::create_directories(damaged);
    { std::ofstream(damaged / "prefs.sqlite3") << "not a database"; }

    // Two ways to fail: under blocked no folder can be made because the parent is a plain file,
    // and damaged has a prefs.sqlite3 whose content is not a database.
    for (const auto& dir : {tmp.Path() / "blocked" / "data", damaged}) {
        engine::Paths::SetDataDir(dir);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "level"}}) {
            SCOPED_TRACE(dir.string() + " " + args[0]);
            capture.Clear();
            Result r = Prefs(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(capture.Has(engine::LogLevel::Error,
                                    "cannot open the preference store " + (dir / "prefs.sqlite3").string()))
                << testing::PrintToString(capture.Messages(engine::LogLevel::Error));
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        }
    }
    EXPECT_EQ(testing_support::TempFolder::Read(damaged / "prefs.sqlite3"), "not a database");
    // A count of 1 leaves room for prefs.sqlite3 alone, so a journal, a backup or a renamed copy
    // would fail the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(damaged), {}), 1) << "nothing moved or made";
}

TEST_F(PrefsCommandTest, ReadingCommandsMakeNoFileAndListSaysWhenEmpty) {
    const auto dir = tmp.Path() / "fresh";
    engine::Paths::SetDataDir(dir);
    Result list = Prefs({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Info,
                            "the preference store " + (dir / "prefs.sqlite3").string() + " is empty"));
    EXPECT_EQ(Prefs({"get", "level"}).code, 1);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "no preference \"level\""));
    EXPECT_FALSE(std::filesystem::exists(dir)) << "neither the folder nor the store file is made";

    // Once something is stored, list shows it and no longer says empty.
    EXPECT_EQ(Prefs({"set", "level", "int", "2"}).code, 0);
    // The first list left its "is empty" message in capture, which would make the last check fail.
    capture.Clear();
    EXPECT_EQ(Prefs({"list"}).out, "level\tint\t2\n");
    EXPECT_FALSE(capture.Has(engine::LogLevel::Info, "is empty"));
}

TEST_F(PrefsCommandTest, HelpPrintsUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        capture.Clear();
        Result r = Prefs({flag});
        EXPECT_EQ(r.code, 0);
        // rfind with position 0 can match only at the start, so this asks that the output begin
        // with the usage text.
        EXPECT_EQ(r.out.rfind("usage: scour prefs list", 0), 0u) << r.out;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    }
}

TEST_F(PrefsCommandTest, ResetDeletesEverything) {
    Prefs({"set", "a", "int", "1"});
    Prefs({"set", "b", "float", "-2.5"});
    EXPECT_EQ(Prefs({"reset"}).code, 0);
    EXPECT_EQ(Prefs({"list"}).out, "");
    EXPECT_FALSE(engine::PreferenceStore::Default().HasKey("a"));
}

TEST_F(PrefsCommandTest, ASetThatCannotBeSavedIsNoSuccess) {
    // A file where the data folder should be: the store can only live in memory.
    {
        std::FILE* f = std::fopen((tmp.Path() / "blocked").c_str(), "w");
        std::fclose(f);
    }
    engine::Paths::SetDataDir(tmp.Path() / "blocked");
    EXPECT_EQ(Prefs({"set", "level", "int", "2"}).code, 1);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "nothing was saved"));
}

// The real executable, one process per command: what one run stores, the next one reads.
struct Process {
    // -1 when the pipe could not be opened or the process did not exit normally.
    int code;
    std::string out;
    std::string err;
};

// Runs the built program through the shell and gathers its exit code and both streams. args is
// pasted in unquoted so that a caller can quote a value with spaces itself; the paths are wrapped
// in single quotes and so must not contain one. popen reads stdout alone, so stderr goes to a
// file, which is read after pclose has waited for the process to finish.
Process Scour(const testing_support::TempFolder& tmp, const std::string& args) {
    auto errFile = tmp / "stderr.txt";
    std::string command = std::string("'") + SCOUR_BINARY + "' prefs --log-format plain --data-dir '" +
                          (tmp / "data").string() + "' " + args + " 2>'" + errFile.string() + "'";
    Process p{-1, "", ""};
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return p;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) p.out.append(buf, n);
    int status = ::pclose(pipe);
    p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    p.err.assign(std::istreambuf_iterator<char>(in), {});
    return p;
}

TEST(PrefsCommandProcessTest, ValuesOutliveTheProcessThatWroteThem) {
    testing_support::TempFolder tmp;
    EXPECT_EQ(Scour(tmp, "set level int 2").code, 0);
    EXPECT_EQ(Scour(tmp, "set OpenMusic int 0").code, 0);
    EXPECT_EQ(Scour(tmp, "set LastSignedTime string '12/18/2026 9:46:05 AM'").code, 0);

    Process get = Scour(tmp, "get level");
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "2\n");
    EXPECT_EQ(Scour(tmp, "list").out,
              "LastSignedTime\tstring\t12/18/2026 9:46:05 AM\nOpenMusic\tint\t0\nlevel\tint\t2\n");

    Process absent = Scour(tmp, "get Gold");
    EXPECT_EQ(absent.code, 1);
    EXPECT_NE(
        absent.err.find("error: no preference \"Gold\" in " + (tmp / "data" / "prefs.sqlite3").string()),
        std::string::npos)
        << absent.err;
    // "many" is no int, so the command refuses it with 2 and stores nothing; the HasKey check
    // below relies on that.
    EXPECT_EQ(Scour(tmp, "set Gold int many").code, 2);

    // The game's own store reads what the tool wrote.
    engine::PreferenceStore store(tmp / "data" / "prefs.sqlite3");
    EXPECT_EQ(store.GetInt("level", 0), 2);
    EXPECT_FALSE(store.HasKey("Gold"));

    EXPECT_EQ(Scour(tmp, "reset").code, 0);
    EXPECT_EQ(Scour(tmp, "list").out, "");
}

}  // namespace
}  // namespace app

// The real executable, headless: start-up lines, exit codes, input scripts and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

using testing_support::RunScour;

namespace {

// Starts the built program with a list of arguments and judges it from outside, by its exit code,
// its output and the files it writes. A test takes the arguments of Base, appends its own options
// and passes them to RunScour, which returns when the program has ended, or to RunningScour when
// it must act during the run. Scripts, scenes and traces go into the fixture's folder. GoogleTest
// builds a new fixture for each test, so no files are handed from one test to the next through it.
class CommandLine : public ::testing::Test {
  protected:
    // Returns the full path as a string, ready to be used as an argument. The name may contain
    // folders, as in "assets/scenes/Launch.json".
    std::string Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text).string();
    }
    // The data folder lies inside the test's own folder, so a run neither depends on the games
    // saved by the person running the tests nor changes them. The list is returned by value, and
    // each test can add to it freely.
    std::vector<std::string> Base() {
        return {"--headless", "--log-format", "plain", "--data-dir", (dir / "data").string()};
    }
    // Must stay above dir: members are initialised in the order of their declaration, and dir
    // refers to the path held by this object.
    testing_support::TempFolder folder;
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(CommandLine, HeadlessRunStartsWithTheBannerAndExitsZero) {
    auto args = Base();
    // Thirty frames give the run an end of its own; a headless run without one goes on until it is
    // interrupted.
    args.insert(args.end(), {"--frames", "30"});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = r.ErrLines();
    // Stops the test before lines that do not exist are indexed.
    ASSERT_GE(lines.size(), 2u) << r.err;
    // The whole line is compared, including the two spaces after "info:".
    EXPECT_EQ(lines[0], "info:  Launch Awake Begin......");
    EXPECT_EQ(lines[1], "info:  ZephFrameWork Version:0.1.5");
    // rfind from position 0 gives 0 only for a line that starts with the text, so "not 0" means
    // that the line is no error.
    for (const auto& l : lines) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
}

// A usage error is one line that points at the help, not the whole help.
TEST_F(CommandLine, AUsageErrorIsOneLinePointingAtTheHelp) {
    struct Case {
        // Only the arguments under test; the log format is put in front by the loop.
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--headless", "--no-such-flag"},
         "error: The following argument was not expected: --no-such-flag (see scour --help)"},
        {{"--window", "big"}, "error: --window takes WIDTHxHEIGHT, for example 720x1280 (see scour --help)"},
        {{"--headless", "--screenshot", "x.png"},
         "error: --screenshot draws the window's frames: leave out --headless (see scour --help)"},
        {{"--log-level", "loud", "prefs", "list"},
         "error: --log-level takes debug, info, warning or error (see scour --help)"},
        {{"tables", "--bogus"}, "error: tables: unknown option --bogus (see scour tables --help)"},
        {{"tables"}, "error: tables: no table file given (see scour tables --help)"},
        {{"check-level", "two"},
         "error: check-level: expected a level number (1 or more), got 'two' (see scour check-level --help)"},
    };
    // The log options go to the front because what follows a command name belongs to that command:
    // "tables --bogus" is answered by tables itself. The row is const, so the arguments are copied
    // before they are changed.
    for (const Case& c : cases) {
        auto args = c.args;
        args.insert(args.begin(), {"--log-format", "plain"});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 2) << c.line;
        // Comparing with a list of one line checks the text and also that nothing else was
        // printed, such as the start-up banner.
        EXPECT_EQ(r.ErrLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(r.out, "");
    }
    // The counterpart: help that is asked for succeeds and is printed to standard output.
    auto help = RunScour({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--input"), std::string::npos);
}

// --help names the data folder where the game is saved (after $XDG_DATA_HOME, else under $HOME) and
// how to start fresh.
TEST_F(CommandLine, HelpNamesTheDataFolderAndHowToStartFresh) {
    // Kept in a variable because the table holds a pointer into it, which must stay valid until
    // the last row has run.
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        // An empty value is a case of its own and must behave like an unset one: both lead to the
        // folder under HOME.
        const char* xdg;  // null: unset
        std::string folder;
    } cases[] = {
        {xdg.c_str(), (dir / "xdg" / "scour").string()},
        {nullptr, (dir / "home" / ".local" / "share" / "scour").string()},
        {"", (dir / "home" / ".local" / "share" / "scour").string()},
    };
    const std::string home = (dir / "home").string();
    for (const Case& c : cases) {
        // Declared outside the block so that the result outlives the changed environment. The
        // child process takes over the environment as it is when it starts, so both variables have
        // to be set before RunScour is called.
        testing_support::ProcessResult r;
        {
            testing_support::ScopedEnv h("HOME", home.c_str());
            testing_support::ScopedEnv x("XDG_DATA_HOME", c.xdg);
            r = RunScour({"--help"});
        }
        EXPECT_EQ(r.exitCode, 0);
        // The path must be followed by a full stop and a line end, so a longer path that merely
        // begins with the right one does not pass.
        EXPECT_NE(r.out.find("The game is saved in the data folder, here " + c.folder + ".\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("To start fresh (level 1, no gold, default settings), delete or rename that "
                             "folder, or give --data-dir an empty one."),
                  std::string::npos);
        // This general sentence is the same for all three rows; only the folder named as "here"
        // follows the environment.
        EXPECT_NE(r.out.find("default: $XDG_DATA_HOME/scour, else ~/.local/share/scour"), std::string::npos);
    }
}

// Takes the same command through three states of one file: absent, valid JSON of the wrong shape,
// and text cut off in the middle. Only the file changes, so the argument list is built once.
TEST_F(CommandLine, MissingOrBrokenFirstSceneExitsOneNamingTheFile) {
    auto args = Base();
    args.insert(args.end(), {"--frames", "1", "--assets", (dir / "assets").string()});
    // The folder exists and is empty, so it is the scene file that is missing and not the way to
    // it.
    std::filesystem::create_directories(dir / "assets" / "scenes");
    auto missing = RunScour(args);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("scenes/Launch.json: cannot be read"), std::string::npos) << missing.err;

    // An object where a list is expected. The text parses, so the error names the place inside the
    // document, /objects, and not a line.
    Write("assets/scenes/Launch.json", R"({"objects": {"name": "Launch"}})");
    auto broken = RunScour(args);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("scenes/Launch.json: /objects: expected an array"), std::string::npos)
        << broken.err;

    // Here parsing itself fails, and the error has to give a line and a column. The column number
    // is left open.
    Write("assets/scenes/Launch.json", "{\"objects\": [ {\"name\": ");
    auto unparsable = RunScour(args);
    EXPECT_EQ(unparsable.exitCode, 1);
    EXPECT_NE(unparsable.err.find("Launch.json: line 1, column"), std::string::npos) << unparsable.err;
}

TEST_F(CommandLine, BadComponentInTheFirstSceneIsReportedAndTheGameGoesOn) {
    // The settings are valid and empty, which leaves the scene's second component as the fault
    // under test.
    Write("assets/settings/tags.json", R"({"tags": []})");
    Write("assets/settings/layers.json", R"({"layers": {}})");
    // The good component stands before the unknown one on the same object. Places are counted from
    // 0, so the second component of the first object is /objects/0/components/1.
    Write("assets/scenes/Launch.json",
          R"({"objects": [{"name": "Launch", "components": [{"type": "Launch"}, {"type": "Nope"}]}]})");
    auto args = Base();
    args.insert(args.end(), {"--frames", "3", "--assets", (dir / "assets").string()});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Launch.json: /objects/0/components/1/type: unknown component type \"Nope\""),
              std::string::npos)
        << r.err;
    // The Launch component beside the unknown one still ran: a bad component is dropped without
    // taking its object with it.
    EXPECT_NE(r.err.find("Launch Awake Begin"), std::string::npos);
}

TEST_F(CommandLine, InputScriptErrorsExitTwoBeforeTheRun) {
    // The first line is correct, so the 2 in the expected error shows that the reader counts lines
    // and does not just name the file.
    const std::string script = Write("bad.txt", "wait 1\nclick one two\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(script + ":2: expected: click X Y"), std::string::npos) << r.err;
    // The banner must be absent: a script with a mistake in it is refused as a whole, not run up
    // to the mistake.
    EXPECT_EQ(r.err.find("Launch Awake"), std::string::npos) << "nothing ran";
}

// A script is read whole before the run: a folder, or more bytes than any script holds (a device that
// never ends, such as /dev/zero), is refused with one error line and exit 2, before anything runs.
TEST_F(CommandLine, AnInputScriptThatIsAFolderOrTooLargeIsRefusedBeforeTheRun) {
    // Grows in comment lines until it is longer than 16 * 1024 * 1024 = 16777216 bytes. Comments
    // are valid in a script, so the size is the one reason to refuse it.
    std::string huge;
    while (huge.size() <= 16 * 1024 * 1024) huge += "# a comment line that no script of a real run needs\n";
    // Ends in "quit", so that the script would be complete if it were read.
    const std::string big = Write("huge.txt", huge + "quit\n");
    std::filesystem::create_directories(dir / "scripts");
    struct Case {
        // The device /dev/zero has no useful file size and never ends, so the limit has to hold
        // for the bytes as they are read. The big file alone would not show that.
        std::string input;
        std::string line;
    } cases[] = {
        {big, "error: " + big + ": larger than 16 MiB, more than any input script holds: not read"},
        {"/dev/zero", "error: /dev/zero: larger than 16 MiB, more than any input script holds: not read"},
        {(dir / "scripts").string(), "error: " + (dir / "scripts").string() + ": is a folder, not a file"},
    };
    for (const Case& c : cases) {
        auto args = Base();
        // Asks for no frames, which keeps the run short if the script is accepted by mistake.
        args.insert(args.end(), {"--frames", "0", "--input", c.input});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 2) << c.input << "\n" << r.err;
        EXPECT_EQ(r.ErrLines(), std::vector<std::string>{c.line}) << "nothing ran";
    }
}

TEST_F(CommandLine, ScriptedRunEndsWithItsScriptAndWaitStateGivesUpWithThree) {
    auto args = Base();
    // There is no --frames here, so "quit" is what ends the run.
    args.insert(args.end(), {"--input", Write("ok.txt", "click 10 10\nwait 5\nquit\n")});
    EXPECT_EQ(RunScour(args).exitCode, 0);

    // Started afresh, because the list above already contains an --input.
    args = Base();
    // Nothing in this script clicks a button, so the game stays where it starts and the awaited
    // state does not come.
    args.insert(args.end(), {"--input", Write("never.txt", "wait-state Battle\n")});
    auto r = RunScour(args);
    // Status 3 tells a script that waited in vain from a wrong command line (2) and from a failure
    // (1). The 600 frames are 10 seconds at 60 a second.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("wait-state Battle: gave up after 600 frames"), std::string::npos) << r.err;
}

// --version names Scour's version and the framework's that the start-up banner shows.
TEST_F(CommandLine, VersionNamesScourAndTheFrameworkOfTheBanner) {
    auto args = Base();
    // Even a run of 0 frames prints the banner, so this is a quick way to read it.
    args.insert(args.end(), {"--frames", "0"});
    const auto lines = RunScour(args).ErrLines();
    ASSERT_GE(lines.size(), 2u);
    const std::string banner = "info:  ZephFrameWork Version:";
    // Checked before the cut below: substr throws if the line is shorter than the banner text.
    ASSERT_EQ(lines[1].rfind(banner, 0), 0u) << lines[1];
    const std::string framework = lines[1].substr(banner.size());
    ASSERT_FALSE(framework.empty());
    auto r = RunScour({"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The framework's version is taken from the banner and not written here, so the test holds the
    // two outputs to each other and need not change with a new version. The program's own version
    // is a string macro that joins with the literals on both sides.
    EXPECT_EQ(r.out, "scour " SCOUR_VERSION " (ZephFrameWork " + framework + ")\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLine, BadNumbersSayWhatIsExpected) {
    struct Case {
        // The values cover words, negative numbers, fractions and "nan", and for the seed the
        // first number past its range.
        const char* option;
        const char* value;
        const char* message;
    } cases[] = {
        {"--frames", "abc", "--frames: expected a whole number of frames, 0 or more, got 'abc'"},
        {"--frames", "-1", "--frames: expected a whole number of frames, 0 or more, got '-1'"},
        {"--frames", "1.5", "--frames: expected a whole number of frames, 0 or more, got '1.5'"},
        {"--seconds", "x",
         "--seconds: expected a number of seconds, 0 or more (for example 10 or 2.5), got 'x'"},
        {"--seconds", "-2",
         "--seconds: expected a number of seconds, 0 or more (for example 10 or 2.5), got '-2'"},
        {"--seconds", "nan",
         "--seconds: expected a number of seconds, 0 or more (for example 10 or 2.5), got 'nan'"},
        {"--seed", "-1", "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        {"--seed", "4294967296", "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
        {"--seed", "abc", "--seed: expected a whole number from 0 to 4294967295, got 'abc'"},
    };
    for (const auto& c : cases) {
        // A value that starts with a dash, such as "-1", must reach the option as its value and be
        // refused there, not be taken for an unknown option.
        auto args = Base();
        args.insert(args.end(), {c.option, c.value});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 2) << c.option << " " << c.value;
        // The message is wrapped in a std::string first because two plain character pointers
        // cannot be added.
        EXPECT_EQ(r.ErrLines(), std::vector<std::string>{std::string("error: ") + c.message + " (see scour --help)"});
    }
    auto args = Base();
    // 4294967295 is 2^32 - 1, the largest seed; the table above refuses the number after it.
    args.insert(args.end(), {"--frames", "0", "--seconds", "0.5", "--seed", "4294967295"});
    EXPECT_EQ(RunScour(args).exitCode, 0) << "the edges of each range are taken";
}

TEST_F(CommandLine, EveryRunEndsWithItsFramesAndGameTime) {
    // The time is the number of frames divided by 60: 600 frames are 10.00 s, 2.5 s are 150
    // frames, and 7 frames are 0.1167 s, shown as 0.12.
    struct Case {
        std::vector<std::string> args;
        const char* last;
    } cases[] = {
        {{"--frames", "600"}, "info: ran 600 frames, 10.00 s of game time"},
        {{"--seconds", "2.5"}, "info: ran 150 frames, 2.50 s of game time"},
        {{"--frames", "0"}, "info: ran 0 frames, 0.00 s of game time"},
        // Two frames of click, five of wait; the frame that reads "quit" does not run.
        {{"--input", Write("quit.txt", "click 10 10\nwait 5\nquit\n")},
         "info: ran 7 frames, 0.12 s of game time"},
    };
    for (const auto& c : cases) {
        auto args = Base();
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto lines = r.ErrLines();
        ASSERT_FALSE(lines.empty());
        // Must be the very last line, so nothing may be logged after the summary of the run.
        EXPECT_EQ(lines.back(), c.last) << c.args[0];
        EXPECT_EQ(r.err.find("until interrupted"), std::string::npos) << "the run has an end: " << c.args[0];
    }
}

TEST_F(CommandLine, EndlessRunSaysSoAndStopsCleanlyOnSigintAndSigterm) {
    // SIGINT is signal 2 and SIGTERM is 15, which gives 128 + 2 = 130 and 128 + 15 = 143.
    struct Case {
        int signal;
        const char* line;
        int exitCode;  // the shell's 128 + the signal
        // Only the start of the last line; what was saved or lost is added to it below.
        const char* last;
    } cases[] = {{SIGINT, "info: interrupted (SIGINT): stopping", 130, "info: stopped by SIGINT: "},
                 {SIGTERM, "info: terminated (SIGTERM): stopping", 143, "info: stopped by SIGTERM: "}};
    for (const auto& c : cases) {
        // Base sets no frames, seconds or script, so nothing but the signal ends this run.
        testing_support::RunningScour run(Base());
        ASSERT_TRUE(run.Started());
        // The line comes once the signals are caught.
        ASSERT_TRUE(run.WaitForErr("running until interrupted", std::chrono::seconds(30))) << run.Err();
        run.Signal(c.signal);
        // Set to true beforehand, so the test also fails if Finish leaves it untouched. The exit
        // code alone would not be enough, since a shell reports a process killed by SIGINT as 130
        // as well.
        bool signalled = true;
        auto r = run.Finish(std::chrono::seconds(30), &signalled);
        EXPECT_FALSE(signalled) << "the game left its loop instead of dying of the signal";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        auto lines = r.ErrLines();
        // The checks below count back from the end, and with too few lines the unsigned
        // subtraction would wrap round to a huge index.
        ASSERT_GE(lines.size(), 4u) << r.err;
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "info: no --frames or --seconds: running until interrupted (Ctrl+C), at 60 frames "
                             "a second"),
                  1);
        // Fixes the order of the ending: first the signal is reported, then the frames that ran,
        // then how the run stopped.
        EXPECT_EQ(lines[lines.size() - 3], c.line);
        const std::string& ran = lines[lines.size() - 2];
        EXPECT_EQ(ran.rfind("info: ran ", 0), 0u) << ran;
        EXPECT_NE(ran.find(" s of game time"), std::string::npos) << ran;
        // The title was showing: nothing is lost.
        EXPECT_EQ(lines.back(), std::string(c.last) + "everything is saved");
    }
}

// An endless headless run keeps to 60 frames a second of real time, not a whole core; --fast lets it
// go as fast as it goes. (Only the upper bound of the paced run is held to: a busy machine runs fewer.)
TEST_F(CommandLine, AnEndlessRunKeepsToSixtyFramesASecondUnlessFast) {
    // Finds the last "info: ran " and reads the number behind those 10 characters; atoll stops at
    // the first character that is not a digit. Without such a line the result is -1, which no real
    // run can give, and the assertion below catches it.
    auto framesRan = [](const std::string& err) -> long long {
        const auto at = err.rfind("info: ran ");
        return at == std::string::npos ? -1 : std::atoll(err.c_str() + at + 10);
    };
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "--fast" : "paced");
        auto args = Base();
        if (fast) args.push_back("--fast");
        // Taken before the process starts, so the measured time is longer than the loop itself
        // ran. That can only make the limit for the paced run more generous.
        const auto start = std::chrono::steady_clock::now();
        testing_support::RunningScour run(args);
        ASSERT_TRUE(run.Started());
        // Waiting for the line makes the pause below count from a running loop; a slow start would
        // otherwise use it up.
        ASSERT_TRUE(run.WaitForErr(fast ? "as fast as it goes (--fast)" : "at 60 frames a second",
                                   std::chrono::seconds(30)))
            << run.Err();
        // Long enough for a paced loop to run about 90 frames, which a loop without pacing should
        // leave far behind.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        run.Signal(SIGINT);
        auto r = run.Finish(std::chrono::seconds(30));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.exitCode, 130) << r.err;
        const long long frames = framesRan(r.err);
        ASSERT_GE(frames, 0) << r.err;
        // If the whole run took 2 s, the limit is 2 * 60 + 10 = 130 frames: a paced run must not
        // pass it and a fast one must. The 10 extra frames allow for rounding and a small burst.
        const long long paced = static_cast<long long>(seconds * 60.0) + 10;  // whole run, start-up included
        if (fast)
            EXPECT_GT(frames, paced) << "took " << seconds << " s";
        else
            EXPECT_LE(frames, paced) << "took " << seconds << " s";
    }
}

TEST_F(CommandLine, UnknownScriptCommandNamesTheLineAndTheKnownCommands) {
    const std::string script = Write("typo.txt", "wait 1\n\nclik 10 10\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 2);
    // The list of known commands is compared in full and in order, so a new script command has to
    // be added here as well.
    EXPECT_NE(r.err.find(script + ":3: unknown command \"clik\" (known: wait, wait-seconds, down, move, up, "
                                  "click, drag, click-ui, wait-state, screenshot, texts, quit)"),
              std::string::npos)
        << r.err;
}

TEST_F(CommandLine, TheDocumentedExampleScriptRuns) {
    const std::string example = std::string(SCOUR_SOURCE_DIR) + "/docs/examples/wipe.txt";
    const std::string text = testing_support::ReadAll(example);
    // An empty text would be found in any document, so without this check a missing example would
    // pass the comparison below.
    ASSERT_FALSE(text.empty()) << example;
    // The example has to appear in the document character for character; change both together.
    EXPECT_NE(testing_support::ReadAll(std::string(SCOUR_SOURCE_DIR) + "/docs/INPUT_SCRIPTS.md").find(text),
              std::string::npos)
        << "docs/INPUT_SCRIPTS.md shows the example as it is";
    auto args = Base();
    args.insert(args.end(), {"--input", example});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    // Click 2, wait 30, drag 60 + 2, wait 30.
    EXPECT_EQ(r.ErrLines().back(), "info: ran 124 frames, 2.07 s of game time");
}

// Runs scour through the shell with a file size limit of 0 (as on a full disk, writes to regular files
// fail) and standard error into the pipe read here.
testing_support::ProcessResult RunWithNoRoomForFiles(const std::vector<std::string>& args) {
    // The limit and the ignored signal both carry over through exec to the program. Ignoring XFSZ
    // matters: by default a write past the limit kills the process, while with the signal ignored
    // the write returns an error that the program can report. The exec also makes the program's
    // exit code the one that is seen here.
    std::string cmd = "ulimit -f 0; trap '' XFSZ; exec " + testing_support::Quote(SCOUR_BINARY);
    for (const auto& a : args) cmd += " " + testing_support::Quote(a);
    // Quoted a second time because the command passes through two shells, the one started by popen
    // and the sh named here. popen reads standard output only, so standard error is sent there
    // too; the size limit does not apply to a pipe.
    cmd = "sh -c " + testing_support::Quote(cmd + " </dev/null 2>&1");
    testing_support::ProcessResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads until the program closes its end. The bytes are appended by count, since the buffer
    // has no terminating zero.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.err.append(buf, n);
    // Waits for the process to end, so it has to come after the reading: a program that still had
    // much to write would stay blocked on a full pipe.
    const int status = ::pclose(p);
    // The exit code is meaningful only after a normal end; in other cases -1 keeps it from being
    // mistaken for a status of the program.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A trace that cannot be written is one error line and exit 1 before anything runs; one whose writes
// start failing during the run stops with one error line, and the run ends with exit 1.
TEST_F(CommandLine, ATraceThatCannotBeWrittenIsOneErrorLineAndExitOne) {
    std::filesystem::create_directories(dir / "folder");
    const std::string missing = (dir / "no/such/folder/t.jsonl").string();
    const std::string folderPath = (dir / "folder").string();
    // This file can be created, because an empty file fits a limit of 0 bytes. The error therefore
    // comes from a write, and it has to come before the run starts.
    const std::string full = (dir / "full.jsonl").string();
    struct Case {
        std::string trace;
        bool noRoom;  // no file may grow past 0 bytes
        std::string line;
    } cases[] = {
        {missing, false, "error: cannot write the trace file " + missing + ": No such file or directory"},
        {folderPath, false, "error: cannot write the trace file " + folderPath + ": Is a directory"},
        {full, true, "error: cannot write the trace file " + full + ": File too large"},
    };
    for (const Case& c : cases) {
        auto args = Base();
        args.insert(args.end(), {"--frames", "2", "--trace", c.trace});
        auto r = c.noRoom ? RunWithNoRoomForFiles(args) : RunScour(args);
        EXPECT_EQ(r.exitCode, 1) << c.trace << "\n" << r.err;
        // One line and nothing else: the trace is tried out before the banner is printed.
        EXPECT_EQ(r.ErrLines(), std::vector<std::string>{c.line}) << "nothing ran";
    }
    // A device of Linux that can be opened but refuses writes with "No space left on device".
    // Systems without it skip this part.
    if (std::filesystem::exists("/dev/full")) {
        auto args = Base();
        args.insert(args.end(), {"--frames", "2", "--trace", "/dev/full"});
        auto r = RunScour(args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        const auto lines = r.ErrLines();
        // Counted, because a trace that kept trying would repeat the error at later events. The
        // words in brackets mark a failure during the run, unlike the errors in the table above.
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "error: cannot write the trace file /dev/full: No space left on device (the "
                             "trace stops here)"),
                  1)
            << r.err;
        EXPECT_EQ(lines.back(), "info: ran 2 frames, 0.03 s of game time") << "the run itself goes on";
    }
}

TEST_F(CommandLine, TraceRecordsTheSceneLoad) {
    const std::string trace = (dir / "trace.jsonl").string();
    auto args = Base();
    args.insert(args.end(), {"--frames", "2", "--trace", trace});
    // The trace is read only after the program has ended with success, so it is complete by then.
    ASSERT_EQ(RunScour(args).exitCode, 0);
    const std::string text = testing_support::ReadAll(trace);
    // Compared as raw text, which also fixes the order of the fields. The closing quote after
    // "load" keeps this from matching the "loaded" line, so the two checks prove two separate
    // events, both in frame 0.
    EXPECT_NE(text.find(R"({"frame":0,"event":"scene","name":"Launch","action":"load"})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"frame":0,"event":"scene","name":"Launch","action":"loaded"})"),
              std::string::npos);
}

}  // namespace

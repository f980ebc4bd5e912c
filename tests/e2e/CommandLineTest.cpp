// The real executable, headless: start-up lines, exit codes, input scripts and the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

using testing_support::RunScour;

namespace {

class CommandLine : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text).string();
    }
    std::vector<std::string> Base() {
        return {"--headless", "--log-format", "plain", "--data-dir", (dir / "data").string()};
    }
    testing_support::TempFolder folder;
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(CommandLine, HeadlessRunStartsWithTheBannerAndExitsZero) {
    auto args = Base();
    args.insert(args.end(), {"--frames", "30"});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = r.ErrLines();
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], "info:  Launch Awake Begin......");
    EXPECT_EQ(lines[1], "info:  ZephFrameWork Version:0.1.5");
    for (const auto& l : lines) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
}

TEST_F(CommandLine, UnknownFlagPrintsUsageAndExitsTwo) {
    auto r = RunScour({"--headless", "--no-such-flag"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--frames"), std::string::npos) << "the usage names the options";
    auto help = RunScour({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--input"), std::string::npos);
}

TEST_F(CommandLine, MissingOrBrokenFirstSceneExitsOneNamingTheFile) {
    auto args = Base();
    args.insert(args.end(), {"--frames", "1", "--assets", (dir / "assets").string()});
    std::filesystem::create_directories(dir / "assets" / "scenes");
    auto missing = RunScour(args);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("scenes/Launch.json: cannot be read"), std::string::npos) << missing.err;

    Write("assets/scenes/Launch.json", R"({"objects": {"name": "Launch"}})");
    auto broken = RunScour(args);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("scenes/Launch.json: /objects: expected an array"), std::string::npos)
        << broken.err;

    Write("assets/scenes/Launch.json", "{\"objects\": [ {\"name\": ");
    auto unparsable = RunScour(args);
    EXPECT_EQ(unparsable.exitCode, 1);
    EXPECT_NE(unparsable.err.find("Launch.json: line 1, column"), std::string::npos) << unparsable.err;
}

TEST_F(CommandLine, BadComponentInTheFirstSceneIsReportedAndTheGameGoesOn) {
    Write("assets/settings/tags.json", R"({"tags": []})");
    Write("assets/settings/layers.json", R"({"layers": {}})");
    Write("assets/scenes/Launch.json",
          R"({"objects": [{"name": "Launch", "components": [{"type": "Launch"}, {"type": "Nope"}]}]})");
    auto args = Base();
    args.insert(args.end(), {"--frames", "3", "--assets", (dir / "assets").string()});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Launch.json: /objects/0/components/1/type: unknown component type \"Nope\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Launch Awake Begin"), std::string::npos);
}

TEST_F(CommandLine, InputScriptErrorsExitTwoBeforeTheRun) {
    const std::string script = Write("bad.txt", "wait 1\nclick one two\n");
    auto args = Base();
    args.insert(args.end(), {"--input", script});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(script + ":2: expected: click X Y"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Launch Awake"), std::string::npos) << "nothing ran";
}

TEST_F(CommandLine, ScriptedRunEndsWithItsScriptAndWaitStateGivesUpWithThree) {
    auto args = Base();
    args.insert(args.end(), {"--input", Write("ok.txt", "click 10 10\nwait 5\nquit\n")});
    EXPECT_EQ(RunScour(args).exitCode, 0);

    args = Base();
    args.insert(args.end(), {"--input", Write("never.txt", "wait-state Battle\n")});
    auto r = RunScour(args);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("wait-state Battle: gave up after 600 frames"), std::string::npos) << r.err;
}

TEST_F(CommandLine, TraceRecordsTheSceneLoad) {
    const std::string trace = (dir / "trace.jsonl").string();
    auto args = Base();
    args.insert(args.end(), {"--frames", "2", "--trace", trace});
    ASSERT_EQ(RunScour(args).exitCode, 0);
    const std::string text = testing_support::ReadAll(trace);
    EXPECT_NE(text.find(R"({"frame":0,"event":"scene","name":"Launch","action":"load"})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"frame":0,"event":"scene","name":"Launch","action":"loaded"})"),
              std::string::npos);
}

}  // namespace

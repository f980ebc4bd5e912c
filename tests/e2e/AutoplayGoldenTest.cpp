// The real executable with the shipped assets, played headless by its built-in player through all three
// levels: what the levels' scripts did (each view switch, each tool handed over or put down, each contact
// of a tool, each shovel load and each result, with the frame it happened in) must stay exactly what it
// was. tests/e2e/golden/autoplay-3-levels.jsonl keeps those events; a change of the gameplay that is
// meant to change them writes the new run beside the build for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::RunScour;

// The messages a level's script sends or answers to: the run's start, the view switches, tools taken and
// put down, a full shovel, the pictures of an emptied load, the HUD's view buttons hidden at the end and
// the result.
const std::set<std::string> SCRIPT_MESSAGES = {"OnGameStart",   "ChangeCa",    "GetTool",
                                               "PutDownTool",   "SetImgPos",   "ChangeImage",
                                               "ChangeTwoImage", "HideDir",    "OnGameOver"};

// The trace's lines that the levels' scripts decide, verbatim. The contacts that end together (a tool
// put away ends all of its contacts at once) are written in no fixed order: each such run of ends is
// sorted.
std::vector<std::string> ScriptEvents(const std::filesystem::path& trace) {
    std::vector<std::string> out;
    size_t endsFrom = 0;  // where the current run of contact ends began in `out`
    std::istringstream in(testing_support::ReadAll(trace));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const json e = json::parse(line);
        const std::string event = e.value("event", "");
        const bool keep = event == "contact" || event == "state" ||
                          (event == "send" && SCRIPT_MESSAGES.count(e.value("type", "")) > 0);
        if (!keep) continue;
        const bool end = event == "contact" && e.value("phase", "") == "exit";
        const bool sameRun = end && endsFrom < out.size() &&
                             json::parse(out[endsFrom]).value("frame", -1) == e.value("frame", -2);
        if (!sameRun) endsFrom = out.size();
        out.push_back(line);
        if (end) std::sort(out.begin() + static_cast<std::ptrdiff_t>(endsFrom), out.end());
        if (!end) endsFrom = out.size();
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

TEST(AutoplayGolden, ThreeLevelsPlayFrameForFrameAsTheGoldenRun) {
    const std::filesystem::path source(SCOUR_SOURCE_DIR);
    const auto golden = source / "tests/e2e/golden/autoplay-3-levels.jsonl";
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    testing_support::TempFolder dir;
    const auto trace = dir / "trace.jsonl";
    auto r = RunScour({"--headless", "--autoplay-levels", "3", "--log-format", "plain", "--data-dir",
                       (dir / "data").string(), "--assets", (source / "assets").string(), "--trace",
                       trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<std::string> want = Lines(testing_support::ReadAll(golden));
    const std::vector<std::string> got = ScriptEvents(trace);
    ASSERT_FALSE(want.empty());
    if (got == want) return;

    const auto actual = std::filesystem::path(SCOUR_BINARY).parent_path().parent_path() /
                        "autoplay-3-levels.actual.jsonl";
    std::ofstream outFile(actual);
    for (const std::string& line : got) outFile << line << "\n";
    const size_t n = std::min(got.size(), want.size());
    size_t first = 0;
    while (first < n && got[first] == want[first]) ++first;
    ADD_FAILURE() << "the run differs from the golden run at event " << first + 1 << " of " << want.size()
                  << " (this run has " << got.size() << ")\n  golden: "
                  << (first < want.size() ? want[first] : "(ended)")
                  << "\n  now:    " << (first < got.size() ? got[first] : "(ended)")
                  << "\nthis run's events are in " << actual.string()
                  << "; copy it over the golden file only when the change is meant";
}

}  // namespace

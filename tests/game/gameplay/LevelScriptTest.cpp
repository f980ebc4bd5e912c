// A level's script file: what it reads, what its jobs make of the counts, and the error line for each
// entry that does not make sense.
#include "game/gameplay/LevelScript.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace scour {
namespace {

using nlohmann::json;

// Totals over the list are 2 flies, 3 rubbish and 5 stains. Rubbish and stains are each split over
// two jobs, so the tests can tell a job's own count from the running count of its kind.
const char* const JOBS = R"([
    {"view": "Left", "tool": "insecticide", "hazard": "flies", "count": 2, "delay": 1},
    {"view": "Left", "tool": "mop", "hazard": "rubbish", "count": 2, "delay": 0},
    {"view": "Up", "tool": "kettle", "hazard": "stains", "count": 3, "delay": 0.5},
    {"view": "Down", "tool": "mop", "hazard": "rubbish", "count": 1, "delay": 1},
    {"view": "Down", "tool": "kettle", "hazard": "stains", "count": 2, "delay": 1}])";

// The log capture has to exist before the script is read, because the error lines go to the log
// and not into the result. Callers that pass no vector get the script alone.
LevelScript Read(const json& doc, std::vector<std::string>* errors = nullptr) {
    engine::LogCapture log;
    LevelScript s = LevelScript::Read(doc, "levels/Level_9.json");
    if (errors) *errors = log.Messages(engine::LogLevel::Error);
    return s;
}

TEST(LevelScriptTest, JobsCountTheirHazardsInOrder) {
    std::vector<std::string> errors;
    const LevelScript s = Read({{"jobs", json::parse(JOBS)}, {"sparkle", {1, 2, 3}}}, &errors);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(s.jobs.size(), 5u);
    EXPECT_EQ(s.jobs[2].viewName, "Up");
    EXPECT_EQ(s.jobs[2].view, ToolView::Up);
    EXPECT_EQ(s.jobs[2].tool, ToolSlot::Kettle);
    EXPECT_FLOAT_EQ(s.jobs[2].delay, 0.5f);
    EXPECT_EQ(s.sparkle, engine::Vec3(1, 2, 3));
    EXPECT_EQ(s.Total(Hazard::Stain), 5);
    EXPECT_EQ(s.Total(Hazard::Rubbish), 3);
    EXPECT_EQ(s.Total(Hazard::Fly), 2);
    // A job is done when the count of its kind, over the jobs so far, is reached exactly.
    const std::pair<Hazard, int> done[] = {{Hazard::Fly, 2}, {Hazard::Rubbish, 2}, {Hazard::Stain, 3},
                                           {Hazard::Rubbish, 3}, {Hazard::Stain, 5}};
    // Stains end jobs at 3 and at 3 + 2 = 5, which are jobs 2 and 4; rubbish ends jobs at 2 and at
    // 2 + 1 = 3, which are jobs 1 and 3.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.JobDoneAt(done[i].first, done[i].second), static_cast<int>(i));
    // Counts between two job ends (stain 4), short of the first (fly 1), zero, or past the total
    // (stain 6, fly 3) finish no job and give -1.
    for (const auto& [h, n] : {std::pair{Hazard::Stain, 1}, {Hazard::Stain, 4}, {Hazard::Stain, 6},
                               {Hazard::Fly, 1}, {Hazard::Rubbish, 0}, {Hazard::Fly, 3}})
        EXPECT_EQ(s.JobDoneAt(h, n), -1) << HazardName(h) << " " << n;
    // Next takes the index of the finished job. The last index and the -1 that JobDoneAt gives for
    // no job both lead to null, so the two calls can be chained.
    EXPECT_EQ(s.Next(3), &s.jobs[4]);
    EXPECT_EQ(s.Next(4), nullptr);
    EXPECT_EQ(s.Next(-1), nullptr);
    // The shovel fills on a rubbish job's count in that job's view only.
    EXPECT_EQ(s.FillsShovel("LeftCa", 2), &s.jobs[1]);
    // Here the count is the job's own and starts anew in each view: the down view's job asks for 1
    // piece, although its running rubbish total is 3.
    EXPECT_EQ(s.FillsShovel("DownCa", 1), &s.jobs[3]);
    EXPECT_EQ(s.FillsShovel("DownCa", 2), nullptr);
    EXPECT_EQ(s.FillsShovel("UpCa", 2), nullptr);
}

TEST(LevelScriptTest, APlaceForAViewOrForTheOthers) {
    const json doc = json::parse(R"({"jobs": [
        {"view": "Up", "tool": "kettle", "hazard": "stains", "count": 1, "delay": 1}],
      "placements": {
        "handedOver": {"kettle": {"Up": {"rotation": [1, 2, 3], "position": [4, 5, 6]},
                                  "other": {"rotation": "default", "position": {"camera": [0, 1, 0]}}},
                       "sponge": {"Down": {"position": "camera"}}},
        "fromToolBar": {"sponge": {"other": {"rotation": [7, 8, 9]}}},
        "shovelWithMop": {"Left": {"position": [1, 0, 1]}}}})");
    // Lookups below pass camera names such as "UpCa", while the script's keys are view names such
    // as "Up".
    const LevelScript s = Read(doc);
    using Rot = Placement::Rot;
    using Pos = Placement::Pos;
    EXPECT_EQ(s.HandedOver(ToolSlot::Kettle, "UpCa"),
              (Placement{Rot::Fixed, {1, 2, 3}, Pos::Fixed, {4, 5, 6}}));
    // The kettle has no "Down" entry, so its "other" entry answers. The camera offset 0, 1, 0 is
    // kept beside the Cam mode instead of being turned into a room position here.
    EXPECT_EQ(s.HandedOver(ToolSlot::Kettle, "DownCa"),
              (Placement{Rot::Default, {0, 0, 0}, Pos::Cam, {0, 1, 0}}));
    EXPECT_EQ(s.HandedOver(ToolSlot::Kettle, "MainCamera"),
              (Placement{Rot::Default, {0, 0, 0}, Pos::Cam, {0, 1, 0}}));
    // A key left out of an entry means that part is unchanged, and "camera" without an offset
    // means an offset of zero.
    EXPECT_EQ(s.HandedOver(ToolSlot::Sponge, "DownCa"), (Placement{Rot::Unchanged, {}, Pos::Cam, {}}));
    EXPECT_EQ(s.HandedOver(ToolSlot::Sponge, "UpCa"), Placement{}) << "no place for the view: as it is";
    // The mop has no entry under handedOver at all; this gives the same default placement as a
    // tool whose views do not match.
    EXPECT_EQ(s.HandedOver(ToolSlot::Mop, "UpCa"), Placement{});
    // The tool bar's own place, or the hand-over's for a tool without one.
    EXPECT_EQ(s.FromToolBar(ToolSlot::Sponge, "DownCa"), (Placement{Rot::Fixed, {7, 8, 9}, Pos::Unchanged, {}}));
    // The kettle is absent from fromToolBar, so the fallback is its handedOver entry for the same
    // view.
    EXPECT_EQ(s.FromToolBar(ToolSlot::Kettle, "UpCa"), s.HandedOver(ToolSlot::Kettle, "UpCa"));
    EXPECT_EQ(s.ShovelWithMop("LeftCa"), (Placement{Rot::Unchanged, {}, Pos::Fixed, {1, 0, 1}}));
    EXPECT_EQ(s.ShovelWithMop("DownCa"), Placement{});
}

// Each broken entry is one error line naming the file and the entry's JSON path; the rest is read.
TEST(LevelScriptTest, EachEntryThatMakesNoSenseIsAnErrorLineNamingFileAndPlace) {
    // A valid job to build on. Cases that put their error outside the jobs expect it to survive,
    // which is why their jobsLeft is 1.
    const std::string good = R"({"view": "Up", "tool": "kettle", "hazard": "stains", "count": 1, "delay": 1})";
    // The field line holds only the start of the expected message, so a case may stop before the
    // wording that lists the choices. jobsLeft tells whether the reader dropped the entry or kept
    // the rest.
    struct Case {
        std::string doc;
        const char* line;
        size_t jobsLeft;
    } const cases[] = {
        {"[]", "levels/Level_9.json: /: expected an object with the level's jobs", 0},
        {R"({"jobs": []})", "levels/Level_9.json: /jobs: expected an array of at least one job", 0},
        {R"({"sparkle": [1, 2, 3]})", "levels/Level_9.json: /: a level needs its \"jobs\"", 0},
        {R"({"jobs": [)" + good + R"(, {"view": "Back", "tool": "kettle", "hazard": "stains", "count": 1,
          "delay": 1}]})",
         "levels/Level_9.json: /jobs/1/view: expected a view (Normal, Up, Left or Down)", 1},
        {R"({"jobs": [{"view": "Up", "tool": "bucket", "hazard": "stains", "count": 1, "delay": 1}]})",
         "levels/Level_9.json: /jobs/0/tool: expected a tool (kettle, sponge, insecticide, mop, shovel)", 0},
        {R"({"jobs": [{"view": "Up", "tool": "mop", "hazard": "stains", "count": 1, "delay": 1}]})",
         "levels/Level_9.json: /jobs/0/tool: stains are cleaned with the kettle", 0},
        {R"({"jobs": [{"view": "Up", "tool": "kettle", "hazard": "stains", "count": 0, "delay": 1}]})",
         "levels/Level_9.json: /jobs/0/count: expected a whole number 1 to 1000", 0},
        {R"({"jobs": [{"view": "Up", "tool": "kettle", "hazard": "stains", "count": 1, "delay": -1}]})",
         "levels/Level_9.json: /jobs/0/delay: a delay cannot be negative", 0},
        {R"({"jobs": [{"view": "Up", "tool": "kettle", "hazard": "stains", "count": 1}]})",
         "levels/Level_9.json: /jobs/0: a job needs a \"delay\"", 0},
        {R"({"jobs": [)" + good + R"(], "sparkle": [1, "2", 3]})",
         "levels/Level_9.json: /sparkle: expected an array of 3 numbers", 1},
        {R"({"jobs": [)" + good + R"(], "placements": {"handedOver": {"kettle": {"Up": {"position": [1, 2]}}}}})",
         "levels/Level_9.json: /placements/handedOver/kettle/Up/position: expected an array of 3 numbers", 1},
        {R"({"jobs": [)" + good + R"(], "placements": {"handedOver": {"kettle": {"Aside": {}}}}})",
         "levels/Level_9.json: /placements/handedOver/kettle/Aside: unknown view (Normal, Up, Left, Down or other)",
         1},
        {R"({"jobs": [)" + good + R"(], "follow": {"mop": {"other": ["y = 0.5", "w = 1"]}}})",
         "levels/Level_9.json: /follow/mop/other/1: expected a bound", 1},
        {R"({"jobs": [)" + good + R"(], "follow": {"mop": {"other": [{"first": [{"if": ["z ~ 1"]}]}]}}})",
         "levels/Level_9.json: /follow/mop/other/0/first/0/if/0: a condition compares with", 1},
        {R"({"jobs": [)" + good + R"(], "rubbish": {"piecesStayUpright": 1}})",
         "levels/Level_9.json: /rubbish/piecesStayUpright: expected true or false", 1},
        {R"({"jobs": [)" + good + R"(], "music": "loud"})",
         "levels/Level_9.json: /music: unknown key (jobs, sparkle, rubbish, placements or follow)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        std::vector<std::string> errors;
        const LevelScript s = Read(json::parse(c.doc), &errors);
        // Exactly one line is required, so an error that sets off a second complaint fails too.
        // The failure text shows the first and last line, and the empty check guards the indexing.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + "\n" + errors.back());
        // rfind with position 0 can match only at the start, so this is a "starts with" test.
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
        EXPECT_EQ(s.jobs.size(), c.jobsLeft);
    }
}

TEST(LevelScriptTest, AFileThatIsMissingOrNoJsonIsOneErrorLineAndNoScript) {
    testing_support::TempFolder dir;
    // The text breaks off inside the array, so it is no valid JSON. Level_2.json below is never
    // written and stands for the missing file.
    const auto bad = dir.Write("Level_1.json", "{\"jobs\": [");
    for (const auto& file : {bad, dir / "Level_2.json"}) {
        // A fresh capture for each file keeps the count of one error per file, not a sum over
        // both.
        engine::LogCapture log;
        EXPECT_FALSE(LevelScript::Load(file));
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, file.string())) << log.Messages(engine::LogLevel::Error)[0];
    }
}

}  // namespace
}  // namespace scour

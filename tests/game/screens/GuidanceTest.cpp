/*
 * Checks the hint line for the job in hand, the timer that decides when the guide hand shows, and
 * the share of a level's hazards already cleaned. The line tests fill a RunState with counters,
 * let CurrentStep pick the job from the level's script, and hand that step to GuideTexts::Line for
 * the wording. The main case table runs on the project's own levels and texts, so editing either
 * can change what it expects, while the bad-entry test and the level without jobs bring their own
 * data.
 */
#include "game/screens/Guidance.h"
#include "game/screens/RoomProgress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/support/ShippedLevels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

GuideTexts ShippedTexts() {
    return GuideTexts::Load(std::string(SCOUR_SOURCE_DIR) + "/assets/ui/GuideTexts.json");
}

// A moment of a run: the counters and how many stains are soaked.
struct LineCase {
    int level;
    // The counts run over the whole level, not over one job, and soaked still includes the stains
    // already rubbed away. In level 2 with 2 stains cleaned and 3 soaked, the job in hand has 3 -
    // 2 = 1 soaked, hence "1/2".
    int flies, rubbish, stains, soaked;
    const char* line;
};

TEST(Guidance, TheLineNamesTheJobInHandAndCountsAsItAdvances) {
    test::TestWorld world;
    const GuideTexts texts = ShippedTexts();
    const LineCase cases[] = {
        {1, 0, 0, 0, 0, "Spray the flies 0/3"},
        {1, 2, 0, 0, 0, "Spray the flies 2/3"},
        {1, 3, 0, 0, 0, "Sweep the rubbish into the dustpan 0/3"},
        {1, 3, 3, 0, 0, "Sweep the rubbish into the dustpan 0/2"},  // the second rubbish job
        {1, 3, 4, 0, 0, "Sweep the rubbish into the dustpan 1/2"},
        {1, 3, 5, 0, 1, "Water the stains 1/3"},
        {1, 3, 5, 0, 3, "Rub the stains 0/3"},  // all three soaked: the sponge's turn
        {1, 3, 5, 2, 3, "Rub the stains 2/3"},
        {1, 3, 5, 3, 3, "Water the stain"},  // the one-stain job after
        {1, 3, 5, 3, 4, "Rub the stain"},
        {1, 3, 5, 5, 5, ""},  // all done
        {2, 0, 1, 0, 0, "Sweep the rubbish into the dustpan 1/2"},
        {2, 0, 2, 1, 1, "Water the stain"},
        {2, 0, 2, 2, 3, "Water the stains 1/2"},
    };
    for (const LineCase& c : cases) {
        const LevelScript& script = testing_support::ShippedLevel(c.level);
        RunState run;
        run.flyCount = c.flies;
        run.rubbishCount = c.rubbish;
        run.bloodCount = c.stains;
        for (int i = 0; i < c.soaked; ++i)
            run.wetList.emplace_back(&engine::GameObject::Create("wet" + std::to_string(i))->GetTransform());
        EXPECT_EQ(texts.Line(script, CurrentStep(script, run)), c.line)
            << "level " << c.level << " flies " << c.flies << " rubbish " << c.rubbish << " stains "
            << c.stains << " soaked " << c.soaked;
    }
}

TEST(Guidance, TheHandShowsAtAJobsStartAndAfterFiveIdleSecondsButNeverUnderTheFinger) {
    GuideHandTimer t;
    EXPECT_FALSE(t.Update(0.1f, false, false)) << "no job yet";
    t.JobStarted();
    EXPECT_TRUE(t.Update(0.1f, false, false)) << "a job's start";
    EXPECT_FALSE(t.Update(0.1f, true, false)) << "the finger is down";
    // The touch ended the showing that the job's start began, so lifting the finger does not bring
    // the hand straight back.
    EXPECT_FALSE(t.Update(4.0f, false, false)) << "released, 4 s idle";
    // The 0.5 s of this step already count towards the new idle time: 0.5 + 4.4 = 4.9 keeps the
    // hand hidden, and 0.2 more makes 5.1 and shows it.
    EXPECT_FALSE(t.Update(0.5f, false, true)) << "progress starts the idle time again";
    EXPECT_FALSE(t.Update(4.4f, false, false));
    EXPECT_TRUE(t.Update(0.2f, false, false)) << "5 s without progress";
    EXPECT_FALSE(t.Update(6.0f, true, false)) << "however long, not while the finger is down";
    t.JobStarted();
    EXPECT_TRUE(t.Update(0.0f, false, false));
}

TEST(Guidance, ABadLineEntryIsAnErrorNamingTheFileAndEntryAndTheOthersStay) {
    testing_support::TempFolder dir;
    const auto file = dir.Path() / "GuideTexts.json";
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before Load reads it.
    std::ofstream(file) << R"({"Daoju_3": {"one": "Spray the fly", "many": "Spray {done} of {count}"},
                               "Daoju_1": "Water it", "_note": 1})";
    engine::LogCapture log;
    const GuideTexts texts = GuideTexts::Load(file);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "GuideTexts.json: /Daoju_1"));
    // "_note" is no object either, yet it adds no second error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    LevelScript script;
    script.jobs.push_back(Job{.tool = ToolSlot::Insecticide, .hazard = Hazard::Fly, .count = 4});
    script.jobs.push_back(Job{.tool = ToolSlot::Kettle, .hazard = Hazard::Stain, .count = 1});
    RunState run;
    run.flyCount = 1;
    EXPECT_EQ(texts.Line(script, CurrentStep(script, run)), "Spray 1 of 4");
    // Four flies complete the first job, so the step moves on to the kettle, whose entry was the
    // rejected one.
    run.flyCount = 4;
    EXPECT_EQ(texts.Line(script, CurrentStep(script, run)), "") << "no line for the kettle: nothing shown";
}

}  // namespace
}  // namespace scour

namespace scour {
namespace {

// The room bar: hazards cleaned over the hazards the level's jobs clean (level 1: 3 flies, 5 pieces,
// 5 stains; level 3: 2 pieces, 3 stains).
TEST(RoomProgress, TheBarIsTheShareOfTheLevelsHazardsCleaned) {
    struct Case {
        int level, flies, rubbish, stains;
        float share;
    };
    const Case cases[] = {{1, 0, 0, 0, 0.0f},  {1, 3, 0, 0, 3.0f / 13},  {1, 3, 5, 2, 10.0f / 13},
                          {1, 3, 5, 5, 1.0f},  {3, 0, 1, 0, 1.0f / 5},   {3, 0, 2, 3, 1.0f}};
    for (const Case& c : cases) {
        RunState run;
        run.flyCount = c.flies;
        run.rubbishCount = c.rubbish;
        run.bloodCount = c.stains;
        EXPECT_FLOAT_EQ(RoomShare(testing_support::ShippedLevel(c.level), run), c.share) << "level " << c.level;
    }
    // Without jobs the total is zero, so the 2 cleaned stains must not be divided by it.
    RunState run;
    run.bloodCount = 2;
    EXPECT_EQ(RoomShare(LevelScript{}, run), 0.0f) << "a level without jobs";
}

}  // namespace
}  // namespace scour

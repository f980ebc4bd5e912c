/*
 * Checks how a new score is announced and when it replaces the stored best. SetScore replaces the
 * current score, and ScoreChange carries the difference followed by the new value.
 */
#include "game/meta/ScoreMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using ::testing::ElementsAre;

class ScoreMgrTest : public test::MetaTest {};

TEST_F(ScoreMgrTest, AScoreAboveTheBestBecomesTheBestFirst) {
    LocalSave::SetInt("BestScore", 100);
    ScoreMgr::Instance().Init();
    test::BusRecorder bus({SendType::TaskValueChange, SendType::ScoreChange});
    ScoreMgr::Instance().SetScore(120);
    // The best is raised and announced before the score, so a ScoreChange listener already finds
    // the new best.
    EXPECT_THAT(bus.Take(), ElementsAre("TaskValueChange[\"BestScore\"]", "ScoreChange[120,120]"));
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 120);
    EXPECT_EQ(ScoreMgr::Instance().BestScore(), 120);
}

TEST_F(ScoreMgrTest, AScoreBelowTheSavedBestLeavesItWithoutInit) {
    LocalSave::SetInt("BestScore", 100);  // nothing has called Init: the best is read on first use
    test::BusRecorder bus({SendType::TaskValueChange, SendType::ScoreChange});
    ScoreMgr::Instance().SetScore(40);
    ScoreMgr::Instance().SetScore(90);
    // The second message shows 50 because 90 replaces 40; the scores are not summed.
    EXPECT_THAT(bus.Take(), ElementsAre("ScoreChange[40,40]", "ScoreChange[50,90]"));
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 100);
    EXPECT_EQ(ScoreMgr::Instance().BestScore(), 100);
    EXPECT_EQ(ScoreMgr::Instance().Score(), 90);
}

// Only a strictly higher score counts, so matching 100 sends no TaskValueChange.
TEST_F(ScoreMgrTest, AnEqualScoreIsNoNewBest) {
    LocalSave::SetInt("BestScore", 100);
    test::BusRecorder bus({SendType::TaskValueChange, SendType::ScoreChange});
    ScoreMgr::Instance().SetScore(100);
    EXPECT_THAT(bus.Take(), ElementsAre("ScoreChange[100,100]"));
}

}  // namespace
}  // namespace scour

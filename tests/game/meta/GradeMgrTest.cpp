/*
 * Checks how experience turns into grades. A grade needs 100 times itself plus 100 experience, so
 * 200 at grade 1 and 600 at grade 5; assigning that much raises the grade by one and keeps the
 * rest. Grade and experience are both stored, and listeners hear GradeChange before ExpChange,
 * which carries the change, the remaining experience and the new need.
 */
#include "game/meta/GradeMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using ::testing::ElementsAre;

class GradeMgrTest : public test::MetaTest {
  protected:
    GradeMgr& grade = GradeMgr::Instance();
};

TEST_F(GradeMgrTest, AFreshStoreGivesGradeOneNeedingTwoHundred) {
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 1);
    EXPECT_EQ(grade.MaxExp(), 200);
    EXPECT_EQ(grade.CurExp(), 0);
}

TEST_F(GradeMgrTest, ExperienceAssignments) {
    struct Case {
        const char* name;
        // Has to stay under 200, or the first assignment would already raise the grade.
        int32_t before;  // experience assigned first (below the need)
        int32_t assigned;
        int32_t grade, exp, need;
        std::vector<std::string> messages;  // of the second assignment
    };
    const Case cases[] = {
        {"below the need", 50, 150, 1, 150, 200, {"ExpChange[100,150,200]"}},
        {"reaching it exactly", 0, 200, 2, 0, 300, {"GradeChange[1,2]", "ExpChange[200,0,300]"}},
        {"over it: the rest carries", 150, 250, 2, 50, 300, {"GradeChange[1,2]", "ExpChange[100,50,300]"}},
        // one grade per assignment, even with enough left for more
        {"far over it", 0, 700, 2, 500, 300, {"GradeChange[1,2]", "ExpChange[700,500,300]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one manager, so the store is emptied and read again to bring each row
        // back to grade 1 with no experience.
        LocalSave::DeleteAll();
        grade.Init();
        grade.SetCurExp(c.before);
        test::BusRecorder bus({SendType::GradeChange, SendType::ExpChange});
        grade.SetCurExp(c.assigned);
        EXPECT_EQ(grade.CurGrade(), c.grade);
        EXPECT_EQ(grade.CurExp(), c.exp);
        EXPECT_EQ(grade.MaxExp(), c.need);
        // At grade 1 the key was never written, so the default 0 comes back.
        EXPECT_EQ(LocalSave::GetInt("Grade", 0), c.grade == 1 ? 0 : c.grade) << "stored only on a change";
        EXPECT_EQ(bus.Take(), c.messages);
    }
}

// MAX / 100 is 21474836, whose need of 2147483700 no longer fits an int and is held at the
// maximum. One grade lower needs 2147483600, which still fits. At the largest grade the next step
// has nowhere to go, so the grade stays.
TEST_F(GradeMgrTest, AGradeNearTheLimitNeedsTheLargestIntAndStaysInRange) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t stored;
        int32_t need;
        int32_t gradeAfterAll;  // after assigning the largest experience
    } cases[] = {
        {MAX, MAX, MAX},
        {MAX / 100, MAX, MAX / 100 + 1},
        {MAX / 100 - 1, (MAX / 100 - 1) * 100 + 100, MAX / 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LocalSave::DeleteAll();
        LocalSave::SetInt("Grade", c.stored);
        grade.Init();
        EXPECT_EQ(grade.MaxExp(), c.need);
        grade.SetCurExp(MAX);
        EXPECT_EQ(grade.CurGrade(), c.gradeAfterAll);
        EXPECT_GE(grade.CurExp(), 0);
        EXPECT_EQ(LocalSave::GetInt("Grade", 0), c.gradeAfterAll);
    }
}

TEST_F(GradeMgrTest, TheSavedGradeIsReadOnFirstUse) {
    LocalSave::SetInt("Grade", 4);
    test::BusRecorder bus({SendType::GradeChange, SendType::ExpChange});
    // Without Init, the stored grade 4 must already count here: measured against grade 1's need of
    // 200, an assignment of 499 would raise the grade.
    grade.SetCurExp(499);  // grade 4 needs 500
    EXPECT_EQ(grade.CurGrade(), 4);
    // Setting the grade directly leaves the experience alone: 499 remains while the need moves
    // from 500 to 600.
    grade.SetCurGrade(grade.CurGrade() + 1);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 5);
    EXPECT_EQ(grade.MaxExp(), 600);
    EXPECT_THAT(bus.Take(), ElementsAre("ExpChange[499,499,500]", "GradeChange[1,5]"));
    grade.Init();  // reads again: the grade and the run's experience stay
    EXPECT_EQ(grade.CurGrade(), 5);
    EXPECT_EQ(grade.CurExp(), 499);
}

// Experience earned is kept when the game closes: the next start reads it back.
TEST_F(GradeMgrTest, ExperienceIsStoredAndReadBack) {
    grade.Init();
    grade.SetCurExp(150);
    EXPECT_EQ(LocalSave::GetInt("Exp", -1), 150);
    grade.SetCurExp(250);  // grade 2, 50 carried
    EXPECT_EQ(LocalSave::GetInt("Exp", -1), 50);
    LocalSave::SetInt("Exp", 120);  // as a later start finds it
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), 120);
    // 120 plus 180 meets grade 2's need of 300 exactly, so nothing is carried over.
    grade.SetCurExp(grade.CurExp() + 180);  // 300: grade 3
    EXPECT_EQ(grade.CurGrade(), 3);
    EXPECT_EQ(grade.CurExp(), 0);
}

// 180 plus 30 is 210, which passes 200 and leaves 10. The message still reports the 30 gained, not
// the drop from 180 to 10.
TEST_F(GradeMgrTest, OnExpAddAddsElementZero) {
    grade.Init();
    grade.SetCurExp(180);
    test::BusRecorder bus({SendType::GradeChange, SendType::ExpChange});
    grade.OnExpAdd({30});
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), 10);
    EXPECT_THAT(bus.Take(), ElementsAre("GradeChange[1,2]", "ExpChange[30,10,300]"));
}

}  // namespace
}  // namespace scour

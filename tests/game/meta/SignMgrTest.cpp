/*
 * Checks the seven-day sign-in against a clock the tests set themselves. SignMgr keeps the number
 * of days claimed and the date of the last claim; dayInterval, the calendar days between that date
 * and now, decides whether the next day can be claimed. TrySign stores the claim, announces it and
 * then pays the reward into CurrencyMgr. Tests that begin in the middle of a week write SignInDay
 * and LastSignedTime to the store before calling Init, which works out the states from them.
 */
#include "game/meta/SignMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/TaskMgr.h"
#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Days 3 and 6 are of type Item. The test that claims the whole week expects their 1 and 2 to be
// paid as gold like the rest.
constexpr const char* WEEK =
    "1\tCoin\t50\n2\tCoin\t150\n3\tItem\t1\n4\tCoin\t200\n5\tCoin\t250\n6\tItem\t2\n7\tCoin\t500\n";

class SignMgrTest : public test::MetaTest {
  protected:
    SignMgrTest() { test::LoadSign(WEEK); }
    // Sets the clock to a day of December 2026, by default at noon and so well away from midnight,
    // where the day count changes. SignMgr takes the new time into account only when it is next
    // asked or refreshed.
    static void At(unsigned day, int hour = 12, int minute = 0, int second = 0) {
        Clock::SetNow(Clock::LocalTime(2026, 12, day, hour, minute, second));
    }
    // The seven states as one letter each: C claimable, S signed, L locked.
    std::string States() {
        std::string out;
        for (const SignInfo& info : sign.signInfoList)
            out += info.signState == SignState::CanSign  ? 'C'
                   : info.signState == SignState::Signed ? 'S'
                                                         : 'L';
        return out;
    }
    SignMgr& sign = SignMgr::Instance();
};

// With no claim stored, the last date is taken to be yesterday. That makes the interval 1, the
// same as for a player who signed the day before, so day one needs no special case.
TEST_F(SignMgrTest, OnTheFirstRunDayOneIsClaimable) {
    At(23);
    sign.Init();
    EXPECT_EQ(sign.SignDay(), 0);
    EXPECT_EQ(sign.dayInterval, 1);
    EXPECT_EQ(States(), "CLLLLLL");
    EXPECT_TRUE(sign.HasCanSign());
    EXPECT_EQ(sign.LastSignedTime(), "12/22/2026 12:00:00 AM") << "yesterday's midnight when never signed";
}

TEST_F(SignMgrTest, ClaimingDayOnePaysAndLocksDayTwoUntilTomorrow) {
    At(23, 9, 30);
    CurrencyMgr::Instance().SetGold(10);
    sign.Init();
    test::BusRecorder bus({SendType::TaskValueChange, SendType::SignDayChange, SendType::GoldChange});
    sign.TrySign(1);
    // Count and date are announced before the gold, which goes from 10 to 60 with the reward of
    // 50.
    EXPECT_THAT(bus.Take(),
                ElementsAre("TaskValueChange[\"SignInDay\"]", "SignDayChange[1]", "GoldChange[50,60]"));
    EXPECT_EQ(sign.SignDay(), 1);
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 1);
    // The 9:30 claim is stored as midnight of its day. The interval thus counts calendar dates,
    // not 24-hour spans: it is still 0 at 23:59:59 and becomes 1 just after midnight.
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "12/23/2026 12:00:00 AM");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 60);
    EXPECT_EQ(sign.dayInterval, 0);
    EXPECT_EQ(States(), "SLLLLLL");

    At(23, 23, 59, 59);
    EXPECT_FALSE(sign.HasCanSign());
    EXPECT_EQ(States(), "SLLLLLL");
    sign.TrySign(2);  // still locked: nothing happens
    EXPECT_THAT(bus.Take(), IsEmpty());
    EXPECT_EQ(sign.SignDay(), 1);

    At(24, 0, 0, 1);  // just after midnight
    // HasCanSign also brings the entries up to date: the states checked next have changed although
    // no refresh was called.
    EXPECT_TRUE(sign.HasCanSign());
    EXPECT_EQ(States(), "SCLLLLL");
    sign.TrySign(2);
    EXPECT_EQ(sign.SignDay(), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 210);
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "12/24/2026 12:00:00 AM");
}

// Day one pays 50. From MAX - 50 it just fits, from MAX - 51 it ends at MAX - 1, and anything
// higher stops at MAX. The day counts as claimed even when no gold could be added.
TEST_F(SignMgrTest, ARewardOnTopOfTheLargestBalanceStopsThere) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = {{MAX - 10, MAX}, {MAX, MAX}, {MAX - 50, MAX}, {MAX - 51, MAX - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        LocalSave::DeleteAll();
        At(23);
        CurrencyMgr::Instance().SetGold(c.before);
        sign.Init();
        sign.TrySign(1);  // day one pays 50
        EXPECT_EQ(sign.SignDay(), 1);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.after);
        EXPECT_EQ(LocalSave::GetInt("Gold", 0), c.after);
    }
}

TEST_F(SignMgrTest, ConsecutiveDaysClaimTheWholeTableAndThenNothing) {
    sign.Init();
    for (unsigned day = 1; day <= 7; ++day) {
        At(20 + day);
        // The clock moved after Init, so the entry needs a refresh before its state is read
        // directly.
        sign.RefreshList();
        EXPECT_EQ(sign.GetSignInfo(static_cast<int32_t>(day))->signState, SignState::CanSign) << day;
        sign.TrySign(static_cast<int32_t>(day));
    }
    EXPECT_EQ(sign.SignDay(), 7);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50 + 150 + 1 + 200 + 250 + 2 + 500) << "every reward in gold";
    // Two more days have passed, but there is no eighth row to become claimable.
    At(29);
    EXPECT_FALSE(sign.HasCanSign());
    EXPECT_EQ(States(), "SSSSSSS");
}

// The last claim was on the 20th, so the interval on the 23rd is 3. Any interval of at least 1
// opens just the next day in order: day 3 can be claimed, day 4 is refused, and claiming day 3
// brings the interval back to 0.
TEST_F(SignMgrTest, AMissedDayLosesNothingAndGivesOnlyOneDay) {
    LocalSave::SetInt("SignInDay", 2);
    LocalSave::SetString("LastSignedTime", "12/20/2026 12:00:00 AM");
    At(23);
    sign.Init();
    EXPECT_EQ(sign.dayInterval, 3);
    EXPECT_EQ(States(), "SSCLLLL");
    sign.TrySign(4);  // not the next one
    EXPECT_EQ(sign.SignDay(), 2);
    sign.TrySign(3);
    EXPECT_EQ(sign.SignDay(), 3);
    EXPECT_FALSE(sign.HasCanSign());
}

// From the 23rd back to the 21st the interval is -2, and a negative interval locks the next day
// just as 0 does. Day 2 opens only on the 24th, when it reaches 1.
TEST_F(SignMgrTest, AClockSetBackClaimsNothingUntilTheDayAfterTheLastClaim) {
    LocalSave::SetInt("SignInDay", 1);
    LocalSave::SetString("LastSignedTime", "12/23/2026 12:00:00 AM");
    At(21);
    sign.Init();
    EXPECT_EQ(sign.dayInterval, -2);
    EXPECT_EQ(States(), "SLLLLLL");
    sign.TrySign(2);
    EXPECT_EQ(sign.SignDay(), 1);
    At(23, 18);
    EXPECT_FALSE(sign.HasCanSign());
    At(24);
    EXPECT_TRUE(sign.HasCanSign());
    EXPECT_EQ(States(), "SCLLLLL");
}

// December 31 to January 1 is one day, so the count cannot come from comparing day numbers within
// a month. The stored date has no leading zeros.
TEST_F(SignMgrTest, DaysCountAcrossAMonthAndAYear) {
    LocalSave::SetInt("SignInDay", 1);
    LocalSave::SetString("LastSignedTime", "12/31/2026 12:00:00 AM");
    Clock::SetNow(Clock::LocalTime(2027, 1, 1, 0, 0, 0));
    sign.Init();
    EXPECT_EQ(sign.dayInterval, 1);
    sign.TrySign(2);
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "1/1/2027 12:00:00 AM");
}

// Only the date falls back to yesterday; the two days already claimed are kept, so day 3 is the
// claimable one. The next claim overwrites the bad text with a readable date.
TEST_F(SignMgrTest, AnUnreadableLastDateIsAWarningAndCountsAsNone) {
    for (const char* bad : {"garbage", "2026-12-23", "13/1/2026 12:00:00 AM", "23.12.2026 00:00:00", ""}) {
        SCOPED_TRACE(bad);
        LocalSave::DeleteAll();
        LocalSave::SetInt("SignInDay", 2);
        LocalSave::SetString("LastSignedTime", bad);
        At(23);
        LogCapture capture;
        sign.Init();
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Warning, "LastSignedTime"));
        EXPECT_EQ(sign.dayInterval, 1);
        EXPECT_EQ(States(), "SSCLLLL");
        EXPECT_EQ(sign.LastSignedTime(), "12/22/2026 12:00:00 AM");
        sign.TrySign(3);
        EXPECT_EQ(sign.SignDay(), 3);
        EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "12/23/2026 12:00:00 AM") << "written anew";
    }
}

// The claim brings the sign-in count to 1, which meets task 1 but not task 2 with its target of 3.
// TaskMgr has to be started first so that it hears of the change.
TEST_F(SignMgrTest, TheFirstSignInCompletesTheOneDayTaskOnly) {
    test::LoadTask("1\tSignInDay\t1\n2\tSignInDay\t3\n");
    TaskMgr::Instance().Init();
    At(23);
    sign.Init();
    test::BusRecorder bus({SendType::TaskComplete});
    sign.TrySign(1);
    EXPECT_THAT(bus.Take(), ElementsAre("TaskComplete[1]"));
    EXPECT_FALSE(TaskMgr::Instance().TaskHasComplete(2));
}

// Whoever hears of a claim (the title's red mark looks again at once) finds it complete: the date is
// stored, so the next day is not claimable the same day, and the entries say so without a refresh.
TEST_F(SignMgrTest, ListenersOfAClaimSeeItCompleteAndTheNextDayLocked) {
    struct Case {
        const char* name;
        bool signedBefore;  // a day claimed on an earlier date (else a fresh store, no date at all)
    };
    for (const Case c : {Case{"first claim", false}, Case{"a later claim", true}}) {
        SCOPED_TRACE(c.name);
        LocalSave::DeleteAll();
        if (c.signedBefore) {
            LocalSave::SetInt("SignInDay", 1);
            LocalSave::SetString("LastSignedTime", "12/22/2026 12:00:00 AM");
        }
        At(23);
        sign.Init();
        const int32_t day = c.signedBefore ? 2 : 1;
        std::vector<std::string> seen;
        struct Looker {
            std::vector<std::string>* seen;
            void On(const Payload&) {
                // HasCanSign is called while the claim is still being announced. If the date were
                // stored after the message, it would answer from the old one and report the
                // following day as claimable.
                seen->push_back(SignMgr::Instance().HasCanSign() ? "claimable" : "nothing");
            }
        } looker{&seen};
        MsgRegistration reg =
            Send::Register(SendType::SignDayChange, BroadcastCallBack::Of<&Looker::On>(&looker));
        sign.TrySign(day);
        EXPECT_THAT(seen, ElementsAre("nothing"));
        EXPECT_EQ(States(), c.signedBefore ? "SSLLLLL" : "SLLLLLL");
        const int32_t gold = CurrencyMgr::Instance().Gold();
        // A second claim on the same date must change neither the gold nor the count.
        sign.TrySign(day + 1);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold) << "the next day waits for the next date";
        EXPECT_EQ(sign.SignDay(), day);
    }
}

// The table ends at day 7, so asking for day 8 finds no entry: one error line, and the count stays
// at 0.
TEST_F(SignMgrTest, ADayWithoutARowIsAnErrorLine) {
    sign.Init();
    LogCapture capture;
    sign.TrySign(8);
    EXPECT_THAT(capture.Messages(LogLevel::Error), ElementsAre("signInfo is null:8"));
    EXPECT_EQ(sign.SignDay(), 0);
}

}  // namespace
}  // namespace scour

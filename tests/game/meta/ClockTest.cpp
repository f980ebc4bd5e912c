/*
 * Checks the game's clock and its date texts: a moment can be set and reset, days are written as
 * midnight texts and parsed back, and the distance between two days is counted by calendar.
 */
#include "game/meta/Clock.h"

#include <gtest/gtest.h>

namespace scour {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

TEST(ClockTest, ASetMomentIsNowUntilReset) {
    // Five seconds after midnight and one second before it fall on different days, so Today has to
    // follow the local date exactly.
    Clock::SetNow(Clock::LocalTime(2026, 12, 24, 0, 0, 5));
    EXPECT_EQ(Clock::Today(), year_month_day(year(2026), month(12), day(24)));
    Clock::SetNow(Clock::LocalTime(2026, 12, 23, 23, 59, 59));
    EXPECT_EQ(Clock::Today(), year_month_day(year(2026), month(12), day(23)));
    // Back to the real time, so the set moment does not reach the next test.
    Clock::Reset();
    EXPECT_GT(Clock::Now(), Clock::LocalTime(2020, 1, 1));
}

TEST(ClockTest, MidnightTextsReadBack) {
    const year_month_day days[] = {
        {year(2026), month(12), day(23)}, {year(2027), month(1), day(1)}, {year(2028), month(2), day(29)}};
    const char* texts[] = {"12/23/2026 12:00:00 AM", "1/1/2027 12:00:00 AM", "2/29/2028 12:00:00 AM"};
    for (size_t i = 0; i < std::size(days); ++i) {
        EXPECT_EQ(Clock::MidnightText(days[i]), texts[i]);
        EXPECT_EQ(Clock::ParseDay(texts[i]), days[i]);
    }
    // The time of day is accepted and dropped.
    EXPECT_EQ(Clock::ParseDay("6/7/2026 3:04:05 PM"), year_month_day(year(2026), month(6), day(7)));
}

// Near misses: a missing part, trailing text, 30 February, or hours 0 and 13, which a 12-hour
// clock does not have.
TEST(ClockTest, OtherTextsAreNoDay) {
    for (const char* text :
         {"", "garbage", "2026-12-23", "12/23/2026", "12/23/2026 12:00:00", "12/23/2026 12:00:00 AM x",
          "13/1/2026 12:00:00 AM", "2/30/2026 12:00:00 AM", "12/23/2026 13:00:00 PM", "12/23/2026 0:00:00 AM",
          "12/23/20266 12:00:00 AM", "-1/23/2026 12:00:00 AM", "12/23/2026 12:60:00 AM"}) {
        EXPECT_FALSE(Clock::ParseDay(text).has_value()) << text;
    }
}

// Signed, and right across a year's end: 30 December to 2 January is 3, back to 1 December is -29.
TEST(ClockTest, DaysBetweenCountsCalendarDays) {
    const year_month_day a(year(2026), month(12), day(30));
    EXPECT_EQ(Clock::DaysBetween(a, year_month_day(year(2027), month(1), day(2))), 3);
    EXPECT_EQ(Clock::DaysBetween(a, a), 0);
    EXPECT_EQ(Clock::DaysBetween(a, year_month_day(year(2026), month(12), day(1))), -29);
}

}  // namespace
}  // namespace scour

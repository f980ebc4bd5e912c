/*
 * Checks time formatting, time stamps and handler registration of the TimeMgr singleton.
 * Formatting and rounding are fed fixed inputs with known answers; the calls that read the real
 * clock are checked only by pattern or within 2 seconds. The last test goes through the shared
 * Send bus, and its closing Clear leaves no TimeUpdate handler behind.
 */
#include "game/flow/TimeMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "game/bus/Send.h"

namespace scour {
namespace {

// std::tm counts years from 1900 and months from 0, so Local(2026, 12, ...) stores 126 and 11. The
// weekday and day of the year stay zero.
std::tm Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(TimeMgrTest, GeneralDateAndTimeForm) {
    struct Case {
        std::tm time;
        const char* expected;
    };
    const Case cases[] = {
        {Local(2026, 12, 18, 9, 46, 5), "12/18/2026 9:46:05 AM"},
        {Local(2024, 3, 7, 13, 7, 0), "3/7/2024 1:07:00 PM"},
        {Local(2024, 1, 1, 0, 5, 9), "1/1/2024 12:05:09 AM"},
        {Local(2024, 6, 30, 12, 0, 0), "6/30/2024 12:00:00 PM"},
        {Local(2024, 6, 30, 23, 59, 59), "6/30/2024 11:59:59 PM"},
        {Local(999, 2, 3, 11, 0, 0), "2/3/0999 11:00:00 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeMgr::FormatGeneral(c.time), c.expected);

    EXPECT_TRUE(std::regex_match(TimeMgr::GetTimeDesc(),
                                 std::regex(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M)")));
}

TEST(TimeMgrTest, TimeStampsRoundHalvesToEven) {
    using std::chrono::microseconds;
    const auto at = [](int64_t micros) {
        return std::chrono::system_clock::time_point(microseconds(micros));
    };
    struct Case {
        int64_t micros;
        bool seconds;
        int64_t expected;
    };
    // Exact halves go to the even neighbour: 1.5 s and 2.5 s both give 2, and one microsecond more
    // than 2.5 s gives 3. Negative times follow the same rule, so -0.5 s gives 0.
    const Case cases[] = {
        {1'500'000, true, 2},   {2'500'000, true, 2},     {2'500'001, true, 3},     {499'999, true, 0},
        {3'500'000, true, 4},   {1'234'500, false, 1234}, {1'235'500, false, 1236}, {1'235'499, false, 1235},
        {-1'500'000, true, -2}, {-500'000, true, 0},      {-2'600'000, true, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeMgr::TimeStampOf(at(c.micros), c.seconds), c.expected) << c.micros;

    const int64_t now = std::time(nullptr);
    EXPECT_NEAR(TimeMgr::GetTimeStamp(true), now, 2);
    EXPECT_NEAR(TimeMgr::GetTimeStamp(false) / 1000, now, 2);
}

TEST(TimeMgrTest, InitRegistersAHandlerThatReadsNothing) {
    TimeMgr& mgr = TimeMgr::Instance();
    mgr.Init();
    // The second Init must not add a second handler, hence the count of 1 below.
    mgr.Init();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::TimeUpdate), 1u);
    EXPECT_NO_THROW(Send::SendMsg(SendType::TimeUpdate));  // the shared empty payload
    mgr.Clear();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::TimeUpdate), 0u);
}

}  // namespace
}  // namespace scour

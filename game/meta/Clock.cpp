/*
 * Supplies the current moment, which can be overridden, and converts between moments, calendar
 * days and the stored date text. Today goes through Now, so a set moment reaches it as well.
 * ParseDay walks the text with one shared position that ReadNumber and Expect advance only on
 * success, and gives up at the first part that does not fit.
 */
#include "game/meta/Clock.h"

#include <charconv>
#include <ctime>

#include "game/flow/TimeMgr.h"

namespace scour {

namespace {

// Reads an unsigned decimal number of 1 to maxDigits digits at `pos`, moving past it.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t maxDigits) {
    size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9') ++end;
    // A digit beyond the limit is a failure, not the start of the next part: "123" with maxDigits
    // 2 is refused instead of being read as 12.
    if (end == pos || (end < text.size() && text[end] >= '0' && text[end] <= '9')) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return value;
}

// The position never passes the end of the text, so substr cannot throw; a remainder that is too
// short simply compares unequal.
bool Expect(std::string_view text, size_t& pos, std::string_view what) {
    if (text.substr(pos, what.size()) != what) return false;
    pos += what.size();
    return true;
}

}  // namespace

Clock::TimePoint Clock::Now() {
    const std::optional<TimePoint>& set = *fixed;
    return set ? *set : std::chrono::system_clock::now();
}

std::chrono::year_month_day Clock::Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 126 and 11 become December 2026.
    return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

Clock::TimePoint Clock::LocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies at that moment; 0
    // would force standard time and shift summer times by an hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The hour, minute and second stay at the zeros of the initialisation, which is what makes the
// text midnight.
std::string Clock::MidnightText(std::chrono::year_month_day day) {
    std::tm local{};
    local.tm_year = static_cast<int>(day.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
    return TimeMgr::FormatGeneral(local);
}

std::optional<std::chrono::year_month_day> Clock::ParseDay(std::string_view text) {
    size_t pos = 0;
    const auto month = ReadNumber(text, pos, 2);
    if (!month || !Expect(text, pos, "/")) return std::nullopt;
    const auto day = ReadNumber(text, pos, 2);
    if (!day || !Expect(text, pos, "/")) return std::nullopt;
    const auto year = ReadNumber(text, pos, 4);
    if (!year || !Expect(text, pos, " ")) return std::nullopt;
    const auto hour = ReadNumber(text, pos, 2);
    if (!hour || !Expect(text, pos, ":")) return std::nullopt;
    const auto minute = ReadNumber(text, pos, 2);
    if (!minute || !Expect(text, pos, ":")) return std::nullopt;
    const auto second = ReadNumber(text, pos, 2);
    if (!second || !Expect(text, pos, " ")) return std::nullopt;
    // A failed "AM" leaves the position alone, so "PM" is tried at the same place. Which one
    // matched is not kept, because only the day is returned.
    if (!Expect(text, pos, "AM") && !Expect(text, pos, "PM")) return std::nullopt;
    if (pos != text.size()) return std::nullopt;
    // Hours follow the 12-hour clock: midnight is 12 AM, and both 0 and 13 are refused.
    if (*hour < 1 || *hour > 12 || *minute > 59 || *second > 59) return std::nullopt;
    const std::chrono::year_month_day date(std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day)));
    // Catches days the month does not have, such as 2/30, or 2/29 outside a leap year.
    if (!date.ok()) return std::nullopt;
    return date;
}

int Clock::DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    // Subtracts day counts instead of clock times, so a 23 or 25 hour day still counts as one:
    // 12/31/2026 to 1/1/2027 gives 1.
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace scour

#pragma once
// The local date and time the meta layer goes by (the daily sign-in's calendar days). Everything that
// asks for "now" asks here, so tests can set the clock to any moment (before and after midnight, days
// later, or back in time) and hand it back to the system clock. A set moment lasts as long as the
// runtime.
//
//   Clock::SetNow(Clock::LocalTime(2026, 12, 24, 0, 0, 5));
//   std::chrono::year_month_day today = Clock::Today();
//   Clock::Reset();
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/StateSlots.h"

namespace scour {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The set moment, or the system clock's when none is set.
    static TimePoint Now();
    static void SetNow(TimePoint now) { *fixed = now; }
    static void Reset() { fixed->reset(); }

    // The calendar day of Now() in local time.
    static std::chrono::year_month_day Today();

    // A moment given in local time (through the C library's time zone).
    static TimePoint LocalTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                               int second = 0);

    // Midnight of a day in the en-US general form the store keeps: "12/24/2026 12:00:00 AM".
    static std::string MidnightText(std::chrono::year_month_day day);
    // The day of a text in that form ("M/d/yyyy h:mm:ss AM|PM", any time of day); nothing when the
    // text is anything else or names no real date.
    static std::optional<std::chrono::year_month_day> ParseDay(std::string_view text);

    // Whole calendar days from `from` to `to` (negative when `to` is earlier).
    static int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);

  private:
    static inline engine::RuntimeLocal<std::optional<TimePoint>> fixed;
};

}  // namespace scour

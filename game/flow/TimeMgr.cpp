/*
 * Turns the system clock into rounded time stamps and the local time into a date text. Both public
 * pairs split the same way: one method reads the clock, the other converts a given value, so the
 * conversion works for any moment.
 */
#include "game/flow/TimeMgr.h"

#include <fmt/format.h>

#include "game/bus/Send.h"

namespace scour {

namespace {
// value / unit rounded to the nearest integer, a half to the even one (also below zero).
int64_t DivideRoundHalfEven(int64_t value, int64_t unit) {
    int64_t q = value / unit;
    int64_t r = value % unit;
    // Division truncates toward zero, so a negative remainder is moved into 0 to unit - 1. For
    // -1500 by 1000, q goes from -1 to -2 and r from -500 to 500; that is a tie, and the even -2
    // stays.
    if (r < 0) {  // floor division
        r += unit;
        --q;
    }
    const int64_t twice = 2 * r;
    if (twice > unit || (twice == unit && (q % 2 != 0))) ++q;
    return q;
}
}  // namespace

int64_t TimeMgr::TimeStampOf(std::chrono::system_clock::time_point when, bool bflag) {
    const int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    return DivideRoundHalfEven(micros, bflag ? 1000000 : 1000);
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    return TimeStampOf(std::chrono::system_clock::now(), bflag);
}

std::string TimeMgr::FormatGeneral(const std::tm& local) {
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                       hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
}

std::string TimeMgr::GetTimeDesc() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatGeneral(local);
}

void TimeMgr::Init() {
    Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&TimeMgr::OnTimeUpdate>(this));
}

void TimeMgr::Clear() {
    Send::UnregisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&TimeMgr::OnTimeUpdate>(this));
}

void TimeMgr::OnTimeUpdate(const Payload&) {}

}  // namespace scour

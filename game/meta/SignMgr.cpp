/*
 * Runs the daily claim from two stored values, the count of signed days and the date of the last
 * claim. From the date it derives dayInterval, which every SignInfo reads together with the count
 * to find its own state. That makes the order matter: the interval is computed first, then the
 * entries are made or refreshed. A claim stores the date, then the count, then pays the gold, and
 * messages go out only once the entries are up to date.
 */
#include "game/meta/SignMgr.h"

#include "engine/log/Log.h"
#include "engine/math/Saturate.h"
#include "game/bus/Send.h"
#include "game/meta/Clock.h"
#include "game/meta/CurrencyMgr.h"
#include "game/resources/LocalSave.h"
#include "game/tables/TaskType.h"

namespace scour {

void SignMgr::Init() {
    // Must come before InitList, because each SignInfo reads dayInterval in its constructor.
    ComputeDayInterval();
    InitList();
}

void SignMgr::InitList() {
    signInfoList.clear();
    signInfoList.reserve(RefSign::cacheMap->size());
    for (const auto& [day, row] : *RefSign::cacheMap) signInfoList.emplace_back(row);
}

void SignMgr::RefreshList() {
    ComputeDayInterval();
    for (SignInfo& info : signInfoList) info.Refresh();
}

bool SignMgr::HasCanSign() {
    // The date may have changed since the last look, so the cached states are worked out again
    // first.
    RefreshList();
    for (const SignInfo& info : signInfoList)
        if (info.signState == SignState::CanSign) return true;
    return false;
}

SignInfo* SignMgr::GetSignInfo(int32_t day) {
    for (SignInfo& info : signInfoList)
        if (info.refSign.Day == day) return &info;
    return nullptr;
}

void SignMgr::TrySign(int32_t day) {
    SignInfo* info = GetSignInfo(day);
    if (!info) {
        engine::Log::Error("signInfo is null:" + std::to_string(day));
        return;
    }
    // Uses the state from the last refresh; the interval is not computed again before this test.
    if (info->signState != SignState::CanSign) return;
    // The date goes first: whoever hears of the new day (the title's mark looks again at once) finds
    // the claim complete and the next day waiting for the next date.
    SetLastSignedTime(Clock::MidnightText(Clock::Today()));
    // With today stored as the last date the interval is now 0, so the refresh inside SetSignDay
    // keeps the following day locked. Going from 3 to 4 signed days, day 4 becomes Signed and day
    // 5 SignLock.
    ComputeDayInterval();
    SetSignDay(engine::AddSaturated(SignDay(), 1));
    CurrencyMgr& gold = CurrencyMgr::Instance();
    // The entry is still valid here because SetSignDay refreshes the list without rebuilding it.
    // The sum stops at the integer limit instead of wrapping.
    gold.SetGold(engine::AddSaturated(gold.Gold(), info->refSign.RewardNum));
}

int32_t SignMgr::SignDay() const {
    return LocalSave::GetInt(TaskType::SignInDay, 0);
}

void SignMgr::SetSignDay(int32_t value) {
    LocalSave::SetInt(TaskType::SignInDay, value);
    for (SignInfo& info : signInfoList) info.Refresh();  // before anyone hears of it
    Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
    Send::SendMsg(SendType::SignDayChange, {value});
}

std::optional<std::pair<std::string, std::chrono::year_month_day>> SignMgr::StoredDay() const {
    if (!LocalSave::HasKey(LAST_SIGNED_TIME)) return std::nullopt;
    std::string text = LocalSave::GetString(LAST_SIGNED_TIME, "");
    const std::optional<std::chrono::year_month_day> day = Clock::ParseDay(text);
    if (!day) {
        engine::Log::Warning("LastSignedTime \"" + text +
                             "\" in the preference store is no date; taken as never signed in");
        return std::nullopt;
    }
    return std::pair{std::move(text), *day};
}

std::string SignMgr::LastSignedTime() const {
    if (auto stored = StoredDay()) return stored->first;
    // The subtraction is done on sys_days, a plain day count, so it crosses month and year ends
    // correctly: 1 January gives 31 December.
    return Clock::MidnightText(std::chrono::sys_days(Clock::Today()) - std::chrono::days(1));
}

void SignMgr::SetLastSignedTime(const std::string& value) {
    LocalSave::SetString(LAST_SIGNED_TIME, value);
}

void SignMgr::ComputeDayInterval() {
    const auto last = StoredDay();
    // Without a usable date the interval is 1, which makes the next day claimable at once. A
    // result below 1 keeps it locked.
    dayInterval = last ? Clock::DaysBetween(last->second, Clock::Today()) : 1;
}

}  // namespace scour

#pragma once
// The daily sign-in: the number of days signed ("SignInDay", also the task counter of that name) and
// the date of the last claim ("LastSignedTime", midnight of that day as en-US text). One day of the
// sign-in table can be claimed per calendar day of the local clock (Clock); a missed day loses
// nothing, and with the clock set back before the last claim nothing is claimable until the day after
// it comes. Every reward is paid in gold.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "game/meta/SignInfo.h"

namespace scour {

class SignMgr : public Singleton<SignMgr> {
  public:
    static constexpr const char* LAST_SIGNED_TIME = "LastSignedTime";

    // Works out dayInterval, then InitList.
    void Init();
    void Clear() {}
    void InitList();
    // dayInterval again, then every entry.
    void RefreshList();
    bool HasCanSign();
    SignInfo* GetSignInfo(int32_t day);
    // Claims a CanSign day: one more day signed, today as the last date, the reward in gold.
    void TrySign(int32_t day);

    int32_t SignDay() const;
    // Stores the count, brings every entry up to date, then announces TaskValueChange [SignInDay] and
    // SignDayChange [count].
    void SetSignDay(int32_t value);
    // The stored text, or yesterday's midnight when there is none or it cannot be read as a date.
    std::string LastSignedTime() const;
    void SetLastSignedTime(const std::string& value);

    std::vector<SignInfo> signInfoList;
    // Whole calendar days from the last claim to today (1 when nothing was ever claimed).
    int32_t dayInterval = 1;

  private:
    friend class Singleton<SignMgr>;
    SignMgr() = default;
    // The stored text and its day; nothing, with a warning for a text that is no date, when there is
    // none.
    std::optional<std::pair<std::string, std::chrono::year_month_day>> StoredDay() const;
    void ComputeDayInterval();
};

}  // namespace scour

/*
 * Works out a win's reward from its table row and pays it out. ForWin only calculates and changes
 * no state; PayWin looks up the row, calls ForWin and passes the result to the gold, grade and
 * score managers.
 */
#include "game/meta/LevelReward.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Saturate.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/ScoreMgr.h"
#include "game/tables/RefReward.h"

namespace scour {

WinReward LevelReward::ForWin(const RefReward& row, int32_t hazards, float seconds) {
    // A day is far past any bonus; the bound keeps the product in range.
    const float bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 86400.0f) : 86400.0f;
    const int64_t whole = static_cast<int64_t>(bounded);
    // The fraction of a second is already dropped: with a bonus of 100 and a penalty of 2, 12.9
    // seconds give 100 - 24 = 76. The 64-bit arithmetic keeps the product from overflowing.
    const int64_t bonus = std::max<int64_t>(0, int64_t{row.TimeBonus} - whole * row.TimePenalty);
    const int64_t points = int64_t{std::max(hazards, 0)} * row.HazardScore;
    const auto bound = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)); };
    WinReward r;
    r.gold = row.Gold;
    r.exp = row.Exp;
    r.score = bound(points + bonus);
    r.hazards = std::max(hazards, 0);
    r.hazardScore = row.HazardScore;
    r.hazardPoints = bound(points);
    r.seconds = static_cast<int32_t>(whole);
    r.timeBonus = bound(bonus);
    return r;
}

std::optional<WinReward> LevelReward::PayWin(int32_t level, int32_t hazards, float seconds) {
    const RefReward* row = RefReward::GetRef(level);
    // Leaves before anything is paid, so a missing row never results in a partial reward.
    if (!row) return std::nullopt;
    const WinReward r = ForWin(*row, hazards, seconds);
    CurrencyMgr& gold = CurrencyMgr::Instance();
    gold.SetGold(engine::AddSaturated(gold.Gold(), r.gold));
    GradeMgr& grade = GradeMgr::Instance();
    grade.SetCurExp(engine::AddSaturated(grade.CurExp(), r.exp));
    ScoreMgr::Instance().SetScore(r.score);
    ScoreMgr::Instance().SetLevelScore(level, r.score);
    return r;
}

}  // namespace scour

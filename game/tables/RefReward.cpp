/*
 * Copies a table row into a reward record, checks its two star scores as a pair and answers how
 * many stars a score earns. Loading ends with the star check, whose result is kept in starsValid
 * for StarsFor to consult. Look-ups come in two forms over the same map, and the logging one is
 * built on the silent one.
 */
#include "game/tables/RefReward.h"

#include <optional>
#include <string>

#include "game/tables/CellText.h"

namespace scour {

void RefReward::LoadByLine(const RowMap& _value, int32_t _line) {
    RefBase::LoadByLine(_value, _line);
    Level = GetInt("Level");
    Gold = GetInt("Gold");
    Exp = GetInt("Exp");
    HazardScore = GetInt("HazardScore");
    TimeBonus = GetInt("TimeBonus");
    TimePenalty = GetInt("TimePenalty");
    // Runs after Level is read, because the error line quotes it.
    ReadStars();
}

void RefReward::ReadStars() {
    const std::string* two = lineValue ? lineValue->Find("Star2") : nullptr;
    const std::string* three = lineValue ? lineValue->Find("Star3") : nullptr;
    // Whole-number cells; false for a missing column or any other text.
    const auto read = [](const std::string* cell, int32_t& out) {
        const std::optional<int32_t> v = cell ? CellText::ParseInt32(*cell) : std::nullopt;
        // A bad cell leaves 0 in out but returns false, so it is told apart from a cell that
        // really says 0.
        out = v.value_or(0);
        return v.has_value();
    };
    int32_t low = 0, high = 0;
    const bool lowRead = read(two, low), highRead = read(three, high);
    std::string why;
    if (!lowRead || !highRead)
        why = fmt::format("Star2 \"{}\" and Star3 \"{}\" must be whole numbers", two ? *two : "(no column)",
                          three ? *three : "(no column)");
    if (why.empty() && (low < 0 || high < 0))
        why = fmt::format("Star2 {} and Star3 {} must not be below zero", low, high);
    else if (why.empty() && low > high)
        why = fmt::format("Star2 {} must not be above Star3 {}", low, high);
    // The scores stand or fall together: Star2 500 with Star3 300 sets why, so both fields become
    // 0 and starsValid is false.
    starsValid = why.empty();
    Star2 = starsValid ? low : 0;
    Star3 = starsValid ? high : 0;
    if (!starsValid)
        engine::Log::Error(fmt::format("{} line {} (level {}): {}; the level's wins show one star", FILE, line,
                                       Level, why));
}

int32_t RefReward::StarsFor(int32_t score) const {
    // Needed because rejected scores are stored as 0, and any score from 0 up would then earn
    // three stars.
    if (!starsValid) return 1;
    // Highest threshold first: with Star2 300 and Star3 500, a score of 500 gives 3, 499 gives 2
    // and 299 gives 1.
    if (score >= Star3) return 3;
    if (score >= Star2) return 2;
    return 1;
}

const RefReward* RefReward::Find(int32_t level) {
    auto it = cacheMap->find(level);
    return it == cacheMap->end() ? nullptr : &it->second;
}

const RefReward* RefReward::GetRef(int32_t level) {
    if (const RefReward* row = Find(level)) return row;
    engine::Log::Error(fmt::format("error RefReward key:{}", level));
    return nullptr;
}

}  // namespace scour

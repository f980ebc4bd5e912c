#pragma once
// What a won level earns, from the reward table (assets/refdata/reward.txt): the level's gold and
// experience, and a score of HazardScore per hazard cleaned plus a time bonus of TimeBonus less
// TimePenalty per whole second taken (never below zero). Paying adds the gold to CurrencyMgr, the
// experience to GradeMgr and makes the score the run's score in ScoreMgr (which keeps the best).
#include <cstdint>
#include <optional>

namespace scour {

class RefReward;

struct WinReward {
    int32_t gold = 0;
    int32_t exp = 0;
    int32_t score = 0;        // hazardPoints + timeBonus
    int32_t hazards = 0;      // cleaned (never below 0)
    int32_t hazardScore = 0;  // the table's score for each
    int32_t hazardPoints = 0;
    int32_t seconds = 0;  // whole seconds taken
    int32_t timeBonus = 0;
};

class LevelReward {
  public:
    static WinReward ForWin(const RefReward& row, int32_t hazards, float seconds);
    // Pays the win of that level (and keeps the level's best score, ScoreMgr::SetLevelScore); a level
    // without a row is the table's error line and pays nothing.
    static std::optional<WinReward> PayWin(int32_t level, int32_t hazards, float seconds);
};

}  // namespace scour

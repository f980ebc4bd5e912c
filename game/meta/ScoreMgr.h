#pragma once
// The score of the current run (not stored) and the best score (stored under "BestScore", the task
// counter of that name). A score above the best becomes the best first (TaskValueChange [BestScore],
// so the tasks on it look again), then ScoreChange [new - old, score] is sent. The stored best score
// is read on first use; Init reads it again.
#include <cstdint>

#include "game/core/Singleton.h"

namespace scour {

class ScoreMgr : public Singleton<ScoreMgr> {
  public:
    void Init();
    void Clear() {}

    int32_t Score() const { return m_score; }
    void SetScore(int32_t value);
    int32_t BestScore();
    void SetBestScore(int32_t value);
    // The best score of one level ("LevelBestScore" + the level; 0 before its first win), and a win's
    // score for it, kept when it is higher. True when it is the level's new best.
    static int32_t LevelBestScore(int32_t level);
    static bool SetLevelScore(int32_t level, int32_t score);
    static constexpr const char* LEVEL_BEST_SCORE = "LevelBestScore";

  private:
    friend class Singleton<ScoreMgr>;
    ScoreMgr() = default;
    void Load();

    int32_t m_score = 0;
    int32_t m_bestScore = 0;
    bool loaded = false;
};

}  // namespace scour

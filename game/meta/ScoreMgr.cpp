/*
 * Keeps the run's score in memory and the best score both in memory and in the preference store. A
 * flag tells whether the stored best has been read, so getters after the first read stay in
 * memory. Setters update the fields and the store before they send, so listeners already find the
 * new values.
 */
#include "game/meta/ScoreMgr.h"

#include <string>

#include "engine/math/Saturate.h"
#include "game/bus/Send.h"
#include "game/resources/LocalSave.h"
#include "game/tables/TaskType.h"

namespace scour {

void ScoreMgr::Load() {
    m_bestScore = LocalSave::GetInt(TaskType::BestScore, 0);
    loaded = true;
}

void ScoreMgr::Init() {
    Load();
}

int32_t ScoreMgr::BestScore() {
    if (!loaded) Load();
    return m_bestScore;
}

void ScoreMgr::SetScore(int32_t value) {
    const int32_t old = m_score;
    m_score = value;
    // Goes through BestScore(), not the field, so that the stored best is loaded before the
    // comparison. An equal score changes nothing.
    if (value > BestScore()) SetBestScore(value);
    Send::SendMsg(SendType::ScoreChange, {engine::SubtractSaturated(value, old), m_score});
}

void ScoreMgr::SetBestScore(int32_t value) {
    m_bestScore = value;
    // Without this, the next BestScore() would load from the store again.
    loaded = true;
    LocalSave::SetInt(TaskType::BestScore, value);
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
}

int32_t ScoreMgr::LevelBestScore(int32_t level) {
    return LocalSave::GetInt(LEVEL_BEST_SCORE + std::to_string(level), 0);
}

bool ScoreMgr::SetLevelScore(int32_t level, int32_t score) {
    // An equal score is no new best, and a score of 0 on a level without an entry is not stored,
    // because the missing entry already reads as 0.
    if (score <= LevelBestScore(level)) return false;
    LocalSave::SetInt(LEVEL_BEST_SCORE + std::to_string(level), score);
    return true;
}

}  // namespace scour

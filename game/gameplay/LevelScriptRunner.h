#pragma once
// The level's script at run time: the jobs of the level file in order. It hands over the first job's
// tool when the HUD opens; when a job's hazards are done (its stains soaked: the sponge; its stains
// wiped, its flies killed, its load emptied: the next job) it moves the run on, and when every kind of
// hazard the level counts is done it ends the level: the sparkle, the front view, 2.5 s, the GameOver
// state and OnGameOver [true].
#include <string>

#include "engine/routine/Routine.h"
#include "game/gameplay/LevelScript.h"

namespace scour {

class PlayerMgr;

class LevelScriptRunner {
  public:
    static constexpr float WIN_PAUSE = 2.5f;  // from the last hazard to the result window

    explicit LevelScriptRunner(PlayerMgr& pm) : pm(pm) {}

    void Begin();
    // The job's tool, at once or after its delay in its view.
    void StartJob(const Job& job);
    // After `delay` game seconds: the view `name` ("Left") and the tool of the slot `tool` ("Daoju_1").
    engine::Routine ChangeCaTool(std::string name, std::string tool, float delay);

    void StainSoaked();
    void StainWiped();
    void FlyKilled();
    void PieceEmptied();

    void FinishCheck();
    void GameOver(bool isGameFinish);

  private:
    engine::Routine COGameOverDelay(bool gameOver);
    PlayerMgr& pm;
};

}  // namespace scour

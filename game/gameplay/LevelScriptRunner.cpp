/*
 * Moves the level from job to job and ends it. The soaking, wiping, killing and emptying events
 * each compare a count in pm with the script's running sums. When a job is complete they change
 * the tool in the hand or start the next job, and all but the soaking also check for the end.
 * Waiting routines compare pm.runId and pm.isGameOver after their wait, so these must change as
 * soon as a run ends or begins.
 */
#include "game/gameplay/LevelScriptRunner.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/bus/Send.h"
#include "game/core/CoDelegator.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/InstantiateMgr.h"

namespace scour {

void LevelScriptRunner::Begin() {
    if (!pm.script.jobs.empty()) StartJob(pm.script.jobs.front());
}

void LevelScriptRunner::StartJob(const Job& job) {
    const std::string tool(SlotName(job.tool));
    // A job without a delay follows at once, in the view the player is in.
    if (job.delay <= 0.0f)
        pm.ChangeTools(tool);
    else
        CoDelegator::Coroutine(ChangeCaTool(job.viewName, tool, job.delay));
}

// The texts are taken by value because the routine outlives the call that started it.
engine::Routine LevelScriptRunner::ChangeCaTool(std::string name, std::string tool, float delay) {
    const uint64_t run = pm.runId;
    co_await engine::WaitForSeconds{delay};
    // A step that comes due after the level ended, or in a later run, has nothing left to do.
    if (pm.isGameOver || run != pm.runId) co_return;
    Send::SendMsg(SendType::ChangeCa, {name});
    pm.ChangeTools(tool);
}

// JobDoneAt counts over all stain jobs, and so does wetList: with jobs of 2 and 3 stains the
// sponge comes at 2 and at 5.
void LevelScriptRunner::StainSoaked() {
    // Every stain of a job soaked: the sponge comes.
    if (pm.script.JobDoneAt(Hazard::Stain, static_cast<int>(pm.wetList.size())) < 0) return;
    pm.PutDownTool();
    pm.ChangeTools(std::string(SlotName(ToolSlot::Sponge)));
}

void LevelScriptRunner::StainWiped() {
    // In the middle of a job JobDoneAt gives -1 and Next turns that into null, so the tool stays
    // in the hand. It also stays after the last job.
    const Job* next = pm.script.Next(pm.script.JobDoneAt(Hazard::Stain, pm.bloodCount));
    if (next) {
        pm.PutDownTool();
        StartJob(*next);
    }
    if (pm.bloodCount == pm.script.Total(Hazard::Stain)) pm.isBloodCleanFinish = true;
    FinishCheck();
}

void LevelScriptRunner::FlyKilled() {
    const int job = pm.script.JobDoneAt(Hazard::Fly, pm.flyCount);
    if (job < 0) return;
    pm.PutDownTool();
    if (const Job* next = pm.script.Next(job)) StartJob(*next);
    if (pm.flyCount == pm.script.Total(Hazard::Fly)) pm.isFlyCleanFinish = true;
    FinishCheck();
}

void LevelScriptRunner::PieceEmptied() {
    const int job = pm.script.JobDoneAt(Hazard::Rubbish, pm.rubbishCount);
    if (job < 0) return;
    if (pm.rubbishCount == pm.script.Total(Hazard::Rubbish)) pm.isRubbishFinish = true;
    // Hidden before the next job starts, since a job without a delay hands over its tool inside
    // StartJob and that may be the mop again.
    handling::SetShown(pm.shovel, false);
    handling::SetShown(pm.mop, false);
    if (const Job* next = pm.script.Next(job)) StartJob(*next);
    FinishCheck();
}

void LevelScriptRunner::FinishCheck() {
    // Done when every kind of hazard the level's jobs clean is done.
    const LevelScript& s = pm.script;
    // Without jobs no kind is covered, and the test below would be true at once.
    if (s.jobs.empty()) return;
    const bool finished = (!s.Covers(Hazard::Fly) || pm.isFlyCleanFinish) &&
                          (!s.Covers(Hazard::Stain) || pm.isBloodCleanFinish) &&
                          (!s.Covers(Hazard::Rubbish) || pm.isRubbishFinish);
    if (finished) GameOver(true);
}

void LevelScriptRunner::GameOver(bool isGameFinish) {
    if (pm.isGameOver) return;
    CoDelegator::Coroutine(COGameOverDelay(isGameFinish));
}

engine::Routine LevelScriptRunner::COGameOverDelay(bool gameOver) {
    // Set before the wait, so that a second GameOver is ignored and routines still waiting stop
    // when they come due.
    pm.isGameOver = true;
    pm.runEndSeconds = engine::Time::Seconds();
    if (engine::Transform* tool = pm.currentTool.Get()) {
        if (!RunState::IsMopOrShovel(tool)) tool->GetGameObject().SetActive(false);
        // Only the height is left free: the tool can move up or down but neither slide nor turn.
        handling::Freeze(*tool, engine::FreezeAll & ~engine::FreezePositionY);
    }
    pm.currentTool = {};
    pm.isGetTool = false;
    if (const std::optional<engine::Vec3> sparkle = pm.script.sparkle)
        if (engine::GameObject* fx = InstantiateMgr::Instance().GetObject("Particle", "shanguang"))
            fx->GetTransform().SetPosition(*sparkle);
    if (pm.ViewName() != "NormalCa") {
        Send::SendMsg(SendType::ChangeCa, {"Normal"});
        Send::SendMsg(SendType::HideDir);
    }
    if (gameOver) {
        handling::Play("win");
        handling::Buzz(handling::WIN_PULSE_MS);
    }
    co_await engine::WaitForSeconds{gameOver ? WIN_PAUSE : 1.5f};
    GameStateMgr::Instance().SwitchState(GameState::GameOver);
    Send::SendMsg(SendType::OnGameOver, {gameOver});
}

}  // namespace scour

/*
 * Swaps scenes behind the loading state, either within the call or as a coroutine that polls the
 * loader once a frame. Both paths finish in GameStateMgr, and they reach it only after the load
 * has succeeded.
 */
#include "game/flow/LoadSceneMgr.h"

#include "engine/scene/SceneManager.h"
#include "game/bus/Send.h"
#include "game/core/CoDelegator.h"
#include "game/flow/GameStateMgr.h"

namespace scour {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    if (!engine::SceneManager::LoadScene(sceneName)) return;
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the coroutine can outlive the caller's string.
engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    std::shared_ptr<engine::AsyncOperation> asyncOperation = engine::SceneManager::LoadSceneAsync(sceneName);
    while (true) {
        // Tested before the progress, so a failed load ends the routine whatever progress it
        // reports.
        if (asyncOperation->Failed()) co_return;
        if (asyncOperation->Progress() < 1.0f) {
            Send::SendMsg(SendType::LoadingProgress, {asyncOperation->Progress()});
            co_await engine::WaitForFrame{};
            continue;
        }
        GameStateMgr::Instance().SwitchState(nextState);
        co_return;
    }
}

}  // namespace scour

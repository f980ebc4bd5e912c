/*
 * Spawns the level's environment when a game starts, holds references to its view objects and
 * switches between them on ChangeCa. OnGameStart fills the references first and then lets CaInit
 * reset to the front view; ChangeCa later moves the active state from currentCa to the view named
 * in the message. Both paths end in PublishCamera, which hands the active view's camera to the
 * listener.
 */
#include "game/level/EnviromentMgr.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/bus/Send.h"
#include "game/level/InstantiateMgr.h"
#include "game/level/LevelMgr.h"

namespace scour {

void EnviromentMgr::InitMsg() {
    Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&EnviromentMgr::OnGameStart>(this));
    Send::RegisterMsg(SendType::ChangeCa, BroadcastCallBack::Of<&EnviromentMgr::ChangeCa>(this));
}

void EnviromentMgr::ClearMsg() {
    // Names the same method and object pairs as InitMsg, so a handler added there needs its line
    // here too.
    Send::UnregisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&EnviromentMgr::OnGameStart>(this));
    Send::UnregisterMsg(SendType::ChangeCa, BroadcastCallBack::Of<&EnviromentMgr::ChangeCa>(this));
}

void EnviromentMgr::OnGameStart(const Payload&) {
    level = LevelMgr::Instance().Level();
    const std::string name = LevelMgr::SceneName(level);
    engine::GameObject* env = InstantiateMgr::Instance().GetObject("Enviroment", name);
    enviroment = env ? &env->GetTransform() : nullptr;
    // For level 3 this looks up "Level_3/UpCa" and the like below the clone. Without an
    // environment it returns null with no further log line, and CaInit then publishes a null
    // camera.
    auto find = [&](const char* view) -> engine::Transform* {
        if (!env) return nullptr;
        engine::Transform* t = env->GetTransform().Find(name + "/" + view);
        if (!t) engine::Log::Error("Prefab/Enviroment/" + name + ": no view object " + name + "/" + view);
        return t;
    };
    normalCa = find("NormalCa");
    upCa = find("UpCa");
    leftCa = find("LeftCa");
    downCa = find("DownCa");
    CaInit();
}

void EnviromentMgr::CaInit() {
    if (normalCa) normalCa->GetGameObject().SetActive(true);
    for (auto* view : {&upCa, &leftCa, &downCa})
        if (*view) (*view)->GetGameObject().SetActive(false);
    currentCa = normalCa;
    PublishCamera();
}

void EnviromentMgr::ChangeCa(const Payload& objs) {
    // Stays null for an empty payload, a non-string element or an unknown name, and the current
    // view is then kept.
    engine::Ref<engine::Transform>* target = nullptr;
    if (!objs.empty() && objs[0].GetKind() == Value::Kind::String) {
        const std::string& name = objs[0].AsString();
        if (name == "Normal") target = &normalCa;
        if (name == "Up") target = &upCa;
        if (name == "Left") target = &leftCa;
        if (name == "Down") target = &downCa;
    }
    // A view the environment lacks changes nothing (its absence was reported at the start).
    if (target && *target) {
        // Hiding comes before showing: when the named view is already the current one, the reverse
        // order would leave it switched off.
        if (currentCa) currentCa->GetGameObject().SetActive(false);
        (*target)->GetGameObject().SetActive(true);
        currentCa = *target;
    }
    PublishCamera();
}

engine::GameObject* EnviromentMgr::CurrentCamera() const {
    return currentCa ? &currentCa->GetGameObject() : nullptr;
}

void EnviromentMgr::PublishCamera() {
    if (!cameraListener) return;
    engine::GameObject* view = CurrentCamera();
    cameraListener(view ? view->GetComponent<engine::Camera>() : nullptr);
}

}  // namespace scour

/*
 * Drives a run from bus messages and the frame update. OnGameStart resets the state and spawns the
 * tools hidden, GameStart sets the script runner going, and OnUpdate turns presses, holds and
 * releases into picking up, following and putting down. The hand is shared state: ChangeTools and
 * GetOverUI fill currentTool and isGetTool, OnUpdate acts on them and PutDownTool lets go.
 * Contacts reach the tool classes through proxies wired in SpawnTools, so the tools have to be
 * spawned before a hand-over can find them.
 */
#include "game/gameplay/PlayerMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/bus/Send.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/ToolFollow.h"
#include "game/gameplay/TriggerProxy.h"
#include "game/level/EnviromentMgr.h"
#include "game/level/InstantiateMgr.h"
#include "game/level/LevelMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/Util.h"

namespace scour {

using handling::Freeze;

// ---------------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::InitMsg() {
    // Every registration here has its counterpart in ClearMsg, made from the same method and
    // object; a new handler needs a line in both.
    Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&PlayerMgr::OnGameStart>(this));
    Send::RegisterMsg(SendType::GetCanvas, BroadcastCallBack::Of<&PlayerMgr::GetCanvas>(this));
    Send::RegisterMsg(SendType::InitTexture, BroadcastCallBack::Of<&PlayerMgr::InitTexture>(this));
    Send::RegisterMsg(SendType::GetImgPos, BroadcastCallBack::Of<&PlayerMgr::GetImgPos>(this));
    // The environment tells which view camera is active, after every switch.
    EnviromentMgr::Instance().SetCameraListener([this](engine::Camera* camera) { currentCa = camera; });
}

void PlayerMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&PlayerMgr::OnGameStart>(this));
    Send::UnregisterMsg(SendType::GetCanvas, BroadcastCallBack::Of<&PlayerMgr::GetCanvas>(this));
    Send::UnregisterMsg(SendType::InitTexture, BroadcastCallBack::Of<&PlayerMgr::InitTexture>(this));
    Send::UnregisterMsg(SendType::GetImgPos, BroadcastCallBack::Of<&PlayerMgr::GetImgPos>(this));
    // The listener captures this object, so it is taken away together with the handlers.
    EnviromentMgr::Instance().SetCameraListener(nullptr);
}

void PlayerMgr::OnGameStart(const Payload&) {
    level = LevelMgr::Instance().Level();
    // A level without a script (its file missing or unreadable: the error is logged) hands nothing
    // over and never ends.
    script = LevelScript::Load(level).value_or(LevelScript{});
    ++runId;
    currentTool = {};
    isGetTool = false;
    // Keeps OnUpdate idle until the flag is cleared, so the tools spawned below cannot be picked
    // up yet.
    isTapToStart = true;
    isGameOver = false;
    pressOnPause = false;
    bloodCount = flyCount = rubbishCount = currentRubbish = 0;
    wetList.clear();
    isBloodCleanFinish = isFlyCleanFinish = isRubbishFinish = false;
    // A run that ended without the next button (restart, a new start) left its wiped stains wiped:
    // put every saved texture back before the saved pixels are dropped.
    wiper.StartRun();
    rubbishList.clear();
    isUp = isDown = isFull = false;
    // The keeper's watches and slides refer to pieces of the run before, so they go before the new
    // run's first step.
    keeper.Reset();
    SpawnTools();
}

// The look is stored as well as applied: SpawnTools gives it to the sponge of each later run.
void PlayerMgr::SetSpongeLook(const SpongeLook& look) {
    spongeLook = look;
    if (sponge) look.ApplyTo(*sponge);
}

// Takes each tool from its template and wires its contacts. A missing template leaves that slot
// null, which the hand-over and placement code checks before it uses a tool.
void PlayerMgr::SpawnTools() {
    auto spawn = [](const char* name) -> engine::Transform* {
        engine::GameObject* go = InstantiateMgr::Instance().GetObject("Tool", name);
        if (!go) return nullptr;  // the loader has named the missing template
        // A soft shadow on the surface under the tool, unless its template gives its own.
        if (!go->GetComponent<engine::ContactShadow>()) {
            auto* shadow = go->AddComponent<engine::ContactShadow>();
            shadow->fit = true;
            shadow->minRadius = 0.06f;
            shadow->maxRadius = 0.16f;
            shadow->strength = 0.45f;
            shadow->reach = 1.6f;
        }
        go->SetActive(false);
        return &go->GetTransform();
    };
    auto proxyOf = [](engine::Transform& t) {
        return Util::AddMissingComponent<TriggerProxy>(t.GetGameObject());
    };

    kettle = spawn("penhu");
    if (kettle) {
        proxyOf(*kettle);
        // The spray is found by its place in the hierarchy, child 0 of child 0, and not by name.
        // Reordering the template's children would put the contact handler on the wrong object.
        engine::Transform* first = kettle->ChildCount() > 0 ? kettle->GetChild(0) : nullptr;
        engine::Transform* spray = first && first->ChildCount() > 0 ? first->GetChild(0) : nullptr;
        if (spray)
            proxyOf(*spray)->onTriggerEnter += [this](engine::Collider& c) { OnKettlePSTriggerEnter(c); };
        else
            engine::Log::Error("Prefab/Tool/penhu: no water spray (the first child of its first child)");
    }
    sponge = spawn("Sponge");
    engine::GameObject* foam = InstantiateMgr::Instance().GetObject("Particle", "Foam");
    // Called with nullptr too, so the foam of an earlier run is not kept when the new one is
    // missing.
    spongeTool.SetFoam(foam ? foam->GetComponent<engine::ParticleSystem>() : nullptr);
    if (foam && !spongeTool.Foam()) engine::Log::Error("Prefab/Particle/Foam: no ParticleSystem");
    // Emptied first, so that without a sponge no animator of the previous run remains; getObject
    // below is treated the same way.
    sponAnim = {};
    if (sponge) {
        sponAnim = sponge->GetGameObject().GetComponent<engine::Animator>();
        if (spongeLook) spongeLook->ApplyTo(*sponge);
        proxyOf(*sponge);
    }
    insecticide = spawn("Shachongji");
    if (insecticide)
        proxyOf(*insecticide)->onTriggerEnter += [this](engine::Collider& c) { OnInsecTriggerEnter(c); };
    mop = spawn("saozhou");
    if (mop) proxyOf(*mop);
    shovel = spawn("boji");
    getObject = {};
    if (shovel) {
        // Loading is detected by this child and not by the shovel itself; without it the shovel
        // still appears but takes no contacts.
        if (engine::Transform* trigger = shovel->Find("Trigger")) {
            TriggerProxy* proxy = proxyOf(*trigger);
            proxy->onTriggerEnter += [this](engine::Collider& c) { OnShovelTriggerEnter(c); };
        } else {
            engine::Log::Error("Prefab/Tool/boji: no child \"Trigger\"");
        }
        // RubbishKeeper regards any piece parented under this child as loaded and leaves it alone.
        getObject = shovel->Find("Object");
        if (!getObject) engine::Log::Error("Prefab/Tool/boji: no child \"Object\"");
    }
}

// An argument that is not an object empties the canvas. GetOverCheck then does nothing and
// OverPauseButton answers false.
void PlayerMgr::GetCanvas(const Payload& objs) {
    const Value& v = Arg(objs, 0);
    canvas =
        v.GetKind() == Value::Kind::Object ? v.AsObject<engine::Canvas>() : engine::Ref<engine::Canvas>();
}

// A wrong argument is logged and leaves the dustpan's aim as it was.
void PlayerMgr::GetImgPos(const Payload& objs) {
    const Value& v = Arg(objs, 0);
    if (v.GetKind() != Value::Kind::Vec2) {
        engine::Log::Error("GetImgPos: element 0 is not a screen position (" + v.Describe() + ")");
        return;
    }
    dustpanTool.AimAt(v.AsVec2());
}

void PlayerMgr::InitTexture(const Payload&) {
    wiper.RestoreAll();
}

void PlayerMgr::GameStart() {
    // Both ends start at the same moment, so the run's length reads zero until the end is moved
    // on.
    runStartSeconds = runEndSeconds = engine::Time::Seconds();
    SoundMgr::Instance().PlayMusic("music");
    runner.Begin();
}

// Picking from the room goes through GetOverUI as well, so without a canvas neither the tool bar
// nor the room gives a tool.
void PlayerMgr::GetOverCheck() {
    if (canvas) GetOverUI(canvas->GetGameObject());
}

// One frame of the run. The order matters: the pause button claims its press first, a press
// chooses the tool before the hold moves it, and the release comes last, so a press and its
// release are each handled once.
void PlayerMgr::OnUpdate() {
    if (isTapToStart || isGameOver) return;
    // Paused: the pointer works the pause window, not the room.
    if (engine::Time::TimeScale() <= 0.0f) return;
    // Runs ahead of the pointer code, so pieces keep sliding back while a press belongs to the
    // pause button.
    keeper.Step(engine::Time::DeltaTime());
    // Decided only at the moment of the press: a finger that slides onto the button later does not
    // count, and one that slides off it still belongs to the button.
    if (engine::Input::GetMouseButtonDown(0)) pressOnPause = OverPauseButton();
    if (pressOnPause) {
        // The frame of the release returns as well, so letting go of the pause button does not put
        // a tool down.
        if (!engine::Input::GetMouseButton(0)) pressOnPause = false;
        return;
    }
    const engine::Vec2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        // The stroke starts at the press and not where the previous one ended.
        lastPos = pointer;
        // PutDownTool hides the kettle, sponge or insecticide but leaves it current, so a press
        // anywhere brings the same tool back.
        if (currentTool) {
            currentTool->GetGameObject().SetActive(true);
            isGetTool = true;
        }
        GetOverCheck();
    }
    if (engine::Input::GetMouseButton(0)) {
        // A tool handed over while the finger is down (the sponge after the kettle's last stain)
        // comes into the hand at once, not on the next press.
        if (currentTool && isGetTool && !RunState::IsMopOrShovel(currentTool.Get()) &&
            !currentTool->GetGameObject().ActiveSelf())
            currentTool->GetGameObject().SetActive(true);
        // The tool moves before the rub, so the sponge is already at this frame's pointer when it
        // works.
        if (currentTool) ObjectFollow(*currentTool);
        if (currentTool && currentTool == sponge && sponge->GetGameObject().ActiveInHierarchy())
            spongeTool.Rub(pointer);
    }
    if (engine::Input::GetMouseButtonUp(0) && isGetTool && currentTool &&
        currentTool->GetGameObject().ActiveInHierarchy()) {
        // Looks under the pointer once more before letting go: a kettle, sponge or insecticide
        // button there makes its tool current, PutDownTool hides it at once, and the next press
        // brings it out.
        GetOverCheck();
        PutDownTool();
    }
    if (isFull) dustpanTool.Travel();
}

// ---------------------------------------------------------------------------------------------------
// Tools
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::ApplyToolPlacement(const Placement& placement, ToolSlot slot) {
    engine::Transform* tool = SlotTool(slot);
    if (!tool) return;
    // Without an active view camera the placement is worked out against the world origin.
    const engine::Vec3 cam = currentCa ? currentCa->GetTransform().Position() : engine::Vec3(0.0f);
    ApplyPlacement(placement, slot, *tool, cam);
}

// The script's hand-over. An unknown name or a missing tool leaves the hand as it was.
void PlayerMgr::ChangeTools(const std::string& name) {
    const std::optional<ToolSlot> slot = SlotFromName(name);
    if (!slot || *slot == ToolSlot::Shovel) return;  // the shovel comes out with the mop
    engine::Transform* tool = SlotTool(*slot);
    if (!tool) return;  // its template was missing (reported at the run's start)
    // A tool still in the hand (one taken from the tool bar while this one was on its way) leaves
    // with the hand-over: the release would only put down the new one, leaving the old frozen in
    // the room. The mop and the shovel stay, they belong to the room.
    engine::Transform* previous = currentTool.Get();
    if (previous && previous != tool && !RunState::IsMopOrShovel(previous))
        previous->GetGameObject().SetActive(false);
    currentTool = tool;
    // Frozen first, then placed; GetOverUI and MopTool::BringShovel keep the same order.
    Freeze(*tool);
    ApplyToolPlacement(script.HandedOver(*slot, ViewName()), *slot);
    // Set here and not at the next press, so OnUpdate can show the new tool while the finger is
    // still down.
    isGetTool = true;
    // BringShovel sends its own GetTool, so handing over the mop sends the message twice when
    // there is a shovel. Listeners have to cope with the repeat.
    if (*slot == ToolSlot::Mop) ShowShovel();
    Send::SendMsg(SendType::GetTool);
}

// Chooses by the number of HUD elements under the pointer. Two or more: the second names a tool
// button. Exactly one: some other part of the HUD, which swallows the press. None: the press goes
// into the room, where the mop or the shovel can be picked up.
void PlayerMgr::GetOverUI(engine::GameObject& canvasObject) {
    const engine::Vec2 pointer = engine::Input::MousePosition();
    std::vector<engine::EventSystem::RaycastResult> results;
    // Elements outside this canvas are left out, so the counts below speak of the HUD alone.
    if (engine::EventSystem* events = engine::EventSystem::Current())
        for (const auto& r : events->RaycastAll(pointer))
            if (r.gameObject && r.gameObject->GetTransform().IsChildOf(canvasObject.GetTransform()))
                results.push_back(r);

    if (results.size() >= 2) {
        // The tool buttons sit behind their icons: the slot's button is the second element.
        const std::optional<ToolSlot> slot = SlotFromName(results[1].gameObject->Name());
        if (!slot) return;
        engine::Transform* tool = SlotTool(*slot);
        if (!tool) return;
        tool->GetGameObject().SetActive(true);
        currentTool = tool;
        Freeze(*tool);
        ApplyToolPlacement(script.FromToolBar(*slot, ViewName()), *slot);
    } else if (results.size() == 1) {
        return;
    } else {
        // The room gives a tool only to an empty hand, and not while the shovel is full.
        if (currentTool || isFull || !currentCa) return;
        engine::RaycastHit toolHit;
        // The ray tests the Tool layer alone, so furniture or rubbish in front does not block the
        // pick.
        if (!engine::Physics::Raycast(currentCa->ScreenPointToRay(pointer), handling::RAY_LENGTH,
                                      engine::TagsAndLayers::GetMask({"Tool"}), toolHit))
            return;
        const std::string& name = toolHit.gameObject->Name();
        engine::Transform* taken = nullptr;
        if (name == InstanceName(ToolSlot::Shovel)) taken = shovel.Get();
        if (name == InstanceName(ToolSlot::Mop)) taken = mop.Get();
        if (!taken) return;
        currentTool = taken;
        Freeze(*taken);
    }
    // Reached only when a tool was taken; every other way out has returned without a message.
    isGetTool = true;
    Send::SendMsg(SendType::GetTool);
}

// The first HUD element in the raycast's order decides. Anything of the HUD lying over the button
// under another name makes the answer false.
bool PlayerMgr::OverPauseButton() const {
    if (!canvas) return false;
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return false;
    const engine::Transform& hud = canvas->GetGameObject().GetTransform();
    for (const auto& r : events->RaycastAll(engine::Input::MousePosition()))
        if (r.gameObject && r.gameObject->GetTransform().IsChildOf(hud))
            return r.gameObject->Name() == PAUSE_BUTTON;
    return false;
}

// Hides the kettle, sponge or insecticide but keeps it current for the next press. The mop and the
// shovel stay visible and leave the hand, so the next press can pick up either of them with the
// ray in GetOverUI.
void PlayerMgr::PutDownTool() {
    engine::Transform* tool = currentTool.Get();
    if (tool && !RunState::IsMopOrShovel(tool)) tool->GetGameObject().SetActive(false);
    // While the view's camera is missing or inactive the mop or shovel stays current.
    if (RunState::IsMopOrShovel(tool) && currentCa && currentCa->GetGameObject().ActiveInHierarchy()) currentTool = {};
    Send::SendMsg(SendType::PutDownTool);
    isGetTool = false;
}

// Moves the held tool one frame towards the pointer. The new pose comes from the old one and the
// frame time, with the script's follow settings for this tool and view, or nullptr when the
// object's name matches no slot.
void PlayerMgr::ObjectFollow(engine::Transform& objectTF) {
    if (!currentCa) return;
    const std::optional<ToolSlot> slot = SlotFromInstanceName(objectTF.GetGameObject().Name());
    const ToolPose was{objectTF.Position(), objectTF.Rotation()};
    const ToolPose now = FollowPointer(*currentCa, slot ? script.Follow(*slot, ViewName()) : nullptr,
                                       engine::Input::MousePosition(), was, engine::Time::DeltaTime());
    if (now.rotation != was.rotation) objectTF.SetRotation(now.rotation);
    objectTF.SetPosition(now.position);
}

}  // namespace scour

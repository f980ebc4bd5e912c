#include "game/gameplay/PlayerMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/bus/Send.h"
#include "game/core/CoDelegator.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/ToolFollow.h"
#include "game/gameplay/TriggerProxy.h"
#include "game/level/EnviromentMgr.h"
#include "game/level/InstantiateMgr.h"
#include "game/level/LevelMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/Util.h"

namespace scour {

namespace {

// The effects (assets/Sound/, made by tools/sounds.py); SoundMgr keeps one from stacking on itself.
void Play(const char* effect) {
    SoundMgr::Instance().PlaySound(effect);
}

constexpr int CARRIED_LAYER = 9;  // pieces on the shovel
constexpr float RAY_LENGTH = 1000.0f;

template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == item; });
}

void Freeze(engine::Transform& tool, uint32_t freezes = engine::FreezeAll) {
    if (auto* body = tool.GetGameObject().GetComponent<engine::Rigidbody>()) body->SetConstraints(freezes);
}

void SetShown(const engine::Ref<engine::Transform>& t, bool shown) {
    if (t) t->GetGameObject().SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::InitMsg() {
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
    SpawnTools();
}

void PlayerMgr::SetSpongeLook(const SpongeLook& look) {
    spongeLook = look;
    if (sponge) look.ApplyTo(*sponge);
}

void PlayerMgr::SpawnTools() {
    auto spawn = [](const char* name) -> engine::Transform* {
        engine::GameObject* go = InstantiateMgr::Instance().GetObject("Tool", name);
        if (!go) return nullptr;  // the loader has named the missing template
        go->SetActive(false);
        return &go->GetTransform();
    };
    auto proxyOf = [](engine::Transform& t) {
        return Util::AddMissingComponent<TriggerProxy>(t.GetGameObject());
    };

    kettle = spawn("penhu");
    if (kettle) {
        proxyOf(*kettle)->onTriggerEnter += [this](engine::Collider& c) { OnKettleTriggerEnter(c); };
        engine::Transform* first = kettle->ChildCount() > 0 ? kettle->GetChild(0) : nullptr;
        engine::Transform* spray = first && first->ChildCount() > 0 ? first->GetChild(0) : nullptr;
        if (spray)
            proxyOf(*spray)->onTriggerEnter += [this](engine::Collider& c) { OnKettlePSTriggerEnter(c); };
        else
            engine::Log::Error("Prefab/Tool/penhu: no water spray (the first child of its first child)");
    }
    sponge = spawn("Sponge");
    sponAnim = {};
    if (sponge) {
        sponAnim = sponge->GetGameObject().GetComponent<engine::Animator>();
        if (spongeLook) spongeLook->ApplyTo(*sponge);
        proxyOf(*sponge)->onTriggerStay += [this](engine::Collider& c) { OnSpongeTriggerStay(c); };
    }
    insecticide = spawn("Shachongji");
    if (insecticide)
        proxyOf(*insecticide)->onTriggerEnter += [this](engine::Collider& c) { OnInsecTriggerEnter(c); };
    mop = spawn("saozhou");
    if (mop) proxyOf(*mop)->onTriggerStay += [this](engine::Collider& c) { OnMopTriggerStay(c); };
    shovel = spawn("boji");
    getObject = {};
    if (shovel) {
        if (engine::Transform* trigger = shovel->Find("Trigger")) {
            TriggerProxy* proxy = proxyOf(*trigger);
            proxy->onTriggerEnter += [this](engine::Collider& c) { OnShovelTriggerEnter(c); };
            proxy->onTriggerExit += [this](engine::Collider& c) { OnShovelTriggerExit(c); };
        } else {
            engine::Log::Error("Prefab/Tool/boji: no child \"Trigger\"");
        }
        getObject = shovel->Find("Object");
        if (!getObject) engine::Log::Error("Prefab/Tool/boji: no child \"Object\"");
    }
}

void PlayerMgr::GetCanvas(const Payload& objs) {
    const Value& v = Arg(objs, 0);
    canvas =
        v.GetKind() == Value::Kind::Object ? v.AsObject<engine::Canvas>() : engine::Ref<engine::Canvas>();
}

void PlayerMgr::InitTexture(const Payload&) {
    wiper.RestoreAll();
}

void PlayerMgr::GameStart() {
    runStartSeconds = runEndSeconds = engine::Time::Seconds();
    SoundMgr::Instance().PlayMusic("music");
    if (!script.jobs.empty()) StartJob(script.jobs.front());
}

void PlayerMgr::GetOverCheck() {
    if (canvas) GetOverUI(canvas->GetGameObject());
}

void PlayerMgr::OnUpdate() {
    if (isTapToStart || isGameOver) return;
    // Paused: the pointer works the pause window, not the room.
    if (engine::Time::TimeScale() <= 0.0f) return;
    if (engine::Input::GetMouseButtonDown(0)) pressOnPause = OverPauseButton();
    if (pressOnPause) {
        if (!engine::Input::GetMouseButton(0)) pressOnPause = false;
        return;
    }
    const engine::Vec2 pointer = engine::Input::MousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        lastPos = pointer;
        if (currentTool) {
            currentTool->GetGameObject().SetActive(true);
            isGetTool = true;
        }
        GetOverCheck();
    }
    if (engine::Input::GetMouseButton(0)) {
        if (currentTool) ObjectFollow(*currentTool);
        if (currentTool && currentTool == sponge && sponge->GetGameObject().ActiveInHierarchy()) {
            const float dy = pointer.y - lastPos.y;
            engine::Animator* anim = sponAnim.Get();
            auto setBools = [anim](const char* first, bool a, const char* second, bool b) {
                if (!anim) return;
                anim->SetBool(first, a);
                anim->SetBool(second, b);
            };
            if (dy > mouseOffsetX && !isDown) {
                isUp = false;
                isDown = true;
                setBools("isDown", true, "isUp", false);
            } else if (dy < -mouseOffsetX && !isUp) {
                isUp = true;
                isDown = false;
                setBools("isUp", true, "isDown", false);
            } else if (isDown || isUp) {
                isUp = isDown = false;
                setBools("isUp", false, "isDown", false);
            }
            lastPos = pointer;
            hit = {};
            if (currentCa &&
                engine::Physics::Raycast(currentCa->ScreenPointToRay(pointer), RAY_LENGTH,
                                         engine::TagsAndLayers::GetMask({"Blood", "GroundBlood"}), hit)) {
                engine::GameObject& stain = *hit.gameObject;
                const bool counts =
                    stain.CompareTag("Blood") || (stain.CompareTag("GroundBlood") && ViewName() == "DownCa");
                if (counts)
                    if (auto* renderer = stain.GetComponent<engine::MeshRenderer>())
                        if (renderer->GetMaterial().color.a < 0.9f) Wipe();
            }
        }
    }
    if (engine::Input::GetMouseButtonUp(0) && isGetTool && currentTool &&
        currentTool->GetGameObject().ActiveInHierarchy()) {
        GetOverCheck();
        PutDownTool();
    }
    if (isFull) ShovelMove();
}

float PlayerMgr::RunSeconds() const {
    const float end = isGameOver ? runEndSeconds : engine::Time::Seconds();
    return end > runStartSeconds ? end - runStartSeconds : 0.0f;
}

std::string PlayerMgr::ViewName() const {
    return currentCa ? currentCa->GetGameObject().Name() : std::string();
}

engine::Transform* PlayerMgr::SlotTool(ToolSlot slot) const {
    switch (slot) {
        case ToolSlot::Kettle:
            return kettle.Get();
        case ToolSlot::Sponge:
            return sponge.Get();
        case ToolSlot::Insecticide:
            return insecticide.Get();
        case ToolSlot::Mop:
            return mop.Get();
        case ToolSlot::Shovel:
            return shovel.Get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Tools
// ---------------------------------------------------------------------------------------------------

bool PlayerMgr::IsMopOrShovel(const engine::Transform* tool) const {
    if (!tool) return false;  // an empty hand holds neither
    const std::string& name = tool->GetGameObject().Name();
    return name == InstanceName(ToolSlot::Shovel) || name == InstanceName(ToolSlot::Mop);
}

void PlayerMgr::ApplyToolPlacement(const Placement& placement, ToolSlot slot) {
    engine::Transform* tool = SlotTool(slot);
    if (!tool) return;
    const engine::Vec3 cam = currentCa ? currentCa->GetTransform().Position() : engine::Vec3(0.0f);
    ApplyPlacement(placement, slot, *tool, cam);
}

void PlayerMgr::ChangeTools(const std::string& name) {
    const std::optional<ToolSlot> slot = SlotFromName(name);
    if (!slot || *slot == ToolSlot::Shovel) return;  // the shovel comes out with the mop
    engine::Transform* tool = SlotTool(*slot);
    if (!tool) return;  // its template was missing (reported at the run's start)
    currentTool = tool;
    Freeze(*tool);
    ApplyToolPlacement(script.HandedOver(*slot, ViewName()), *slot);
    isGetTool = true;
    if (*slot == ToolSlot::Mop) ShowShovel();
    Send::SendMsg(SendType::GetTool);
}

void PlayerMgr::GetOverUI(engine::GameObject& canvasObject) {
    const engine::Vec2 pointer = engine::Input::MousePosition();
    std::vector<engine::EventSystem::RaycastResult> results;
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
        if (currentTool || isFull || !currentCa) return;
        engine::RaycastHit toolHit;
        if (!engine::Physics::Raycast(currentCa->ScreenPointToRay(pointer), RAY_LENGTH,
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
    isGetTool = true;
    Send::SendMsg(SendType::GetTool);
}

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

void PlayerMgr::ShowShovel() {
    if (!shovel) return;
    Freeze(*shovel);
    ApplyToolPlacement(script.ShovelWithMop(ViewName()), ToolSlot::Shovel);
    shovel->GetGameObject().SetActive(true);
    Send::SendMsg(SendType::GetTool);
}

void PlayerMgr::PutDownTool() {
    engine::Transform* tool = currentTool.Get();
    if (tool && !IsMopOrShovel(tool)) tool->GetGameObject().SetActive(false);
    if (IsMopOrShovel(tool) && currentCa && currentCa->GetGameObject().ActiveInHierarchy()) currentTool = {};
    Send::SendMsg(SendType::PutDownTool);
    isGetTool = false;
}

void PlayerMgr::StartJob(const Job& job) {
    const std::string tool(SlotName(job.tool));
    // A job without a delay follows at once, in the view the player is in.
    if (job.delay <= 0.0f)
        ChangeTools(tool);
    else
        coChangeCa = CoDelegator::Coroutine(ChangeCaTool(job.viewName, tool, job.delay));
}

engine::Routine PlayerMgr::ChangeCaTool(std::string name, std::string tool, float delay) {
    const uint64_t run = runId;
    co_await engine::WaitForSeconds{delay};
    // A step that comes due after the level ended, or in a later run, has nothing left to do.
    if (isGameOver || run != runId) co_return;
    Send::SendMsg(SendType::ChangeCa, {name});
    ChangeTools(tool);
}

void PlayerMgr::ObjectFollow(engine::Transform& objectTF) {
    if (!currentCa) return;
    const engine::Vec2 pointer = engine::Input::MousePosition();
    const engine::Vec3 position = objectTF.Position();
    const float depth = currentCa->WorldToScreenPoint(position).z;
    followPos = currentCa->ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, depth));
    const std::optional<ToolSlot> slot = SlotFromInstanceName(objectTF.GetGameObject().Name());
    const FollowResult rule =
        FollowRule(slot ? script.Follow(*slot, ViewName()) : nullptr, followPos, position);
    if (rule.turnToward) {
        const float t = std::clamp(spongeRotateSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
        objectTF.SetRotation(glm::slerp(objectTF.Rotation(), engine::EulerToQuat(*rule.turnToward), t));
    }
    objectTF.SetPosition(rule.position);
}

// ---------------------------------------------------------------------------------------------------
// Stains
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::Wipe() {
    if (!hit.transform) return;
    engine::Transform& stain = *hit.transform;
    const int before = wiper.ChangedCount(stain);
    const WipeResult result = wiper.Wipe(stain, hit.textureCoord);
    if (result.changedTotal > before) Play("rub");
    if (!result.wiped || !result.finished) return;
    Play("stain");
    ++bloodCount;
    stain.GetGameObject().SetActive(false);
    StainStep();
    FinishCheck();
}

void PlayerMgr::StainStep() {
    const Job* next = script.Next(script.JobDoneAt(Hazard::Stain, bloodCount));
    if (next) {
        PutDownTool();
        StartJob(*next);
    }
    if (bloodCount == script.Total(Hazard::Stain)) isBloodCleanFinish = true;
}

void PlayerMgr::OnKettlePSTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    const bool soaks = go.CompareTag("Blood") || (go.CompareTag("GroundBlood") && ViewName() == "DownCa");
    if (!soaks) return;
    Play("water");
    coBloodDelay = CoDelegator::Coroutine(COBloodDelay(engine::Ref<engine::Transform>(&go.GetTransform())));
}

engine::Routine PlayerMgr::COBloodDelay(engine::Ref<engine::Transform> blood) {
    const uint64_t run = runId;
    engine::Ref<engine::MeshRenderer> renderer(
        blood ? blood->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr);
    if (!renderer) {
        if (blood)
            engine::Log::Error("stain " + blood->GetGameObject().Name() + " has no MeshRenderer to soak");
        co_return;
    }
    co_await engine::WaitForSeconds{0.4f};
    while (renderer) {
        engine::Color c = renderer->GetMaterial().color;
        if (c.a <= 0.6f) break;
        c.a *= disSpeed;
        renderer->GetMaterial().color = c;
        co_await engine::WaitForSeconds{0.08f};
    }
    // The stain went with its scene, or the level ended, or a new run began while it soaked.
    if (!renderer || !blood || isGameOver || run != runId) co_return;
    if (!Contains(wetList, blood.Get())) wetList.push_back(blood);
    // Every stain of a job soaked: the sponge comes.
    if (script.JobDoneAt(Hazard::Stain, static_cast<int>(wetList.size())) >= 0) {
        PutDownTool();
        ChangeTools("Daoju_2");
    }
}

// ---------------------------------------------------------------------------------------------------
// Flies
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::OnInsecTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!go.CompareTag("Fly")) return;
    auto* anim = go.GetComponent<engine::Animator>();
    if (anim && anim->IsInState("death1")) return;
    Play("spray");
    coFlyDie = CoDelegator::Coroutine(COFlyDie(engine::Ref<engine::Transform>(&go.GetTransform())));
}

engine::Routine PlayerMgr::COFlyDie(engine::Ref<engine::Transform> fly) {
    const uint64_t run = runId;
    co_await engine::WaitForSeconds{0.5f};
    if (!fly || isGameOver || run != runId) co_return;
    engine::GameObject& go = fly->GetGameObject();
    auto* anim = go.GetComponent<engine::Animator>();
    // Another routine killed it meanwhile (its animation, or its tag for a fly without an animator).
    if ((anim && anim->IsInState("death1")) || !go.CompareTag("Fly")) co_return;
    if (anim) anim->Play("death1");
    Play("flydie");
    ++flyCount;
    engine::Log::Info("flyCount: " + std::to_string(flyCount));
    go.SetTag("Target");
    go.SetLayer(0);
    if (auto* collider = go.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    const int job = script.JobDoneAt(Hazard::Fly, flyCount);
    if (job >= 0) {
        PutDownTool();
        if (const Job* next = script.Next(job)) StartJob(*next);
        if (flyCount == script.Total(Hazard::Fly)) isFlyCleanFinish = true;
        FinishCheck();
    }
}

// ---------------------------------------------------------------------------------------------------
// Rubbish
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::OnShovelTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!go.CompareTag("Obstacle") && !go.CompareTag("Target")) return;
    if (!getObject) return;
    engine::Transform& piece = go.GetTransform();
    piece.SetParent(getObject.Get());
    if (!Contains(rubbishList, &piece)) {
        go.SetLayer(CARRIED_LAYER);
        if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0.0f));
        rubbishList.emplace_back(&piece);
        ++currentRubbish;

        // A job's count of pieces in its view fills the shovel.
        if (script.FillsShovel(ViewName(), currentRubbish)) {
            if (currentTool && currentTool == mop) {
                PutDownTool();
                currentTool = {};
            } else {
                SetShown(mop, false);
            }
            if (script.fullShovelEmptiesHand) currentTool = {};
            // The load rides to the bin: nothing on it moves or touches anything on the way.
            for (int i = 0; i < getObject->ChildCount(); ++i) {
                engine::GameObject& carried = getObject->GetChild(i)->GetGameObject();
                if (auto* body = carried.GetComponent<engine::Rigidbody>())
                    body->SetConstraints(engine::FreezeAll);
                for (auto* collider : carried.GetComponents<engine::Collider>()) collider->SetEnabled(false);
            }
            isFull = true;
            Send::SendMsg(SendType::SetImgPos);
        }
    }
    if (script.piecesStayUpright)
        if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetConstraints(engine::FreezePositionY);
}

void PlayerMgr::GetImgPos(const Payload& objs) {
    const Value& v = Arg(objs, 0);
    if (v.GetKind() != Value::Kind::Vec2) {
        engine::Log::Error("GetImgPos: element 0 is not a screen position (" + v.Describe() + ")");
        return;
    }
    if (!currentCa || !shovel) return;
    const float depth = currentCa->WorldToScreenPoint(shovel->Position()).z;
    shovelMovePos = currentCa->ScreenToWorldPoint(engine::Vec3(v.AsVec2().x, v.AsVec2().y, depth));
}

void PlayerMgr::ShovelMove() {
    if (!shovel) {
        // The shovel went with its scene: nothing can arrive any more.
        isFull = false;
        currentRubbish = 0;
        return;
    }
    const engine::Vec3 position = shovel->Position();
    const engine::Vec3 target(shovelMovePos.x, position.y, shovelMovePos.z);
    const float distance = glm::length(target - position);
    if (distance > 0.01f) {
        const float step = std::min(moveSpeed * engine::Time::DeltaTime(), distance);
        shovel->SetPosition(position + (target - position) * (step / distance));
        return;
    }
    currentRubbish = 0;
    isFull = false;
    EmptyShovel();
}

void PlayerMgr::EmptyShovel() {
    if (!getObject) return;
    engine::Transform& load = *getObject;
    if (load.ChildCount() > 0) {
        Play("bin");
        const std::string first = load.GetChild(0)->GetGameObject().Name();
        if (first.rfind("fly", 0) == 0)
            Send::SendMsg(SendType::ChangeImage, {"fly"});
        else if (load.ChildCount() >= 2)
            Send::SendMsg(SendType::ChangeTwoImage, {first, load.GetChild(1)->GetGameObject().Name()});
        else
            Send::SendMsg(SendType::ChangeImage, {first});  // a load of one piece shows that piece
    }
    while (load.ChildCount() > 0) {
        engine::Transform& piece = *load.GetChild(0);
        ++rubbishCount;
        piece.GetGameObject().SetActive(false);
        piece.SetParent(nullptr);
        RubbishStep();
    }
}

void PlayerMgr::RubbishStep() {
    const int job = script.JobDoneAt(Hazard::Rubbish, rubbishCount);
    if (job < 0) return;
    if (rubbishCount == script.Total(Hazard::Rubbish)) isRubbishFinish = true;
    SetShown(shovel, false);
    SetShown(mop, false);
    if (const Job* next = script.Next(job)) StartJob(*next);
    FinishCheck();
}

// ---------------------------------------------------------------------------------------------------
// The end of the level
// ---------------------------------------------------------------------------------------------------

void PlayerMgr::FinishCheck() {
    // Done when every kind of hazard the level's jobs clean is done.
    if (script.jobs.empty()) return;
    const bool finished = (!script.Covers(Hazard::Fly) || isFlyCleanFinish) &&
                          (!script.Covers(Hazard::Stain) || isBloodCleanFinish) &&
                          (!script.Covers(Hazard::Rubbish) || isRubbishFinish);
    if (finished) GameOver(true);
}

void PlayerMgr::GameOver(bool isGameFinish) {
    if (isGameOver) return;
    coGameOverDelay = CoDelegator::Coroutine(COGameOverDelay(isGameFinish));
}

engine::Routine PlayerMgr::COGameOverDelay(bool gameOver) {
    isGameOver = true;
    runEndSeconds = engine::Time::Seconds();
    if (engine::Transform* tool = currentTool.Get()) {
        if (!IsMopOrShovel(tool)) tool->GetGameObject().SetActive(false);
        Freeze(*tool, engine::FreezeAll & ~engine::FreezePositionY);
    }
    currentTool = {};
    isGetTool = false;
    if (const std::optional<engine::Vec3> sparkle = script.sparkle) {
        shiningFX = {};
        if (engine::GameObject* fx = InstantiateMgr::Instance().GetObject("Particle", "shanguang")) {
            shiningFX = fx->GetComponent<engine::ParticleSystem>();
            fx->GetTransform().SetPosition(*sparkle);
        }
    }
    if (ViewName() != "NormalCa") {
        Send::SendMsg(SendType::ChangeCa, {"Normal"});
        Send::SendMsg(SendType::HideDir);
    }
    if (gameOver) Play("win");
    waitTime = gameOver ? 2.5f : 1.5f;
    co_await engine::WaitForSeconds{waitTime};
    GameStateMgr::Instance().SwitchState(GameState::GameOver);
    Send::SendMsg(SendType::OnGameOver, {gameOver});
}

}  // namespace scour

/*
 * Tells the player what to do next, with a line of text and a hand that shows the gesture. Each
 * frame Update derives the current job from the script and the run's counters, writes its line
 * and, once the player has been idle long enough, moves the hand over a fitting object.
 * CurrentStep keeps no state of its own, and comparing its result with the step stored last frame
 * is how progress is noticed. Texts come from a JSON file read in Awake.
 */
#include "game/screens/Guidance.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/bus/Send.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/ui/Util.h"

namespace scour {

// Jobs for the same hazard share one running counter, so `before` adds up the counts of the
// earlier ones. With two fly jobs of 2 and 3 and flyCount 3, the first is done (3 >= 2); the
// second starts at 2 and is returned as 1 of 3.
GuideStep CurrentStep(const LevelScript& script, const RunState& run) {
    std::map<Hazard, int> before;
    for (size_t i = 0; i < script.jobs.size(); ++i) {
        const Job& job = script.jobs[i];
        const int start = before[job.hazard];
        before[job.hazard] += job.count;
        // Any hazard other than Stain and Fly is counted as rubbish.
        const int cleaned = job.hazard == Hazard::Stain ? run.bloodCount
                            : job.hazard == Hazard::Fly ? run.flyCount
                                                        : run.rubbishCount;
        if (cleaned >= start + job.count) continue;
        GuideStep step{static_cast<int>(i), false, cleaned - start, job.count};
        // A stain job has two phases. With a count of 4 and 2 stains wet it reads 2 of 4, still
        // soaking. With all 4 wet it switches to rubbing, and the number done is again the stains
        // cleaned.
        if (job.hazard == Hazard::Stain) {
            const int soaked = static_cast<int>(run.wetList.size());
            step.rubbing = soaked >= start + job.count;
            if (!step.rubbing) step.done = std::max(0, soaked - start);
        }
        step.done = std::clamp(step.done, 0, job.count);
        return step;
    }
    // All jobs are done: the default step stands for having nothing to guide.
    return {};
}

// An unreadable file or one that is not an object is logged and gives no lines, so the guide goes
// without text. A malformed entry is logged and skipped while the others still load.
GuideTexts GuideTexts::Load(const std::filesystem::path& file) {
    GuideTexts t;
    std::string error;
    const std::optional<nlohmann::json> doc = engine::JsonFile::Read(file, error);
    if (!doc) {
        engine::Log::Error(error);
        return t;
    }
    if (!doc->is_object()) {
        engine::Log::Error(file.string() + ": expected an object of lines by tool");
        return t;
    }
    for (const auto& [key, value] : doc->items()) {
        if (key.starts_with("_")) continue;  // notes
        if (!value.is_object() || !value.contains("one") || !value.contains("many") ||
            !value["one"].is_string() || !value["many"].is_string()) {
            engine::Log::Error(file.string() + ": /" + key + ": expected {\"one\": text, \"many\": text}");
            continue;
        }
        t.lines[key] = {value["one"].get<std::string>(), value["many"].get<std::string>()};
    }
    return t;
}

namespace {
// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. `what` must not be empty, since an empty pattern matches at every position.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}
}  // namespace

// Empty when there is no job or the file has no line for the tool. The wording follows the job's
// total, not what remains: 2 of 3 still uses "many".
std::string GuideTexts::Line(const LevelScript& script, const GuideStep& step) const {
    if (step.job < 0 || step.job >= static_cast<int>(script.jobs.size())) return {};
    const Job& job = script.jobs[static_cast<size_t>(step.job)];
    // Rubbing is sponge work whatever tool the job names, so that phase takes the sponge's line.
    const ToolSlot slot = step.rubbing ? ToolSlot::Sponge : job.tool;
    auto it = lines.find(std::string(SlotName(slot)));
    if (it == lines.end()) return {};
    std::string text = step.count > 1 ? it->second.many : it->second.one;
    ReplaceAll(text, "{done}", std::to_string(step.done));
    ReplaceAll(text, "{count}", std::to_string(step.count));
    return text;
}

// A touch hides the hand and restarts the wait. Progress restarts the wait too, but does not by
// itself hide a hand already showing.
bool GuideHandTimer::Update(float dt, bool fingerDown, bool progressed) {
    if (progressed) idle = 0.0f;
    if (fingerDown) {
        showing = false;
        idle = 0.0f;
        return false;
    }
    idle += dt;
    if (idle >= IDLE_SECONDS) showing = true;
    return showing;
}

// ---------------------------------------------------------------------------------------------------

void Guidance::Awake() {
    texts = GuideTexts::Load(engine::Paths::AssetsDir() / "ui" / "GuideTexts.json");
    line = Util::GetChildControl<engine::Text>(&GetGameObject(), "Back/Line");
    hand = Util::GetChildControl<engine::Image>(&GetGameObject(), "Hand");
}

// Starts afresh whenever the component is enabled: the cleared step makes the first job found
// count as progress. OnDisable drops the registration, so GetTool does not reach a disabled guide.
void Guidance::OnEnable() {
    getTool.emplace(Send::Register(SendType::GetTool, BroadcastCallBack::Of<&Guidance::OnGetTool>(this)));
    timer = {};
    step = {};
}

void Guidance::OnDisable() {
    getTool.reset();
}

// Returns the screen position of the first object that suits the step, in the order the search
// yields them, not the nearest. `drag` receives the direction the hand should move in; nothing is
// returned without a job or a camera.
std::optional<engine::Vec2> Guidance::Target(const RunState& run, engine::Vec2& drag) const {
    if (step.job < 0 || !run.currentCa) return std::nullopt;
    const Job& job = run.script.jobs[static_cast<size_t>(step.job)];
    const engine::Camera& camera = *run.currentCa;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    auto onScreen = [&](const engine::Vec3& world) -> std::optional<engine::Vec2> {
        const engine::Vec3 s = camera.WorldToScreenPoint(world);
        // Rejects points behind the camera or almost at it, where the projection is of no use, and
        // points off the screen.
        if (s.z <= 0.05f || s.x < 0 || s.y < 0 || s.x >= w || s.y >= h) return std::nullopt;
        return engine::Vec2(s.x, s.y);
    };
    drag = {1.0f, 0.0f};
    for (auto* c : engine::FindObjectsOfType<engine::Collider>()) {
        engine::GameObject& go = c->GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        bool works = false;
        if (job.hazard == Hazard::Fly) works = go.CompareTag("Fly");
        if (job.hazard == Hazard::Rubbish) works = go.CompareTag("Obstacle") || go.CompareTag("Target");
        if (job.hazard == Hazard::Stain && (go.CompareTag("Blood") || go.CompareTag("GroundBlood"))) {
            // Soaking points at stains still dry, rubbing at those already wet.
            const bool wet = handling::Contains(run.wetList, &go.GetTransform());
            works = step.rubbing ? wet : !wet;
            // Ground stains count just in the "DownCa" view; from other views the hand looks for
            // another stain.
            if (go.CompareTag("GroundBlood") && run.ViewName() != "DownCa") works = false;
        }
        if (!works) continue;
        const std::optional<engine::Vec2> at = onScreen(go.GetTransform().Position());
        if (!at) continue;
        // For rubbish the hand drags towards the shovel when that is active and on screen. Points
        // within a pixel of each other keep the default drag to the right, because a zero-length
        // vector has no direction to normalize.
        if (job.hazard == Hazard::Rubbish && run.shovel && run.shovel->GetGameObject().ActiveInHierarchy())
            if (const std::optional<engine::Vec2> pan = onScreen(run.shovel->Position()))
                if (glm::length(*pan - *at) > 1.0f) drag = glm::normalize(*pan - *at);
        return at;
    }
    return std::nullopt;
}

void Guidance::Update() {
    const PlayerMgr& pm = PlayerMgr::Instance();
    const RunState& run = pm.Run();
    // Once the game is over the step is empty, which also clears the line.
    const GuideStep now = run.isGameOver ? GuideStep{} : CurrentStep(run.script, run);
    // Compared before `step` is overwritten below; afterwards there would be no difference left to
    // see.
    const bool progressed = !(now == step);
    if (progressed && now.job != step.job) timer.JobStarted();
    step = now;
    if (line) line->SetText(texts.Line(run.script, step));
    const bool fingerDown = engine::Input::GetMouseButton(0);
    // The timer stands first in the condition so that it runs every frame. Behind the other tests,
    // short-circuiting would stop it counting idle time while they fail.
    bool show = timer.Update(engine::Time::DeltaTime(), fingerDown, progressed) && !run.isTapToStart &&
                run.currentTool;
    engine::Vec2 drag{1.0f, 0.0f};
    // The search goes through all colliders, so it is made just when the hand is due.
    const std::optional<engine::Vec2> at = show ? Target(run, drag) : std::nullopt;
    show = show && at;
    if (!hand) return;
    if (hand->GetGameObject().ActiveSelf() != show) hand->GetGameObject().SetActive(show);
    if (!show) return;
    // Advances just while the hand is shown, so the sway resumes where it stopped.
    clock += engine::Time::DeltaTime();
    // Runs smoothly from 0 to 1 and back in DRAG_SECONDS: 0 at the start, 1 at the halfway point,
    // 0 again at the end.
    const float phase = 0.5f - 0.5f * std::cos(clock * 6.2831853f / DRAG_SECONDS);
    auto& rect = static_cast<engine::RectTransform&>(hand->GetTransform());
    rect.SetAnchoredPosition(*at + drag * (DRAG_PIXELS * phase));
}

std::optional<engine::UiRect> Guidance::HandRect() const {
    if (!HandShown()) return std::nullopt;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&hand->GetTransform());
    return rect ? std::optional(rect->ScreenRect()) : std::nullopt;
}

// Measures the line's parent, the bar behind the text, not the text itself. Nothing is returned
// when the line or a rectangle on its parent is missing.
std::optional<engine::UiRect> Guidance::LineRect() const {
    const engine::Transform* bar = line ? line->GetTransform().Parent() : nullptr;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(bar);
    return rect ? std::optional(rect->ScreenRect()) : std::nullopt;
}

void Guidance::Register() {
    engine::ComponentRegistry::Register<Guidance>("Guidance");
}

}  // namespace scour

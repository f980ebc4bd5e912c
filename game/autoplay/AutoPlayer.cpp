#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Memory.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/core/EnumNames.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/screens/GameOverWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/screens/Guidance.h"

namespace scour {

namespace {

using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Seconds to leave the game after a button press before pressing anything again: a window needs a
// moment to open or close, and a second press on start would start the run twice.
constexpr double BUTTON_PAUSE = 0.7;
// Seconds the player looks at the guidance's hand, once it shows, before pressing: as a newcomer reads
// the hint first (and a picture of the hint can be taken).
constexpr double READ_SECONDS = 0.5;

float Alpha(const engine::GameObject& go) {
    auto* r = go.GetComponent<engine::MeshRenderer>();
    return r ? r->GetMaterial().color.a : 1.0f;
}

// The centre of an object's first collider (a trigger when `trigger`), itself or below it.
std::optional<Vec3> ColliderCentre(const Transform& t, bool trigger) {
    std::optional<Vec3> found;
    t.GetGameObject().VisitHierarchy(false, [&](const engine::GameObject& go) {
        for (auto* c : go.GetComponents<engine::Collider>()) {
            if (c->isTrigger != trigger || !c->Enabled()) continue;
            found = go.GetTransform().TransformPoint(c->center);
            return false;
        }
        return true;
    });
    return found;
}

// Active objects with one of the tags, each once.
std::vector<engine::GameObject*> Tagged(std::initializer_list<const char*> tags) {
    std::vector<engine::GameObject*> out;
    for (auto* c : engine::FindObjectsOfType<engine::Collider>()) {
        engine::GameObject& go = c->GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        bool match = false;
        for (const char* tag : tags) match = match || go.CompareTag(tag);
        if (match && std::find(out.begin(), out.end(), &go) == out.end()) out.push_back(&go);
    }
    return out;
}

// Points of the mesh where its texture coordinate is `uv` (the first triangle that holds it).
std::optional<Vec3> PointAtUv(const engine::GameObject& go, const Vec2& uv) {
    auto* filter = go.GetComponent<engine::MeshFilter>();
    auto mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return std::nullopt;
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        const Vec2 ua = mesh->uv[a], ub = mesh->uv[b], uc = mesh->uv[c];
        const Vec2 v0 = ub - ua, v1 = uc - ua, v2 = uv - ua;
        const float den = v0.x * v1.y - v1.x * v0.y;
        if (std::abs(den) < 1e-9f) continue;
        const float s = (v2.x * v1.y - v1.x * v2.y) / den;
        const float t = (v0.x * v2.y - v2.x * v0.y) / den;
        if (s < -1e-4f || t < -1e-4f || s + t > 1 + 1e-4f) continue;
        const Vec3 local = mesh->vertices[a] + (mesh->vertices[b] - mesh->vertices[a]) * s +
                           (mesh->vertices[c] - mesh->vertices[a]) * t;
        return go.GetTransform().TransformPoint(local);
    }
    return std::nullopt;
}

}  // namespace

bool AutoPlayer::Step() {
    if (finished || failure) return false;
    camera = PlayerMgr::Instance().Run().currentCa.Get();
    if (!CheckProgress()) return false;
    frameScale = std::clamp(engine::Time::DeltaTime() * 60.0f, 0.0f, 3.0f);
    if (engine::Time::UnscaledSeconds() < pauseUntil) return true;
    if (!held && ReadingGuide()) return true;
    if (queue.empty()) Plan();
    if (finished) return false;
    if (!queue.empty()) {
        const Event e = queue.front();
        queue.pop_front();
        pointer = e.at;
        switch (e.gesture) {
            case Gesture::Down:
                engine::Input::PointerDown(e.at);
                break;
            case Gesture::Move:
                engine::Input::PointerMove(e.at);
                break;
            case Gesture::Up:
                engine::Input::PointerUp(e.at);
                break;
            case Gesture::Pause:
                pauseUntil = engine::Time::UnscaledSeconds() + BUTTON_PAUSE;
                break;
        }
    }
    return true;
}

bool AutoPlayer::ReadingGuide() {
    // A job's tool in the hand (the job, and the tool, change when it is handed over): the guidance shows
    // its hand from then until the first press.
    const RunState& run = PlayerMgr::Instance().Run();
    const int job = run.isGameOver ? -1 : CurrentStep(run.script, run).job;
    const std::pair<int, const void*> now{job, run.currentTool.Get()};
    const double t = engine::Time::UnscaledSeconds();
    if (now != guideKey) {
        guideKey = now;
        guideSince = t;
    }
    return job >= 0 && now.second && t - guideSince < READ_SECONDS;
}

// ---------------------------------------------------------------------------------------------------
// What to do next
// ---------------------------------------------------------------------------------------------------

bool AutoPlayer::ResultSettled() {
    WindowMgr& windows = WindowMgr::Instance();
    if (!windows.IsOpen("GameOverWindow")) return true;  // (GetWindow would make it)
    auto* result = dynamic_cast<GameOverWindow*>(windows.GetWindow("GameOverWindow"));
    return !result || !result->show || result->show->SettledFor() > BUTTON_PAUSE;
}

void AutoPlayer::Plan() {
    const GameState state = GameStateMgr::Instance().curState;
    if (state != lastState) {
        // Leaving the result window after pressing next: that level is won.
        if (lastState == GameState::GameOver && pressedNext) {
            ++levelsWon;
            // For soak runs: what the process holds after each level (tools/soak.sh reads these).
            engine::Log::Debug(fmt::format("autoplay: level won {} resident {} KiB", levelsWon,
                                           engine::ResidentBytes() / 1024));
            if (levelsWon >= levelsToWin) {
                finished = true;
                engine::Log::Info("autoplay: won " + std::to_string(levelsWon) + " level(s)");
                return;
            }
        }
        lastState = state;
        stateSince = engine::Time::UnscaledSeconds();
        pressedNext = false;
    }
    // A window takes a moment to open (it grows and fades in): press its buttons once it stands still.
    const bool settled = engine::Time::UnscaledSeconds() - stateSince > BUTTON_PAUSE;
    switch (state) {
        case GameState::Main:
            Release();
            if (settled)
                ClickUi("btnStart", "the start button");
            else
                doing = "the title window to open";
            break;
        case GameState::Battle:
            PlanBattle();
            break;
        case GameState::GameOver:
            Release();
            // As a player would, it watches the result's show (score, stars, coins) and a moment more.
            if (settled && ResultSettled() && engine::EventSystem::LocateElement("btnNext")) {
                ClickUi("btnNext", "the next button");
                pressedNext = true;
            } else {
                doing = "the result window";
            }
            break;
        default:
            doing = "the level to load";
            break;
    }
}

void AutoPlayer::ClickUi(const char* name, const char* what) {
    const std::optional<Vec2> at = engine::EventSystem::LocateElement(name);
    if (!at) {
        doing = std::string("the ") + name + " button to show";
        return;
    }
    doing = std::string("pressing ") + what;
    engine::Log::Debug(fmt::format("autoplay: pressing {} at ({:.0f}, {:.0f})", name, at->x, at->y));
    Click(*at);
    queue.push_back({Gesture::Pause, *at});
}

void AutoPlayer::Click(const Vec2& at) {
    queue.push_back({Gesture::Down, at});
    queue.push_back({Gesture::Up, at});
    held = false;
}

void AutoPlayer::Release() {
    if (!held) return;
    queue.push_back({Gesture::Up, pointer});
    held = false;
}

Vec2 AutoPlayer::ToScreen(const Vec3& world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    return {std::clamp(s.x, 1.0f, w - 2), std::clamp(s.y, 1.0f, h - 2)};
}

bool AutoPlayer::OnScreen(const Vec3& world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return s.z > 0.05f && s.x >= 0 && s.y >= 0 && s.x < static_cast<float>(engine::Screen::Width()) &&
           s.y < static_cast<float>(engine::Screen::Height());
}

void AutoPlayer::Steer(const Transform& tool, const Vec3& effector, const Vec3& goal, float step) {
    const Vec3 root = tool.Position();
    Vec3 want = root + (goal - effector);
    const Vec3 d = want - root;
    const float len = glm::length(d);
    step *= frameScale;
    if (len > step) want = root + d * (step / std::max(len, 1e-6f));
    Vec2 at = ToScreen(want);
    if (!held) {
        // A press on the HUD would work its buttons instead: press beside them.
        engine::EventSystem* events = engine::EventSystem::Current();
        for (int tries = 0; events && events->IsPointerOverUI(at) && tries < 20; ++tries)
            at.y = std::min(at.y + 20.0f, static_cast<float>(engine::Screen::Height()) * 0.8f);
        queue.push_back({Gesture::Down, at});
        held = true;
    } else {
        queue.push_back({Gesture::Move, at});
    }
}

void AutoPlayer::PlanBattle() {
    const RunState& pm = PlayerMgr::Instance().Run();
    if (!camera) {
        doing = "a view camera";
        return;
    }
    if (pm.isTapToStart) {
        doing = "the run to start";
        return;
    }
    if (pm.isGameOver) {
        Release();
        doing = "the result window";
        return;
    }
    if (pm.isFull) {
        Release();
        doing = "the shovel to reach the bin";
        return;
    }
    Transform* tool = pm.currentTool.Get();
    // A tool handed over while the pointer was down shows only at the next press.
    if (held && tool && !tool->GetGameObject().ActiveInHierarchy()) {
        Release();
        return;
    }
    if (!tool) {
        Release();
        if (pm.mop && pm.mop->GetGameObject().ActiveInHierarchy() &&
            !Tagged({"Obstacle", "Target"}).empty()) {
            PickUpMop();
            return;
        }
        doing = "the next tool";
        return;
    }
    if (tool == pm.insecticide.Get())
        SprayFlies(*tool);
    else if (tool == pm.kettle.Get())
        SoakStains(*tool);
    else if (tool == pm.sponge.Get())
        RubStains();
    else if (tool == pm.mop.Get())
        SweepRubbish(*tool);
    else {
        Release();
        doing = "a tool it knows how to use";
    }
}

// ---------------------------------------------------------------------------------------------------
// The tools
// ---------------------------------------------------------------------------------------------------

void AutoPlayer::SprayFlies(Transform& spray) {
    engine::GameObject* nearest = nullptr;
    const Vec3 from = spray.Position();
    for (engine::GameObject* fly : Tagged({"Fly"}))
        if (OnScreen(fly->GetTransform().Position()) &&
            (!nearest || glm::length(fly->GetTransform().Position() - from) <
                             glm::length(nearest->GetTransform().Position() - from)))
            nearest = fly;
    if (!nearest) {
        Release();
        doing = "the sprayed flies to die";
        return;
    }
    doing = "spraying " + nearest->Name();
    const Vec3 effector = ColliderCentre(spray, true).value_or(from);
    Steer(spray, effector, nearest->GetTransform().Position(), 0.06f);
}

void AutoPlayer::SoakStains(Transform& kettle) {
    const RunState& pm = PlayerMgr::Instance().Run();
    const bool down = pm.ViewName() == "DownCa";
    engine::GameObject* dry = nullptr;
    for (engine::GameObject* stain : Tagged({"Blood", "GroundBlood"})) {
        if (stain->CompareTag("GroundBlood") && !down) continue;
        if (Alpha(*stain) < 0.999f || !OnScreen(stain->GetTransform().Position())) continue;
        const Vec3 s = camera->WorldToScreenPoint(stain->GetTransform().Position());
        if (!dry || s.z < camera->WorldToScreenPoint(dry->GetTransform().Position()).z) dry = stain;
    }
    if (!dry) {
        Release();
        doing = "the soaked stains to turn wet";
        return;
    }
    doing = "soaking " + dry->Name();
    engine::Transform* sprayT = kettle.ChildCount() > 0 && kettle.GetChild(0)->ChildCount() > 0
                                    ? kettle.GetChild(0)->GetChild(0)
                                    : &kettle;
    const Vec3 effector = ColliderCentre(*sprayT, true).value_or(sprayT->Position());
    const Vec3 goal = dry->GetTransform().Position();
    if (target.Get() != &dry->GetTransform()) {
        target = &dry->GetTransform();
        targetFrames = 0;
    }
    const bool report =
        static_cast<int>(targetFrames / 30) != static_cast<int>((targetFrames + frameScale) / 30);
    targetFrames += frameScale;
    if (report)
        engine::Log::Debug(
            fmt::format("autoplay: soak kettle ({:.2f} {:.2f} {:.2f}) spray ({:.2f} {:.2f} {:.2f}) "
                        "stain {} ({:.2f} {:.2f} {:.2f})",
                        kettle.Position().x, kettle.Position().y, kettle.Position().z, effector.x, effector.y,
                        effector.z, dry->Name(), goal.x, goal.y, goal.z));
    if (targetFrames < 180) {
        Steer(kettle, effector, goal, 0.06f);
        return;
    }
    // The kettle keeps its distance from the camera, and the spray may hang nearer to the camera than
    // the stain: when bringing the spray's centre onto the stain has not worked, cover the stain with the
    // spray as seen on the screen (the water reaches a little further than its centre).
    const Vec2 at = ToScreen(kettle.Position()) + (ToScreen(goal) - ToScreen(effector));
    const Vec2 from = held ? pointer : at;
    const Vec2 d = at - from;
    const float len = glm::length(d);
    const float pixels = 8.0f * frameScale;
    queue.push_back({held ? Gesture::Move : Gesture::Down, len > pixels ? from + d * (pixels / len) : at});
    held = true;
}

void AutoPlayer::RubStains() {
    const RunState& pm = PlayerMgr::Instance().Run();
    const bool down = pm.ViewName() == "DownCa";
    if (!rubbing || !rubbing->GetGameObject().ActiveInHierarchy()) {
        rubbing = {};
        for (engine::GameObject* stain : Tagged({"Blood", "GroundBlood"})) {
            if (stain->CompareTag("GroundBlood") && !down) continue;
            if (Alpha(*stain) >= 0.9f || !OnScreen(stain->GetTransform().Position())) continue;
            rubbing = &stain->GetTransform();
            break;
        }
        rubPath.clear();
        rubNext = 0;
        if (!rubbing) {
            Release();
            doing = "a wet stain to rub";
            return;
        }
        // A zigzag over the whole texture, rows closer than the brush is wide.
        int size = 128;
        if (auto* r = rubbing->GetGameObject().GetComponent<engine::MeshRenderer>())
            if (auto* tex = r->GetMaterial().MainTexture()) size = std::max(tex->Width(), tex->Height());
        const float step = std::min(0.25f, 1.3f * 50.0f / static_cast<float>(size));
        const int n = static_cast<int>(std::ceil(1.0f / step));
        for (int row = 0; row <= n; ++row) {
            const float v = std::min(1.0f, row * step);
            for (int k = 0; k <= n; ++k) {
                const float u = std::min(1.0f, (row % 2 == 0 ? k : n - k) * step);
                if (auto p = PointAtUv(rubbing->GetGameObject(), {u, v})) rubPath.push_back(*p);
            }
        }
        if (rubPath.empty()) rubPath.push_back(rubbing->Position());
    }
    doing = "rubbing " + rubbing->GetGameObject().Name();
    // Glide to the next point of the path, a few pixels a frame, so that every frame rubs.
    const Vec2 next = ToScreen(rubPath[rubNext]);
    const Vec2 from = held ? pointer : next;
    const Vec2 d = next - from;
    const float len = glm::length(d);
    const float speed = 24.0f * frameScale;
    Vec2 at = next;
    if (len > speed)
        at = from + d * (speed / len);
    else
        rubNext = (rubNext + 1) % rubPath.size();
    queue.push_back({held ? Gesture::Move : Gesture::Down, at});
    held = true;
}

void AutoPlayer::PickUpMop() {
    const RunState& pm = PlayerMgr::Instance().Run();
    // The head first; left at the screen's edge, the mop may show only its handle.
    std::optional<Vec3> at;
    pm.mop->GetGameObject().VisitHierarchy(false, [&](const engine::GameObject& go) {
        for (auto* c : go.GetComponents<engine::Collider>()) {
            const Vec3 centre = go.GetTransform().TransformPoint(c->center);
            if (c->isTrigger || !c->Enabled() || !OnScreen(centre)) continue;
            at = centre;
            return false;
        }
        return true;
    });
    if (!at) {
        doing = "the mop to come into view";
        return;
    }
    doing = "picking up the mop";
    queue.push_back({Gesture::Down, ToScreen(*at)});
    held = true;
    sweepPhase = 0;
}

void AutoPlayer::SweepRubbish(Transform& mop) {
    const RunState& pm = PlayerMgr::Instance().Run();
    if (!pm.shovel) {
        Release();
        doing = "a shovel";
        return;
    }
    const Transform& trigger = pm.shovel->Find("Trigger") ? *pm.shovel->Find("Trigger") : *pm.shovel;
    const Vec3 mouth = ColliderCentre(trigger, true).value_or(trigger.Position());
    // The piece nearest the shovel that is not on it yet.
    if (sweeping && (!sweeping->GetGameObject().ActiveInHierarchy() ||
                     (pm.getObject && sweeping->Parent() == pm.getObject.Get())))
        sweeping = {};
    if (!sweeping) {
        engine::GameObject* best = nullptr;
        for (engine::GameObject* piece : Tagged({"Obstacle", "Target"})) {
            if (pm.getObject && piece->GetTransform().IsChildOf(*pm.getObject)) continue;
            if (!piece->GetComponent<engine::Rigidbody>() || !OnScreen(piece->GetTransform().Position()))
                continue;
            if (!best || glm::length(piece->GetTransform().Position() - mouth) <
                             glm::length(best->GetTransform().Position() - mouth))
                best = piece;
        }
        if (!best) {
            Release();
            doing = "rubbish to sweep";
            return;
        }
        sweeping = &best->GetTransform();
        sweepPhase = 0;
        sweepFrames = 0;
        sweepTries = 0;
    }
    const Vec3 piece = sweeping->Position();
    Vec3 away = piece - mouth;
    away.y = 0;
    if (glm::length(away) < 1e-3f) away = Vec3(0, 0, -1);
    away = glm::normalize(away);
    // When the mop cannot get behind the piece (a wall, the mop's bounds) or pushing it does not move it,
    // push it at an angle first, out of the corner, and then straight again.
    constexpr float ANGLES[] = {0.0f, 60.0f, -60.0f, 100.0f, -100.0f};
    if (const float turn = glm::radians(ANGLES[sweepTries % 5]); turn != 0.0f)
        away = Vec3(away.x * std::cos(turn) - away.z * std::sin(turn), 0,
                    away.x * std::sin(turn) + away.z * std::cos(turn));
    const Vec3 head = ColliderCentre(mop, false).value_or(mop.Position());
    // Where the head meets the floor the piece lies on: the head reaches along the view's ray, so that
    // is where the ray through its middle comes down to the piece's height.
    Vec3 flatHead = head;
    flatHead.y = piece.y;
    if (camera) {
        const Vec3 eye = camera->GetTransform().Position();
        const Vec3 ray = head - eye;
        if (std::abs(ray.y) > 1e-3f && (piece.y - eye.y) / ray.y > 0.0f)
            flatHead = eye + ray * ((piece.y - eye.y) / ray.y);
    }
    const bool report =
        static_cast<int>(sweepFrames / 30) != static_cast<int>((sweepFrames + frameScale) / 30);
    sweepFrames += frameScale;
    doing = "sweeping " + sweeping->GetGameObject().Name() + " into the shovel";
    if (report)
        engine::Log::Debug(fmt::format(
            "autoplay: sweep phase {} head ({:.2f} {:.2f} {:.2f}) piece ({:.2f} {:.2f} {:.2f}) "
            "mouth ({:.2f} {:.2f} {:.2f})",
            sweepPhase, head.x, head.y, head.z, piece.x, piece.y, piece.z, mouth.x, mouth.y, mouth.z));
    const Vec3 fromPiece = flatHead - piece;
    if (sweepPhase == 0) {
        // Behind the piece, seen from the shovel; round it by the side when the way passes over it.
        const Vec3 spot = piece + away * 0.35f;
        Vec3 goal = spot;
        const Vec3 toGoal = goal - flatHead;
        const float length = glm::length(toGoal);
        if (length > 1e-3f) {
            const Vec3 dir = toGoal / length;
            const float along = glm::dot(piece - flatHead, dir);
            const float off = glm::length((piece - flatHead) - dir * along);
            if (along > 0 && along < length && off < 0.3f) {
                Vec3 side(-away.z, 0, away.x);
                if (glm::dot(flatHead - piece, side) < 0) side = -side;
                goal = piece + side * 0.4f + away * 0.2f;
            }
        }
        Steer(mop, flatHead, goal, 0.03f);
        if (glm::length(spot - flatHead) < 0.06f) {
            sweepPhase = 1;
            sweepFrames = 0;
            pushFrom = piece;
        } else if (sweepFrames > 240) {
            ++sweepTries;  // that side cannot be reached: another angle
            sweepFrames = 0;
        }
    } else {
        // Push: stay on the line from the shovel's mouth through the piece, behind the piece, and close
        // in on it slowly, so that the mop pushes rather than jumps; start over when it slipped past.
        const float along = glm::dot(fromPiece, away);
        const Vec3 lateral = fromPiece - away * along;
        const Vec3 goal = piece + away * std::max(along - 0.03f, 0.0f) + lateral * 0.5f;
        Steer(mop, flatHead, goal, 0.012f);
        if (along < -0.05f || glm::length(lateral) > 0.2f || sweepFrames > 400) {
            // A push that moved the piece goes straight at the shovel next; one that did not, at an angle.
            sweepTries = glm::length(piece - pushFrom) > 0.08f ? 0 : sweepTries + 1;
            sweepPhase = 0;
            sweepFrames = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------------------------------

std::string AutoPlayer::ProgressMark() const {
    const RunState& pm = PlayerMgr::Instance().Run();
    std::string mark = EnumName(GameStateMgr::Instance().curState);
    for (int n : {pm.bloodCount, pm.flyCount, pm.rubbishCount, pm.currentRubbish,
                  static_cast<int>(pm.wetList.size()), pm.isFull ? 1 : 0, levelsWon})
        mark += "," + std::to_string(n);
    mark += "," + pm.ViewName();
    if (pm.currentTool) mark += "," + pm.currentTool->GetGameObject().Name();
    if (rubbing) mark += "," + std::to_string(pm.wiper.ChangedCount(*rubbing) / 200);
    return mark;
}

bool AutoPlayer::CheckProgress() {
    const double now = engine::Time::SecondsPrecise();
    const std::string mark = ProgressMark();
    if (mark != lastMark) {
        lastMark = mark;
        lastProgressAt = now;
        return true;
    }
    if (now - lastProgressAt < STALL_SECONDS) return true;
    engine::Log::Error("autoplay: no progress for 60 s of game time while waiting for " + doing);
    failure = STALL_EXIT_CODE;
    return false;
}

}  // namespace scour

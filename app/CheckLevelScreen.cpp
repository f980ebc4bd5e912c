#include "app/CheckLevelScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ReachArea.h"
#include "game/gameplay/ToolFollow.h"
#include "game/gameplay/ToolPlacement.h"

namespace app {

nlohmann::json ScreenBox::Json() const {
    auto r = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return nlohmann::json::array({r(x0), r(y0), r(x1), r(y1)});
}

namespace {

using engine::Vec2;
using engine::Vec3;
using scour::Hazard;
using scour::ToolSlot;

constexpr const char* HUD_TEMPLATE = "ui/Win_BattleWindow";
// The tool bar shows only until the first tool is handed over; the hand is the guidance's pointer.
constexpr const char* TOOL_BAR_PREFIX = "Daoju_";
constexpr const char* GUIDE_HAND = "Hand";
constexpr const char* WORK_POINT = "WorkPoint";
// Frames a press lasts in the check: the tool settles at the point it follows well within it.
constexpr int FOLLOW_FRAMES = 120;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// How far past the camera's near plane a tool in the hand must be held to be seen.
constexpr float HELD_CLEARANCE = 0.2f;
// Pointer positions tried over a hazard, per axis.
constexpr int TRIES = 9;
// The alpha above which a stain's pixel is part of what the player sees.
constexpr uint8_t SEEN_ALPHA = 8;

const char* ToolWord(ToolSlot slot) {
    switch (slot) {
        case ToolSlot::Kettle: return "kettle";
        case ToolSlot::Sponge: return "sponge";
        case ToolSlot::Insecticide: return "spray";
        case ToolSlot::Mop: return "mop";
        case ToolSlot::Shovel: return "dustpan";
    }
    return "tool";
}

// A box of screen points (y up, as the camera gives them) turned to y down.
ScreenBox FromScreenPoints(const std::vector<Vec3>& points) {
    ScreenBox b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec3& p : points) {
        const float y = static_cast<float>(SCREEN_H) - p.y;
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
    return b;
}

ScreenBox FromUiRect(const engine::UiRect& r) {
    const float h = static_cast<float>(SCREEN_H);
    return {r.min.x, h - r.max.y, r.max.x, h - r.min.y};
}

void Unite(std::optional<ScreenBox>& into, const ScreenBox& b) {
    if (!into) {
        into = b;
        return;
    }
    into->x0 = std::min(into->x0, b.x0), into->y0 = std::min(into->y0, b.y0);
    into->x1 = std::max(into->x1, b.x1), into->y1 = std::max(into->y1, b.y1);
}

// ---------------------------------------------------------------------------------------------------------
// Hazards on the screen
// ---------------------------------------------------------------------------------------------------------

struct HazardOnScreen {
    const engine::GameObject* go;
    Hazard kind;
    bool taken = false;  // a stain worked by an earlier job
};

std::optional<Hazard> KindOf(const engine::GameObject& go) {
    if (go.CompareTag("Blood") || go.CompareTag("GroundBlood")) return Hazard::Stain;
    if (go.CompareTag("Fly")) return Hazard::Fly;
    if (go.CompareTag("Obstacle") || go.CompareTag("Target")) return Hazard::Rubbish;
    return std::nullopt;
}

// The mesh point at texture coordinate `uv` (the triangle holding it), in the object's axes.
std::optional<Vec3> LocalAtUv(const engine::Mesh& m, Vec2 uv) {
    if (m.uv.size() != m.vertices.size()) return std::nullopt;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        const Vec2 e0 = m.uv[b] - m.uv[a], e1 = m.uv[c] - m.uv[a], q = uv - m.uv[a];
        const float det = e0.x * e1.y - e0.y * e1.x;
        if (std::abs(det) < 1e-12f) continue;
        const float s = (q.x * e1.y - q.y * e1.x) / det, t = (e0.x * q.y - e0.y * q.x) / det;
        if (s >= -1e-4f && t >= -1e-4f && s + t <= 1.0f + 1e-4f)
            return m.vertices[a] + s * (m.vertices[b] - m.vertices[a]) + t * (m.vertices[c] - m.vertices[a]);
    }
    return std::nullopt;
}

// The world points that outline what the player sees of a hazard: for a stain, the corners of its
// picture's seen pixels on its quad; for a fly or a piece, the corners of its meshes' boxes.
std::vector<Vec3> Outline(const engine::GameObject& go, Hazard kind) {
    std::vector<Vec3> out;
    if (kind == Hazard::Stain) {
        auto* filter = go.GetComponent<engine::MeshFilter>();
        const auto* renderer = go.GetComponent<engine::MeshRenderer>();
        const auto mesh = filter ? filter->GetMesh() : nullptr;
        const engine::Texture2D* tex = renderer ? renderer->GetMaterial().mainTexture.Get() : nullptr;
        if (mesh && tex && tex->Width() > 0 && tex->Height() > 0) {
            const int w = tex->Width(), h = tex->Height();
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            const uint8_t* px = tex->Data();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > SEEN_ALPHA)
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            if (x1 >= 0) {
                // Texture rows run up the picture (row 0 is v = 0).
                for (const Vec2 uv : {Vec2(x0, y0), Vec2(x1 + 1, y0), Vec2(x0, y1 + 1), Vec2(x1 + 1, y1 + 1)})
                    if (auto local = LocalAtUv(*mesh, uv / Vec2(static_cast<float>(w), static_cast<float>(h))))
                        out.push_back(go.GetTransform().TransformPoint(*local));
                if (out.size() == 4) return out;
                out.clear();
            }
        }
    }
    go.VisitHierarchy(true, [&](const engine::GameObject& part) {
        auto* filter = part.GetComponent<engine::MeshFilter>();
        const auto mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh || mesh->vertices.empty()) return true;
        const engine::Bounds b = mesh->GetBounds();
        for (int k = 0; k < 8; ++k)
            out.push_back(part.GetTransform().TransformPoint(
                Vec3((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z)));
        return true;
    });
    return out;
}

// The hazard's rectangle on the view's picture, clipped to the screen; nothing when its middle is off the
// picture or behind the camera (it is not worked in this view).
std::optional<ScreenBox> OnScreen(const engine::Camera& camera, const std::vector<Vec3>& outline) {
    if (outline.empty()) return std::nullopt;
    std::vector<Vec3> points;
    for (const Vec3& p : outline) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        if (s.z <= 0) return std::nullopt;
        points.push_back(s);
    }
    ScreenBox b = FromScreenPoints(points);
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    if (cx < 0 || cy < 0 || cx > SCREEN_W || cy > SCREEN_H) return std::nullopt;
    b.x0 = std::max(b.x0, 0.0f), b.y0 = std::max(b.y0, 0.0f);
    b.x1 = std::min(b.x1, static_cast<float>(SCREEN_W)), b.y1 = std::min(b.y1, static_cast<float>(SCREEN_H));
    return b;
}

// ---------------------------------------------------------------------------------------------------------
// Tools following the finger
// ---------------------------------------------------------------------------------------------------------

using Pose = scour::ToolPose;

struct ToolModel {
    bool loaded = false;
    Vec3 scale{1.0f};
    std::optional<Vec3> work;  // the working point in the tool's own axes
    Pose pose;                 // where the check's run left it
    // The volume that must meet the hazard (the water, the mist), on its object of the template.
    const engine::GameObject* templ = nullptr;
    const engine::GameObject* volumeObject = nullptr;
    const engine::BoxCollider* volume = nullptr;
};

const engine::GameObject* FindNamed(const engine::GameObject& root, std::string_view name) {
    const engine::GameObject* found = nullptr;
    root.VisitHierarchy(true, [&](const engine::GameObject& go) {
        if (!found && go.Name() == name) found = &go;
        return !found;
    });
    return found;
}

// A spawned tool is named after its template, with "(Clone)" after it.
std::string TemplatePath(ToolSlot slot) {
    std::string name(scour::InstanceName(slot));
    if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.resize(clone);
    return "Prefab/Tool/" + name;
}

ToolModel LoadTool(ToolSlot slot) {
    ToolModel m;
    const std::string path = TemplatePath(slot);
    const engine::GameObject* t = engine::TemplateStore::Get().Load(path);
    if (!t) return m;  // reported with the tool templates
    m.loaded = true;
    const engine::Transform& root = t->GetTransform();
    m.scale = root.LocalScale();
    m.pose = {root.Position(), root.Rotation()};
    m.templ = t;
    // The kettle's water is its first child's first child; the spray's mist is on its root.
    const engine::GameObject* holder = nullptr;
    if (slot == ToolSlot::Kettle && root.ChildCount() > 0 && root.GetChild(0)->ChildCount() > 0)
        holder = &root.GetChild(0)->GetChild(0)->GetGameObject();
    if (slot == ToolSlot::Insecticide) holder = t;
    if (holder)
        for (const auto* c : holder->GetComponents<engine::Collider>())
            if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c); box && c->isTrigger) {
                m.volumeObject = holder;
                m.volume = box;
            }
    if (const engine::GameObject* w = FindNamed(*t, WORK_POINT)) {
        const Vec3 local = glm::inverse(root.Rotation()) * (w->GetTransform().Position() - root.Position());
        m.work = local / m.scale;
    }
    return m;  // without a working point: reported once, with the tool templates
}

void Place(Pose& pose, const scour::Placement& p, ToolSlot slot, const Vec3& camera) {
    using P = scour::Placement;
    if (p.rot == P::Rot::Fixed) pose.rotation = engine::EulerToQuat(p.euler);
    if (p.rot == P::Rot::Default) pose.rotation = engine::EulerToQuat(scour::ToolDefaultRotation(slot));
    if (p.pos == P::Pos::Fixed) pose.position = p.value;
    if (p.pos == P::Pos::Cam) pose.position = camera + scour::ToolOffset(slot) + p.value;
}

struct Press {
    Vec2 pointer;     // y down
    Vec2 work;        // where the working point shows, y down
    bool seen = false;  // in front of the camera
    Pose end;
    float Distance() const { return glm::length(work - pointer); }
};

// A press held at `pointer` (y down) for FOLLOW_FRAMES frames, from `start`.
Press Follow(const engine::Camera& camera, const scour::FollowSteps* steps, const ToolModel& tool, Pose start,
             Vec2 pointer) {
    const float h = static_cast<float>(SCREEN_H);
    Pose pose = start;
    for (int f = 0; f < FOLLOW_FRAMES; ++f)
        pose = scour::FollowPointer(camera, steps, Vec2(pointer.x, h - pointer.y), pose, FRAME_SECONDS);
    Press press{pointer, pointer, false, pose};
    if (tool.work) {
        const Vec3 s = camera.WorldToScreenPoint(pose.position + pose.rotation * (*tool.work * tool.scale));
        press.seen = s.z > 0;
        press.work = Vec2(s.x, h - s.y);
    }
    return press;
}

// The turn that would put the working point on the pointer's ray (the tool's pivot already on it): the
// tool's axis toward its working point along the ray, its own up toward the camera's up. Nothing for a
// tool that works at its pivot.
std::optional<Vec3> TurnOntoRay(const engine::Camera& camera, Vec2 pointer, const ToolModel& tool) {
    if (!tool.work) return std::nullopt;
    const Vec3 w = *tool.work * tool.scale;
    if (glm::length(w) < 1e-4f) return std::nullopt;
    const Vec3 r = glm::normalize(
        camera.ScreenPointToRay(Vec2(pointer.x, static_cast<float>(SCREEN_H) - pointer.y)).direction);
    auto basis = [](Vec3 forward, Vec3 up) {
        const Vec3 f = glm::normalize(forward);
        Vec3 u = up - glm::dot(up, f) * f;
        if (glm::length(u) < 1e-3f) u = Vec3(0, 0, 1) - glm::dot(Vec3(0, 0, 1), f) * f;
        u = glm::normalize(u);
        return glm::mat3(f, u, glm::cross(f, u));
    };
    const glm::mat3 local = basis(w, Vec3(0, 1, 0));
    const glm::mat3 world = basis(r, camera.GetTransform().Rotation() * Vec3(0, 1, 0));
    return engine::QuatToEuler(glm::normalize(glm::quat_cast(world * glm::transpose(local))));
}

std::string TurnHint(const std::optional<Vec3>& turn) {
    if (!turn) return "";
    return fmt::format("; turned to ({:.1f}, {:.1f}, {:.1f}) there, its working point would lie on the finger's ray",
                       turn->x, turn->y, turn->z);
}

// Whether a world point lies inside the tool's working volume, the tool at `pose`.
bool InVolume(const ToolModel& tool, const Pose& pose, const Vec3& world) {
    if (!tool.volume || !tool.volumeObject || !tool.templ) return true;  // nothing to meet: it works by its point
    const Vec3 local = glm::inverse(pose.rotation) * (world - pose.position) / tool.scale;
    const Vec3 inTemplate = tool.templ->GetTransform().TransformPoint(local);
    const Vec3 p = tool.volumeObject->GetTransform().InverseTransformPoint(inTemplate) - tool.volume->center;
    constexpr float MARGIN = 0.02f;
    return glm::all(glm::lessThanEqual(glm::abs(p), tool.volume->size * 0.5f + MARGIN));
}

// Where the pointer's ray first meets the hazard: its mesh's triangles for a stain; the middle of its
// drawn parts for a fly or a piece.
std::optional<Vec3> HitOnHazard(const engine::Camera& camera, Vec2 pointer, const engine::GameObject& go,
                                Hazard kind) {
    if (kind != Hazard::Stain) {
        const std::vector<Vec3> outline = Outline(go, kind);
        if (outline.empty()) return std::nullopt;
        Vec3 c(0.0f);
        for (const Vec3& p : outline) c += p;
        return c / static_cast<float>(outline.size());
    }
    auto* filter = go.GetComponent<engine::MeshFilter>();
    const auto mesh = filter ? filter->GetMesh() : nullptr;
    if (!mesh) return std::nullopt;
    const engine::Ray ray = camera.ScreenPointToRay(Vec2(pointer.x, static_cast<float>(SCREEN_H) - pointer.y));
    std::optional<float> nearest;
    const engine::Transform& t = go.GetTransform();
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        const Vec3 a = t.TransformPoint(mesh->vertices[mesh->triangles[i]]);
        const Vec3 b = t.TransformPoint(mesh->vertices[mesh->triangles[i + 1]]);
        const Vec3 c = t.TransformPoint(mesh->vertices[mesh->triangles[i + 2]]);
        const Vec3 e1 = b - a, e2 = c - a, h = glm::cross(ray.direction, e2);
        const float det = glm::dot(e1, h);
        if (std::abs(det) < 1e-9f) continue;
        const Vec3 q = ray.origin - a;
        const float u = glm::dot(q, h) / det;
        const Vec3 qe = glm::cross(q, e1);
        const float v = glm::dot(ray.direction, qe) / det;
        const float d = glm::dot(e2, qe) / det;
        if (u < 0 || v < 0 || u + v > 1 || d <= 0) continue;
        if (!nearest || d < *nearest) nearest = d;
    }
    if (!nearest) return std::nullopt;
    return ray.GetPoint(*nearest);
}

bool OnAnyControl(const std::vector<HudControl>& controls, Vec2 p) {
    for (const HudControl& c : controls)
        if (c.box.Holds(p.x, p.y)) return true;
    return false;
}

class ScreenCheck {
  public:
    ScreenCheck(const std::string& path, const std::string& level, const scour::LevelScript& script,
                const engine::GameObject& env, const std::vector<HudControl>& controls,
                const std::vector<std::string>& misplaced, std::vector<nlohmann::json>* report)
        : path(path), level(level), script(script), env(env), controls(controls), misplaced(misplaced),
          report(report) {}

    void Run() {
        for (ToolSlot slot : {ToolSlot::Kettle, ToolSlot::Sponge, ToolSlot::Insecticide, ToolSlot::Mop,
                              ToolSlot::Shovel})
            tools[slot] = LoadTool(slot);
        env.VisitHierarchy(true, [&](const engine::GameObject& go) {
            const std::string where = path + ": " + go.Name() + ":";
            const bool broken = std::any_of(misplaced.begin(), misplaced.end(),
                                            [&](const std::string& line) { return line.rfind(where, 0) == 0; });
            if (auto kind = KindOf(go); kind && !broken) hazards.push_back({&go, *kind});
            anyBroken = anyBroken || (broken && KindOf(go));
            return true;
        });
        for (const scour::Job& job : script.jobs) RunJob(job);
    }

  private:
    std::string Where(const std::string& view, const std::string& name) const {
        return fmt::format("{}: {}, {} view: {}", path, level, view, name);
    }

    void RunJob(const scour::Job& job) {
        const std::string camName(scour::CameraName(job.view));
        const engine::Transform* t = env.GetTransform().Find(level + "/" + camName);
        const engine::Camera* camera = t ? t->GetGameObject().GetComponent<engine::Camera>() : nullptr;
        if (!camera) return;  // reported with the views
        const Vec3 camPos = t->Position();
        const std::string& view = job.viewName;
        ReportControls(view);

        std::vector<ToolSlot> used;
        if (job.hazard == Hazard::Stain) used = {ToolSlot::Kettle, ToolSlot::Sponge};
        if (job.hazard == Hazard::Fly) used = {ToolSlot::Insecticide};
        if (job.hazard == Hazard::Rubbish) used = {ToolSlot::Mop};
        for (ToolSlot slot : used)
            if (tools[slot].loaded) Place(tools[slot].pose, script.HandedOver(slot, camName), slot, camPos);

        for (const auto& [h, box] : Worked(job, *camera)) {
            const std::string& name = h->go->Name();
            if (reported.insert(view + "/" + name).second && report)
                report->push_back({{"level", level}, {"view", view}, {"kind", "hazard"}, {"name", name},
                                   {"rect", box.Json()}});
            for (const HudControl& c : controls)
                if (c.box.Overlaps(box))
                    engine::Log::Error(Where(view, name) + ": the HUD's \"" + c.name +
                                       "\" covers it (no control may lie over a hazard worked in the view)");
            for (ToolSlot slot : used) Reach(*camera, camName, view, h->go, name, h->kind, box, slot);
        }
        if (job.hazard == Hazard::Rubbish) {
            // Dead flies fall where they die: the mop must work under the finger over the floor it reaches.
            if (const std::vector<scour::ReachArea>* areas = script.Reach(job.view);
                areas && script.Total(Hazard::Fly) > 0) {
                for (size_t i = 0; i < areas->size(); ++i) {
                    const scour::ReachArea& area = (*areas)[i];
                    if (area.corners.empty()) continue;
                    Vec2 mid(0.0f);
                    for (const Vec2& c : area.corners) mid += c;
                    mid /= static_cast<float>(area.corners.size());
                    const Vec3 s = camera->WorldToScreenPoint(Vec3(mid.x, area.surface, mid.y));
                    if (s.z <= 0) continue;  // the rooms script proves the areas show
                    const float x = s.x, y = static_cast<float>(SCREEN_H) - s.y;
                    constexpr float HALF = 24.0f;
                    Reach(*camera, camName, view, nullptr, fmt::format("the middle of reach area {}", i + 1),
                          Hazard::Rubbish, {x - HALF, y - HALF, x + HALF, y + HALF}, ToolSlot::Mop);
                }
            }
            CheckDustpan(*camera, camName, view, camPos);
        }
    }

    // The hazards the job works, with their rectangles: every fly that shows, for flies; the pieces in the
    // view's reach areas, for rubbish; for stains, the job's count of those not yet taken by an earlier
    // job that can be worked in the view (a floor stain only from above, in the Down view), nearest first.
    std::vector<std::pair<HazardOnScreen*, ScreenBox>> Worked(const scour::Job& job, const engine::Camera& camera) {
        std::vector<std::pair<HazardOnScreen*, ScreenBox>> out;
        const std::vector<scour::ReachArea>* areas = script.Reach(job.view);
        for (HazardOnScreen& h : hazards) {
            if (h.kind != job.hazard || h.taken) continue;
            if (h.kind == Hazard::Stain && h.go->CompareTag("GroundBlood") && job.view != scour::ToolView::Down)
                continue;
            if (h.kind == Hazard::Rubbish && (!areas || !scour::AnyHolds(*areas, h.go->GetTransform().Position())))
                continue;
            if (const std::optional<ScreenBox> box = OnScreen(camera, Outline(*h.go, h.kind)))
                out.emplace_back(&h, *box);
        }
        if (job.hazard == Hazard::Stain) {
            std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
                return camera.WorldToScreenPoint(a.first->go->GetTransform().Position()).z <
                       camera.WorldToScreenPoint(b.first->go->GetTransform().Position()).z;
            });
            if (static_cast<int>(out.size()) < job.count && !anyBroken)  // a broken one has its own line
                engine::Log::Error(Where(job.viewName, "its stain job") +
                                   fmt::format(": it cleans {} stains, and only {} that can be worked there show "
                                               "(a floor stain is worked from above, in the Down view)",
                                               job.count, out.size()));
            out.resize(std::min(out.size(), static_cast<size_t>(std::max(job.count, 0))));
            for (auto& [h, box] : out) h->taken = true;
        }
        return out;
    }

    void ReportControls(const std::string& view) {
        if (!report || !viewsReported.insert(view).second) return;
        for (const HudControl& c : controls)
            report->push_back({{"level", level}, {"view", view}, {"kind", "control"}, {"name", c.name},
                               {"rect", c.box.Json()}});
    }

    // Some pointer over the hazard, off every control, must put the tool's working point on it, under
    // the finger. The tool stays where the best such press left it, for the next job's "unchanged" places.
    // `go` is null for a place without an object (where the dead flies are swept from).
    void Reach(const engine::Camera& camera, const std::string& camName, const std::string& view,
               const engine::GameObject* go, const std::string& name, Hazard kind, const ScreenBox& box,
               ToolSlot slot) {
        ToolModel& tool = tools[slot];
        if (!tool.loaded || !tool.work) return;  // reported with the tools
        const scour::FollowSteps* steps = script.Follow(slot, camName);
        std::optional<Press> best;
        bool anyFree = false;
        float nearestMiss = std::numeric_limits<float>::max();
        int outOfVolume = 0;  // presses whose point showed on the hazard, whose water or mist did not meet it
        Vec2 missAt{0.0f}, missWork{0.0f};
        for (int i = 0; i < TRIES; ++i)
            for (int j = 0; j < TRIES; ++j) {
                const Vec2 p(box.x0 + (box.x1 - box.x0) * (static_cast<float>(i) + 0.5f) / TRIES,
                             box.y0 + (box.y1 - box.y0) * (static_cast<float>(j) + 0.5f) / TRIES);
                if (OnAnyControl(controls, p)) continue;
                anyFree = true;
                Press press = Follow(camera, steps, tool, tool.pose, p);
                if (tool.volume) {
                    // The water or the mist works where it meets the hazard: there, or nowhere.
                    const std::optional<Vec3> hit = go ? HitOnHazard(camera, p, *go, kind) : std::nullopt;
                    if (!hit || !InVolume(tool, press.end, *hit)) {
                        ++outOfVolume;
                        continue;
                    }
                    const Vec3 s = camera.WorldToScreenPoint(*hit);
                    press.work = Vec2(s.x, static_cast<float>(SCREEN_H) - s.y);
                    press.seen = s.z > 0;
                }
                if (!press.seen || !box.Holds(press.work.x, press.work.y)) {
                    const float dx = std::max({box.x0 - press.work.x, 0.0f, press.work.x - box.x1});
                    const float dy = std::max({box.y0 - press.work.y, 0.0f, press.work.y - box.y1});
                    if (press.seen && std::hypot(dx, dy) < nearestMiss)
                        nearestMiss = std::hypot(dx, dy), missAt = p, missWork = press.work;
                    continue;
                }
                // The nearest to the finger; of those as near, the nearest to the hazard's middle.
                const Vec2 mid((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
                auto score = [&](const Press& q) { return q.Distance() + 0.01f * glm::length(q.pointer - mid); };
                if (!best || score(press) < score(*best)) best = press;
            }
        const std::string where = Where(view, name);
        if (!best) {
            std::string miss;
            if (nearestMiss < std::numeric_limits<float>::max())
                miss = fmt::format("; nearest: pressed at ({:.0f}, {:.0f}) it works at ({:.0f}, {:.0f}), {:.0f} px off",
                                   missAt.x, missAt.y, missWork.x, missWork.y, nearestMiss);
            const Vec2 centre((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
            if (outOfVolume > 0)
                miss += fmt::format("; at {} pointer positions its {} did not meet the hazard (it ends before or "
                                    "after it along the finger's ray, or passes beside it: the tool's place and "
                                    "turn in the level's script)",
                                    outOfVolume, slot == ToolSlot::Kettle ? "water" : "mist");
            engine::Log::Error(where + fmt::format(": no pointer position {} puts the {}'s working point on it "
                                                   "(every hazard must be reachable by its tool){}{}",
                                                   anyFree ? "off the HUD's controls" : "(all are on controls)",
                                                   ToolWord(slot), miss, TurnHint(TurnOntoRay(camera, centre, tool))));
            return;
        }
        // The tool in the hand must show: its pivot in front of the camera, past the near plane.
        const float depth = camera.WorldToScreenPoint(best->end.position).z;
        if (depth < camera.nearClipPlane + HELD_CLEARANCE)
            engine::Log::Error(where + fmt::format(": the {} is held at a depth of {:.2f} m, {} the camera's near "
                                                   "plane ({:.2f} m): it cannot be seen in the hand (give it a place "
                                                   "in front of the view in the level's script)",
                                                   ToolWord(slot), depth, depth < 0 ? "behind" : "at",
                                                   camera.nearClipPlane));
        if (best->Distance() > FINGER_PX)
            engine::Log::Error(where + fmt::format(": the {}'s working point lands {:.0f} px from the finger at "
                                                   "({:.0f}, {:.0f}), more than {:.0f} (a tool works under the "
                                                   "finger){}",
                                                   ToolWord(slot), best->Distance(), best->pointer.x,
                                                   best->pointer.y, FINGER_PX,
                                                   TurnHint(TurnOntoRay(camera, best->pointer, tool))));
        tool.pose = best->end;
        if (report)
            report->push_back({{"level", level}, {"view", view}, {"kind", "reach"}, {"name", name},
                               {"pointer", {std::round(best->pointer.x), std::round(best->pointer.y)}},
                               {"work", {std::round(best->work.x), std::round(best->work.y)}},
                               {"tool", ToolWord(slot)}});
    }

    // The dustpan shown with the mop, taken where its working point shows and held there: its lip stays
    // under the finger.
    void CheckDustpan(const engine::Camera& camera, const std::string& camName, const std::string& view,
                      const Vec3& camPos) {
        ToolModel& pan = tools[ToolSlot::Shovel];
        if (!pan.loaded || !pan.work) return;
        Place(pan.pose, script.ShovelWithMop(camName), ToolSlot::Shovel, camPos);
        const Vec3 s = camera.WorldToScreenPoint(pan.pose.position + pan.pose.rotation * (*pan.work * pan.scale));
        if (s.z <= 0) return;  // reported with the places
        const Vec2 p(s.x, static_cast<float>(SCREEN_H) - s.y);
        const Press press = Follow(camera, script.Follow(ToolSlot::Shovel, camName), pan, pan.pose, p);
        if (press.Distance() > FINGER_PX)
            engine::Log::Error(Where(view, "the dustpan") +
                               fmt::format(": taken at ({:.0f}, {:.0f}), its lip lands {:.0f} px from the finger, "
                                           "more than {:.0f} (a tool works under the finger)",
                                           p.x, p.y, press.Distance(), FINGER_PX));
        for (const HudControl& c : controls)
            if (c.box.Holds(p.x, p.y))
                engine::Log::Error(Where(view, "the dustpan") + ": the HUD's \"" + c.name +
                                   "\" covers where it is taken");
    }

    const std::string& path;
    const std::string& level;
    const scour::LevelScript& script;
    const engine::GameObject& env;
    const std::vector<HudControl>& controls;
    const std::vector<std::string>& misplaced;
    std::vector<nlohmann::json>* report;
    std::map<ToolSlot, ToolModel> tools;
    std::vector<HazardOnScreen> hazards;
    bool anyBroken = false;  // a hazard left out: its place or scale broke a geometry rule
    std::set<std::string> reported, viewsReported;
};

// The rectangles of the object's graphics and its shown descendants' (the guidance hand is none).
void UniteShown(const engine::GameObject& go, bool top, std::optional<ScreenBox>& box) {
    if ((!top && !go.ActiveSelf()) || go.Name() == GUIDE_HAND) return;
    const auto* r = dynamic_cast<const engine::RectTransform*>(&go.GetTransform());
    const auto* g = go.GetComponent<engine::Graphic>();
    if (r && g && g->GetColor().a > 0.0f) Unite(box, FromUiRect(r->ScreenRect()));
    for (const engine::Transform* child : go.GetTransform().Children()) UniteShown(child->GetGameObject(), false, box);
}

}  // namespace

void CheckWorkPoints() {
    for (ToolSlot slot : {ToolSlot::Kettle, ToolSlot::Sponge, ToolSlot::Insecticide, ToolSlot::Mop, ToolSlot::Shovel}) {
        const engine::GameObject* t = engine::TemplateStore::Get().Load(TemplatePath(slot));
        if (t && !FindNamed(*t, WORK_POINT))
            engine::Log::Error(TemplatePath(slot) + ": no child \"" + WORK_POINT + "\" (the point where the " +
                               ToolWord(slot) + " works, which check-level puts under the finger)");
    }
}

std::vector<HudControl> HudControls() {
    std::vector<HudControl> out;
    engine::Screen::SetSize(SCREEN_W, SCREEN_H);
    const engine::GameObject* hud = engine::TemplateStore::Get().Load(HUD_TEMPLATE);
    if (!hud) {
        engine::Log::Error(std::string(HUD_TEMPLATE) + ": no HUD template (no control can be checked)");
        return out;
    }
    const engine::Transform* root = hud->GetTransform().Find("Root");
    if (!root) {
        engine::Log::Error(std::string(HUD_TEMPLATE) + ": no child \"Root\"");
        return out;
    }
    for (const engine::Transform* child : root->Children()) {
        const engine::GameObject& go = child->GetGameObject();
        const bool button = go.GetComponent<engine::Button>() != nullptr;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(child);
        if (button && rect) {
            const ScreenBox b = FromUiRect(rect->ScreenRect());
            if (b.x1 - b.x0 < LEAST_CONTROL_PX || b.y1 - b.y0 < LEAST_CONTROL_PX)
                engine::Log::Error(fmt::format("{}: Root/{} is {:.0f}x{:.0f} px, smaller than a finger ({:.0f}x{:.0f})",
                                               HUD_TEMPLATE, go.Name(), b.x1 - b.x0, b.y1 - b.y0,
                                               LEAST_CONTROL_PX, LEAST_CONTROL_PX));
        }
        // The tool bar has gone once the first job's tool is handed over; a direction button hidden at
        // the start shows after a view change.
        if (go.Name().rfind(TOOL_BAR_PREFIX, 0) == 0 || go.Name() == GUIDE_HAND) continue;
        if (!go.ActiveSelf() && !button) continue;
        std::optional<ScreenBox> box;
        UniteShown(go, true, box);
        if (box) out.push_back({go.Name(), *box, button});
    }
    return out;
}

void CheckScreen(const std::string& path, const std::string& level, const scour::LevelScript& script,
                 const engine::GameObject& env, const std::vector<HudControl>& controls,
                 const std::vector<std::string>& misplaced, std::vector<nlohmann::json>* report) {
    engine::Screen::SetSize(SCREEN_W, SCREEN_H);
    ScreenCheck(path, level, script, env, controls, misplaced, report).Run();
}

}  // namespace app

/*
 * Keeps lists of the enabled canvases, graphics and triggers, and once a frame turns mouse button
 * 0 and the pointer's position into trigger events and button clicks. RaycastAll filters the
 * graphics and sorts them by DrawKey; its first hit decides which button or trigger hears the
 * pointer. Step serves the triggers first and the buttons after them, and both measure movement
 * against lastPosition before it is lost. Objects pressed or hovered are held as Refs from frame
 * to frame, since listeners may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Where an object stands in the drawing order: its canvas's sorting values, then its place in the
// hierarchy (scene, index among the scene's top-level objects, sibling indices down to it).
struct DrawKey {
    int mode = 0;  // camera canvases behind overlay ones
    int layer = 0;
    int order = 0;
    std::vector<int> path;

    // Compared left to right: an overlay canvas on layer 0 is in front of a camera canvas on layer
    // 5, because mode settles it before layer is looked at.
    auto Tie() const { return std::tie(mode, layer, order, path); }
    bool operator<(const DrawKey& o) const { return Tie() < o.Tie(); }
};

// Collected from the object upwards, then reversed so the scene comes first. The second child of
// the third top-level object in scene 0 gives {0, 2, 1}; its parent's {0, 2} is a prefix and so
// compares less, which puts parents behind their children.
std::vector<int> HierarchyPath(const GameObject& go) {
    std::vector<int> path;
    const Transform* t = &go.GetTransform();
    for (; t->Parent(); t = t->Parent()) path.push_back(t->GetSiblingIndex());
    path.push_back(t->GetSiblingIndex());
    path.push_back(t->GetGameObject().SceneHandle());
    std::reverse(path.begin(), path.end());
    return path;
}

DrawKey KeyOf(const GameObject& go, const Canvas& sorting) {
    return {sorting.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0, sorting.sortingLayer,
            sorting.sortingOrder, HierarchyPath(go)};
}

std::string PathOf(const GameObject& go) {
    std::string path = go.Name();
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace

EventSystem::EventSystem() : Subsystem("EventSystem", {FramePhase::AfterUpdate}) {
    Watch<Canvas>();
    Watch<Graphic>();
    Watch<EventTrigger>();
}

EventSystem* EventSystem::Current() {
    return HasRuntime() ? Ctx().eventSystem : nullptr;
}

void EventSystem::Startup() {
    // The first system to start stays the current one; Shutdown clears the pointer only if it is
    // its own.
    if (!Ctx().eventSystem) Ctx().eventSystem = this;
}

void EventSystem::Shutdown() {
    if (Ctx().eventSystem == this) Ctx().eventSystem = nullptr;
    canvases.clear();
    graphics.clear();
    eventTriggers.clear();
    ForgetTriggerState();
}

void EventSystem::OnComponentEvent(Component& component, ComponentEvent event) {
    auto update = [event](auto& list, auto* item) {
        // Erased on every event that gets here, then appended only for Enabled, so a repeated
        // Enabled leaves no duplicate and other events just remove the item.
        std::erase(list, item);
        if (event == ComponentEvent::Enabled) list.push_back(item);
    };
    if (event == ComponentEvent::Added) return;  // it takes part once it is enabled
    if (auto* c = dynamic_cast<Canvas*>(&component)) update(canvases, c);
    if (auto* g = dynamic_cast<Graphic*>(&component)) update(graphics, g);
    if (auto* t = dynamic_cast<EventTrigger*>(&component)) update(eventTriggers, t);
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(const Vec2& screenPoint) const {
    std::vector<std::pair<DrawKey, RaycastResult>> hits;
    for (Graphic* g : graphics) {
        if (!g->RaycastTarget()) continue;
        const RectTransform* rt = g->GetRectTransform();
        Canvas* canvas = g->GetCanvas();
        if (!rt || !canvas || !canvas->IsActiveAndEnabled()) continue;
        if (!rt->ScreenRect().Contains(screenPoint)) continue;
        GameObject& go = g->GetGameObject();
        if (!CanvasGroup::At(go).blocksRaycasts) continue;
        const Canvas& sorting = canvas->SortingCanvas();
        // The canvas values come from the sorting canvas but the path from the graphic's own
        // object, so graphics of one canvas still order among themselves.
        hits.push_back({KeyOf(go, sorting), {&go, g, const_cast<Canvas*>(&sorting)}});
    }
    // Front-most first; two graphics on one object keep the order of their components.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& [key, r] : hits) out.push_back(r);
    return out;
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
    std::vector<std::pair<DrawKey, Canvas*>> sorted;
    for (Canvas* c : canvases) sorted.push_back({KeyOf(c->GetGameObject(), c->SortingCanvas()), c});
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& [key, c] : sorted) out.push_back(c);
    return out;
}

void EventSystem::Step(FramePhase, float) {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const Vec2 at = Input::MousePosition();
    if (eventTriggers.empty())
        ForgetTriggerState();  // nobody to hear them
    else
        StepTriggers(at, down, up);
    // Taken after StepTriggers, which needs the previous frame's position for its delta and its
    // drag test.
    const Vec2 moved = at - lastPosition;
    lastPosition = at;
    // Casts afresh at each call, so it sees what the trigger listeners have just changed, and a
    // frame with no press, release or held button costs no cast here.
    auto handlerAt = [this, &at]() -> Button* {
        std::vector<RaycastResult> hits = RaycastAll(at);
        return hits.empty() ? nullptr : Button::HandlerFor(*hits.front().gameObject);
    };
    if (!down && !up) {
        // A held button looks pressed only while the pointer stays on it.
        if (pressed && (moved.x != 0.0f || moved.y != 0.0f)) held = handlerAt() == pressed.Get();
        return;
    }
    if (down) {
        Button* b = handlerAt();
        // A button that is not interactable still takes the hit but is not remembered, so the
        // release clicks nothing, not even a button behind it.
        pressed = b && b->IsInteractable() ? b : nullptr;
        held = pressed.Get() != nullptr;
    }
    if (up) {
        // The press is cleared before Click, so code run by the click already finds no pressed
        // button. A press and release in one frame pass through both blocks and still click.
        Button* was = pressed.Get();
        pressed = nullptr;
        held = false;
        if (was && handlerAt() == was) was->Click();
    }
}

// Sends no exit, up or end of drag. With the chain empty, the next followed frame over a graphic
// sends PointerEnter to its whole chain again.
void EventSystem::ForgetTriggerState() {
    hovered = nullptr;
    hoverChain.clear();
    pressedTarget = nullptr;
    dragging = false;
}

void EventSystem::StepTriggers(const Vec2& at, bool down, bool up) {
    const std::vector<RaycastResult> hits = RaycastAll(at);
    // Listeners may destroy objects: everything kept across a call is a Ref.
    const Ref<GameObject> hit = hits.empty() ? nullptr : hits.front().gameObject;
    PointerEventData data;
    data.position = at;
    data.delta = at - lastPosition;
    data.pressPosition = pressPosition;
    data.raycastObject = hit;
    data.dragging = dragging;

    UpdateHover(hit.Get(), data);
    if (down) {
        // The press position is set before the drag test below, so the distance is zero in the
        // frame of the press and no drag can begin in it.
        pressPosition = data.pressPosition = at;
        dragging = data.dragging = false;
        pressedTarget = hit ? EventTrigger::HandlerFor(*hit.Get()) : nullptr;
        if (GameObject* target = pressedTarget.Get())
            EventTrigger::Send(*target, EventTriggerType::PointerDown, data);
    }
    if (pressedTarget && Input::GetMouseButton(0) && at != lastPosition) {
        // Pressed at (100, 100), a pointer at (106, 107) is about 9.2 pixels away and starts
        // nothing; at (106, 108) it is exactly 10, and BeginDrag and the first Drag go out in the
        // same frame.
        if (!dragging && glm::length(at - pressPosition) >= EventTrigger::DRAG_THRESHOLD) {
            dragging = data.dragging = true;
            if (GameObject* target = pressedTarget.Get())
                EventTrigger::Send(*target, EventTriggerType::BeginDrag, data);
        }
        if (GameObject* target = dragging ? pressedTarget.Get() : nullptr)
            EventTrigger::Send(*target, EventTriggerType::Drag, data);
    }
    if (up) {
        // Copied and cleared before sending, so the state is already released when listeners run;
        // the copy is tested again before each event because the one before may have destroyed the
        // object.
        const Ref<GameObject> target = pressedTarget;
        const bool wasDragging = dragging;
        pressedTarget = nullptr;
        dragging = false;
        if (target) EventTrigger::Send(*target.Get(), EventTriggerType::PointerUp, data);
        // A drag released over the object it began on still counts as a click, with data.dragging
        // true to tell it apart.
        if (target && hit && EventTrigger::HandlerFor(*hit.Get()) == target.Get())
            EventTrigger::Send(*target.Get(), EventTriggerType::PointerClick, data);
        if (target && wasDragging) {
            data.dragging = false;
            EventTrigger::Send(*target.Get(), EventTriggerType::EndDrag, data);
        }
    }
}

void EventSystem::UpdateHover(GameObject* hit, const PointerEventData& data) {
    // With no hit the chain is tested rather than hovered: a destroyed object leaves hovered empty
    // while its parents in the chain are still owed a PointerExit.
    if (hit ? hovered.Get() == hit : hoverChain.empty()) return;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        chain.emplace_back(&t->GetGameObject());
    auto holds = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
        return std::find(list.begin(), list.end(), go) != list.end();
    };
    // The objects left, deepest first, then the objects come onto, deepest first; the parents both
    // share hear nothing.
    const std::vector<Ref<GameObject>> old = std::exchange(hoverChain, chain);
    hovered = hit;
    for (const Ref<GameObject>& go : old)
        if (go && !holds(chain, go)) EventTrigger::Send(*go.Get(), EventTriggerType::PointerExit, data);
    for (const Ref<GameObject>& go : chain)
        if (go && !holds(old, go)) EventTrigger::Send(*go.Get(), EventTriggerType::PointerEnter, data);
}

std::optional<Vec2> EventSystem::LocateElement(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const bool isPath = name.find('/') != std::string_view::npos;
    for (GameObject* go : World::Get().LiveObjects()) {
        if (!go || !go->ActiveInHierarchy()) continue;
        const auto* rt = dynamic_cast<const RectTransform*>(&go->GetTransform());
        if (!rt || !Canvas::Of(*go)) continue;
        bool match = go->Name() == name;
        if (!match && isPath) {
            const std::string path = PathOf(*go);
            // The character before the suffix must be a slash, so that only whole names match:
            // "Main/BtnStart" does not find "Win_Main/BtnStart", where that character is '_'. The
            // size test keeps the index from going below zero.
            match = path == name || (path.size() > name.size() && path.ends_with(name) &&
                                     path[path.size() - name.size() - 1] == '/');
        }
        if (match) return rt->ScreenRect().Center();
    }
    return std::nullopt;
}

}  // namespace engine

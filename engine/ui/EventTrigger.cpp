/*
 * Finds which object handles a pointer event and carries the event to its listeners. HandlerFor
 * picks the object by climbing the parents, Send goes through the triggers on that one object, and
 * Dispatch through the entries of one trigger. Listeners may change or destroy any of these
 * midway, so each level checks again before going on.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

const char* EventTriggerTypeName(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            return "PointerEnter";
        case EventTriggerType::PointerExit:
            return "PointerExit";
        case EventTriggerType::PointerDown:
            return "PointerDown";
        case EventTriggerType::PointerUp:
            return "PointerUp";
        case EventTriggerType::PointerClick:
            return "PointerClick";
        case EventTriggerType::BeginDrag:
            return "BeginDrag";
        case EventTriggerType::Drag:
            return "Drag";
        case EventTriggerType::EndDrag:
            return "EndDrag";
    }
    return "EventTriggerType(?)";
}

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType type) {
    auto it =
        std::find_if(triggers.begin(), triggers.end(), [type](const Entry& e) { return e.eventID == type; });
    return it == triggers.end() ? nullptr : &*it;
}

// The reference points into the triggers vector, so it holds only until another entry is appended
// or removed.
EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
    if (Entry* e = FindEntry(type)) return *e;
    triggers.push_back(Entry{type, {}});
    return triggers.back();
}

void EventTrigger::Dispatch(EventTriggerType type, const PointerEventData& data) {
    const Ref<EventTrigger> self(this);
    // Checked before each look at the entries: a listener may destroy the trigger or append entries.
    for (size_t i = 0; self && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

// Only the presence of an enabled trigger counts, not its entries: a child whose trigger has just
// a PointerEnter entry still takes the press from its parent.
GameObject* EventTrigger::HandlerFor(GameObject& go) {
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (EventTrigger* e : t->GetGameObject().GetComponents<EventTrigger>())
            if (e->IsActiveAndEnabled()) return &t->GetGameObject();
    return nullptr;
}

void EventTrigger::Send(GameObject& go, EventTriggerType type, const PointerEventData& data) {
    std::vector<Ref<EventTrigger>> targets;
    // Gathered as Refs first, so a trigger that an earlier listener destroyed or disabled is
    // skipped.
    for (EventTrigger* e : go.GetComponents<EventTrigger>()) targets.emplace_back(e);
    for (const Ref<EventTrigger>& e : targets)
        if (e && e->IsActiveAndEnabled()) e->Dispatch(type, data);
}

}  // namespace engine

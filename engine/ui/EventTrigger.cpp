#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <exception>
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

ListenerId TriggerEvent::Add(Entry e) {
    e.id = nextId++;
    e.tracked = static_cast<bool>(e.life);
    entries.push_back(std::move(e));
    return entries.back().id;
}

ListenerId TriggerEvent::AddListener(Action call) {
    if (!call) return 0;
    Entry e;
    e.call = std::make_shared<const Action>(std::move(call));
    return Add(std::move(e));
}

bool TriggerEvent::RemoveListener(ListenerId id) {
    return std::erase_if(entries, [id](const Entry& e) { return e.id == id; }) > 0;
}

bool TriggerEvent::RemoveMember(const void* receiver, const void* method) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.receiver == receiver && e.method == method; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

size_t TriggerEvent::ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.tracked || e.life; }));
}

void TriggerEvent::Invoke(const PointerEventData& data) {
    std::erase_if(entries, [](const Entry& e) { return e.tracked && !e.life; });
    struct Call {
        std::shared_ptr<const Action> call;
        Ref<Object> life;
        bool tracked;
    };
    std::vector<Call> snapshot;
    snapshot.reserve(entries.size());
    for (const Entry& e : entries) snapshot.push_back({e.call, e.life, e.tracked});
    // From here on only the snapshot is used: a listener may change, move or destroy this event.
    for (const Call& c : snapshot) {
        if (c.tracked && !c.life) continue;
        try {
            (*c.call)(data);
        } catch (const std::exception& ex) {
            Log::Error(std::string("EventTrigger: ") + ex.what());
        } catch (...) {
            Log::Error("EventTrigger: unknown failure");
        }
    }
}

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType type) {
    auto it =
        std::find_if(triggers.begin(), triggers.end(), [type](const Entry& e) { return e.eventID == type; });
    return it == triggers.end() ? nullptr : &*it;
}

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

GameObject* EventTrigger::HandlerFor(GameObject& go) {
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        for (EventTrigger* e : t->GetGameObject().GetComponents<EventTrigger>())
            if (e->IsActiveAndEnabled()) return &t->GetGameObject();
    return nullptr;
}

void EventTrigger::Send(GameObject& go, EventTriggerType type, const PointerEventData& data) {
    std::vector<Ref<EventTrigger>> targets;
    for (EventTrigger* e : go.GetComponents<EventTrigger>()) targets.emplace_back(e);
    for (const Ref<EventTrigger>& e : targets)
        if (e && e->IsActiveAndEnabled()) e->Dispatch(type, data);
}

}  // namespace engine

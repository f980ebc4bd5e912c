#pragma once
// Hands the primary pointer's events on one UI object to code: entries, one per kind of event, each
// with its listeners. The event system sends an event to the triggers of the object that handles it:
//
// - PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag go to the nearest object, from the
//   front-most raycast-target graphic under the pointer up through its parents, that carries an
//   enabled trigger. Up, the drags and the end of a drag go to the object that took the press; a click
//   is a press and a release over the same object; a drag begins once the held pointer has moved
//   DRAG_THRESHOLD pixels from where it went down, and ends with the release (after up and click).
// - PointerEnter and PointerExit go to every object with a trigger that the pointer comes onto or
//   leaves: the graphic under the pointer and its parents (the parents that the old and the new
//   graphic share hear nothing). Enter comes before a press in the same frame.
//
//   auto* trigger = Util::AddMissingComponent<engine::EventTrigger>(*slot);
//   ListenerId id = trigger->EntryFor(EventTriggerType::Drag).callback.AddListener(
//       [this](const PointerEventData& e) { MoveBy(e.delta); });
//
// The listeners follow a button's click rules (engine/ui/ListenerList.h): an event goes to the listeners as they
// were when it began, a member listener is dropped with its receiver, a failure is one error line.
// A clone or a scene file carries the component, not its listeners (they are code).
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/ListenerList.h"

namespace engine {

enum class EventTriggerType : uint8_t {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};
// The member's name ("PointerDown"); "EventTriggerType(?)" for a value that is none.
const char* EventTriggerTypeName(EventTriggerType type);

// What a listener is told about the pointer. Positions are screen pixels, y up.
struct PointerEventData {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};          // since the frame before
    Vec2 pressPosition{0.0f};  // where the pointer went down (while held)
    // The object of the front-most graphic under the pointer; empty over no graphic (or once a
    // listener has destroyed it).
    Ref<GameObject> raycastObject;
    bool dragging = false;
};

// The listeners of one entry, called in the order they were added with the pointer's event; a failure
// inside one is an error line "EventTrigger: ...".
class TriggerEvent : public ListenerList<const PointerEventData&> {
  public:
    TriggerEvent() : ListenerList("EventTrigger") {}
};

class EventTrigger : public Component {
  public:
    // Pixels the held pointer moves from where it went down before a drag begins.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    // In the order they were appended; every entry of a kind hears its events.
    std::vector<Entry> triggers;

    // The first entry of that kind; null when none.
    Entry* FindEntry(EventTriggerType type);
    // The first entry of that kind, appended when there is none.
    Entry& EntryFor(EventTriggerType type);

    // Calls the listeners of every entry of that kind (what the event system does). A listener may
    // destroy the trigger: the entries after it then hear nothing.
    void Dispatch(EventTriggerType type, const PointerEventData& data);

    // The object that handles a press on `go`: the nearest one, `go` or above, with an enabled
    // trigger; null when none.
    static GameObject* HandlerFor(GameObject& go);
    // Sends the event to every enabled trigger on `go`.
    static void Send(GameObject& go, EventTriggerType type, const PointerEventData& data);
};

}  // namespace engine

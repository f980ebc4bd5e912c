#pragma once
// Forwards the trigger contacts of its object to callbacks, so that code without a component on that
// object (the gameplay controller) can react to them. Each callback is optional and may hold several
// handlers, called in the order they were added; each takes the collider on the other side.
//
//   auto* proxy = Util::AddMissingComponent<TriggerProxy>(*kettle);
//   proxy->onTriggerEnter += [this](engine::Collider& other) { OnKettleTriggerEnter(other); };
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace scour {

// Handlers of one contact phase; calling it with none set does nothing.
class TriggerCallback {
  public:
    using Handler = std::function<void(engine::Collider&)>;
    TriggerCallback& operator+=(Handler h) {
        if (h) handlers.push_back(std::move(h));
        return *this;
    }
    void Clear() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }
    explicit operator bool() const { return !handlers.empty(); }
    void operator()(engine::Collider& other) const;

  private:
    std::vector<Handler> handlers;
};

class TriggerProxy : public engine::Component {
  public:
    TriggerCallback onTriggerEnter;
    TriggerCallback onTriggerStay;
    TriggerCallback onTriggerExit;

    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter(other); }
    void OnTriggerStay(engine::Collider& other) override { onTriggerStay(other); }
    void OnTriggerExit(engine::Collider& other) override { onTriggerExit(other); }
};

}  // namespace scour

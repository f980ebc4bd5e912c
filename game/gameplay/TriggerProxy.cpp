#include "game/gameplay/TriggerProxy.h"

namespace scour {

void TriggerCallback::operator()(engine::Collider& other) const {
    // A handler may add handlers: those added now wait for the next contact.
    const size_t n = handlers.size();
    for (size_t i = 0; i < n && i < handlers.size(); ++i) {
        Handler h = handlers[i];
        h(other);
    }
}

}  // namespace scour

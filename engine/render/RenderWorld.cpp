/*
 * Keeps a list for each kind of render component, driven by notices instead of searches. Listen
 * registers a type filter with the world, and OnComponentEvent finds the concrete type and lets
 * Keep add or drop the pointer. The lists own nothing, so a component must be reported disabled or
 * removed before it is destroyed.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/base/RuntimeContext.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
// Repeated notices are harmless: a second Enabled adds nothing, and Removed after Disabled finds
// nothing. Erasing shifts the rest down, which preserves the joining order.
template <class T>
void Keep(std::vector<T*>& list, T* item, ComponentEvent event) {
    auto it = std::find(list.begin(), list.end(), item);
    if (event == ComponentEvent::Enabled) {
        if (it == list.end()) list.push_back(item);
    } else if (event == ComponentEvent::Disabled || event == ComponentEvent::Removed) {
        if (it != list.end()) list.erase(it);
    }
}
}  // namespace

RenderWorld& RenderWorld::Get() {
    return *Ctx().renderWorld;
}

void RenderWorld::Listen(World& world) {
    // This filter and the casts in OnComponentEvent must name the same types; a new kind needs
    // both.
    world.AddListener(*this, [](const Component& c) {
        return IsComponentOf<Camera>(c) || IsComponentOf<MeshRenderer>(c) ||
               IsComponentOf<SpriteRenderer>(c) || IsComponentOf<Light>(c) ||
               IsComponentOf<ParticleSystem>(c) || IsComponentOf<ContactShadow>(c);
    });
}

std::vector<Camera*> RenderWorld::Cameras() const {
    // Sorting a copy on each call picks up changed depths and leaves the joining order intact for
    // ties.
    std::vector<Camera*> out = cameras;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderWorld::OnComponentEvent(Component& component, ComponentEvent event) {
    if (auto* c = dynamic_cast<Camera*>(&component))
        Keep(cameras, c, event);
    else if (auto* m = dynamic_cast<MeshRenderer*>(&component))
        Keep(meshRenderers, m, event);
    else if (auto* s = dynamic_cast<SpriteRenderer*>(&component))
        Keep(spriteRenderers, s, event);
    else if (auto* l = dynamic_cast<Light*>(&component))
        Keep(lights, l, event);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&component))
        Keep(particleSystems, p, event);
    else if (auto* sh = dynamic_cast<ContactShadow*>(&component))
        Keep(contactShadows, sh, event);
}

}  // namespace engine

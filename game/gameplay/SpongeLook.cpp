/*
 * Carries a look's colours and pattern over to the materials of one sponge, handling each of its
 * two parts separately so that a missing one does not stop the other.
 */
#include "game/gameplay/SpongeLook.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace scour {

namespace {
engine::Material* PartMaterial(engine::Transform& sponge, const char* part) {
    engine::Transform* t = sponge.Find(part);
    engine::MeshRenderer* r = t ? t->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    // r is null both for a missing child and for a child without a renderer, so one check covers
    // both.
    if (!r) {
        engine::Log::Error(std::string("Prefab/Tool/Sponge: no \"") + part +
                           "\" part with a MeshRenderer to take the shop's look");
        return nullptr;
    }
    return &r->GetMaterial();
}
}  // namespace

void SpongeLook::ApplyTo(engine::Transform& sponge) const {
    if (engine::Material* body = PartMaterial(sponge, "Soft")) {
        body->color = soft;
        // An empty pattern still sets the texture, to null, so a picture from an earlier look does
        // not stay on.
        body->SetMainTexture(pattern.empty() ? nullptr : engine::AssetStore::Get().LoadTexture(pattern));
    }
    if (engine::Material* pad = PartMaterial(sponge, "Scourer")) pad->color = scourer;
}

}  // namespace scour

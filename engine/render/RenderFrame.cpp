/*
 * Turns the world's lights, renderers, contact shadows and particle systems into draw data, then
 * into one pass per camera. Build first fills two item lists that all cameras share, then sorts
 * pointers into them for each camera and copies the ones that camera draws into its pass. The
 * passes therefore stay good only while those lists are left alone: adding an item could move the
 * storage, and the next Build clears it.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Sorts `order` (pointers into `items`) for a pass seen from `eye`: stable, so that each pass starts from
// the order the last one left, as when one list is sorted in place camera after camera.
template <typename Less>
void SortFrom(std::vector<const DrawItem*>& order, const std::vector<DrawItem>& items, const Vec3& eye,
              std::vector<float>& distance, Less less) {
    distance.resize(items.size());
    // Distances are worked out once per item, not once per comparison, and are stored by the
    // item's place in `items`, whatever `order` looks like at the moment.
    for (size_t i = 0; i < items.size(); ++i) distance[i] = glm::length(Vec3(items[i].model[3]) - eye);
    const DrawItem* base = items.data();
    std::stable_sort(order.begin(), order.end(), [&](const DrawItem* a, const DrawItem* b) {
        // Subtracting the list's start turns an item's address back into its index, so each
        // pointer in `order` must point into `items`.
        return less(*a, distance[a - base], *b, distance[b - base]);
    });
}

// The vertices of one particle share its centre and differ only in the corner, so nothing here
// depends on the camera's direction.
void AddParticles(const ParticleSystem& ps, std::vector<std::vector<ParticleVertex>>& out) {
    std::vector<ParticleVertex> batch;
    for (const Particle& p : ps.Particles()) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        const Vec3& c = p.position;
        const Color& k = p.color;
        const ParticleVertex v00{c.x, c.y, c.z, -0.5f, -0.5f, p.size, k.r, k.g, k.b, k.a};
        const ParticleVertex v10{c.x, c.y, c.z, 0.5f, -0.5f, p.size, k.r, k.g, k.b, k.a};
        const ParticleVertex v11{c.x, c.y, c.z, 0.5f, 0.5f, p.size, k.r, k.g, k.b, k.a};
        const ParticleVertex v01{c.x, c.y, c.z, -0.5f, 0.5f, p.size, k.r, k.g, k.b, k.a};
        batch.insert(batch.end(), {v00, v10, v11, v00, v11, v01});
    }
    // A system whose particles are all without size or fully faded adds no batch, so there can be
    // fewer batches than systems.
    if (!batch.empty()) out.push_back(std::move(batch));
}

// The disc of a contact shadow lying on its surface (the quad's front, -Z, along the surface's normal),
// a little above it so that it does not fight the surface for depth; paler and wider with height.
bool ShadowItem(const ContactShadow& s, const std::shared_ptr<const Mesh>& quad, DrawItem& d) {
    // The test on reach also keeps the division below away from zero.
    if (!s.grounded || s.reach <= 0.0f) return false;
    const float t = std::clamp(s.height / s.reach, 0.0f, 1.0f);
    // Halfway up (t = 0.5) the disc has a quarter of its strength and, by the size below, 1.75
    // times its width on the ground.
    const float alpha = s.strength * (1.0f - t) * (1.0f - t);
    // The fade ends a little before the full reach: with strength 1 the item is dropped from about
    // t = 0.94 on.
    if (alpha <= 0.004f) return false;
    Vec3 n = s.groundNormal;
    // Written as a negated comparison so that a NaN length also falls back to straight up;
    // normalising a zero normal would give NaN.
    if (!(glm::length(n) > 1e-4f)) n = Vec3(0.0f, 1.0f, 0.0f);
    n = glm::normalize(n);
    // The helper axis must not be parallel to n, or the cross product below would be zero. World Y
    // serves until n comes within about 26 degrees of it, then X takes over.
    const Vec3 side = std::abs(n.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 u = glm::normalize(glm::cross(side, n)), v = glm::cross(n, u);
    const float size = 2.0f * s.radius * (1.0f + 1.5f * t);
    d.mesh = quad;
    // The columns are the quad's X, Y and Z axes and its position. As u cross v is n while the
    // third column is -n, the matrix mirrors the quad and reverses its winding, which does not
    // matter with culling off.
    d.model = Mat4(Vec4(u * size, 0.0f), Vec4(v * size, 0.0f), Vec4(-n, 0.0f), Vec4(s.ground + n * 0.002f, 1.0f));
    d.color = Color(0.0f, 0.0f, 0.0f, alpha);
    d.blob = true;
    d.lit = false;
    d.cull = false;
    d.order = -1;  // under the stains and everything else that is blended
    d.layer = s.GetGameObject().Layer();
    return true;
}

}  // namespace

void WorldFrame::Build(const RenderWorld& world) {
    ambient = Vec3(0.0f);
    lightDirections.clear();
    lightColors.clear();
    opaque.clear();
    transparent.clear();
    passes.clear();
    for (const Light* l : world.Lights()) {
        const Vec3 c = Vec3(l->color) * l->intensity;
        if (l->lightType == LightType::Ambient) {
            ambient += c;
        } else if (static_cast<int>(lightDirections.size()) < MAX_DIRECTIONAL) {
            // Whatever is not ambient counts as directional. Lights past MAX_DIRECTIONAL are
            // dropped, so those that joined first win. Direction and colour are pushed together to
            // keep the two lists parallel.
            lightDirections.push_back(glm::normalize(l->Direction()));
            lightColors.push_back(c);
        }
    }
    // Judged by the world's list, not by what the lights give: a single light of zero intensity
    // still leaves the meshes lit.
    const bool anyLight = !world.Lights().empty();

    for (MeshRenderer* r : world.MeshRenderers()) {
        auto* filter = r->GetGameObject().GetComponent<MeshFilter>();
        if (!filter) continue;
        std::shared_ptr<const Mesh> mesh = filter->GetMesh();
        if (!mesh || mesh->triangles.empty()) continue;
        const Material& m = r->GetMaterial();
        DrawItem d;
        // The item shares ownership, so the mesh outlives a change of the filter's mesh while this
        // frame is kept.
        d.mesh = std::move(mesh);
        d.model = r->GetTransform().LocalToWorldMatrix();
        d.color = m.color;
        d.texture = m.MainTexture();
        d.tiled = m.tiled && d.texture;
        d.uvRect = Vec4(0.0f, 0.0f, m.tiling.x, m.tiling.y);
        d.lit = anyLight && m.shader != "unlit";
        d.order = r->sortingOrder;
        d.layer = r->GetGameObject().Layer();
        (m.IsTransparent() ? transparent : opaque).push_back(std::move(d));
    }
    const std::shared_ptr<const Mesh> quad = Mesh::Primitive(PrimitiveType::Quad);
    for (SpriteRenderer* r : world.SpriteRenderers()) {
        const Sprite* sp = r->GetSprite();
        Texture2D* tex = sp ? sp->Texture() : nullptr;
        if (!tex) continue;
        const Vec2 size = r->WorldSize();
        DrawItem d;
        d.mesh = quad;
        // The size is applied before the object's own matrix, so the object's scale multiplies it.
        d.model = glm::scale(r->GetTransform().LocalToWorldMatrix(), Vec3(size, 1.0f));
        d.color = r->color;
        d.texture = tex;
        const RectInt& rc = sp->Rect();
        const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        // A rect at x 64, 32 wide, in a texture 256 wide gives offset 0.25 and size 0.125. flipX
        // makes that offset 0.375 and size -0.125: the same stretch, read from its far edge
        // backwards.
        Vec4 uv(rc.x / tw, rc.y / th, rc.width / tw, rc.height / th);
        if (r->flipX) uv = Vec4(uv.x + uv.z, uv.y, -uv.z, uv.w);
        if (r->flipY) uv = Vec4(uv.x, uv.y + uv.w, uv.z, -uv.w);
        d.uvRect = uv;
        d.lit = false;
        d.cull = false;
        d.order = r->sortingOrder;
        d.layer = r->GetGameObject().Layer();
        transparent.push_back(std::move(d));
    }

    for (const ContactShadow* s : world.ContactShadows()) {
        DrawItem d;
        if (ShadowItem(*s, quad, d)) transparent.push_back(std::move(d));
    }

    // Pointers are taken only now that both lists are complete; an earlier push_back could have
    // moved the items.
    std::vector<const DrawItem*> opaqueOrder, transparentOrder;
    for (const DrawItem& d : opaque) opaqueOrder.push_back(&d);
    for (const DrawItem& d : transparent) transparentOrder.push_back(&d);
    std::vector<float> distance;
    for (Camera* cam : world.Cameras()) {
        CameraPass pass;
        pass.background = cam->backgroundColor;
        // Only the first camera finds the list empty, so only its pass clears colour.
        pass.clearColor = passes.empty();
        pass.view = cam->ViewMatrix();
        pass.projection = cam->ProjectionMatrix();
        const Vec3 eye = cam->GetTransform().Position();
        SortFrom(opaqueOrder, opaque, eye, distance,
                 [](const DrawItem&, float da, const DrawItem&, float db) { return da < db; });
        // Layers are filtered after the sort, so the shared order keeps the items this camera
        // skips for the cameras that follow.
        for (const DrawItem* d : opaqueOrder)
            if (cam->Draws(d->layer)) pass.opaque.push_back(d);
        SortFrom(transparentOrder, transparent, eye, distance,
                 [](const DrawItem& a, float da, const DrawItem& b, float db) {
                     // sortingOrder outranks distance: order 0 at 2 metres is drawn before order 1
                     // at 5 metres. Within one order the item at 5 metres comes first.
                     return a.order != b.order ? a.order < b.order : da > db;
                 });
        for (const DrawItem* d : transparentOrder)
            if (cam->Draws(d->layer)) pass.transparent.push_back(d);
        for (const ParticleSystem* ps : world.ParticleSystems())
            if (!ps->Particles().empty() && cam->Draws(ps->GetGameObject().Layer())) AddParticles(*ps, pass.particles);
        passes.push_back(std::move(pass));
    }
}

}  // namespace engine

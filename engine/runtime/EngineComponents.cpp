/*
 * Tells the component registry about the engine's built-in components: the name each one goes by
 * in scenes, the members that data can set, and for some a check that repairs bad values. Each
 * type is one chain on its builder. Plain members are added with Field and a member pointer,
 * values nested in a style or a material with FieldAt and a function that returns a reference.
 * Fields shared through a base class come from two helpers, one for colliders and one for
 * graphics. The Runtime constructor calls this after making the component type tables and before
 * adding its first subsystems.
 */
#include "engine/runtime/EngineComponents.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// The fields every collider has.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(std::string name, bool withCenter = true) {
    ComponentTypeBuilder<T> b = ComponentRegistry::Register<T>(std::move(name));
    // A pointer to an inherited member has the type of the class that declares it, here bool
    // Collider::*, even when it is reached through T. The cast turns it into a member of T, the
    // type this builder is for.
    b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    if (withCenter) b.Field("center", static_cast<Vec3 T::*>(&Collider::center));
    // Handing the builder back lets the caller go on with the fields of its own collider in the
    // same chain.
    return b;
}
}  // namespace

// The strings are the names used in data and are independent of the C++ members: a member can be
// renamed with its pointer here, but a changed string no longer matches the files that use the old
// one.
void RegisterEngineComponents() {
    // The fields every graphic has, for each registered kind of graphic.
    auto GraphicFields = []<class G>(ComponentTypeBuilder<G>& b) {
        // G is deduced from the builder passed in, so these lines serve both Image and Text. The
        // chain is the argument of the call, so a type's own fields and its check are added before
        // these two. The casts are needed for the same reason as in RegisterCollider.
        b.Field("color", static_cast<Color G::*>(&Graphic::color))
            .Field("raycastTarget", static_cast<bool G::*>(&Graphic::raycastTarget));
    };

    // Registered by name alone: a scene can name it, but this registration offers no field to set.
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::mesh)
        .Field("vertices", &MeshFilter::vertices)
        .Field("normals", &MeshFilter::normals)
        .Field("uv", &MeshFilter::uv)
        .Field("shade", &MeshFilter::shade)
        .Field("triangles", &MeshFilter::triangles);

    // A transform type: objects name it in their "transform" ({"type": "RectTransform", ...}).
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // An image's and a text's style fields sit on the component in files.
    GraphicFields(ComponentRegistry::Register<Image>("Image")
                      .Field("sprite", &Image::sprite)
                      .Field("preserveAspect", &Image::preserveAspect)
                      .FieldAt("cornerRadius", [](Image& i) -> float& { return i.style.cornerRadius; })
                      .FieldAt("borderWidth", [](Image& i) -> float& { return i.style.borderWidth; })
                      .FieldAt("borderColor", [](Image& i) -> Color& { return i.style.borderColor; })
                      .FieldAt("shadowColor", [](Image& i) -> Color& { return i.style.shadowColor; })
                      .FieldAt("shadowOffset", [](Image& i) -> Vec2& { return i.style.shadowOffset; })
                      .FieldAt("shadowBlur", [](Image& i) -> float& { return i.style.shadowBlur; })
                      .FieldAt("shade", [](Image& i) -> float& { return i.style.shade; })
                      .Check([](Image& i) { return i.Repair(); }));
    // A member pointer cannot reach through style to a member inside it, hence the FieldAt
    // functions. Their return types are spelled out because a lambda without one would return a
    // copy, and a write to that would never reach the component.
    GraphicFields(ComponentRegistry::Register<Text>("Text")
                      .Field("text", &Text::text)
                      .Field("fontSize", &Text::fontSize)
                      .Field("alignment", &Text::alignment)
                      .FieldAt("outlineWidth", [](Text& t) -> float& { return t.style.outlineWidth; })
                      .FieldAt("outlineColor", [](Text& t) -> Color& { return t.style.outlineColor; })
                      .FieldAt("shadowColor", [](Text& t) -> Color& { return t.style.shadowColor; })
                      .FieldAt("shadowOffset", [](Text& t) -> Vec2& { return t.style.shadowOffset; })
                      .Check([](Text& t) { return t.Repair(); }));
    // The check is left to the component's own Repair, and whatever that returns is passed on as
    // the check's result. SpriteRenderer and Light below have their checks written out instead.
    ComponentRegistry::Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("pressedScale", &Button::pressedScale)
        .Field("pressedTint", &Button::pressedTint)
        .Check([](Button& b) { return b.Repair(); });
    ComponentRegistry::Register<EventTrigger>("EventTrigger");  // its listeners are code, not data
    ComponentRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Check([](Camera& c) { return c.Repair(); });
    // The material's fields sit on the renderer in files; a clone copies each, so it owns its material.
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer")
        .FieldAt("color", [](MeshRenderer& r) -> Color& { return r.GetMaterial().color; })
        .FieldAt("texture", [](MeshRenderer& r) -> Ref<Texture2D>& { return r.GetMaterial().mainTexture; })
        .FieldAt("shader", [](MeshRenderer& r) -> std::string& { return r.GetMaterial().shader; })
        .FieldAt("tiled", [](MeshRenderer& r) -> bool& { return r.GetMaterial().tiled; })
        .FieldAt("tiling", [](MeshRenderer& r) -> Vec2& { return r.GetMaterial().tiling; })
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
    // Here color is a member of the renderer itself, unlike MeshRenderer's, which lives in the
    // material, so a plain Field is enough.
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Check([](SpriteRenderer& s) -> std::string {
            // The comparison alone already turns away NaN, 0 and negatives; isfinite is there for
            // infinity, which is above 0. So 64 is kept, while 0, -5 and infinity all become 100.
            if (std::isfinite(s.pixelsPerUnit) && s.pixelsPerUnit > 0) return "";
            // The value is replaced before the message is returned, so the text tells what is now
            // in use. The 100 is written in both places and has to be changed in both.
            s.pixelsPerUnit = 100;
            return "pixelsPerUnit must be above 0, using 100";
        });
    // The check receives the whole component, not a single field, so Repair can weigh minRadius
    // and maxRadius against each other.
    ComponentRegistry::Register<ContactShadow>("ContactShadow")
        .Field("radius", &ContactShadow::radius)
        .Field("strength", &ContactShadow::strength)
        .Field("reach", &ContactShadow::reach)
        .Field("lift", &ContactShadow::lift)
        .Field("center", &ContactShadow::center)
        .Field("fit", &ContactShadow::fit)
        .Field("minRadius", &ContactShadow::minRadius)
        .Field("maxRadius", &ContactShadow::maxRadius)
        .Check([](ContactShadow& c) { return c.Repair(); });
    // The check is written out with std::string as its return type, since the bare literals would
    // make it a const char*.
    ComponentRegistry::Register<Light>("Light")
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Check([](Light& l) -> std::string {
            // Unlike pixelsPerUnit, 0 is allowed here: a light of intensity 0 stays as it is,
            // while -0.5, NaN and infinity become 1.
            if (std::isfinite(l.intensity) && l.intensity >= 0) return "";
            // This fallback is repeated in the message below, so the two must change together.
            l.intensity = 1;
            return "intensity must be 0 or more, using 1";
        });
    ComponentRegistry::Register<Animator>("Animator")
        .Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Check([](Animator& a) { return a.Repair(); });
    // Field names belong to the type whose builder they are added to, so speed here is separate
    // from Animator's speed.
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("size", &ParticleSystem::size)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed)
        .Check([](ParticleSystem& p) { return p.Repair(); });
    // RegisterCollider has already added isTrigger and center, so a box ends up with three fields:
    // isTrigger, center and size.
    RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
    RegisterCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
    // With the two shared fields this makes five; only those particular to a capsule are listed
    // here.
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Passing false leaves center out, so isTrigger is the one field registered for a mesh
    // collider.
    RegisterCollider<MeshCollider>("MeshCollider", false);
    // The velocities are fields like the mass, so data can give a body its starting motion.
    // Freezing takes one field per axis, so a single axis can be locked by name without a combined
    // mask.
    ComponentRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace engine

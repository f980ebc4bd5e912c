#pragma once
// What there is to draw: the cameras, renderers and lights that take part (enabled, on active
// objects), kept up to date through the world's component notices so that nobody scans the world.
// The desktop renderer draws from it; headless runs use it to find cameras. The runtime makes one.
//
//   for (Camera* cam : RenderWorld::Get().Cameras()) { ... draw RenderWorld::Get().MeshRenderers() ... }
#include <vector>

#include "engine/core/ComponentListener.h"

namespace engine {

class Camera;
class ContactShadow;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Light;
class World;

class RenderWorld : public ComponentListener {
  public:
    static RenderWorld& Get();  // the running engine's

    // Asks `world` to tell it about cameras, renderers and lights.
    void Listen(World& world);

    // The cameras taking part, by depth (lower first; equal depths in the order they joined).
    std::vector<Camera*> Cameras() const;
    // The rest in the order they joined.
    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return spriteRenderers; }
    const std::vector<Light*>& Lights() const { return lights; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems; }
    const std::vector<ContactShadow*>& ContactShadows() const { return contactShadows; }

    void OnComponentEvent(Component& component, ComponentEvent event) override;

  private:
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SpriteRenderer*> spriteRenderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<ContactShadow*> contactShadows;
};

}  // namespace engine

#pragma once
// Physics on Bullet: a subsystem of the fixed step (0.02 s). Each step it moves the bodies whose
// transforms code has set, simulates, writes the dynamic bodies' poses to their transforms and reports
// trigger contacts (enter, stay, exit) to the components of both sides. It keeps its own lists from the
// component notifications: colliders and bodies come and go with activation and destruction.
//
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(camera.ScreenPointToRay(pointer), 1000,
//                                engine::TagsAndLayers::GetMask({"Blood", "GroundBlood"}), hit))
//       Wipe(hit.textureCoord);
//
// Ray casts skip triggers. The layer table (assets/settings/layers.json, "ignore") says which layer pairs
// never collide; every other pair does.
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
namespace physics_detail {
class PhysicsScene;
}

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    // Of a hit on a MeshCollider whose mesh has texture coordinates: interpolated over the triangle
    // hit; (0, 0) otherwise.
    Vec2 textureCoord{0.0f};
    int triangleIndex = -1;  // of a MeshCollider's mesh; -1 otherwise
};

class Physics : public Subsystem {
  public:
    // Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);

    Physics();
    ~Physics() override;

    // The nearest collider (not a trigger) on a layer of `layerMask` along the ray within maxDistance;
    // false when there is none. The direction need not be of unit length; distances are in world units.
    static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);

    // The physics of the running engine; null when it has none.
    static Physics* Current();

    void Startup() override;
    void Shutdown() override;
    void Step(FramePhase phase, float delta) override;
    void OnComponentEvent(Component& component, ComponentEvent event) override;
    void OnDestructionsDone() override;

    physics_detail::PhysicsScene* Scene() { return scene.get(); }

  private:
    std::unique_ptr<physics_detail::PhysicsScene> scene;
};

}  // namespace engine

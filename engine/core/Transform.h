#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and its ordered children.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform* Parent() const { return parent; }
    // Moves this object under `newParent` (null: to the top level). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& Root();

    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // A child by a path of names joined with "/" ("Root/Daoju_3"); null when any step is missing.
    Transform* Find(std::string_view path) const;

    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& p) { localPosition = p; }
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) { localRotation = glm::normalize(q); }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s) { localScale = s; }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = EulerToQuat(degrees); }

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 LossyScale() const;

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  private:
    friend class GameObject;
    friend class World;
    void Detach();  // leave the parent's child list without any other change

    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition{0.0f};
    Quat localRotation = IdentityQuat();
    Vec3 localScale{1.0f};
};

}  // namespace engine

#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and its ordered children.
// The world pose (matrix, rotation, scale) is cached and worked out again only after a change to this
// transform or one of its parents; ChangeCount() grows with every such change, so that physics and the
// renderer can tell whether an object moved without walking its parents.
#include <memory>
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
    void SetLocalPosition(const Vec3& p) {
        localPosition = p;
        Changed();
    }
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& q) {
        localRotation = glm::normalize(q);
        Changed();
    }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& s) {
        localScale = s;
        Changed();
    }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vec3 Position() const { return Vec3(Pose().matrix[3]); }
    void SetPosition(const Vec3& world);
    Quat Rotation() const { return Pose().rotation; }
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 LossyScale() const { return Pose().scale; }

    const Mat4& LocalToWorldMatrix() const { return Pose().matrix; }
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

    // Grows whenever the world pose of this transform may have changed (its own setters, a parent's
    // setters, a new parent). Compare it with the value seen last time.
    uint64_t ChangeCount() const { return changeCount; }

    // A transform of the same type with the same local values, for a clone of this object.
    virtual std::unique_ptr<Transform> CloneTransform() const;

  protected:
    // Called by every setter: bumps the change count of this transform and of all below it.
    void Changed();

  private:
    friend class GameObject;
    friend class World;
    void Detach();  // leave the parent's child list without any other change

    struct WorldPose {
        Mat4 matrix{1.0f};
        Quat rotation = IdentityQuat();
        Vec3 scale{1.0f};
    };
    const WorldPose& Pose() const {
        if (poseDirty) UpdatePose();
        return pose;
    }
    void UpdatePose() const;

    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vec3 localPosition{0.0f};
    Quat localRotation = IdentityQuat();
    Vec3 localScale{1.0f};
    uint64_t changeCount = 0;
    mutable WorldPose pose;
    mutable bool poseDirty = false;  // a new transform at the origin has the identity pose
};

}  // namespace engine

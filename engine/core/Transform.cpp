#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"

namespace engine {

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < ChildCount() && "GetChild: index out of range");
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent) {
        auto roots = World::Get().RootObjects(GetGameObject().SceneHandle());
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->GetTransform() == this) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;  // top-level order is creation order
    auto& v = parent->children;
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(pos, slash - pos);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children)
                if (c->GetGameObject().Name() == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        pos = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

void Transform::Detach() {
    if (!parent) return;
    auto& v = parent->children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    assert(!(newParent && newParent->IsChildOf(*this)) && "SetParent would make an object its own ancestor");
    if (newParent && newParent->IsChildOf(*this)) return;
    GameObject& go = GetGameObject();
    const bool was = go.ActiveInHierarchy();
    const Vec3 wp = Position();
    const Quat wr = Rotation();
    const Vec3 ws = LossyScale();
    const int oldScene = go.SceneHandle();
    Detach();
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(this);
    } else {
        go.scene = oldScene;  // a new top-level object stays in its scene
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    if (go.IsLive() || (parent && parent->GetGameObject().IsLive())) World::Get().OnParentChanged(go, was);
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
             glm::scale(Mat4(1.0f), localScale);
    return parent ? parent->LocalToWorldMatrix() * m : m;
}

Vec3 Transform::Position() const {
    return parent ? Vec3(parent->LocalToWorldMatrix() * Vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent ? Vec3(parent->WorldToLocalMatrix() * Vec4(world, 1.0f)) : world;
}

Quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

Vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

}  // namespace engine

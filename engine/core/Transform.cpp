/*
 * Keeps the parent and child links of the object tree and turns local values into world poses.
 * Setters store local values and call Changed, which marks this transform and everything below it
 * dirty; the next read of a world value runs UpdatePose, which asks the parent for its pose first.
 * World setters convert through the parent and then store local values the same way. SetParent
 * also tells the World, which runs the enable and disable callbacks if the move changed whether
 * the object is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"

namespace engine {

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    SCOUR_ASSERT(index >= 0 && index < ChildCount(), "GetChild: index out of range");
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent) {
        // Top-level objects have no child list, so the rank comes from the World's live roots of
        // the same scene. A root that is not live is not found there and gets 0.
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
    // Taken out first, so the index counts places in the list without this one: moving A to 2 in
    // [A, B, C] leaves [B, C] and gives [B, C, A]. SetAsLastSibling passes 3 here and relies on
    // the clamp.
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; SetParent needs that to refuse an
    // object as its own parent.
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
        // Empty steps are skipped, so "A//B" equals "A/B" and an empty path gives this transform.
        // Where siblings share a name the first is followed, without going back to try the others.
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
    SCOUR_ASSERT(!(newParent && newParent->IsChildOf(*this)),
                 "SetParent would make an object its own ancestor");
    if (newParent && newParent->IsChildOf(*this)) return;
    GameObject& go = GetGameObject();
    // A parent on its way out would leave this object pointing at freed memory; one that is itself
    // going takes its children with it, so moving it would only hide that it is gone.
    if (newParent && newParent->GetGameObject().IsDying()) {
        Log::Error("cannot parent " + go.Name() + " to " + newParent->GetGameObject().Name() +
                   ": that object is being destroyed");
        return;
    }
    if (go.IsDying()) {
        Log::Error("cannot move " + go.Name() + ": it is being destroyed");
        return;
    }
    // Read before Detach, while the old parents still decide the active state, the world pose and
    // the scene.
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
        // World scale is the product down the tree, so it is divided out per axis: 6 under a
        // parent of 2 becomes 3. An axis where the parent is 0 takes the world value undivided.
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Changed();
    if (go.IsLive() || (parent && parent->GetGameObject().IsLive())) World::Get().OnParentChanged(go, was);
}

void Transform::Changed() {
    ++changeCount;
    poseDirty = true;
    if (children.empty()) return;
    // Everything below moves with this transform. Iterative, since hierarchies may be deep, over one
    // stack kept for the process so that moving a parent allocates nothing once it has grown (nothing
    // below calls out, so it is never in use twice).
    static std::vector<Transform*> stack;
    stack.assign(children.begin(), children.end());
    // Transforms already dirty are visited too, since their change count must still grow.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        ++t->changeCount;
        t->poseDirty = true;
        stack.insert(stack.end(), t->children.begin(), t->children.end());
    }
}

void Transform::UpdatePose() const {
    // Scale applies first, then rotation, then translation. With a parent at x = 1 scaled by 2, a
    // child at local x = 3 lands at 1 + 2 * 3 = 7.
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                       glm::scale(Mat4(1.0f), localScale);
    if (parent) {
        const WorldPose& p = parent->Pose();
        pose.matrix = p.matrix * local;
        pose.rotation = p.rotation * localRotation;
        pose.scale = p.scale * localScale;
    } else {
        pose.matrix = local;
        pose.rotation = localRotation;
        pose.scale = localScale;
    }
    poseDirty = false;
}

std::unique_ptr<Transform> Transform::CloneTransform() const {
    auto t = std::make_unique<Transform>();
    t->localPosition = localPosition;
    t->localRotation = localRotation;
    t->localScale = localScale;
    // A new transform starts out clean with the identity pose, which would be wrong for the copied
    // values. Parent and children are not copied; CloneTree links the copies itself.
    t->poseDirty = true;
    return t;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent ? Vec3(parent->WorldToLocalMatrix() * Vec4(world, 1.0f)) : world;
    Changed();
}

void Transform::SetRotation(const Quat& world) {
    // Undoes the parent's turn: for a world angle of 120 degrees under a parent at 90 about the
    // same axis, 30 is stored.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    Changed();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

}  // namespace engine

#pragma once
// Ref<T>: a weak, generational reference to an engine Object. It reads as empty once the object
// is destroyed. Game code keeps Refs, never raw pointers, across frames.
#include "engine/log/Assert.h"
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle(p ? p->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        Object* o = Object::Resolve(handle);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = Get();
        SCOUR_ASSERT(p, "Ref used while empty: the object was destroyed or never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // An empty Ref equals every other empty Ref, also one whose object was destroyed.
    bool operator==(const Ref& o) const {
        const bool a = Get() != nullptr, b = o.Get() != nullptr;
        return a == b && (!a || handle == o.handle);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    // The handle as stored (identity for maps keyed by object).
    ObjectHandle Handle() const { return handle; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

  private:
    ObjectHandle handle;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectHandle> {
    size_t operator()(const engine::ObjectHandle& h) const {
        return std::hash<uint64_t>()((uint64_t(h.index) << 32) | h.generation);
    }
};

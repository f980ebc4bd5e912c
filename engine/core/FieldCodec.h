#pragma once
// How a field of a component is read from JSON, and how references in it follow a clone.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Component;

// Maps an object of a cloned original to its counterpart in the clone (itself when outside).
using ObjectRemap = std::function<Object*(Object*)>;

struct FieldContext {
    std::string error;
    // References are by path inside one file; they are resolved once the whole file is built.
    std::function<void(std::function<void(const std::function<GameObject*(const std::string&)>&)>)> defer;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialise for further field types

namespace detail {
// Whether the JSON number (is_number() holds) can be stored in a T without wrapping or turning infinite.
template <class T>
bool NumberFits(const nlohmann::json& j) {
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) return std::in_range<T>(j.get<std::uint64_t>());
        if (j.is_number_integer()) return std::in_range<T>(j.get<std::int64_t>());
        return false;
    } else {
        const double d = j.get<double>();
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    }
}

template <class T>
bool ReadNumber(const nlohmann::json& j, T& out, FieldContext& ctx) {
    if (!j.is_number()) {
        ctx.error = "expected a number";
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) {
            ctx.error = "expected a whole number";
            return false;
        }
    }
    if (!NumberFits<T>(j)) {
        ctx.error = "number out of range";
        return false;
    }
    out = j.get<T>();
    return true;
}
template <int N, class V>
bool ReadVector(const nlohmann::json& j, V& out, FieldContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        ctx.error = "expected an array of " + std::to_string(N) + " numbers";
        return false;
    }
    V v{};
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            ctx.error = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        if (!NumberFits<float>(j[i])) {
            ctx.error = "[" + std::to_string(i) + "]: number out of range";
            return false;
        }
        v[i] = j[i].get<float>();
    }
    out = v;
    return true;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        return detail::ReadNumber(j, out, ctx);
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) {
            ctx.error = "expected true or false";
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) {
            ctx.error = "expected a string";
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Vec2& out, FieldContext& ctx) {
        return detail::ReadVector<2>(j, out, ctx);
    }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Vec3& out, FieldContext& ctx) {
        return detail::ReadVector<3>(j, out, ctx);
    }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Vec4& out, FieldContext& ctx) {
        return detail::ReadVector<4>(j, out, ctx);
    }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Quat& out, FieldContext& ctx) {
        Vec3 e;
        if (!detail::ReadVector<3>(j, e, ctx)) return false;
        out = EulerToQuat(e);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool HAS_REFS = FieldCodec<T>::HAS_REFS;
    static bool Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.error = "expected an array";
            return false;
        }
        if constexpr (!HAS_REFS) {
            // All or nothing: a bad element leaves the field as it was.
            std::vector<T> read(j.size(), T{});
            for (size_t i = 0; i < j.size(); ++i) {
                if (!FieldCodec<T>::Read(j[i], read[i], ctx)) {
                    ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
                    return false;
                }
            }
            out = std::move(read);
        } else {
            // References resolve later into the elements: size the vector first so they stay in place.
            out.assign(j.size(), T{});
            for (size_t i = 0; i < j.size(); ++i) {
                if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                    ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
                    return false;
                }
            }
        }
        return true;
    }
    static void Remap(std::vector<T>& v, const ObjectRemap& map) {
        if constexpr (HAS_REFS)
            for (auto& e : v) FieldCodec<T>::Remap(e, map);
    }
};

// A reference to an object of the same file, written as its path ("" or "." the file's root object,
// "Root/Up" a descendant, in a scene the first name is a top-level object), or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool HAS_REFS = true;
    static bool Read(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx);
    static void Remap(Ref<T>& r, const ObjectRemap& map) {
        if (T* p = r.Get()) out_cast(map(p), r);
    }

  private:
    static void out_cast(Object* o, Ref<T>& r) { r = Ref<T>(dynamic_cast<T*>(o)); }
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
bool FieldCodec<Ref<T>>::Read(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.error = "expected the path of an object, or null";
        return false;
    }
    if (!ctx.defer) {
        ctx.error = "references are not allowed here";
        return false;
    }
    Ref<T>* slot = &out;
    std::string path = j.get<std::string>();
    ctx.defer([slot, path](const std::function<GameObject*(const std::string&)>& resolve) {
        GameObject* go = resolve(path);
        if (!go) return;
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            *slot = Ref<T>(go);
        } else {
            *slot = Ref<T>(go->GetComponent<T>());
        }
    });
    return true;
}
}  // namespace engine

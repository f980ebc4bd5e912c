#pragma once
// Every component type, of the runtime and of the game, registers its factory and its fields here.
// The registry builds components from the JSON of scenes and templates, and clones them for
// Instantiate (a clone gets the registered fields of its original, nothing else).
//
//   ComponentRegistry::Register<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target);
//
// A field may live inside a part the component owns (a renderer's material), reached by an accessor:
//   .FieldAt("color", [](MeshRenderer& r) -> Color& { return r.GetMaterial().color; })
// and a type may check its fields together once a file has set them (a camera's near plane before its
// far plane); the check puts the component back into a usable state and says what was wrong:
//   .Check([](Camera& c) { return c.Repair(); })
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field; false with ctx.error set on bad data.
    std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<void(Component& dst, const Component& src)> copy;
    // Points references into a cloned hierarchy at the clone's objects.
    std::function<void(Component&, const ObjectRemap&)> remap;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    // After a file set the fields: empty when they fit together, else what was wrong (already mended).
    std::function<std::string(Component&)> check;
    const FieldInfo* FindField(std::string_view n) const;
};

// The component types one runtime knows.
struct ComponentTypes {
    std::deque<ComponentType> types;  // stable addresses
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

template <class T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& t) : type(t) {}
    template <class M>
    ComponentTypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](Component& dst, const Component& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        if constexpr (FieldCodec<M>::HAS_REFS) {
            f.remap = [member](Component& c, const ObjectRemap& map) {
                FieldCodec<M>::Remap(static_cast<T&>(c).*member, map);
            };
        }
        type.fields.push_back(std::move(f));
        return *this;
    }
    // A field reached through `access` (T& -> M&), for parts the component owns.
    template <class Access>
    ComponentTypeBuilder& FieldAt(std::string name, Access access) {
        using M = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
        static_assert(std::is_lvalue_reference_v<std::invoke_result_t<Access, T&>>,
                      "FieldAt: the accessor must return a reference to the field");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [access](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            return FieldCodec<M>::Read(j, access(static_cast<T&>(c)), ctx);
        };
        f.copy = [access](Component& dst, const Component& src) {
            // The accessor only reads through its argument here.
            access(static_cast<T&>(dst)) = access(const_cast<T&>(static_cast<const T&>(src)));
        };
        if constexpr (FieldCodec<M>::HAS_REFS) {
            f.remap = [access](Component& c, const ObjectRemap& map) {
                FieldCodec<M>::Remap(access(static_cast<T&>(c)), map);
            };
        }
        type.fields.push_back(std::move(f));
        return *this;
    }
    // Checks the fields together after a file set them (see ComponentType::check).
    template <class F>
    ComponentTypeBuilder& Check(F fn) {
        type.check = [fn](Component& c) -> std::string { return fn(static_cast<T&>(c)); };
        return *this;
    }

  private:
    ComponentType& type;
};

class ComponentRegistry {
  public:
    template <class T>
    static ComponentTypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from Component");
        ComponentType& t =
            Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
        return ComponentTypeBuilder<T>(t);
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& c);
    static std::vector<std::string> Names();

    // A new component of the same type with the registered fields copied; null for unregistered types.
    static std::unique_ptr<Component> Clone(const Component& original);

  private:
    static ComponentType& Add(std::string name, std::type_index type,
                              std::function<std::unique_ptr<Component>()> create);
};

}  // namespace engine

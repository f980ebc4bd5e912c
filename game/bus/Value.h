#pragma once
// One element of a message payload: an int, float, bool, string, 2D or 3D vector, enumeration value or
// object reference. Handlers read elements back by position with the typed readers; reading the wrong
// type throws std::runtime_error, which ends the delivery and reaches the sender.
//
//   Send::SendMsg(SendType::GoldChange, {delta, gold});
//   void OnGoldChange(const Payload& objs) { int gold = Arg(objs, 1).AsInt(); }
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "game/core/EnumNames.h"

namespace scour {

// A boxed enumeration value: the enumeration's name, the member's number and, when the enumeration
// has member names, how to find the name of a number.
struct EnumValue {
    std::string_view typeName;
    int64_t number = 0;
    // The member name of a number, empty when the number is no member. Null when unknown.
    std::string_view (*memberName)(int64_t) = nullptr;

    // The member's name, or the number written in decimal when it has none.
    std::string Name() const;
    bool operator==(const EnumValue& o) const { return typeName == o.typeName && number == o.number; }
};

namespace detail {
template <NamedEnum E>
std::string_view MemberNameOf(int64_t number) {
    for (const auto& [v, n] : EnumInfo<E>::members)
        if (static_cast<int64_t>(v) == number) return n;
    return {};
}

// The readable name of a C++ type, for error messages.
std::string TypeName(const std::type_info& type);
}  // namespace detail

template <NamedEnum E>
EnumValue BoxEnum(E value) {
    return EnumValue{EnumInfo<E>::name, static_cast<int64_t>(value), &detail::MemberNameOf<E>};
}

class Value {
  public:
    enum class Kind { Int, Float, Bool, String, Vec2, Vec3, Enum, Object };

    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(static_cast<float>(v)) {}  // payload numbers are single precision
    Value(bool v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(std::string_view v) : data(std::string(v)) {}
    Value(const engine::Vec2& v) : data(v) {}
    Value(const engine::Vec3& v) : data(v) {}
    Value(const EnumValue& v) : data(v) {}
    template <NamedEnum E>
    Value(E v) : data(BoxEnum(v)) {}
    // An empty object reference.
    Value(std::nullptr_t) : data(engine::Ref<engine::Object>()) {}
    template <class T>
    requires std::is_base_of_v<engine::Object, T> Value(T* object)
        : data(engine::Ref<engine::Object>(
              const_cast<engine::Object*>(static_cast<const engine::Object*>(object)))) {}
    // Any other pointer would quietly become a bool.
    template <class T>
    requires(!std::is_base_of_v<engine::Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>) Value(T*)
    = delete;
    template <class T>
    requires std::is_base_of_v<engine::Object, T> Value(const engine::Ref<T>& object)
        : data(engine::Ref<engine::Object>(object)) {}

    Kind GetKind() const { return static_cast<Kind>(data.index()); }
    static const char* KindName(Kind kind);

    int AsInt() const { return Read<int>(Kind::Int); }
    float AsFloat() const { return Read<float>(Kind::Float); }
    bool AsBool() const { return Read<bool>(Kind::Bool); }
    const std::string& AsString() const { return Read<std::string>(Kind::String); }
    const engine::Vec2& AsVec2() const { return Read<engine::Vec2>(Kind::Vec2); }
    const engine::Vec3& AsVec3() const { return Read<engine::Vec3>(Kind::Vec3); }
    const EnumValue& AsEnumValue() const { return Read<EnumValue>(Kind::Enum); }

    // The value as a member of E; throws when it is no enumeration value or one of another enumeration.
    template <NamedEnum E>
    E AsEnum() const {
        const EnumValue& e = AsEnumValue();
        if (e.typeName != EnumInfo<E>::name) WrongEnum(EnumInfo<E>::name);
        return static_cast<E>(e.number);
    }

    // The referenced object as a T: empty when the reference is empty or its object is gone; throws
    // when the value is no object reference or its object is no T.
    template <class T = engine::Object>
    engine::Ref<T> AsObject() const {
        return engine::Ref<T>(AsPtr<T>());
    }
    template <class T = engine::Object>
    T* AsPtr() const {
        engine::Object* o = Read<engine::Ref<engine::Object>>(Kind::Object).Get();
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (!t) WrongObject(detail::TypeName(typeid(T)));
        return t;
    }

    // For the trace: numbers, bools and strings as themselves, vectors as arrays, an enumeration value
    // by its member name (its number when it has none), an object by its name (null when empty).
    nlohmann::ordered_json ToJson() const;
    // A short text of the value for messages ("int 5", "string \"Up\"").
    std::string Describe() const;

    bool operator==(const Value& o) const { return data == o.data; }

  private:
    template <class T>
    const T& Read(Kind wanted) const {
        if (const T* v = std::get_if<T>(&data)) return *v;
        WrongKind(wanted);
    }
    [[noreturn]] void WrongKind(Kind wanted) const;
    [[noreturn]] void WrongEnum(std::string_view wanted) const;
    [[noreturn]] void WrongObject(const std::string& wanted) const;

    // The order matches Kind.
    std::variant<int, float, bool, std::string, engine::Vec2, engine::Vec3, EnumValue,
                 engine::Ref<engine::Object>>
        data;
};

using Payload = std::vector<Value>;

// The one payload of every message without data.
const Payload& EmptyPayload();

// Element `index` of a payload; throws std::runtime_error when the payload is shorter.
const Value& Arg(const Payload& objs, size_t index);

nlohmann::ordered_json ToJson(const Payload& objs);

}  // namespace scour

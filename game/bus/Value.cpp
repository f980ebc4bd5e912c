/*
 * Turns payload elements into text and JSON and reports failed reads. Describe and ToJson both
 * switch on the kind of the stored variant: Describe writes for a person and feeds the exceptions
 * raised by the Wrong helpers, while ToJson writes for the trace. The typed readers in the header
 * call those helpers when the stored kind, enumeration or object class does not fit. Arg guards
 * the position before a reader sees the element.
 */
#include "game/bus/Value.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace scour {

namespace detail {
// The demangler returns a buffer from malloc, so the pointer frees it with std::free. When
// demangling fails, the raw compiler name is returned instead.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace detail

namespace {
// A float as the double with the same shortest decimal text, so that 0.1f traces as 0.1.
nlohmann::ordered_json FloatJson(float f) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(f)) return nullptr;
    // The detour through text matters: casting 0.1f straight to double would give
    // 0.10000000149011612, while parsing "0.1" gives the double that prints as 0.1.
    const std::string text = fmt::format("{}", f);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}
}  // namespace

std::string EnumValue::Name() const {
    if (memberName) {
        const std::string_view n = memberName(number);
        if (!n.empty()) return std::string(n);
    }
    return std::to_string(number);
}

const char* Value::KindName(Kind kind) {
    switch (kind) {
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "float";
        case Kind::Bool:
            return "bool";
        case Kind::String:
            return "string";
        case Kind::Vec2:
            return "Vec2";
        case Kind::Vec3:
            return "Vec3";
        case Kind::Enum:
            return "enumeration value";
        case Kind::Object:
            return "object reference";
    }
    // Reached only when the number is no Kind, as for a variant left without a value by a throwing
    // assignment.
    return "?";
}

std::string Value::Describe() const {
    switch (GetKind()) {
        case Kind::Int:
            return fmt::format("int {}", std::get<int>(data));
        case Kind::Float:
            return fmt::format("float {}", std::get<float>(data));
        case Kind::Bool:
            return fmt::format("bool {}", std::get<bool>(data));
        case Kind::String:
            return fmt::format("string \"{}\"", std::get<std::string>(data));
        case Kind::Vec2: {
            const auto& v = std::get<engine::Vec2>(data);
            return fmt::format("Vec2 ({}, {})", v.x, v.y);
        }
        case Kind::Vec3: {
            const auto& v = std::get<engine::Vec3>(data);
            return fmt::format("Vec3 ({}, {}, {})", v.x, v.y, v.z);
        }
        case Kind::Enum: {
            const auto& e = std::get<EnumValue>(data);
            // SendType::GoldChange reads "SendType GoldChange"; a number without a name, say 99,
            // reads "SendType 99".
            return fmt::format("{} {}", e.typeName, e.Name());
        }
        case Kind::Object: {
            const engine::Object* o = std::get<engine::Ref<engine::Object>>(data).Get();
            // The null test must come first, because typeid on a dereferenced null pointer throws.
            // On a live object it gives the runtime class, not engine::Object.
            return o ? fmt::format("object \"{}\" ({})", o->Name(), detail::TypeName(typeid(*o)))
                     : std::string("empty object reference");
        }
    }
    return "?";
}

// Calling AsInt on the string "Up" throws: payload element: expected int, got string "Up".
void Value::WrongKind(Kind wanted) const {
    throw std::runtime_error(
        fmt::format("payload element: expected {}, got {}", KindName(wanted), Describe()));
}

void Value::WrongEnum(std::string_view wanted) const {
    throw std::runtime_error(fmt::format("payload element: expected {}, got {}", wanted, Describe()));
}

void Value::WrongObject(const std::string& wanted) const {
    throw std::runtime_error(
        fmt::format("payload element: expected an object of type {}, got {}", wanted, Describe()));
}

nlohmann::ordered_json Value::ToJson() const {
    switch (GetKind()) {
        case Kind::Int:
            return std::get<int>(data);
        case Kind::Float:
            return FloatJson(std::get<float>(data));
        case Kind::Bool:
            return std::get<bool>(data);
        case Kind::String:
            return std::get<std::string>(data);
        case Kind::Vec2: {
            const auto& v = std::get<engine::Vec2>(data);
            return nlohmann::ordered_json::array({FloatJson(v.x), FloatJson(v.y)});
        }
        case Kind::Vec3: {
            const auto& v = std::get<engine::Vec3>(data);
            return nlohmann::ordered_json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
        }
        case Kind::Enum: {
            const auto& e = std::get<EnumValue>(data);
            const std::string_view n = e.memberName ? e.memberName(e.number) : std::string_view();
            // An unnamed number stays a JSON number here, whereas EnumValue::Name would turn it
            // into text.
            if (n.empty()) return e.number;
            return std::string(n);
        }
        case Kind::Object: {
            const engine::Object* o = std::get<engine::Ref<engine::Object>>(data).Get();
            if (!o) return nullptr;
            return o->Name();
        }
    }
    return nullptr;
}

const Payload& EmptyPayload() {
    // Built on the first call and kept, so the returned reference stays good after the call and
    // sends without data build no vector.
    static const Payload empty;
    return empty;
}

// The reference points into objs, so it must not outlive that payload. With two elements, index 1
// is the last valid one and index 2 throws.
const Value& Arg(const Payload& objs, size_t index) {
    if (index >= objs.size())
        throw std::runtime_error(
            fmt::format("payload has {} element(s), element {} is missing", objs.size(), index));
    return objs[index];
}

nlohmann::ordered_json ToJson(const Payload& objs) {
    // Made an array explicitly so that an empty payload gives [] and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Value& v : objs) out.push_back(v.ToJson());
    return out;
}

}  // namespace scour

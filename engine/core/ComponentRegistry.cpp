/*
 * Holds the current runtime's component types, found by name or by the C++ type of a component at
 * hand. Add files each new type once and points both maps at that entry; Clone goes through Of to
 * reach the factory and the field copiers.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/base/RuntimeContext.h"

#include "engine/log/Assert.h"

namespace engine {
namespace {
ComponentTypes& Reg() {
    return *Ctx().componentTypes;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
    ComponentTypes& r = Reg();
    // A known name keeps its entry and its first factory, so pointers to it stay good while the
    // fields are described again.
    if (auto it = r.byName.find(name); it != r.byName.end()) {
        SCOUR_ASSERT(it->second->type == type, "two component types registered under one name");
        it->second->fields.clear();  // registering again describes the type anew
        it->second->check = nullptr;
        return *it->second;
    }
    // push_back on a deque leaves the other elements in place, which the pointers in both maps
    // rely on.
    r.types.push_back(ComponentType{name, type, std::move(create), {}, {}});
    ComponentType* t = &r.types.back();
    r.byName[name] = t;
    r.byType[type] = t;
    return *t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& m = Reg().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& c) {
    auto& m = Reg().byType;
    // typeid gives the dynamic type, so an unregistered subclass is not found as its registered
    // base.
    auto it = m.find(std::type_index(typeid(c)));
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& t : Reg().types) out.push_back(t.name);
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& original) {
    const ComponentType* t = Of(original);
    if (!t) return nullptr;
    std::unique_ptr<Component> c = t->create();
    // Copied references still point at the original's objects until the fields' remap functions
    // are run.
    for (const auto& f : t->fields) f.copy(*c, original);
    // The clone has no owner yet, so this sets the flag without telling the world.
    c->SetEnabled(original.Enabled());
    return c;
}

}  // namespace engine

/*
 * Turns scene and template JSON into detached GameObjects in two passes. BuildObject walks the
 * tree depth first, making or cloning an object and then applying its keys, components and
 * children, while references to other objects are queued in Build::deferred; ResolveReferences
 * runs that queue once the whole tree exists. One Build travels through the recursion with the
 * file name, the depth counts and the queue. Templates resolve references below their single root,
 * scenes by the names of their top-level objects. SceneBuild needs Start, then Step until it
 * returns true, then Finish once.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>
#include <functional>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/scene/TemplateStore.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Resolver = std::function<GameObject*(const std::string&)>;

// State of one run over one file. A template used inside that file is built with a Build of its
// own, so only its height and its cut flag come back here.
struct Build {
    std::string file;
    int base = 0;    // depth of the file's root in what is being built
    int height = 0;  // deepest level reached below the root
    // Set when the depth limit dropped an object or a nested template lost something.
    // TemplateStore then keeps the result for this one depth instead of reusing it elsewhere.
    bool cut = false;
    // A reference may point at an object later in the file, which does not exist yet when the
    // field is read. The JSON path is kept beside the closure because a failure is reported long
    // after the walk has left that field.
    std::vector<std::pair<std::string, std::function<void(const Resolver&)>>>
        deferred;  // (json path, resolve)

    void Error(const std::string& path, const std::string& what) const {
        Log::Error(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    }
};

// Reads [x, y, z], or with `uniform` also one number for all three. False with `error` set otherwise.
bool ReadVec3(const json& j, Vec3& out, bool uniform, std::string& error) {
    const std::string expected =
        uniform ? "expected an array of 3 numbers or one number" : "expected an array of 3 numbers";
    if (uniform && j.is_number()) {
        // A number such as 1e300 is valid JSON but has no float value, so the range is tested
        // before narrowing.
        if (!detail::NumberFits<float>(j)) {
            error = "number out of range";
            return false;
        }
        out = Vec3(j.get<float>());
        return true;
    }
    if (!j.is_array() || j.size() != 3) {
        error = expected;
        return false;
    }
    // Elements are written as they pass, so [1, "a", 3] fails with out[0] already changed. Callers
    // read into a scratch vector and use it only when the result is true.
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) {
            error = expected;
            return false;
        }
        if (!detail::NumberFits<float>(j[i])) {
            error = "[" + std::to_string(i) + "]: number out of range";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

void ApplyTransform(const json& j, Transform& t, const std::string& path, Build& b) {
    if (!j.is_object()) {
        b.Error(path, "expected an object with position, rotation and scale");
        return;
    }
    // A transform of a registered type (a UI rectangle) also takes that type's fields.
    const ComponentType* type = ComponentRegistry::Of(t);
    // nlohmann::json keeps object keys sorted, so fields are applied in alphabetical order, not in
    // the order of the file: "anchorMin" comes before "position".
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string p = path + "/" + it.key();
        Vec3 v;
        std::string error;
        if (it.key() == "type") {
            continue;  // chosen when the object was made
        } else if (it.key() == "position") {
            if (ReadVec3(*it, v, false, error))
                t.SetLocalPosition(v);
            else
                b.Error(p, error);
        } else if (it.key() == "rotation") {
            if (ReadVec3(*it, v, false, error))
                t.SetLocalEulerAngles(v);
            else
                b.Error(p, "Euler angles in degrees: " + error);
        } else if (it.key() == "scale") {
            if (ReadVec3(*it, v, true, error))
                t.SetLocalScale(v);
            else
                b.Error(p, error);
        } else if (const FieldInfo* f = type ? type->FindField(it.key()) : nullptr) {
            FieldContext ctx;  // no references: a transform's fields are values
            if (!f->read(t, *it, ctx)) b.Error(p, ctx.error);
        } else {
            b.Error(p, type ? "unknown key (position, rotation, scale or a field of " + type->name + ")"
                            : "unknown key (position, rotation, scale)");
        }
    }
}

// The transform type an object's "transform" names with "type" (nothing when it names none); false
// with an error line when the name is not a registered transform type.
bool TransformTypeOf(const json& j, const std::string& path, Build& b, const ComponentType*& out) {
    out = nullptr;
    auto tr = j.find("transform");
    // A "transform" that is not an object passes without an error here, because ApplyTransform
    // reports it later and one mistake should give one line.
    if (tr == j.end() || !tr->is_object()) return true;
    auto ty = tr->find("type");
    if (ty == tr->end()) return true;
    const std::string p = path + "/transform/type";
    if (!ty->is_string()) {
        b.Error(p, "expected the name of a transform type");
        return false;
    }
    const ComponentType* type = ComponentRegistry::Find(ty->get<std::string>());
    // Whether a type is a transform is found by creating a throwaway instance and casting it; the
    // temporary is destroyed at the end of the condition.
    if (!type || !dynamic_cast<Transform*>(type->create().get())) {
        b.Error(p, "\"" + ty->get<std::string>() + "\" is not a transform type");
        return false;
    }
    out = type;
    return true;
}

// Fills the component while it is still unattached and adds it to the object last. A missing or
// unknown type leaves the component out, while a bad field costs only that field and the rest is
// still applied.
void AddComponentFrom(const json& j, GameObject& go, const std::string& path, Build& b) {
    if (!j.is_object()) {
        b.Error(path, "expected a component object with a \"type\"");
        return;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        b.Error(path + "/type", "missing component type");
        return;
    }
    const ComponentType* type = ComponentRegistry::Find(typeIt->get<std::string>());
    if (!type) {
        b.Error(path + "/type", "unknown component type \"" + typeIt->get<std::string>() + "\"");
        return;
    }
    std::unique_ptr<Component> c = type->create();
    // An object's transform is chosen when the object is created, so one listed among the
    // components is refused, and the instance is freed on return.
    if (dynamic_cast<Transform*>(c.get())) {
        b.Error(path + "/type", type->name +
                                    " is a transform: name it in the object's \"transform\" as "
                                    "{\"type\": \"" +
                                    type->name + "\", ...}");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const std::string p = path + "/" + it.key();
        if (it.key() == "enabled") {
            if (it->is_boolean())
                c->SetEnabled(it->get<bool>());
            else
                b.Error(p, "expected true or false");
            continue;
        }
        const FieldInfo* f = type->FindField(it.key());
        if (!f) {
            b.Error(p, "unknown field of " + type->name);
            continue;
        }
        FieldContext ctx;
        // The path is captured by value because it is local to this loop step. Build is captured
        // by reference, which holds because the queue lives inside that same Build.
        ctx.defer = [&b, p](std::function<void(const Resolver&)> fn) {
            b.deferred.emplace_back(p, std::move(fn));
        };
        if (!f->read(*c, *it, ctx)) b.Error(p, ctx.error + " (" + type->name + " on " + go.Name() + ")");
    }
    // This runs before the deferred references are resolved, so a check sees those fields still
    // unset. A complaint is only logged; the component is added all the same.
    if (type->check)
        if (std::string why = type->check(*c); !why.empty())
            b.Error(path, type->name + " on " + go.Name() + ": " + why);
    // Moving the unique_ptr leaves the component at the same address, which matters to a deferred
    // closure that refers to it.
    go.AddComponent(std::move(c));
}

constexpr int MAX_DEPTH = ObjectBuilder::MAX_DEPTH;

// `depth` counts from the file's root; b.base more levels lie above it.
GameObject* BuildObject(const json& j, const std::string& path, Build& b, int depth = 0) {
    // Tested before anything is created, so nothing has to be undone. With base 60, an object at
    // depth 4 is on level 64 and is kept; one at depth 5 is left out together with its children.
    if (b.base + depth > MAX_DEPTH) {
        b.Error(path, "objects nested more than " + std::to_string(MAX_DEPTH) + " levels deep are left out");
        b.cut = true;
        return nullptr;
    }
    b.height = std::max(b.height, depth);
    if (!j.is_object()) {
        b.Error(path, "expected an object");
        return nullptr;
    }
    World& w = World::Get();
    GameObject* go = nullptr;
    const ComponentType* transformType = nullptr;
    // The result can be ignored: a bad name has been reported and leaves transformType null, which
    // gives the object a plain Transform.
    TransformTypeOf(j, path, b, transformType);
    // A template that cannot be used does not drop the object. go stays null, a bare object is
    // made further down, and it still takes the keys, components and children given here.
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            b.Error(path + "/template", "expected a template path");
        } else {
            // The template's root takes this object's place, so it is asked for at the absolute
            // level: base 10 and depth 3 ask for level 13. This call can come back into
            // BuildObject for the template's own file.
            const TemplateStore::Placed templ =
                TemplateStore::Get().Place(t->get<std::string>(), b.base + depth);
            // Copied before the root is tested, because a broken cycle returns a null root and
            // must still mark this build as incomplete.
            if (templ.cut) b.cut = true;
            if (!templ.root) {
                b.Error(path + "/template",
                        templ.problem.empty() ? "no template " + t->get<std::string>() : templ.problem);
            } else {
                // The stored template is shared by later uses, so the overrides go to a clone. The
                // template's name is set on it explicitly, and a "name" key can still replace it
                // below.
                go = CloneDetached(*templ.root);
                go->SetName(templ.root->Name());
                // A template of height 3 placed at depth 2 makes this build at least 5 levels
                // high.
                b.height = std::max(b.height, depth + templ.height);
                // Null for a transform of no registered type. Naming the type the template already
                // has is accepted, so an override can repeat it along with its fields.
                const ComponentType* had = ComponentRegistry::Of(go->GetTransform());
                if (transformType && transformType != had)
                    b.Error(path + "/transform/type",
                            "the template's transform is " +
                                (had ? had->name : std::string("a plain Transform")) +
                                "; an object made from it keeps that type");
            }
        }
    }
    if (!go) {
        std::unique_ptr<Transform> transform;
        // The static_cast holds because TransformTypeOf only gives out a type whose instance
        // passed the dynamic_cast to Transform. Ownership moves from the Component pointer to the
        // Transform pointer.
        if (transformType) transform.reset(static_cast<Transform*>(transformType->create().release()));
        go = w.CreateDetached("GameObject", std::move(transform));
    }

    // Keys are laid over what the template supplied, so a key that is absent keeps the template's
    // value.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string p = path + "/" + key;
        const json& v = *it;
        // These three depend on order and are handled outside the loop: the template first,
        // components and children after the object's own keys. Sorted key order would put
        // "children" ahead of "name".
        if (key == "template" || key == "components" || key == "children") {
            continue;
        } else if (key == "name") {
            if (v.is_string())
                go->SetName(v.get<std::string>());
            else
                b.Error(p, "expected a string");
        } else if (key == "tag") {
            if (v.is_string() && TagsAndLayers::IsTag(v.get<std::string>()))
                go->SetTag(v.get<std::string>());
            else
                b.Error(p, v.is_string() ? "tag \"" + v.get<std::string>() + "\" is not in settings/tags"
                                         : "expected a tag name");
        } else if (key == "layer") {
            // -1 means no layer was found. A value of the wrong type or out of int range keeps it
            // and so fails the same range test as a number like 40.
            int layer = -1;
            if (v.is_number_integer() && detail::NumberFits<int>(v))
                layer = v.get<int>();
            else if (v.is_string())
                layer = TagsAndLayers::NameToLayer(v.get<std::string>());
            if (layer >= 0 && layer < 32)
                go->SetLayer(layer);
            else
                b.Error(p, "expected a layer name of settings/layers or a number 0 to 31");
        } else if (key == "active") {
            if (v.is_boolean())
                go->SetActive(v.get<bool>());
            else
                b.Error(p, "expected true or false");
        } else if (key == "transform") {
            ApplyTransform(v, go->GetTransform(), p, b);
        } else {
            b.Error(p, "unknown key");
        }
    }
    // Components are added to those cloned from the template; they do not replace them.
    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array())
            b.Error(path + "/components", "expected an array");
        else
            for (size_t i = 0; i < c->size(); ++i)
                AddComponentFrom((*c)[i], *go, path + "/components/" + std::to_string(i), b);
    }
    // Children come last, so the parent is complete when they are attached. A child that returns
    // null is skipped, so the indexes in error paths count entries of the file, not the children
    // that were built.
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array())
            b.Error(path + "/children", "expected an array");
        else
            for (size_t i = 0; i < ch->size(); ++i)
                if (GameObject* kid =
                        BuildObject((*ch)[i], path + "/children/" + std::to_string(i), b, depth + 1))
                    kid->GetTransform().SetParent(&go->GetTransform(), false);
    }
    return go;
}

// Runs the queued closures in the order they were read. Each gets a resolver that also logs the
// field's JSON path when the target is not found; the closure then receives null. The queue is
// emptied so that nothing resolves twice.
void ResolveReferences(Build& b, const Resolver& resolve) {
    for (auto& [path, fn] : b.deferred) {
        const std::string p = path;
        fn([&](const std::string& target) {
            GameObject* go = resolve(target);
            if (!go) b.Error(p, "no object at the path \"" + target + "\"");
            return go;
        });
    }
    b.deferred.clear();
}

GameObject* BuildTemplateIn(const json& j, Build& b) {
    GameObject* root = BuildObject(j, "", b);
    if (!root) return nullptr;
    ResolveReferences(b, [root](const std::string& path) -> GameObject* {
        // References in a template stay within it: an empty path or "." is the root itself, and
        // other paths are searched from the root down.
        if (path.empty() || path == ".") return root;
        Transform* t = root->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    });
    return root;
}

}  // namespace

// An unreadable file gives a null root with cut false. The height counts from the file's root, so
// with baseDepth 10 an object two levels below the root still gives height 2, not 12.
ObjectBuilder::TemplateBuild ObjectBuilder::BuildTemplateFile(const std::filesystem::path& file,
                                                              int baseDepth) {
    std::string error;
    auto j = JsonFile::Read(file, error);
    if (!j) {
        Log::Error(error);
        return {};
    }
    Build b;
    b.file = file.string();
    b.base = baseDepth;
    GameObject* root = BuildTemplateIn(*j, b);
    return {root, b.height, b.cut};
}

// Builds as if the root were on level 0. The height and the cut flag are dropped, so losses show
// only in the error lines.
GameObject* ObjectBuilder::BuildTemplate(const nlohmann::json& j, const std::string& file) {
    Build b;
    b.file = file;
    return BuildTemplateIn(j, b);
}

// Keeps the JSON for the whole build, because Step goes on reading it across calls.
struct SceneBuild::State {
    json scene;
    Build b;
    // Index of the next entry of "objects", whether or not the earlier ones gave an object.
    size_t next = 0;
    // Holds only the objects that were built, so it can end up shorter than Total().
    std::vector<GameObject*> roots;
    bool handedOver = false;
};

SceneBuild::SceneBuild(std::unique_ptr<State> s) : state(std::move(s)) {}

// Until Finish has run, the objects made so far belong to the build and are destroyed with it.
// Afterwards the caller holds them and handedOver keeps them alive.
SceneBuild::~SceneBuild() {
    if (state && !state->handedOver)
        for (GameObject* r : state->roots) DestroyImmediate(r);
}

std::unique_ptr<SceneBuild> SceneBuild::Start(nlohmann::json scene, std::string file, std::string& error) {
    if (!scene.is_object()) {
        error = file + ": /: expected an object with \"objects\"";
        return nullptr;
    }
    auto objs = scene.find("objects");
    if (objs == scene.end() || !objs->is_array()) {
        error = file + ": /objects: expected an array of objects";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->b.file = std::move(file);
    // Unknown top-level keys are reported but do not stop the build. This has to come before the
    // scene is moved into the state below.
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") s->b.Error("/" + it.key(), "unknown key");
    s->scene = std::move(scene);
    return std::unique_ptr<SceneBuild>(new SceneBuild(std::move(s)));
}

size_t SceneBuild::Total() const {
    // Start has made sure that "objects" exists and is an array, so the index finds it and adds
    // nothing.
    return state->scene["objects"].size();
}

size_t SceneBuild::Built() const {
    return state->next;
}

// An entry that fails still counts and is passed over, so a bad object cannot stall the build.
// With 20 entries and a count of 8, Built() goes 8, 16, 20 and only the third call returns true;
// an empty scene returns true at once.
bool SceneBuild::Step(size_t count) {
    const json& objs = state->scene["objects"];
    for (size_t done = 0; done < count && state->next < objs.size(); ++done, ++state->next) {
        const size_t i = state->next;
        if (GameObject* go = BuildObject(objs[i], "/objects/" + std::to_string(i), state->b))
            state->roots.push_back(go);
    }
    return state->next >= objs.size();
}

std::vector<GameObject*> SceneBuild::Finish() {
    SCOUR_ASSERT(!state->handedOver && state->next >= Total(),
                 "SceneBuild::Finish before the build ended, or twice");
    const std::vector<GameObject*>& roots = state->roots;
    // The first segment picks a top-level object by name and the rest is searched below it:
    // "Player/Body/Gun" finds "Player", then "Body/Gun" under it. When names repeat, the first
    // object decides, even if the rest of the path is not found there.
    ResolveReferences(state->b, [&roots](const std::string& path) -> GameObject* {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->Name() != first) continue;
            if (slash == std::string::npos) return r;
            Transform* t = r->GetTransform().Find(path.substr(slash + 1));
            return t ? &t->GetGameObject() : nullptr;
        }
        return nullptr;
    });
    // Set after resolving, since the resolver reads the list until then, and before the list is
    // moved out.
    state->handedOver = true;
    return std::move(state->roots);
}

// An empty optional means the structure of the scene was broken; bad objects inside a sound scene
// only give error lines. A single Step with the full count builds everything.
std::optional<std::vector<GameObject*>> ObjectBuilder::BuildScene(const nlohmann::json& j,
                                                                  const std::string& file,
                                                                  std::string& error) {
    auto build = SceneBuild::Start(j, file, error);
    if (!build) return std::nullopt;
    build->Step(build->Total());
    return build->Finish();
}

}  // namespace engine

/*
 * Turns parsed JSON into trees of detached GameObjects in two passes. The first pass builds
 * objects, components and children recursively, and queues each object reference it reads. The
 * second runs the queue once the whole tree stands, so a reference may point to an object that
 * comes later in the file. One Build value carries the file name and the queue through both
 * passes. A bad part is logged with its JSON path and skipped, while a broken scene structure is
 * returned to the caller as an error.
 */
#include "engine/core/ObjectBuilder.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Resolver = std::function<GameObject*(const std::string&)>;

struct Build {
    std::string file;
    // Each callback writes into a field of a component already built, so the queue has to run
    // while those components still exist.
    std::vector<std::pair<std::string, std::function<void(const Resolver&)>>>
        deferred;  // (json path, resolve)

    void Error(const std::string& path, const std::string& what) const {
        Log::Error(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    }
};

// One number fills all three parts, so a scale of 2 becomes (2, 2, 2). On failure out may be
// partly written, so callers pass a scratch vector and apply it only on success.
bool ReadVec3(const json& j, Vec3& out) {
    if (j.is_number()) {
        out = Vec3(j.get<float>());
        return true;
    }
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

void ApplyTransform(const json& j, Transform& t, const std::string& path, Build& b) {
    if (!j.is_object()) {
        b.Error(path, "expected an object with position, rotation and scale");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string p = path + "/" + it.key();
        Vec3 v;
        if (it.key() == "position") {
            // The array test comes first because ReadVec3 also accepts a single number, which is
            // meant for scale only.
            if (it->is_array() && ReadVec3(*it, v))
                t.SetLocalPosition(v);
            else
                b.Error(p, "expected an array of 3 numbers");
        } else if (it.key() == "rotation") {
            if (it->is_array() && ReadVec3(*it, v))
                t.SetLocalEulerAngles(v);
            else
                b.Error(p, "expected Euler angles in degrees, an array of 3 numbers");
        } else if (it.key() == "scale") {
            if (ReadVec3(*it, v))
                t.SetLocalScale(v);
            else
                b.Error(p, "expected an array of 3 numbers or one number");
        } else {
            b.Error(p, "unknown key (position, rotation, scale)");
        }
    }
}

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
    // The component is filled in before it joins the object. It stays at the same heap address
    // when ownership moves, so queued references into its fields remain valid.
    std::unique_ptr<Component> c = type->create();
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
        // The path is copied because the callback runs long after this loop step has ended. The
        // Build is held by reference and must outlive the queue, which it owns.
        ctx.defer = [&b, p](std::function<void(const Resolver&)> fn) {
            b.deferred.emplace_back(p, std::move(fn));
        };
        if (!f->read(*c, *it, ctx)) b.Error(p, ctx.error);
    }
    go.AddComponent(std::move(c));
}

// Real content is a few levels deep; far deeper nesting is bad data and would exhaust the stack.
constexpr int MAX_DEPTH = 64;

// Builds one object and, through recursion, its descendants; null means that this entry is left
// out. The template is handled first because it supplies the object that the other keys then
// override. Listed components and children are added to the clone; they do not replace what it
// already has.
GameObject* BuildObject(const json& j, const std::string& path, Build& b, int depth = 0) {
    // The root has depth 0, so an object at depth 64 is still built, while one at depth 65 is
    // dropped with everything below it.
    if (depth > MAX_DEPTH) {
        b.Error(path, "objects nested more than " + std::to_string(MAX_DEPTH) + " levels deep are left out");
        return nullptr;
    }
    if (!j.is_object()) {
        b.Error(path, "expected an object");
        return nullptr;
    }
    World& w = World::Get();
    GameObject* go = nullptr;
    if (auto t = j.find("template"); t != j.end()) {
        GameObject* templ = t->is_string() ? AssetStore::Get().LoadTemplate(t->get<std::string>()) : nullptr;
        if (!templ) {
            b.Error(path + "/template",
                    t->is_string() ? "no template " + t->get<std::string>() : "expected a template path");
        } else {
            go = CloneDetached(*templ);
            // Sets the template's name as the default; a "name" key handled below can still
            // replace it.
            go->SetName(templ->Name());
        }
    }
    // Also reached when the template could not be loaded, so the remaining keys, components and
    // children still get an object to go on.
    if (!go) go = w.CreateDetached("GameObject");

    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string p = path + "/" + key;
        const json& v = *it;
        // Skipped here because they are handled outside this loop; without this they would be
        // reported as unknown keys.
        if (key == "template" || key == "components" || key == "children") {
            continue;
        } else if (key == "name") {
            if (v.is_string())
                go->SetName(v.get<std::string>());
            else
                b.Error(p, "expected a string");
        } else if (key == "tag") {
            // Checked before SetTag, whose own error names only the object, so that this one can
            // give the file and JSON path.
            if (v.is_string() && TagsAndLayers::IsTag(v.get<std::string>()))
                go->SetTag(v.get<std::string>());
            else
                b.Error(p, v.is_string() ? "tag \"" + v.get<std::string>() + "\" is not in settings/tags"
                                         : "expected a tag name");
        } else if (key == "layer") {
            // Starts out of range, so a value that is neither a whole number nor a string falls
            // through to the error below.
            int layer = -1;
            if (v.is_number_integer())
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
    if (auto c = j.find("components"); c != j.end()) {
        if (!c->is_array())
            b.Error(path + "/components", "expected an array");
        else
            for (size_t i = 0; i < c->size(); ++i)
                AddComponentFrom((*c)[i], *go, path + "/components/" + std::to_string(i), b);
    }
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

// Wraps the resolver so that a path leading nowhere is logged under the JSON path of the field
// that holds it. The callback then gets null and leaves that reference as it was.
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

}  // namespace

std::optional<nlohmann::json> ObjectBuilder::ReadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Name the line and column of the byte where parsing stopped.
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        error = file.string() + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
                ": not valid JSON";
        return std::nullopt;
    }
}

GameObject* ObjectBuilder::BuildTemplateFile(const std::filesystem::path& file) {
    std::string error;
    auto j = ReadFile(file, error);
    if (!j) {
        Log::Error(error);
        return nullptr;
    }
    return BuildTemplate(*j, file.string());
}

GameObject* ObjectBuilder::BuildTemplate(const nlohmann::json& j, const std::string& file) {
    Build b{file, {}};
    GameObject* root = BuildObject(j, "", b);
    if (!root) return nullptr;
    // Paths start below the root, so the root's own name is not part of them.
    ResolveReferences(b, [root](const std::string& path) -> GameObject* {
        if (path.empty() || path == ".") return root;
        Transform* t = root->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    });
    return root;
}

// Both structure checks come before anything is built, so a failure leaves no objects behind. The
// returned roots are still detached, and the caller has to make them live.
std::optional<std::vector<GameObject*>> ObjectBuilder::BuildScene(const nlohmann::json& j,
                                                                  const std::string& file,
                                                                  std::string& error) {
    if (!j.is_object()) {
        error = file + ": /: expected an object with \"objects\"";
        return std::nullopt;
    }
    auto objs = j.find("objects");
    if (objs == j.end() || !objs->is_array()) {
        error = file + ": /objects: expected an array of objects";
        return std::nullopt;
    }
    Build b{file, {}};
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < objs->size(); ++i)
        if (GameObject* go = BuildObject((*objs)[i], "/objects/" + std::to_string(i), b)) roots.push_back(go);
    // An unknown key is only reported and the scene is still built; "name" is accepted but not
    // used here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") b.Error("/" + it.key(), "unknown key");
    ResolveReferences(b, [&roots](const std::string& path) -> GameObject* {
        // The part before the first slash picks the top-level object and the rest is searched
        // below it: "Root/Up" finds the root named "Root", then looks for "Up". Without a slash
        // the root itself is the answer. If several roots share a name, the first in file order
        // decides, even when the rest of the path is not found under it.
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
    return roots;
}

}  // namespace engine

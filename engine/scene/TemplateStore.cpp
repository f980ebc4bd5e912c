/*
 * Builds templates on first use and caches the detached roots, which callers clone. Place and
 * ObjectBuilder call each other for nested templates, with the chain of files in progress as
 * shared state that stops cycles. Complete builds are cached by path, incomplete ones by path and
 * depth.
 */
#include "engine/scene/TemplateStore.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/base/RuntimeContext.h"
#include "engine/log/Log.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

TemplateStore& TemplateStore::Get() {
    return *Ctx().templates;
}

GameObject* TemplateStore::Load(std::string_view path) {
    Placed p = Place(path, 0);
    if (!p.problem.empty()) Log::Error(p.problem);
    return p.root;
}

TemplateStore::Placed TemplateStore::Place(std::string_view path, int depth) {
    const std::string key(path);
    // A template of height 10 fits at depth 54 but not at 55, where it is built again and cut.
    if (auto it = whole.find(key); it != whole.end() && depth + it->second.height <= ObjectBuilder::MAX_DEPTH)
        return {it->second.root, it->second.height, false, {}};
    if (auto it = cut.find({key, depth}); it != cut.end())
        return {it->second.root, it->second.height, true, {}};

    auto file = AssetStore::Get().Resolve(path, AssetKind::Template);
    if (!file) return {};
    const std::string fileKey = file->lexically_normal().string();
    const std::string name = key + file->extension().string();
    // Compares normalized files, not keys, since different paths can lead to one file.
    auto same = std::find_if(chain.begin(), chain.end(), [&](const auto& c) { return c.first == fileKey; });
    if (same != chain.end()) {
        std::string names;
        for (auto it = same; it != chain.end(); ++it) names += it->second + " -> ";
        return {nullptr, 0, true, "template cycle " + names + name + ": left out"};
    }
    if (chain.size() > static_cast<size_t>(ObjectBuilder::MAX_DEPTH))
        return {nullptr, 0, true,
                "templates nested more than " + std::to_string(ObjectBuilder::MAX_DEPTH) + " deep: " + name +
                    " left out"};

    chain.emplace_back(fileKey, name);
    ObjectBuilder::TemplateBuild b = ObjectBuilder::BuildTemplateFile(*file, depth);
    chain.pop_back();
    // Failures are not cached, so the next request tries the file again.
    if (!b.root) return {};
    if (b.cut) {
        cut[{key, depth}] = {b.root, b.height};
    } else {
        // A whole build replaces one that was too tall for this place only when there was none.
        whole.try_emplace(key, Built{b.root, b.height});
    }
    return {b.root, b.height, b.cut, {}};
}

}  // namespace engine

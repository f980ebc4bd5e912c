#pragma once
// Object templates ("Prefab/Tool/penhu", "ui/Win_Loading"): built once from their JSON files under the
// assets folder and kept for the whole run. A template is never live: instantiate it.
//
// A template may start from other templates. The depth limit of the builder (64 levels) counts across
// them: a template placed 10 levels down keeps 54 levels of its own, and what lies past the limit is left
// out with an error line. A template that comes back into its own chain (a.json -> b.json -> a.json) is
// one error line naming the chain and is left out; so is a chain of more than 64 templates.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

class TemplateStore {
  public:
    static TemplateStore& Get();

    // Null when missing or broken (error lines name the file and the JSON path).
    GameObject* Load(std::string_view path);

    // For the builder: the template whose root goes `depth` levels down in what is being built.
    struct Placed {
        GameObject* root = nullptr;  // null when missing, broken or left out
        int height = 0;              // levels below its root
        bool cut = false;            // something was left out for the place it was built for
        std::string problem;  // why it was left out (a cycle, too long a chain), for the caller to report
    };
    Placed Place(std::string_view path, int depth);

  private:
    struct Built {
        GameObject* root;
        int height;
    };
    // Templates built whole, fit for any place with room for their height.
    std::unordered_map<std::string, Built> whole;  // objects owned by the World
    // Templates built for one depth that lost something there (past the limit, or a cycle broken).
    std::map<std::pair<std::string, int>, Built> cut;
    // The templates being built, outermost first: their files (to find cycles) and names (to report them).
    std::vector<std::pair<std::string, std::string>> chain;
};

}  // namespace engine

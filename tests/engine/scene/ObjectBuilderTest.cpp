// Templates and scenes from JSON: what they build, and how bad data is reported without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using nlohmann::json;

namespace {

// Loads templates and scenes from JSON written into a temporary folder, then checks the object
// tree that comes out and the error lines logged for data that cannot be used. The tests share the
// Builder fixture, which points the asset path at its own folder and registers Nozzle, a component
// whose fields cover a float, a string, a vector, an object reference and a list. A test writes
// its files first, then loads them through TemplateStore or SceneManager; the deep nesting test
// hands parsed JSON straight to ObjectBuilder instead. Tests that look at errors create a
// LogCapture before the load they examine.
struct Nozzle : Component {
    float strength = 1;
    std::string label;
    Vec3 offset{0.0f};
    Ref<GameObject> tip;
    std::vector<int> steps;
};

class Builder : public ::testing::Test {
  protected:
    // The two settings files have to be on disk before TagsAndLayers::Load reads them. They give
    // the name "Blood" to a tag and to layer 10, which is how a template can say "layer": "Blood"
    // and end up on layer 10.
    void SetUp() override {
        Write("settings/tags.json", R"({"tags": ["Blood"]})");
        Write("settings/layers.json", R"({"layers": {"10": "Blood"}})");
        Paths::SetAssetsDir(dir);
        TagsAndLayers::Load(dir);
        // The names given here are the JSON keys a Nozzle entry may use. A key without a
        // registration, such as "nope" in the bad template below, is reported as an error.
        ComponentRegistry::Register<Nozzle>("Nozzle")
            .Field("strength", &Nozzle::strength)
            .Field("label", &Nozzle::label)
            .Field("offset", &Nozzle::offset)
            .Field("tip", &Nozzle::tip)
            .Field("steps", &Nozzle::steps);
    }
    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }
    testing_support::TempFolder folder;
    // A reference into folder, so folder has to stay declared above it: members are initialised in
    // the order of declaration.
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(Builder, BuildsObjectsComponentsFieldsAndInnerReferences) {
    Write("Prefab/Tool/penhu.json", R"({
        "name": "penhu", "tag": "Blood", "layer": "Blood", "active": true,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
        "components": [{"type": "Nozzle", "strength": 2.5, "label": "x", "offset": [0, 1, 0],
                        "tip": "Head/Tip", "steps": [1, 2]}],
        "children": [{"name": "Head", "children": [{"name": "Tip"}]}]})");
    GameObject* t = TemplateStore::Get().Load("Prefab/Tool/penhu");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, TemplateStore::Get().Load("Prefab/Tool/penhu")) << "one object per path";
    EXPECT_FALSE(t->IsLive());
    EXPECT_EQ(t->Tag(), "Blood");
    EXPECT_EQ(t->Layer(), 10);
    EXPECT_FLOAT_EQ(t->GetTransform().LocalScale().y, 2);
    auto* n = t->GetComponent<Nozzle>();
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->strength, 2.5f);
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
    // "Head/Tip" is a path from the object that holds the component. The JSON lists components
    // before children, so the reference has to resolve to an object described later in the same
    // file.
    EXPECT_EQ(n->tip.Get(), &t->GetTransform().Find("Head/Tip")->GetGameObject());

    GameObject* clone = Instantiate(*t);
    EXPECT_EQ(clone->Name(), "penhu(Clone)");
    // The clone's reference has to lead to the clone's own Tip. A plain copy of the field would
    // still point into the template.
    EXPECT_EQ(clone->GetComponent<Nozzle>()->tip.Get(),
              &clone->GetTransform().Find("Head/Tip")->GetGameObject());
}

TEST_F(Builder, BadPartsAreReportedWithFileAndJsonPathAndLeftOut) {
    LogCapture log;
    // Puts a different fault in nine places: unknown tag, layer and component type, unregistered
    // keys, values of the wrong type or length, a path to a child that does not exist, and a
    // component without a type. The valid "label" sits among them to show that its neighbours do
    // not spoil it.
    Write("Prefab/Tool/bad.json", R"({
        "name": "bad", "tag": "NoSuchTag", "layer": 40, "colour": 3,
        "components": [{"type": "Nozzle", "strength": "strong", "label": "ok", "nope": 1, "tip": "Missing"},
                       {"type": "Ghost"}, {"notype": true}],
        "children": [{"name": "Kid", "transform": {"position": [1, 2]}}]})");
    GameObject* t = TemplateStore::Get().Load("Prefab/Tool/bad");
    ASSERT_NE(t, nullptr) << "the object is built without the bad parts";
    const std::string file = (dir / "Prefab/Tool/bad.json").string();
    for (const char* where :
         {"/tag", "/layer", "/colour", "/components/0/strength", "/components/0/nope", "/components/0/tip",
          "/components/1/type", "/components/2/type", "/children/0/transform/position"})
        EXPECT_TRUE(log.Has(LogLevel::Error, file + ": " + where + ":")) << where;
    auto* n = t->GetComponent<Nozzle>();
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->strength, 1) << "a bad field keeps its default";
    EXPECT_EQ(n->label, "ok");
    EXPECT_EQ(t->Tag(), "Untagged");
    // Kid's position has two numbers instead of three. That costs it the position, not its place
    // in the tree.
    EXPECT_NE(t->GetTransform().Find("Kid"), nullptr);
}

TEST_F(Builder, BrokenFilesGiveNothingAndNameTheLine) {
    LogCapture log;
    Write("Prefab/Tool/broken.json", "{\n  \"name\": \"x\",\n  oops\n}");
    EXPECT_EQ(TemplateStore::Get().Load("Prefab/Tool/broken"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "broken.json: line 3, column"));
    EXPECT_EQ(TemplateStore::Get().Load("Prefab/Tool/none"), nullptr);
    // A path that climbs out of the assets folder gives null and logs the refusal checked next;
    // the absolute path after it must give null as well.
    EXPECT_EQ(TemplateStore::Get().Load("../outside"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "asset path refused"));
    EXPECT_EQ(TemplateStore::Get().Load("/etc/passwd"), nullptr);
}

TEST_F(Builder, DeepNestingIsCutWithAnErrorInsteadOfExhaustingTheStack) {
    LogCapture log;
    std::string text;
    // Wraps 5000 objects around an empty one, each the single child of the one before, which makes
    // 5001 levels. A builder that recursed through them all would need that many nested calls.
    for (int i = 0; i < 5000; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < 5000; ++i) text += "]}";
    GameObject* t = ObjectBuilder::BuildTemplate(json::parse(text), "deep.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "nested more than 64 levels deep"));
    int depth = 0;
    // Counts steps from parent to child, so the root is at depth 0 and a result of 64 means 65
    // objects in a row.
    for (Transform* cur = &t->GetTransform(); cur->ChildCount() > 0; cur = cur->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(Builder, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
    // The scene gives Spray its name and the template gives it the Nozzle. The object is then
    // found as "Spray" with the template's strength of 3.
    Write("scenes/One.json", R"({"objects": [{"name": "Keep"}, {"name": "Drop"},
                                               {"name": "Spray", "template": "Prefab/Tool/spray"}]})");
    Write("Prefab/Tool/spray.json",
          R"({"name": "spray", "components": [{"type": "Nozzle", "strength": 3}]})");
    Write("scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
    Write("scenes/Broken.json", R"({"objects": 5})");
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    GameObject* keep = FindGameObject("Keep");
    ASSERT_NE(keep, nullptr);
    GameObject* spray = FindGameObject("Spray");
    ASSERT_NE(spray, nullptr);
    EXPECT_FLOAT_EQ(spray->GetComponent<Nozzle>()->strength, 3);
    DontDestroyOnLoad(*keep);
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell after the
    // load below.
    Ref<GameObject> drop(FindGameObject("Drop"));
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_FALSE(drop);
    // Compares pointers: the survivor is the same object, not a new one with that name. Two.json
    // has no "Keep" that could stand in its place.
    EXPECT_EQ(FindGameObject("Keep"), keep);
    EXPECT_NE(FindGameObject("Fresh"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");

    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Broken.json: /objects: expected an array"));
    EXPECT_NE(FindGameObject("Fresh"), nullptr) << "a broken scene leaves the loaded one in place";
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
}

// The number of child steps from the object down its first children.
int FirstChildDepth(GameObject* go) {
    int depth = 0;
    for (Transform* cur = &go->GetTransform(); cur->ChildCount() > 0; cur = cur->GetChild(0)) ++depth;
    return depth;
}

TEST_F(Builder, TemplateCyclesAreOneErrorLineNamingTheChainAndLeftOut) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // asset path, JSON
        const char* load;
        // The files in the order they were entered, joined by arrows and ending with the one that
        // was already being built.
        const char* chain;
        const char* builtWithout;  // child path of the loaded object that exists, without the cycle
    };
    // In the last case a builds b as a child, and b's child "back" asks for a again while a is
    // still being built. The chain reads a, b, a, and "back" stays as an object with nothing below
    // it. The child that names b has no name of its own and takes "b" from the template, hence the
    // path "b/back".
    const std::vector<Case> cases = {
        {"names itself at its root",
         {{"Prefab/Cyc/self", R"({"name": "self", "template": "Prefab/Cyc/self"})"}},
         "Prefab/Cyc/self",
         "Prefab/Cyc/self.json -> Prefab/Cyc/self.json",
         nullptr},
        {"names itself in a child",
         {{"Prefab/Cyc/kid",
           R"({"name": "kid", "children": [{"name": "in", "template": "Prefab/Cyc/kid"}]})"}},
         "Prefab/Cyc/kid",
         "Prefab/Cyc/kid.json -> Prefab/Cyc/kid.json",
         "in"},
        {"two name each other",
         {{"Prefab/Cyc/a", R"({"name": "a", "children": [{"template": "Prefab/Cyc/b"}]})"},
          {"Prefab/Cyc/b", R"({"name": "b", "children": [{"name": "back", "template": "Prefab/Cyc/a"}]})"}},
         "Prefab/Cyc/a",
         "Prefab/Cyc/a.json -> Prefab/Cyc/b.json -> Prefab/Cyc/a.json",
         "b/back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files) Write(path + ".json", text);
        // Created inside the loop so that the count of errors covers this case alone.
        LogCapture log;
        GameObject* t = TemplateStore::Get().Load(c.load);
        ASSERT_NE(t, nullptr) << "the object is built without the cycle";
        const auto errors = log.Messages(LogLevel::Error);
        // Exactly one line: the cycle must be stopped where it closes, not followed until the
        // depth limit adds an error of its own.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.chain), std::string::npos) << errors[0];
        if (c.builtWithout) {
            Transform* kid = t->GetTransform().Find(c.builtWithout);
            ASSERT_NE(kid, nullptr);
            EXPECT_EQ(kid->ChildCount(), 0) << "the cyclic template is left out of " << c.builtWithout;
        }
    }
}

TEST_F(Builder, TheDepthLimitCountsAcrossTemplates) {
    // t0 has t1 as its child, t1 has t2, ... t199 is a leaf: 200 levels, far past the limit.
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        // For i = 0 this is a "children" list whose one entry names Prefab/Chain/t1. For i = 199
        // it is empty, which ends the chain.
        const std::string next =
            i + 1 < n ? R"(, "children": [{"template": "Prefab/Chain/t)" + std::to_string(i + 1) + "\"}]"
                      : "";
        Write("Prefab/Chain/t" + std::to_string(i) + ".json",
              R"({"name": "t)" + std::to_string(i) + "\"" + next + "}");
    }
    LogCapture log;
    GameObject* t = TemplateStore::Get().Load("Prefab/Chain/t0");
    ASSERT_NE(t, nullptr);
    // No file here nests deeper than one child, so the limit can be reached only if the count
    // carries over from one template into the next.
    EXPECT_EQ(FirstChildDepth(t), 64);
    EXPECT_TRUE(log.Has(LogLevel::Error, "nested more than 64 levels deep"));
    // What was cut for the chain does not stick to a template loaded on its own afterwards.
    GameObject* t150 = TemplateStore::Get().Load("Prefab/Chain/t150");
    ASSERT_NE(t150, nullptr);
    // From t150 to t199 there are 200 - 1 - 150 = 49 steps, under the limit of 64, so the whole
    // rest of the chain must be there.
    EXPECT_EQ(FirstChildDepth(t150), n - 1 - 150);
}

TEST_F(Builder, LongChainsOfTemplatesAtTheRootAreCut) {
    const int n = 3000;
    // Each file but the last is nothing more than a reference to the next template. No child level
    // is added on the way, so the limit on object depth would not end this chain; the number of
    // templates entered has a limit and a message of its own.
    for (int i = 0; i < n; ++i)
        Write("Prefab/Root/t" + std::to_string(i) + ".json",
              i + 1 < n ? R"({"template": "Prefab/Root/t)" + std::to_string(i + 1) + "\"}"
                        : R"({"name": "last"})");
    LogCapture log;
    GameObject* t = TemplateStore::Get().Load("Prefab/Root/t0");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "templates nested more than 64 deep"));
    // The chain is cut once, and the templates it passed through on the way add no further lines.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

TEST_F(Builder, NumbersOutOfRangeAreErrorLinesNamingTheFileAndThePlace) {
    struct Case {
        std::string json;
        const char* where;
    };
    // The first three numbers exceed even a double, whose largest value is about 1.8e308, and the
    // error must still name their place. The others fit the JSON number but not the field: 1e300
    // is beyond a float, 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, and
    // 4294967306 is 2^32 + 10 and would pass as layer 10.
    const Case cases[] = {
        {R"({"name": "n", "transform": {"position": [1, 1e400, 2]}})", "/transform/position/1"},
        {R"({"name": "n", "components": [{"type": "Nozzle", "strength": -1e400}]})",
         "/components/0/strength"},
        {R"({"name": "n", "children": [{"name": "k"}, {"layer": 1)" + std::string(400, '0') + "}]}",
         "/children/1/layer"},
        // Values that JSON can hold but the fields cannot.
        {R"({"name": "n", "components": [{"type": "Nozzle", "strength": 1e300}]})", "/components/0/strength"},
        {R"({"name": "n", "components": [{"type": "Nozzle", "steps": [1, 4294967297]}]})",
         "/components/0/steps"},
        {R"({"name": "n", "layer": 4294967306})", "/layer"},
        {R"({"name": "n", "transform": {"scale": 1e300}})", "/transform/scale"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new path for each case, because the store keeps one object per path and would hand
        // back the earlier one.
        const std::string rel = "Prefab/Num/n" + std::to_string(i++);
        const auto file = folder.Write(rel + ".json", c.json);
        LogCapture log;
        TemplateStore::Get().Load(rel);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(file.string() + ": " + c.where + ":"), std::string::npos) << errors[0];
    }
}

TEST_F(Builder, ASceneWithANumberOutOfRangeIsAnErrorLine) {
    // 1e999 is too large for a double. It is the third coordinate, so the path in the error ends
    // in index 2.
    Write("scenes/Huge.json", R"({"objects": [{"name": "a", "transform": {"position": [0, 0, 1e999]}}]})");
    LogCapture log;
    SceneManager::LoadScene("Huge");
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Huge.json: /objects/0/transform/position/2:"), std::string::npos) << errors[0];
}

}  // namespace

namespace {

TEST_F(Builder, AListWithABadElementKeepsItsDefaultWhole) {
    LogCapture log;
    Write("Prefab/List/l.json",
          R"({"name": "l", "components": [{"type": "Nozzle", "steps": [1, 2, "three"]}]})");
    GameObject* t = TemplateStore::Get().Load("Prefab/List/l");
    ASSERT_NE(t, nullptr);
    // The path names the field and "[2]" the third element; the component and object follow in
    // brackets.
    EXPECT_TRUE(log.Has(LogLevel::Error, "/components/0/steps: [2]: expected a number (Nozzle on l)"));
    EXPECT_TRUE(t->GetComponent<Nozzle>()->steps.empty()) << "not the first two elements of a broken list";
}

}  // namespace

// Templates and scenes from JSON: what they build, and how bad data is reported without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using nlohmann::json;

namespace {

// Has one field of each kind the JSON reader must fill: a number, a string, a vector, a reference
// given as a path, and a list. The default strength of 1 matters, because a later test expects it
// to survive a value of the wrong type.
struct Nozzle : Component {
    float strength = 1;
    std::string label;
    Vec3 offset{0.0f};
    Ref<GameObject> tip;
    std::vector<int> steps;
};

class Builder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both settings files must be on disk before TagsAndLayers::Load reads the folder. Without
        // them "Blood" would be an unknown tag and layer, and the first test could not get layer
        // 10 from the name.
        Write("settings/tags.json", R"({"tags": ["Blood"]})");
        Write("settings/layers.json", R"({"layers": {"10": "Blood"}})");
        Paths::SetAssetsDir(dir);
        TagsAndLayers::Load(dir);
        // The names given here are the JSON keys. A key without a registered field, such as "nope"
        // below, is reported as an error.
        ComponentRegistry::Register<Nozzle>("Nozzle")
            .Field("strength", &Nozzle::strength)
            .Field("label", &Nozzle::label)
            .Field("offset", &Nozzle::offset)
            .Field("tip", &Nozzle::tip)
            .Field("steps", &Nozzle::steps);
    }
    void Write(const std::string& rel, const std::string& text) { folder.Write(rel, text); }
    testing_support::TempFolder folder;
    // Declared after the folder because members are initialised in order of declaration, and this
    // refers to the folder's own path.
    const std::filesystem::path& dir = folder.Path();
};

TEST_F(Builder, BuildsObjectsComponentsFieldsAndInnerReferences) {
    Write("Prefab/Tool/penhu.json", R"({
        "name": "penhu", "tag": "Blood", "layer": "Blood", "active": true,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
        "components": [{"type": "Nozzle", "strength": 2.5, "label": "x", "offset": [0, 1, 0],
                        "tip": "Head/Tip", "steps": [1, 2]}],
        "children": [{"name": "Head", "children": [{"name": "Tip"}]}]})");
    // Asset paths are given relative to the assets folder and without the ".json" ending.
    GameObject* t = AssetStore::Get().LoadTemplate("Prefab/Tool/penhu");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, AssetStore::Get().LoadTemplate("Prefab/Tool/penhu")) << "one object per path";
    // A template is only a pattern to copy: it is not live in the world, and Instantiate makes the
    // object that is.
    EXPECT_FALSE(t->IsLive());
    EXPECT_EQ(t->Tag(), "Blood");
    EXPECT_EQ(t->Layer(), 10);
    // A scale written as the single number 2 stands for the same factor on the axes, so y is 2
    // although the JSON has no list.
    EXPECT_FLOAT_EQ(t->GetTransform().LocalScale().y, 2);
    auto* n = t->GetComponent<Nozzle>();
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->strength, 2.5f);
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
    // The path starts at the object that holds the component. It names children that come after
    // the components in the JSON, so it can be resolved only once those children exist.
    EXPECT_EQ(n->tip.Get(), &t->GetTransform().Find("Head/Tip")->GetGameObject());

    GameObject* clone = Instantiate(*t);
    EXPECT_EQ(clone->Name(), "penhu(Clone)");
    // The clone's reference must lead to its own Tip. If it still led to the template's, a change
    // made through the clone would alter the pattern that later copies are made from.
    EXPECT_EQ(clone->GetComponent<Nozzle>()->tip.Get(),
              &clone->GetTransform().Find("Head/Tip")->GetGameObject());
}

TEST_F(Builder, BadPartsAreReportedWithFileAndJsonPathAndLeftOut) {
    LogCapture log;
    // Good and bad parts are mixed on purpose: "label" sits beside a bad "strength", and Kid has a
    // position with two numbers instead of three. Each error must cost only the part it concerns.
    Write("Prefab/Tool/bad.json", R"({
        "name": "bad", "tag": "NoSuchTag", "layer": 40, "colour": 3,
        "components": [{"type": "Nozzle", "strength": "strong", "label": "ok", "nope": 1, "tip": "Missing"},
                       {"type": "Ghost"}, {"notype": true}],
        "children": [{"name": "Kid", "transform": {"position": [1, 2]}}]})");
    GameObject* t = AssetStore::Get().LoadTemplate("Prefab/Tool/bad");
    ASSERT_NE(t, nullptr) << "the object is built without the bad parts";
    const std::string file = (dir / "Prefab/Tool/bad.json").string();
    // Each place is a path into the JSON, with array entries counted from 0. "/components/2/type"
    // is the third component, reported under the key it lacks.
    for (const char* where :
         {"/tag", "/layer", "/colour", "/components/0/strength", "/components/0/nope", "/components/0/tip",
          "/components/1/type", "/components/2/type", "/children/0/transform/position"})
        EXPECT_TRUE(log.Has(LogLevel::Error, file + ": " + where + ":")) << where;
    auto* n = t->GetComponent<Nozzle>();
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->strength, 1) << "a bad field keeps its default";
    EXPECT_EQ(n->label, "ok");
    // The unknown tag is dropped and the object keeps the tag it had by default.
    EXPECT_EQ(t->Tag(), "Untagged");
    EXPECT_NE(t->GetTransform().Find("Kid"), nullptr);
}

TEST_F(Builder, BrokenFilesGiveNothingAndNameTheLine) {
    LogCapture log;
    Write("Prefab/Tool/broken.json", "{\n  \"name\": \"x\",\n  oops\n}");
    EXPECT_EQ(AssetStore::Get().LoadTemplate("Prefab/Tool/broken"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "broken.json: line 3, column"));
    EXPECT_EQ(AssetStore::Get().LoadTemplate("Prefab/Tool/none"), nullptr);
    // A path that climbs out of the assets folder is refused before it can name a file, and so is
    // the absolute one further down. Both give null, as a missing file does.
    EXPECT_EQ(AssetStore::Get().LoadTemplate("../outside"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "asset path refused"));
    EXPECT_EQ(AssetStore::Get().LoadTemplate("/etc/passwd"), nullptr);
}

TEST_F(Builder, DeepNestingIsCutWithAnErrorInsteadOfExhaustingTheStack) {
    LogCapture log;
    std::string text;
    // Each round opens one object and its list of children, so the text holds 5000 nested objects
    // around an empty one. The second loop closes them in the reverse order.
    for (int i = 0; i < 5000; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < 5000; ++i) text += "]}";
    // The JSON is handed over directly, without a file; the second argument is only the name to
    // use in errors.
    GameObject* t = ObjectBuilder::BuildTemplate(json::parse(text), "deep.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "nested more than 64 levels deep"));
    int depth = 0;
    // Counts the steps down from the root, not the objects: 64 steps mean 65 objects with the
    // root. The rest of the branch is cut off, while the part above it is kept.
    for (Transform* cur = &t->GetTransform(); cur->ChildCount() > 0; cur = cur->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(Builder, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
    // Spray takes its components from the template, but the name written in the scene is the one
    // it is found by.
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
    // Held by a Ref, since a raw pointer could not be asked after the load whether its object is
    // still there.
    Ref<GameObject> drop(FindGameObject("Drop"));
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_FALSE(drop);
    // Compares the pointers, so the survivor must be the same object and not a copy made for the
    // new scene.
    EXPECT_EQ(FindGameObject("Keep"), keep);
    EXPECT_NE(FindGameObject("Fresh"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");

    LogCapture log;
    // The scene's data has to be checked before the old scene is taken down; otherwise a failed
    // load would leave an empty world.
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Broken.json: /objects: expected an array"));
    EXPECT_NE(FindGameObject("Fresh"), nullptr) << "a broken scene leaves the loaded one in place";
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
}

}  // namespace

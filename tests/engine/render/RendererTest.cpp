// Renderers, materials and lights from level files; each clone's own material; the render world's lists.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/TemplateStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Gives each test an assets folder of its own, with one small image stored as a texture and as a
// sprite. Tests write a template's JSON there, load it through TemplateStore and look at the
// components it yields, at clones made with Instantiate, or at the log. Materials belong to one
// renderer while textures and sprites are shared from AssetStore, so the tests compare addresses
// as well as values. The last test turns to RenderWorld and follows which components are listed as
// objects are switched off, switched on and destroyed.
class Renderers : public ::testing::Test {
  protected:
    void SetUp() override {
        Paths::SetAssetsDir(folder.Path());
        // Four pixels of four bytes, red, green, blue and alpha: a 2 by 2 image in opaque red.
        const std::vector<uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
        const std::vector<uint8_t> png = ImageCodec::EncodePng(red.data(), 2, 2);
        folder.Write("textures/stain.png", std::string(png.begin(), png.end()));
        folder.Write("Atlas/Item/fly.png", std::string(png.begin(), png.end()));
    }
    // Writes and loads a template.
    GameObject* Template(const std::string& path, const std::string& json) {
        // The file needs its ending, while the store is asked for the path without it. The tests
        // use different paths, so no template stands in for another.
        folder.Write(path + ".json", json);
        return TemplateStore::Get().Load(path);
    }
    // The test framework makes a new fixture object per test, so no files carry over from one test
    // to the next.
    testing_support::TempFolder folder;
};

TEST_F(Renderers, AMeshRendererReadsItsMaterialAndSharesTheStoresTexture) {
    LogCapture log;
    GameObject* t = Template("Prefab/Stain/Wall", R"({"name": "Wall", "components": [
        {"type": "MeshRenderer", "color": [1, 0.5, 0.25, 0.9], "texture": "textures/stain",
         "shader": "transparent", "sortingOrder": 2}]})");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    auto* r = t->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetMaterial().color, Color(1, 0.5f, 0.25f, 0.9f));
    // Equal pointers mean that the material uses the store's texture and has no copy of its own.
    EXPECT_EQ(r->GetMaterial().MainTexture(), AssetStore::Get().LoadTexture("textures/stain"));
    // The width of 2 shows that the image file was really read.
    EXPECT_EQ(r->GetMaterial().MainTexture()->Width(), 2);
    EXPECT_TRUE(r->GetMaterial().IsTransparent());
    EXPECT_EQ(r->sortingOrder, 2);
}

TEST_F(Renderers, EveryCloneOwnsItsMaterialSoFadingOneFadesNoOther) {
    GameObject* t = Template("Prefab/Stain/People", R"({"name": "People", "components": [
        {"type": "MeshRenderer", "color": [1, 1, 1, 1], "texture": "textures/stain"}]})");
    ASSERT_NE(t, nullptr);
    GameObject* a = Instantiate(*t);
    GameObject* b = Instantiate(*t);
    Material& ma = a->GetComponent<MeshRenderer>()->GetMaterial();
    Material& mb = b->GetComponent<MeshRenderer>()->GetMaterial();
    // The addresses are compared first, because with one shared material the checks below would
    // say nothing about cloning.
    ASSERT_NE(&ma, &mb);
    ma.color.a *= 0.94f;
    EXPECT_FLOAT_EQ(ma.color.a, 0.94f);
    EXPECT_FLOAT_EQ(mb.color.a, 1) << "the other clone keeps its colour";
    EXPECT_FLOAT_EQ(t->GetComponent<MeshRenderer>()->GetMaterial().color.a, 1) << "so does the template";
    EXPECT_EQ(ma.MainTexture(), mb.MainTexture()) << "the texture is a shared asset";

    // A clone of a faded live object starts from its colour, and is still its own.
    GameObject* c = Instantiate(*a);
    Material& mc = c->GetComponent<MeshRenderer>()->GetMaterial();
    // The clone copies the object as it is now: it starts from 0.94, not from the template's 1.
    EXPECT_FLOAT_EQ(mc.color.a, 0.94f);
    mc.color.a = 0.5f;
    EXPECT_FLOAT_EQ(ma.color.a, 0.94f);

    // A reference to a material empties when its renderer's object goes.
    Ref<Material> kept(&mb);
    // The name mb refers into the renderer destroyed here, so after this line only the Ref may be
    // asked.
    DestroyImmediate(b);
    // The reference is checked after the end of the frame, when the destroyed object has been
    // dealt with.
    World::Get().EndOfFrame();
    EXPECT_FALSE(kept);
}

TEST_F(Renderers, ABadAssetOrValueIsOneErrorLineNamingTheObjectAndTheRestLoads) {
    const struct {
        const char* component;
        const char* what;
    } cases[] = {
        {R"({"type": "MeshRenderer", "color": [1, 1, 1, 1], "texture": "textures/nothing"})",
         "/components/0/texture: no texture at \"textures/nothing\""},
        {R"({"type": "MeshRenderer", "color": [1, 1, 1], "texture": "textures/stain"})",
         "/components/0/color: expected an array of 4 numbers"},
        {R"({"type": "MeshRenderer", "texture": 7})",
         "/components/0/texture: expected the asset path of a texture"},
        {R"({"type": "SpriteRenderer", "sprite": "Atlas/Item/none"})",
         "/components/0/sprite: no sprite at \"Atlas/Item/none\""},
        {R"({"type": "SpriteRenderer", "sprite": "Atlas/Item/fly", "pixelsPerUnit": 0})",
         "/components/0: SpriteRenderer on Thing: pixelsPerUnit must be above 0"},
        {R"({"type": "Light", "lightType": "spot"})", "/components/0/lightType: expected \"directional\""},
        {R"({"type": "Light", "intensity": -2})",
         "/components/0: Light on Thing: intensity must be 0 or more"},
    };
    // The counter makes the file names t0, t1 and so on in table order. The checks after the loop
    // load t0 and t4 by name, so they depend on the missing texture staying first and the zero
    // pixelsPerUnit fifth.
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // A new capture per case keeps one case's error line out of the next one's count.
        LogCapture log;
        const std::string path = "Prefab/Bad/t" + std::to_string(i++);
        GameObject* t =
            Template(path, std::string(R"({"name": "Thing", "components": [)") + c.component + "]}");
        ASSERT_NE(t, nullptr);
        const auto errors = log.Messages(LogLevel::Error);
        // The count is asserted, not just expected, because the next lines read errors[0].
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(path + ".json: "), std::string::npos) << errors[0];
        // A bad field is named by its own place in the JSON, such as /components/0/color, while a
        // value out of range is named by its component's place.
        EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Thing"), std::string::npos) << errors[0];
        // The two are the object's transform and the faulty component, which stays with whatever
        // could be read.
        EXPECT_EQ(t->GetComponents<Component>().size(), 2u) << "the component is kept";
    }
    GameObject* t = TemplateStore::Get().Load("Prefab/Bad/t0");
    auto* r = t->GetComponent<MeshRenderer>();
    // The missing texture leaves a null, while the colour beside it in the same component is still
    // taken over.
    EXPECT_EQ(r->GetMaterial().MainTexture(), nullptr);
    EXPECT_EQ(r->GetMaterial().color, Color(1, 1, 1, 1));
    // A bad pixelsPerUnit does not cost the component its sprite.
    EXPECT_NE(TemplateStore::Get().Load("Prefab/Bad/t4")->GetComponent<SpriteRenderer>()->GetSprite(),
              nullptr);
}

TEST_F(Renderers, SpritesAndLightsLoadFromTheirFields) {
    GameObject* t = Template("Prefab/Image/fly", R"({"name": "fly", "components": [
        {"type": "SpriteRenderer", "sprite": "Atlas/Item/fly", "color": [1, 1, 1, 0.5], "flipX": true,
         "pixelsPerUnit": 4},
        {"type": "Light", "lightType": "ambient", "color": [0.2, 0.2, 0.3, 1], "intensity": 0.5}]})");
    ASSERT_NE(t, nullptr);
    auto* s = t->GetComponent<SpriteRenderer>();
    ASSERT_NE(s->GetSprite(), nullptr);
    // As with textures, the store hands out one shared sprite for a path.
    EXPECT_EQ(s->GetSprite(), AssetStore::Get().LoadSprite("Atlas/Item/fly"));
    EXPECT_TRUE(s->flipX);
    // Left out of the file, so it keeps its default.
    EXPECT_FALSE(s->flipY);
    // Two pixels at 4 pixels per unit make 0.5 units each way.
    EXPECT_EQ(s->WorldSize(), Vec2(0.5f, 0.5f));
    auto* l = t->GetComponent<Light>();
    EXPECT_EQ(l->lightType, LightType::Ambient);
    EXPECT_FLOAT_EQ(l->intensity, 0.5f);
    GameObject* clone = Instantiate(*t);
    // The clone points at the same sprite, while plain values such as the light's type are copied.
    EXPECT_EQ(clone->GetComponent<SpriteRenderer>()->GetSprite(), s->GetSprite());
    EXPECT_EQ(clone->GetComponent<Light>()->lightType, LightType::Ambient);
}

std::vector<std::string> CameraNames() {
    std::vector<std::string> out;
    // The world is asked again on each call, so the names come in the order the depths give at
    // that moment.
    for (Camera* c : RenderWorld::Get().Cameras()) out.push_back(c->GetGameObject().Name());
    return out;
}

TEST_F(Renderers, TheRenderWorldListsWhatTakesPartCamerasByDepth) {
    // The cameras are made in the order of depths 0, 10, -1, so a list in order of creation would
    // fail the first check.
    GameObject* normal = GameObject::Create("NormalCa");
    normal->AddComponent<Camera>()->depth = 0;
    GameObject* ui = GameObject::Create("UICamera");
    ui->AddComponent<Camera>()->depth = 10;
    GameObject* up = GameObject::Create("UpCa");
    up->AddComponent<Camera>()->depth = -1;
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{"UpCa", "NormalCa", "UICamera"}));

    up->SetActive(false);
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{"NormalCa", "UICamera"}));
    // Disabling the component takes the camera off the list just as deactivating its object does.
    normal->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{"UICamera"}));
    up->SetActive(true);
    normal->GetComponent<Camera>()->SetEnabled(true);
    ui->GetComponent<Camera>()->depth = -5;  // depth read when asked
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{"UICamera", "UpCa", "NormalCa"}));

    GameObject* wall = GameObject::Create("Wall");
    auto* r = wall->AddComponent<MeshRenderer>();
    auto* light = wall->AddComponent<Light>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    // The renderer is added to an object that is already inactive, so it must not be listed until
    // the object is activated.
    hidden->AddComponent<SpriteRenderer>();
    EXPECT_EQ(RenderWorld::Get().MeshRenderers(), (std::vector<MeshRenderer*>{r}));
    EXPECT_EQ(RenderWorld::Get().Lights(), (std::vector<Light*>{light}));
    EXPECT_TRUE(RenderWorld::Get().SpriteRenderers().empty()) << "an inactive object takes no part";
    hidden->SetActive(true);
    EXPECT_EQ(RenderWorld::Get().SpriteRenderers().size(), 1u);

    Destroy(wall);
    // Destroy leaves the removal to the end of the frame, so that has to run before the lists are
    // checked; DestroyImmediate needs no such wait.
    World::Get().EndOfFrame();
    DestroyImmediate(up);
    EXPECT_TRUE(RenderWorld::Get().MeshRenderers().empty());
    EXPECT_TRUE(RenderWorld::Get().Lights().empty());
    // The destroyed camera is gone and the rest keep their order by depth, -5 before 0.
    EXPECT_EQ(CameraNames(), (std::vector<std::string>{"UICamera", "NormalCa"}));
    // A template is never drawn.
    Template("Prefab/Cam/c", R"({"name": "c", "components": [{"type": "Camera"}]})");
    // The two cameras left from above are still the only ones, though the loaded template holds a
    // third.
    EXPECT_EQ(CameraNames().size(), 2u);
}

}  // namespace

// The three rooms as shipped (assets/Prefab/Enviroment/Level_N.json and assets/scenes/Level_N.json,
// written by tools/rooms.py): each loads cleanly, has its four view cameras with only the front view
// on, puts floors, worktops, ledges, tables, counters and walls where the game's tool rules expect
// them, shows every point the game places a tool at through the view that places it, and lays its
// stains and rubbish on the surfaces they belong to.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

const char* const VIEWS[] = {"NormalCa", "UpCa", "LeftCa", "DownCa"};

std::string LevelName(int level) {
    return "Level_" + std::to_string(level);
}

// Copies the level's files, its stains' pictures and the materials into the test's asset folder.
void CopyLevel(scour::test::TestWorld& world, int level) {
    world.CopyProjectAsset("Prefab/Enviroment/" + LevelName(level) + ".json");
    world.CopyProjectAsset("scenes/" + LevelName(level) + ".json");
    const auto textures = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/textures" / LevelName(level);
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(textures, ec))
        world.CopyProjectAsset("textures/" + LevelName(level) + "/" + f.path().filename().string());
    // The surface materials the rooms share.
    const auto materials = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/textures/Materials";
    for (const auto& f : std::filesystem::directory_iterator(materials, ec))
        world.CopyProjectAsset("textures/Materials/" + f.path().filename().string());
}

// Spawns the environment as the game does: at the origin, unrotated; one fixed step lets physics take
// its colliders in.
GameObject* Spawn(int level) {
    GameObject* tpl = TemplateStore::Get().Load("Prefab/Enviroment/" + LevelName(level));
    if (!tpl) return nullptr;
    GameObject* env = Instantiate(*tpl, Vec3(0.0f), Quat(1, 0, 0, 0));
    // The rays here measure the room itself, not the stains, flies and rubbish lying in it.
    if (Transform* hazards = env->GetTransform().Find(LevelName(level) + "/Hazards"))
        hazards->GetGameObject().SetActive(false);
    FrameLoop::Step(0.02f);
    return env;
}

class LevelRoomsTest : public ::testing::TestWithParam<int> {
  protected:
    scour::test::TestWorld world;
};

TEST_P(LevelRoomsTest, TemplateLoadsCleanlyWithFourViewsAndOnlyTheFrontOneOn) {
    const int level = GetParam();
    CopyLevel(world, level);
    LogCapture log;
    GameObject* tpl = TemplateStore::Get().Load("Prefab/Enviroment/" + LevelName(level));
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_EQ(tpl->Name(), LevelName(level));

    for (const char* view : VIEWS) {
        const std::string path = LevelName(level) + "/" + view;
        Transform* t = tpl->GetTransform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        Camera* cam = t->GetGameObject().GetComponent<Camera>();
        ASSERT_NE(cam, nullptr) << path << " has no camera";
        EXPECT_EQ(ComponentRegistry::Of(*cam)->name, "Camera");
        EXPECT_EQ(t->GetGameObject().ActiveSelf(), std::string(view) == "NormalCa") << path;
    }
}

// The level scene is nearly empty: none of what start-up, the UI or the tools bring may be in it, and
// nothing in it or in the environment may be named like a tool's instance.
TEST_P(LevelRoomsTest, SceneAndEnvironmentHoldNothingTheGameBringsItself) {
    const int level = GetParam();
    CopyLevel(world, level);
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene(LevelName(level)));
    GameObject* env = Spawn(level);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Messages(LogLevel::Error));

    const std::vector<std::string> forbiddenTypes = {"Launch", "CoDelegator", "SoundMgr", "UIRootTwoD"};
    const std::vector<std::string> toolClones = {"penhu(Clone)", "Sponge(Clone)", "saozhou(Clone)",
                                                 "boji(Clone)", "Shachongji(Clone)"};
    int objects = 0;
    for (GameObject* go : World::Get().LiveObjects()) {
        if (!go) continue;
        ++objects;
        for (const std::string& name : toolClones) EXPECT_NE(go->Name(), name);
        for (Component* c : go->GetComponents<Component>()) {
            const ComponentType* type = ComponentRegistry::Of(*c);
            if (!type) continue;
            for (const std::string& name : forbiddenTypes) EXPECT_NE(type->name, name) << go->Name();
        }
    }
    EXPECT_GT(objects, 10) << "the scene and the room were both built";
}

// A surface the game's rules rely on: a ray from `from` along `dir` must first meet a collider where
// the coordinate `axis` equals `at`; the rooms' surfaces that matter differ by 5 cm or more (the
// worktop's thickness).
struct Surface {
    int level;
    const char* what;
    Vec3 from;
    Vec3 dir;
    int axis;
    float at;
};

constexpr float RAY_TOLERANCE = 1e-3f;
const Vec3 DOWN{0, -1, 0};
const Vec3 NORTH{0, 0, 1};
const Vec3 EAST{1, 0, 0};
const Vec3 WEST{-1, 0, 0};

const Surface SURFACES[] = {
    {1, "floor under the Left-view shovel", {-13.56f, 2.8f, 11.767f}, DOWN, 1, 0.0f},
    {1, "floor under the Down-view shovel", {-12.762f, 2.8f, 12.291f}, DOWN, 1, 0.0f},
    {1, "floor under the Down-view sponge", {-13.15f, 2.8f, 11.9f}, DOWN, 1, 0.0f},
    {1, "floor under the Left-view sponge", {-13.914f, 2.8f, 11.188f}, DOWN, 1, 0.0f},
    {1, "floor in the corridor right of the counter", {-12.6f, 2.8f, 13.5f}, DOWN, 1, 0.0f},
    {1, "floor in the corridor left of the counter", {-14.37f, 2.8f, 13.5f}, DOWN, 1, 0.0f},
    {1, "worktop under the Up-view sponge", {-13.5f, 2.8f, 12.44f}, DOWN, 1, 0.969f},
    {1, "worktop in front of the wall", {-13.0f, 2.0f, 13.1f}, DOWN, 1, 0.969f},
    {1, "ledge top behind the worktop", {-13.5f, 2.2f, 13.45f}, DOWN, 1, 1.764f},
    {1, "far wall over the worktop", {-13.5f, 1.3f, 11.0f}, NORTH, 2, 13.23f},
    {1, "floor's far end in the corridor", {-12.6f, 0.3f, 11.0f}, NORTH, 2, 13.635f},
    {2, "floor under the shovel", {-23.58f, 2.8f, -5.57f}, DOWN, 1, 0.0f},
    {2, "floor under the Down-view sponge", {-24.5f, 2.8f, -5.45f}, DOWN, 1, 0.0f},
    {2, "north wall where the Left-view sponge presses", {-24.16f, 1.3f, -7.5f}, NORTH, 2, -4.712f},
    {2, "east wall", {-24.0f, 1.3f, -6.5f}, EAST, 0, -21.12f},
    {3, "floor in the west aisle", {-20.1f, 2.8f, 11.2f}, DOWN, 1, 0.0f},
    {3, "floor north of the bench", {-16.681f, 2.8f, 12.6f}, DOWN, 1, 0.0f},
    {3, "floor south of the table", {-17.0f, 2.8f, 10.3f}, DOWN, 1, 0.0f},
    {3, "table top under the Up-view sponge", {-16.866f, 2.8f, 11.371f}, DOWN, 1, 0.95f},
    {3, "counter top under the Down-view shovel", {-15.788f, 2.8f, 11.954f}, DOWN, 1, 0.831f},
    {3, "counter top under the Down-view mop", {-15.552f, 2.8f, 11.733f}, DOWN, 1, 0.831f},
    {3, "west wall", {-19.0f, 0.5f, 10.3f}, WEST, 0, -20.553f},
};

TEST_P(LevelRoomsTest, SurfacesSitWhereTheToolRulesExpectThem) {
    const int level = GetParam();
    CopyLevel(world, level);
    ASSERT_NE(Spawn(level), nullptr);
    int checked = 0;
    for (const Surface& s : SURFACES) {
        if (s.level != level) continue;
        ++checked;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(s.from, s.dir, 20.0f, Physics::DEFAULT_RAYCAST_LAYERS, hit)) << s.what;
        EXPECT_NEAR(hit.point[s.axis], s.at, RAY_TOLERANCE) << s.what << ": hit " << hit.gameObject->Name();
    }
    EXPECT_GT(checked, 0);
}

// The floor's top is y = 0 over the whole region where the level's tools and hazards go.
struct Region {
    float x0, x1, z0, z1;
};
const Region REGIONS[] = {
    {-14.6f, -12.4f, 10.8f, 13.635f}, {-25.0f, -21.4f, -6.0f, -4.9f}, {-20.5f, -15.3f, 10.0f, 12.6f}};

TEST_P(LevelRoomsTest, FloorTopIsAtZeroUnderTheRegion) {
    const int level = GetParam();
    CopyLevel(world, level);
    GameObject* env = Spawn(level);
    ASSERT_NE(env, nullptr);
    Transform* floor = env->GetTransform().Find(LevelName(level) + "/Room/Floor");
    ASSERT_NE(floor, nullptr);
    const Vec3 c = floor->Position();
    const Vec3 half = floor->LossyScale() * 0.5f;  // the unit box, scaled
    const Region& r = REGIONS[level - 1];
    EXPECT_NEAR(c.y + half.y, 0.0f, 1e-4f);
    EXPECT_LE(c.x - half.x, r.x0);
    EXPECT_GE(c.x + half.x, r.x1);
    EXPECT_LE(c.z - half.z, r.z0);
    EXPECT_GE(c.z + half.z, r.z1);
}

// Where the game puts a tool in a view: the view camera's position plus an offset in world axes, or a
// fixed point.
struct Placement {
    int level;
    const char* view;
    const char* what;
    bool fromCamera;
    Vec3 p;
};

const Vec3 KETTLE{-0.59f, -1.21f, 2.4f};
const Vec3 SPONGE{-0.264f, -1.3f, 2.05f};
const Vec3 INSECTICIDE{0.002f, -0.828f, 1.646f};
const Vec3 MOP{0.223f, -1.752f, 1.745f};

const Placement PLACEMENTS[] = {
    {1, "LeftCa", "insecticide", true, INSECTICIDE},
    {1, "LeftCa", "mop", true, MOP},
    {1, "LeftCa", "shovel", false, {-13.56f, 0.0f, 11.767f}},
    {1, "DownCa", "mop", true, MOP},
    {1, "DownCa", "shovel", false, {-12.762f, 0.0f, 12.291f}},
    {1, "UpCa", "kettle", true, {-0.59f, -0.21f, 2.4f}},
    {1, "UpCa", "sponge", false, {-13.5f, 0.969f, 12.44f}},
    {1, "DownCa", "sponge", false, {-13.15f, 0.096f, 11.9f}},
    {1, "LeftCa", "sponge", false, {-13.914f, 0.111f, 11.188f}},
    {1, "NormalCa", "sparkle", false, {-12.93793f, 0.878f, 13.18762f}},
    {2, "DownCa", "mop", true, MOP},
    {2, "DownCa", "shovel", false, {-23.58f, 0.0f, -5.57f}},
    {2, "UpCa", "kettle", true, KETTLE},
    {2, "UpCa", "sponge", true, SPONGE},
    {2, "LeftCa", "kettle", true, {-0.19f, 1.79f, 3.0f}},
    {2, "LeftCa", "sponge", true, {0.136f, 0.7f, 3.05f}},
    {2, "DownCa", "kettle", true, {-0.59f, -1.71f, 2.5f}},
    {2, "DownCa", "sponge", false, {-24.5f, 0.06f, -5.45f}},
    {2, "NormalCa", "sparkle", false, {-23.458f, 0.625f, -4.95855f}},
    {3, "DownCa", "mop", false, {-15.552f, 1.333f, 11.733f}},
    {3, "DownCa", "shovel", false, {-15.788f, 0.831f, 11.954f}},
    {3, "LeftCa", "kettle", false, {-17.899f, 0.561f, 10.356f}},
    {3, "LeftCa", "sponge", false, {-18.0f, 0.56f, 10.5f}},
    {3, "UpCa", "kettle", false, {-16.8f, 1.214f, 11.154f}},
    {3, "UpCa", "sponge", false, {-16.866f, 0.95f, 11.371f}},
    {3, "DownCa", "kettle", false, {-16.8f, 1.214f, 11.154f}},
    {3, "DownCa", "sponge", false, {-15.685f, 0.176f, 11.247f}},
    {3, "NormalCa", "sparkle", false, {-17.125f, 1.413f, 11.383f}},
};

TEST_P(LevelRoomsTest, EveryPlacementIsOnItsViewsScreenInFrontOfTheCamera) {
    const int level = GetParam();
    CopyLevel(world, level);
    Screen::SetSize(720, 1280);
    GameObject* env = Spawn(level);
    ASSERT_NE(env, nullptr);
    int checked = 0;
    for (const Placement& pl : PLACEMENTS) {
        if (pl.level != level) continue;
        ++checked;
        Transform* t = env->GetTransform().Find(LevelName(level) + "/" + pl.view);
        ASSERT_NE(t, nullptr) << pl.view;
        Camera* cam = t->GetGameObject().GetComponent<Camera>();
        ASSERT_NE(cam, nullptr) << pl.view;
        const Vec3 world = pl.fromCamera ? t->Position() + pl.p : pl.p;
        const Vec3 s = cam->WorldToScreenPoint(world);
        const std::string where = std::string(pl.view) + " " + pl.what + " at screen (" +
                                  std::to_string(s.x) + ", " + std::to_string(s.y) + ") depth " +
                                  std::to_string(s.z);
        EXPECT_GT(s.z, cam->nearClipPlane) << where;
        EXPECT_GE(s.x, 0.0f) << where;
        EXPECT_LE(s.x, 720.0f) << where;
        EXPECT_GE(s.y, 0.0f) << where;
        EXPECT_LE(s.y, 1280.0f) << where;
    }
    EXPECT_GT(checked, 0);
}

// Each stain lies on the surface it is painted on (a wall, a top, a person, the floor), and each piece
// of rubbish rests on the floor or the top under it: a ray from in front of the stain, or from above
// the piece, meets the room right behind it.
TEST_P(LevelRoomsTest, StainsLieOnTheirSurfacesAndRubbishRestsOnWhatIsUnderIt) {
    const int level = GetParam();
    CopyLevel(world, level);
    GameObject* env = Spawn(level);
    ASSERT_NE(env, nullptr);
    Transform* hazards = env->GetTransform().Find(LevelName(level) + "/Hazards");
    ASSERT_NE(hazards, nullptr);
    constexpr float BACK_OFF = 0.3f;
    constexpr float GAP = 0.012f;  // how far a stain may float in front of its surface
    int stains = 0, pieces = 0;
    for (int i = 0; i < hazards->ChildCount(); ++i) {
        const Transform& t = *hazards->GetChild(i);
        const GameObject& go = t.GetGameObject();
        RaycastHit hit;
        if (go.CompareTag("Blood") || go.CompareTag("GroundBlood")) {
            ++stains;
            const Vec3 facing = t.Rotation() * Vec3(0, 0, -1);  // the quad is seen from its -z side
            ASSERT_TRUE(Physics::Raycast(t.Position() + facing * BACK_OFF, -facing, 1.0f,
                                         Physics::DEFAULT_RAYCAST_LAYERS, hit))
                << go.Name() << " has nothing behind it";
            EXPECT_NEAR(hit.distance, BACK_OFF, GAP) << go.Name() << " is not on " << hit.gameObject->Name();
        } else if (go.CompareTag("Obstacle") || go.CompareTag("Target")) {
            ++pieces;
            ASSERT_TRUE(Physics::Raycast(t.Position() + Vec3(0, BACK_OFF, 0), DOWN, 1.0f,
                                         Physics::DEFAULT_RAYCAST_LAYERS, hit))
                << go.Name() << " has nothing under it";
            EXPECT_NEAR(hit.distance, BACK_OFF, 1e-3f)
                << go.Name() << " does not rest on " << hit.gameObject->Name();
        }
    }
    EXPECT_GT(stains, 0);
    EXPECT_GT(pieces, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoomsTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return LevelName(info.param); });

}  // namespace

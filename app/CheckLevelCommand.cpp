// scour check-level [N...]: the level designers' checker. For each level (every shipped one by default) it
// reads the level's script "levels/Level_N.json", the scene "scenes/Level_N" and the environment template "Prefab/Enviroment/Level_N" the way the game
// does, and checks what the game's code looks up by name: the four view cameras under "Level_N", only
// "NormalCa" active, and no startup, UI root or manager objects in the scene; the hazards in the room
// (stains, flies, rubbish: their counts, tags, layers, colliders, bodies, textures and pictures);
// the places the level's script puts each tool at (seen by the view's camera, inside the room); the
// room's geometry (CheckLevelGeometry.h: finite positions inside the room, no scale of 0, meshes with
// area, hazards resting on something); and,
// once, the five tool templates. Every problem is an error line; the command prints "Level_N: ok" for a
// level without one and exits 1 when any line was reported.
#include <algorithm>
#include <fstream>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckLevelGeometry.h"
#include "app/CheckLevelScreen.h"
#include "app/Subcommands.h"

#include <fmt/format.h>

#include <optional>
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "game/gameplay/LevelScript.h"
#include "game/gameplay/TextureWiper.h"
#include "game/gameplay/ToolPlacement.h"
#include "game/level/LevelMgr.h"
#include "game/launch/GameRegistry.h"

namespace app {
namespace {

// A raw string, so its quotes and line breaks print as typed. The limits it quotes are written out
// by hand: 0.15 repeats MAX_STROKE_SHARE, and 1/32 and 2/255 repeat the frame test in CheckStain,
// so a change to one of those needs a change here too.
constexpr const char* HELP = R"(usage: scour check-level [--report FILE] [N...]

Checks the levels N (every level, 1 up to the last assets/levels/Level_N.json, when none is
named) the way the game reads them: the level's script assets/levels/Level_N.json, the scene
assets/scenes/Level_N.json and the room assets/Prefab/Enviroment/Level_N.json (--assets names
another assets folder), and once the tool templates under assets/Prefab/Tool. It reports
what would make a level break or impossible to finish:
  - the four view cameras under "Level_N" (NormalCa, UpCa, LeftCa, DownCa), only NormalCa
    active; no start-up, UI root or manager objects in the level's scene;
  - the stains, flies and rubbish: how many the level's script cleans, their tags, layers,
    colliders, bodies, textures and pictures; no stain texture showing its quad (alpha
    above 2/255 in its outer 1/32) or wiped more than 0.15 by one stroke of the brush; every fly and piece starting inside the reach
    areas of a rubbish job's view, and every such view with reach areas;
  - every place the level's script puts a tool at: seen by the view's camera, inside the room;
  - positions finite and inside the room, no scale of 0, meshes with area, and every stain,
    fly and piece of rubbish resting on something of the room (not inside it, not under
    the floor);
  - on the 720x1280 screen, in the view of each job: no control of the HUD over a hazard the
    job works; every such hazard reachable by its tool (the kettle and the sponge, the spray,
    the mop) from a pointer position off the controls; the tool's working point (its
    template's child "WorkPoint") at most 48 px from the finger, the dustpan's too; every
    button of the HUD at least 88x88 px.

--report FILE writes one JSON object a line: each hazard's and each control's rectangle per
view ({"level","view","kind":"hazard"|"control","name","rect":[x0,y0,x1,y1]}, pixels, y
down), one reaching pointer per hazard and tool ({"kind":"reach","pointer","work","tool"})
and each stain's share wiped by one stroke ({"level","kind":"stroke","name","share"}).

Each problem is one error line naming the file, the object and the rule. A level without
one prints "Level_N: ok".

Exit status: 0 when every level is ok; 1 when any error line was reported; 2 for a bad
command line.
)";
// Each name is looked up as a child path, "Level_N/<view>", inside the environment template, so
// the spelling must match the template's objects exactly.
constexpr const char* VIEWS[] = {"NormalCa", "UpCa", "LeftCa", "DownCa"};
// Components a level scene must not hold: a second start-up, a second UI root, managers that would
// destroy their whole object as duplicates.
constexpr const char* FORBIDDEN[] = {"Launch", "UIRootTwoD", "CoDelegator", "SoundMgr"};

// Builds the level's scene for real, since the forbidden components can be seen only on built
// objects. A file that cannot be read or built gives one error line and ends this check alone; the
// caller goes on to the room.
void CheckScene(const std::string& level) {
    const auto file = engine::Paths::AssetsDir() / "scenes" / (level + ".json");
    std::string error;
    auto j = engine::JsonFile::Read(file, error);
    if (!j) {
        engine::Log::Error(error);
        return;
    }
    auto roots = engine::ObjectBuilder::BuildScene(*j, file.string(), error);
    if (!roots) {
        engine::Log::Error(error);
        return;
    }
    // Each root is destroyed as soon as its own walk is over, so no object of this scene is left
    // when the next level's scene is built. The walk must come first, as it reads the live
    // components.
    for (engine::GameObject* root : *roots) {
        root->VisitHierarchy(true, [&](const engine::GameObject& go) {
            // Types are compared by their registered name, and every match is a line of its own:
            // an object with both "Launch" and "SoundMgr" gives two.
            for (const auto& c : go.Components())
                for (const char* type : FORBIDDEN)
                    if (c->TypeName() == type)
                        engine::Log::Error(file.string() + ": " + go.Name() + " has a " + type +
                                           ": a level scene must not (it is in the first scene)");
            return true;
        });
        engine::DestroyImmediate(root);
    }
}

using Report = std::vector<nlohmann::json>;

// Declared ahead because CheckEnvironment calls these three, which are defined further down.
void CheckHazards(const std::string& path, const std::string& level, const scour::LevelScript& script,
                  const engine::GameObject& env, Report* report);
void CheckReach(const std::string& where, const scour::LevelScript& script, const engine::GameObject& go);
void CheckPlacements(const std::string& path, const std::string& level, const scour::LevelScript& script,
                     const engine::GameObject& env);

// Runs the checks of one room in an order that matters: the geometry comes first because its error
// lines decide which pieces skip the reach check, and both results are handed to CheckScreen last.
// Without a template there is nothing to look at, so it stops after one line. A null report means
// that no report lines are gathered.
void CheckEnvironment(const std::string& level, const scour::LevelScript& script,
                      const std::vector<HudControl>& controls, Report* report) {
    const std::string path = "Prefab/Enviroment/" + level;
    engine::GameObject* env = engine::TemplateStore::Get().Load(path);
    if (!env) {
        engine::Log::Error(path + ": no environment template (the level cannot show its room)");
        return;
    }
    for (const char* view : VIEWS) {
        const std::string child = level + "/" + view;
        // A missing view is reported here and skipped; CheckPlacements later passes over places in
        // that view without a second line.
        engine::Transform* t = env->GetTransform().Find(child);
        if (!t) {
            engine::Log::Error(path + ": no view object " + child);
            continue;
        }
        if (!t->GetGameObject().GetComponent<engine::Camera>())
            engine::Log::Error(path + ": " + child + " has no Camera");
        // The view is made a std::string because comparing two char pointers with == would compare
        // addresses, not text.
        const bool shouldBeActive = std::string(view) == "NormalCa";
        if (t->GetGameObject().ActiveSelf() != shouldBeActive)
            engine::Log::Error(path + ": " + child +
                               (shouldBeActive ? " must be active at start"
                                               : " must be inactive at start (only NormalCa is)"));
    }
    // A piece whose place breaks a geometry rule is not checked against the reach areas as well: one line
    // for one misplaced piece.
    struct Misplaced : engine::LogListener {
        // The lines are copied into strings, as a string_view does not own its text and these are
        // read after the log call has returned.
        std::vector<std::string> lines;
        void OnLog(engine::LogLevel l, std::string_view m) override {
            if (l == engine::LogLevel::Error) lines.emplace_back(m);
        }
    } misplaced;
    // Listening spans CheckGeometry alone, so the lines gathered are geometry errors and nothing
    // else. The listener is a local object, so it must be removed before this function returns or
    // the log would keep a pointer to a dead one.
    engine::Log::AddListener(&misplaced);
    CheckGeometry(path, level, *env);
    engine::Log::RemoveListener(&misplaced);
    CheckHazards(path, level, script, *env, report);
    std::vector<std::string> outOfReach;  // pieces starting off the mop's floor
    env->VisitHierarchy(true, [&](const engine::GameObject& go) {
        // Stains are left out of the reach check: it concerns what the mop sweeps, which is the
        // flies and the rubbish.
        if (!go.CompareTag("Fly") && !go.CompareTag("Obstacle") && !go.CompareTag("Target")) return true;
        const std::string where = path + ": " + go.Name();
        // Matches on the start of the line, "path: name:", which is how GeometryCheck::Error
        // begins its lines; change one format and the other must follow. The closing colon keeps
        // "Can" from matching a line about "Can2". The match goes by name, so it covers every
        // object of that name.
        for (const std::string& line : misplaced.lines)
            if (line.rfind(where + ":", 0) == 0) return true;
        // CheckReach returns nothing, so a capture that lives for this one call turns its error
        // line into a yes or no. The entry stored is the same "path: name:" start that the
        // geometry lines have.
        engine::LogCapture reach;
        CheckReach(where, script, go);
        if (reach.Count(engine::LogLevel::Error) > 0) outOfReach.push_back(where + ":");
        return true;
    });
    // After this the list mixes bare "path: name:" starts with whole geometry lines; both begin
    // alike, so a reader of the list can test an object by prefix.
    outOfReach.insert(outOfReach.end(), misplaced.lines.begin(), misplaced.lines.end());
    CheckPlacements(path, level, script, *env);
    CheckScreen(path, level, script, *env, controls, outOfReach, report);
}

// Works on layer names, so the project's layers must have been loaded first; RunCheckLevelCommand
// does that before any check.
bool OnRayLayer(int layer) {
    const std::string& name = engine::TagsAndLayers::LayerToName(layer);
    return name == "Tool" || name == "Blood" || name == "GroundBlood";
}

// The name is the picture's file name: a piece called "Can" needs "Prefab/Image/Can". The tests
// stop at the first that fails, so the sprite is asked for only when the template and its renderer
// exist.
void CheckPicture(const std::string& where, const std::string& name) {
    const std::string path = "Prefab/Image/" + name;
    engine::GameObject* picture = engine::TemplateStore::Get().Load(path);
    if (!picture || !picture->GetComponent<engine::SpriteRenderer>() ||
        !picture->GetComponent<engine::SpriteRenderer>()->GetSprite())
        engine::Log::Error(where + ": no picture template " + path +
                           " with a sprite (the HUD stalls when the shovel empties)");
}

// The most of a stain's non-transparent pixels one press of the sponge may change.
constexpr float MAX_STROKE_SHARE = 0.15f;

// A wrong layer or a missing collider is reported and the check goes on, but a missing texture
// ends it, since everything after reads pixels. The textures list carries the stains already seen
// in this room, and this stain's texture is added to it.
void CheckStain(const std::string& where, const std::string& level, const engine::GameObject& go,
                std::vector<const engine::Texture2D*>& textures, Report* report) {
    if (engine::TagsAndLayers::LayerToName(go.Layer()) != go.Tag())
        engine::Log::Error(where + ": a stain must be on the layer named like its tag, " + go.Tag());
    if (!go.GetComponent<engine::MeshCollider>())
        engine::Log::Error(where +
                           ": a stain needs a MeshCollider (the wipe reads the hit's texture coordinate)");
    const auto* renderer = go.GetComponent<engine::MeshRenderer>();
    // A missing renderer and a missing texture both end up as a null tex, so past the next test
    // the renderer is known to be there and can be used without another check.
    const engine::Texture2D* tex = renderer ? renderer->GetMaterial().mainTexture.Get() : nullptr;
    if (!tex) {
        engine::Log::Error(where + ": a stain needs a MeshRenderer with a texture");
        return;
    }
    if (renderer->GetMaterial().color.a <= 0.6f)
        engine::Log::Error(where +
                           ": a stain's colour must start with alpha above 0.6 (it counts as soaked)");
    // Compares pointers, so two separate textures with equal pixels pass. A texture is added even
    // when it is a repeat: with three stains on one texture the second gives one line and the
    // third gives two.
    for (const engine::Texture2D* other : textures)
        if (other == tex) engine::Log::Error(where + ": shares its texture with another stain");
    textures.push_back(tex);
    // Counts the pixels that still have something to wipe. The four bytes are joined with OR, so
    // (0, 0, 0, 5) counts and only (0, 0, 0, 0) does not. The sizes are widened before multiplying
    // so that a large texture does not overflow int.
    size_t dirty = 0;
    const uint8_t* px = tex->Data();
    const size_t count = static_cast<size_t>(tex->Width()) * static_cast<size_t>(tex->Height());
    for (size_t i = 0; i < count; ++i)
        dirty += (px[i * 4] | px[i * 4 + 1] | px[i * 4 + 2] | px[i * 4 + 3]) != 0;
    // Around the stain the picture must not show: its outer frame (1/32 of a side, at least one pixel)
    // holds no pixel with alpha above 2/255, or the quad's square shows in the room.
    const int w = tex->Width(), h = tex->Height();
    // The shorter side sets the frame: 256x128 gives 128 / 32 = 4 pixels, and 20x20 would give 0,
    // which is raised to 1 so that the edge is still looked at.
    const int frame = std::max(1, std::min(w, h) / 32);
    int shown = 0;
    // The least of a pixel's distances to the four sides tells whether it is in the frame. With a
    // frame of 4, x = 3 is in it and x = 4 is not, unless another side is near. An alpha byte of 2
    // passes and 3 is counted.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::min({x, y, w - 1 - x, h - 1 - y}) < frame && px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 2)
                ++shown;
    if (shown > 0)
        engine::Log::Error(where + fmt::format(": its texture shows a quad ({} pixels of its outer {} px have alpha "
                                               "above 2/255)",
                                               shown, frame));
    // A stain takes several strokes: one press of the brush changes at most 15% of what can be wiped.
    const float stroke = scour::TextureWiper::StrokeShare(*tex);
    // The report gets the share rounded to four decimals, while the test below uses the full
    // value: 0.15004 is reported as 0.1500 and still fails.
    if (report)
        report->push_back({{"level", level}, {"kind", "stroke"}, {"name", go.Name()},
                           {"share", std::round(stroke * 10000.0f) / 10000.0f}});
    if (stroke > MAX_STROKE_SHARE)
        engine::Log::Error(where + fmt::format(": one stroke of the {} px brush wipes {:.2f} of its texture ({}x{}), "
                                               "more than the stroke share {:.2f}",
                                               scour::TextureWiper::BRUSH, stroke, w, h, MAX_STROKE_SHARE));
    // A stain is clean once more than its share of the texture is wiped: fewer pixels to rub away and
    // it never is.
    const double share = scour::TextureWiper::Threshold(go);
    // Clean means wiping more than the share, so having exactly the share left to wipe is not
    // enough: 1024 dirty pixels of 4096 are 0.25, and a share of 0.25 fails while 0.2 passes. An
    // empty texture is caught first, before the division by its pixel count.
    if (share < 0 || share >= 1)
        engine::Log::Error(where + fmt::format(": its Stain share {} must be from 0 to below 1", share));
    else if (count == 0 || static_cast<double>(dirty) / static_cast<double>(count) <= share)
        engine::Log::Error(where + fmt::format(": too much of the texture is clear (0, 0, 0, 0): with {:.2f} to "
                                               "wipe away it cannot be wiped clean",
                                               share));
}

// The name test is a prefix test: "fly" and "fly2" pass, "deadfly" does not. CheckPiece refuses
// the same prefix, so the name alone tells flies from rubbish.
void CheckFly(const std::string& where, const engine::GameObject& go) {
    if (go.Name().rfind("fly", 0) != 0) engine::Log::Error(where + ": a fly's name must start with \"fly\"");
    const auto* animator = go.GetComponent<engine::Animator>();
    if (!animator || !animator->HasState("death1"))
        engine::Log::Error(where + ": a fly needs an Animator with the state \"death1\"");
    if (go.GetComponents<engine::Collider>().size() < 2 || !go.GetComponent<engine::Rigidbody>())
        engine::Log::Error(where +
                           ": a fly needs two colliders and a Rigidbody (the second collider keeps "
                           "the dead fly on the floor, to be swept)");
}

// One collider that is not a trigger is enough; triggers beside it do no harm. The object's name
// also picks its picture, so renaming a piece in the room means having a picture template of the
// new name.
void CheckPiece(const std::string& where, const engine::GameObject& go) {
    bool solid = false;
    for (const auto* c : go.GetComponents<engine::Collider>()) solid = solid || !c->isTrigger;
    if (!solid || !go.GetComponent<engine::Rigidbody>())
        engine::Log::Error(where +
                           ": a piece of rubbish needs a Rigidbody and a collider that is not a trigger");
    if (OnRayLayer(go.Layer()))
        engine::Log::Error(where +
                           ": a piece of rubbish must not be on the layers Tool, Blood or GroundBlood");
    if (go.Name().rfind("fly", 0) == 0)
        engine::Log::Error(where + ": a piece of rubbish must not be named like a fly");
    CheckPicture(where, go.Name());
}

// A fly or piece starts where the mop of some rubbish job's view reaches (inside that view's reach areas);
// one outside them all would be slid there at once, or, in a view without areas, might never be swept.
void CheckReach(const std::string& where, const scour::LevelScript& script, const engine::GameObject& go) {
    // Stays false when no rubbish job's view has areas, and then nothing is said of the piece,
    // since CheckHazards reports each such view once. If one view has areas that miss the piece
    // and another has none, the piece is still reported.
    bool anyArea = false;
    // The test is on the object's own position, not on its box, so a wide piece may stick out of
    // an area and pass.
    const engine::Vec3 at = go.GetTransform().Position();
    for (const scour::Job& job : script.jobs) {
        if (job.hazard != scour::Hazard::Rubbish) continue;
        const std::vector<scour::ReachArea>* areas = script.Reach(job.view);
        if (!areas) continue;
        anyArea = true;
        if (scour::AnyHolds(*areas, at)) return;
    }
    if (anyArea)
        engine::Log::Error(where + ": starts at (" + fmt::format("{:.3f}, {:.3f}, {:.3f}", at.x, at.y, at.z) +
                           "), outside the reach areas of every rubbish job's view (rubbish/reach in the "
                           "level's script)");
}

// The room holds exactly the stains, flies and rubbish its script's jobs clean (the shovel fills on exact
// counts); the dead flies are swept as rubbish too.
void CheckHazards(const std::string& path, const std::string& level, const scour::LevelScript& script,
                  const engine::GameObject& env, Report* report) {
    // One walk sorts the room's objects by tag, checks each by the rules of its kind and counts
    // it. The counts are compared with the script only after the walk, when they are complete.
    int stains = 0, flies = 0, pieces = 0;
    // New for each room, so stains of different levels may use the same texture.
    std::vector<const engine::Texture2D*> textures;
    env.VisitHierarchy(true, [&](const engine::GameObject& go) {
        const std::string where = path + ": " + go.Name();
        if (go.CompareTag("Blood") || go.CompareTag("GroundBlood")) {
            ++stains;
            CheckStain(where, level, go, textures, report);
        } else if (go.CompareTag("Fly")) {
            ++flies;
            CheckFly(where, go);
        } else if (go.CompareTag("Obstacle") || go.CompareTag("Target")) {
            ++pieces;
            CheckPiece(where, go);
        }
        return true;
    });
    for (const scour::Job& job : script.jobs)
        if (job.hazard == scour::Hazard::Rubbish && !script.Reach(job.view))
            engine::Log::Error(path + ": the " + job.viewName +
                               " view's rubbish job has no reach areas (rubbish/reach in the level's script): "
                               "a piece swept out of the mop's reach there would stay out");
    // All flies share the one picture "fly", so it is checked once for the room and not for each
    // fly.
    if (flies > 0) CheckPicture(path, "fly");
    using scour::Hazard;
    // The script's rubbish total includes the dead flies, which carry the tag "Fly" in the room,
    // so they are taken off to get the pieces: a total of 8 with 3 flies means 5 objects tagged
    // "Obstacle" or "Target".
    struct {
        int stains, flies, pieces;
    } const want = {script.Total(Hazard::Stain), script.Total(Hazard::Fly),
                    script.Total(Hazard::Rubbish) - script.Total(Hazard::Fly)};
    // Too many is as wrong as too few, and any difference gives a single line with all three pairs
    // of numbers.
    if (stains != want.stains || flies != want.flies || pieces != want.pieces)
        engine::Log::Error(path + ": " + std::to_string(stains) + " stains, " + std::to_string(flies) +
                           " flies and " + std::to_string(pieces) +
                           " pieces of rubbish; the level's script cleans exactly " +
                           std::to_string(want.stains) + ", " + std::to_string(want.flies) + " and " +
                           std::to_string(want.pieces));
}

// Every fixed place the level's script puts a tool at (a point, or the view's camera plus the tool's
// offset) must be seen by that view's camera and lie inside the room. ("Unchanged" places are where the
// player left the tool.)
void CheckPlacements(const std::string& path, const std::string& level, const scour::LevelScript& script,
                     const engine::GameObject& env) {
    // Empty when the template has no "Level_N/Room" or no usable mesh under it; then the places
    // are tested against the camera alone.
    const std::optional<engine::Bounds> room = RoomBounds(env, level);
    // The slack on each side, equal to ROOM_MARGIN in CheckLevelGeometry.cpp; keep the two alike.
    // In a room ending at x = 2, a tool at 2.04 passes and one at 2.06 does not.
    constexpr float MARGIN = 0.05f;
    auto check = [&](std::string_view view, scour::ToolSlot slot, const scour::Placement& row, const char* how) {
        if (row.pos == scour::Placement::Pos::Unchanged) return;
        const engine::Transform* t = env.GetTransform().Find(level + "/" + std::string(view));
        const auto* camera = t ? t->GetGameObject().GetComponent<engine::Camera>() : nullptr;
        if (!camera) return;  // reported with the views
        // A fixed row holds a world position. In the other case its value is a shift added to the
        // camera's position and the tool's offset: a camera at (0, 2, 0), an offset of (0, -0.5,
        // 1) and a value of (0.1, 0, 0) give (0.1, 1.5, 1).
        const engine::Vec3 at = row.pos == scour::Placement::Pos::Fixed
                                    ? row.value
                                    : t->Position() + scour::ToolOffset(slot) + row.value;
        const engine::Vec3 s = camera->WorldToScreenPoint(at);
        const std::string what = fmt::format("{}: {} in {} ({}) at ({:.3f}, {:.3f}, {:.3f})", path,
                                             scour::InstanceName(slot), view, how, at.x, at.y, at.z);
        // A depth of 0 or less is at or behind the camera, where x and y mean nothing. Points
        // right on the picture's border pass. The room is tested only for a place the camera sees,
        // so a place gives at most one line.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(camera->PixelWidth()) ||
            s.y > static_cast<float>(camera->PixelHeight()))
            engine::Log::Error(what + " is not in front of the view's camera, inside its picture");
        else if (room && (glm::any(glm::lessThan(at, room->min - MARGIN)) ||
                          glm::any(glm::greaterThan(at, room->max + MARGIN))))
            engine::Log::Error(what + " is outside the room");
    };
    // Each job's tool in its view; the mop brings the shovel, the kettle's soaking the sponge.
    for (const scour::Job& job : script.jobs) {
        const std::string_view view = scour::CameraName(job.view);
        // A mop job thus checks two places, the mop's and the shovel's, and a stain job checks its
        // own tool's and the sponge's, all in the job's view.
        check(view, job.tool, script.HandedOver(job.tool, view), "handed over by the script");
        if (job.tool == scour::ToolSlot::Mop)
            check(view, scour::ToolSlot::Shovel, script.ShovelWithMop(view), "shown with the mop");
        if (job.hazard == scour::Hazard::Stain)
            check(view, scour::ToolSlot::Sponge, script.HandedOver(scour::ToolSlot::Sponge, view),
                  "handed over by the script");
    }
}

// Gives the first trigger collider among the object's components, or null; the callers use it only
// to learn whether there is one.
const engine::Collider* TriggerOn(const engine::GameObject& go) {
    for (const auto* c : go.GetComponents<engine::Collider>())
        if (c->isTrigger) return c;
    return nullptr;
}

// The tool templates, as the level run spawns them: what the gameplay looks up on each.
void CheckTools() {
    // Logs a missing template and returns null, so each block below is skipped and a missing tool
    // gives one line, not one for every part it lacks.
    auto load = [](const char* name) -> engine::GameObject* {
        const std::string path = std::string("Prefab/Tool/") + name;
        engine::GameObject* t = engine::TemplateStore::Get().Load(path);
        if (!t) engine::Log::Error(path + ": no tool template");
        return t;
    };
    const int tool = engine::TagsAndLayers::NameToLayer("Tool");
    if (engine::GameObject* kettle = load("penhu")) {
        const engine::Transform& k = kettle->GetTransform();
        // The water is found by position, not by name, so the order of the children in the
        // template matters. Each child count is tested before the child is taken.
        const engine::Transform* spray =
            k.ChildCount() > 0 && k.GetChild(0)->ChildCount() > 0 ? k.GetChild(0)->GetChild(0) : nullptr;
        if (!spray || !TriggerOn(spray->GetGameObject()))
            engine::Log::Error(
                "Prefab/Tool/penhu: its first child's first child needs a trigger collider (the water)");
        if (!kettle->GetComponent<engine::Rigidbody>())
            engine::Log::Error("Prefab/Tool/penhu: needs a Rigidbody");
    }
    if (engine::GameObject* sponge = load("Sponge")) {
        const auto* a = sponge->GetComponent<engine::Animator>();
        if (!a || !a->HasParameter("isUp") || !a->HasParameter("isDown"))
            engine::Log::Error(
                "Prefab/Tool/Sponge: needs an Animator with the booleans \"isUp\" and \"isDown\"");
    }
    if (engine::GameObject* spray = load("Shachongji"))
        if (!spray->GetComponent<engine::Rigidbody>() || !TriggerOn(*spray))
            engine::Log::Error("Prefab/Tool/Shachongji: needs a Rigidbody and a trigger collider (the mist)");
    // These two must have all three on the root object itself; a collider or a Rigidbody on a
    // child does not count.
    for (const char* name : {"saozhou", "boji"}) {
        engine::GameObject* t = load(name);
        if (!t) continue;
        bool solid = false;
        for (const auto* c : t->GetComponents<engine::Collider>()) solid = solid || !c->isTrigger;
        if (t->Layer() != tool || !solid || !t->GetComponent<engine::Rigidbody>())
            engine::Log::Error(
                std::string("Prefab/Tool/") + name +
                ": needs a Rigidbody and a collider that is not a trigger, on layer Tool, on its root");
    }
    // Loaded straight from the store and not through load, because the loop above has already
    // reported it if it is missing. While the root must be on layer Tool, its "Trigger" child must
    // not be.
    if (engine::GameObject* shovel = engine::TemplateStore::Get().Load("Prefab/Tool/boji")) {
        const engine::Transform* trigger = shovel->GetTransform().Find("Trigger");
        const engine::Transform* carry = shovel->GetTransform().Find("Object");
        if (!trigger || !TriggerOn(trigger->GetGameObject()) || trigger->GetGameObject().Layer() == tool)
            engine::Log::Error(
                "Prefab/Tool/boji: needs a child \"Trigger\" with a trigger collider, not on layer Tool");
        if (!carry || carry->ChildCount() != 0)
            engine::Log::Error(
                "Prefab/Tool/boji: needs an empty child \"Object\" (it carries the swept pieces)");
    }
}

}  // namespace

// The whole command line is read before anything is loaded, so a bad argument gives 2 without a
// check being run. Then come the checks shared by all levels, once, then each level in the order
// given, and the report last.
int RunCheckLevelCommand(const std::vector<std::string>& args) {
    std::vector<int> levels;
    std::optional<std::string> reportFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << HELP;
            return 0;
        }
        if (a == "--report") {
            if (i + 1 >= args.size()) {
                std::cerr << "error: check-level: --report needs a file name (see scour check-level --help)\n";
                return 2;
            }
            // Takes the next argument whatever it is, so "--report 3" names a file "3" and not a
            // level. Given twice, the last one counts.
            reportFile = args[++i];
            continue;
        }
        int n = 0;
        auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        // The number must fill the whole argument: "3x" stops early and "+3" is refused, as
        // from_chars takes no plus sign. One too large for int sets ec, and "-1" is read but falls
        // below 1.
        if (ec != std::errc() || p != a.data() + a.size() || n < 1) {
            std::cerr << "error: check-level: expected a level number (1 or more), got '" << a
                      << "' (see scour check-level --help)\n";
            return 2;
        }
        levels.push_back(n);
    }
    if (levels.empty())
        for (int n = 1; n <= scour::LevelMgr::LevelCount(); ++n) levels.push_back(n);
    // Must come before CheckTools, which turns the layer name "Tool" into a number.
    engine::TagsAndLayers::Load(engine::Paths::AssetsDir());
    scour::RegisterGameComponents();
    bool clean = true;
    std::vector<HudControl> controls;
    {
        // The capture lives only in this block, so errors in the tools make the command exit 1 but
        // do not keep a level from being "ok". The controls are declared outside because every
        // level's screen check uses them.
        engine::LogCapture errors;
        CheckTools();
        CheckWorkPoints();
        controls = HudControls();
        clean = errors.Count(engine::LogLevel::Error) == 0;
    }
    Report report;
    for (int n : levels) {
        const std::string level = "Level_" + std::to_string(n);
        // A new capture for each level counts that level's errors alone, so a broken level does
        // not take the "ok" from the next one.
        engine::LogCapture errors;
        const auto file = scour::LevelMgr::ScriptFile(engine::Paths::AssetsDir(), n);
        std::optional<scour::LevelScript> script;
        if (std::filesystem::is_regular_file(file))
            script = scour::LevelScript::Load(file);
        else
            engine::Log::Error(file.string() + ": no script for level " + std::to_string(n));
        CheckScene(level);
        // Without a script a default one stands in, so the scene and the room are still looked at
        // in the same run.
        CheckEnvironment(level, script.value_or(scour::LevelScript{}), controls, reportFile ? &report : nullptr);
        if (errors.Count(engine::LogLevel::Error) == 0) {
            std::cout << level << ": ok\n";
        } else {
            // Never set back to true: one bad level decides the exit status, however many good
            // ones follow.
            clean = false;
        }
    }
    // Written even when levels have errors. The flush comes before the test because a full disk
    // may show only when the buffered text is written out; a file that could not be opened fails
    // the same test.
    if (reportFile) {
        std::ofstream out(*reportFile, std::ios::trunc);
        for (const nlohmann::json& line : report) out << line.dump() << '\n';
        out.flush();
        if (!out) {
            std::cerr << "error: check-level: cannot write the report " << *reportFile << '\n';
            return 1;
        }
    }
    return clean ? 0 : 1;
}

}  // namespace app

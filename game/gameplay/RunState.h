#pragma once
// The state of one level run, in one place: the tools of the run, what is in the hand, the counters
// and finish flags of the level's script, the shovel's load, the wiped textures. The controller and its
// tools write it; the built-in player and the windows read it (`PlayerMgr::Run()`).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "game/gameplay/LevelScript.h"
#include "game/gameplay/TextureWiper.h"
#include "game/gameplay/ToolPlacement.h"

namespace engine {
class Animator;
class Camera;
class Canvas;
class Transform;
}  // namespace engine

namespace scour {

struct RunState {
    bool isTapToStart = true;  // input is ignored until the title's start button
    bool isGameOver = false;   // input is ignored once the level ended
    int level = 0;
    LevelScript script;  // the level's, read at the run's start
    // Grows with every run, so that a routine of an earlier run does nothing in this one.
    uint64_t runId = 0;

    bool isGetTool = false;  // a tool is in the hand
    engine::Ref<engine::Transform> currentTool;
    engine::Ref<engine::Transform> kettle, sponge, insecticide, mop, shovel;
    engine::Ref<engine::Canvas> canvas;     // the HUD's, from GetCanvas
    engine::Ref<engine::Camera> currentCa;  // the active view's camera

    int bloodCount = 0, flyCount = 0, rubbishCount = 0;
    bool isBloodCleanFinish = false, isFlyCleanFinish = false, isRubbishFinish = false;
    std::vector<engine::Ref<engine::Transform>> wetList;  // stains soaked in this run
    // The stain textures wiped in this run, their pixels from before the first wipe, the changed
    // pixels per stain.
    TextureWiper wiper;

    engine::Ref<engine::Transform> getObject;  // the shovel's child "Object" that carries the load
    engine::Vec3 shovelMovePos{0.0f};           // where the full shovel travels to
    int currentRubbish = 0;                     // pieces on the shovel
    std::vector<engine::Ref<engine::Transform>> rubbishList;  // every piece that ever entered it
    bool isFull = false;                                      // the shovel travels to the bin

    engine::Ref<engine::Animator> sponAnim;
    bool isUp = false, isDown = false;  // the stroke last told to the sponge's animator

    // Game time (stopped while paused) when the HUD started the run and when its last hazard was done.
    float runStartSeconds = 0.0f, runEndSeconds = 0.0f;

    // Stains, flies and pieces of rubbish cleaned in this run.
    int HazardsCleaned() const { return bloodCount + flyCount + rubbishCount; }
    // Game seconds from the run's start to its last hazard (to now while it goes on).
    float RunSeconds() const;
    // The active view's camera object name; empty without a camera.
    std::string ViewName() const;
    // The tool of a slot (null for a tool that is gone).
    engine::Transform* SlotTool(ToolSlot slot) const;
    // The mop and the shovel stay in the room when put down; the others go out of sight.
    static bool IsMopOrShovel(const engine::Transform* tool);
};

}  // namespace scour

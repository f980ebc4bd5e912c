#pragma once
// The gameplay controller of a level run. From the title window's OnGameStart until the level ends it
// owns the five tools, reads the pointer every frame, decides which tool acts and where, and keeps the
// counters of the level's script (stains wiped, flies killed, rubbish emptied).
//
// A run: OnGameStart resets the run and spawns the tools hidden; the start button clears isTapToStart;
// the HUD sends GetCanvas and calls GameStart, which one second later switches the view and hands over
// the level's first tool. Each frame OnUpdate: a press shows the chosen tool and picks one from the HUD
// or the room, the held tool follows the pointer, the sponge rubs wet stains under the pointer, a
// release puts the tool down. Contacts of the kettle's spray, the insecticide and the shovel's trigger
// soak stains, kill flies and load rubbish; each finished hazard runs the script's next automatic
// camera-and-tool step (one second later), and the last one ends the level (2.5 s later: GameOver).
//
// Tools are told apart by their instance names ("penhu(Clone)" ...), views by the active camera's
// object name ("NormalCa", "UpCa", "LeftCa", "DownCa").
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "game/bus/Value.h"
#include "game/core/Singleton.h"
#include "game/gameplay/LevelScript.h"
#include "game/gameplay/SpongeLook.h"
#include "game/gameplay/TextureWiper.h"
#include "game/gameplay/ToolPlacement.h"

namespace engine {
class Animator;
class Camera;
class Canvas;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace scour {

class PlayerMgr : public Singleton<PlayerMgr> {
  public:
    // Run state.
    bool isTapToStart = true;
    bool isGameOver = false;
    int level = 0;
    bool isGetTool = false;
    engine::Ref<engine::Transform> currentTool;
    engine::Ref<engine::Transform> kettle, sponge, insecticide, mop, shovel;
    engine::Vec3 kettlePos{-0.59f, -1.21f, 2.4f}, spongePos{-0.264f, -1.3f, 2.05f},
        insecPos{0.002f, -0.828f, 1.646f}, mopPos{0.223f, -1.752f, 1.745f},
        shovelPos{0.547f, -1.122f, 2.474f};
    engine::Vec3 kettleRo{-120, -170, 70}, spongeRo{-21, 0, 0}, insecRo{-44, 7, -10.3f}, mopRo{-105, 0, 0},
        shovelRo{-90, 0, -32};
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> currentCa;
    float mouseOffsetX = 1.0f;
    engine::Vec2 lastPos{0.0f};
    float disSpeed = 0.94f;
    engine::Vec3 followPos{0.0f};
    int bloodCount = 0, flyCount = 0, rubbishCount = 0;
    bool isBloodCleanFinish = false, isFlyCleanFinish = false, isRubbishFinish = false;
    engine::Ref<engine::Transform> getObject;
    engine::RaycastHit hit;
    // The stain textures wiped in this run, their pixels from before the first wipe, the changed
    // pixels per stain.
    TextureWiper wiper;
    std::vector<engine::Ref<engine::Transform>> wetList;
    engine::Vec3 shovelMovePos{0.0f};
    float moveSpeed = 1.0f;
    int currentRubbish = 0;
    std::vector<engine::Ref<engine::Transform>> rubbishList;
    bool isFull = false;
    float spongeRotateSpeed = 10.0f;
    engine::Ref<engine::Animator> sponAnim;
    bool isUp = false, isDown = false;
    float waitTime = 1.5f;
    engine::Ref<engine::ParticleSystem> shiningFX;
    engine::RoutineHandle coChangeCa, coBloodDelay, coFlyDie, coGameOverDelay;
    // A press that began on the HUD's pause button belongs to the button: the hand does nothing
    // until it is let go.
    static constexpr const char* PAUSE_BUTTON = "btnPause";
    bool pressOnPause = false;
    // Game time (stopped while paused) when the HUD started the run and when its last hazard was done.
    float runStartSeconds = 0.0f, runEndSeconds = 0.0f;

    void Init() { InitMsg(); }
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();

    // Message handlers.
    void OnGameStart(const Payload& objs);
    // The look every sponge takes from now on, the one in the room at once; until one is given the
    // sponge keeps its template's colours.
    void SetSpongeLook(const SpongeLook& look);
    const std::optional<SpongeLook>& GetSpongeLook() const { return spongeLook; }
    void GetCanvas(const Payload& objs);
    void InitTexture(const Payload& objs);
    void GetImgPos(const Payload& objs);

    void StartBattle() {}
    void GameStart();
    void OnUpdate();
    void GetOverCheck();

    // Tools.
    void ChangeTools(const std::string& name);
    void GetOverUI(engine::GameObject& canvasObject);
    // Whether the topmost UI element under the pointer is the HUD's pause button.
    bool OverPauseButton() const;
    void ShowShovel();
    void PutDownTool();
    // After `delay` game seconds: the view `name` ("Left") and the tool of the slot `tool` ("Daoju_1").
    engine::Routine ChangeCaTool(std::string name, std::string tool, float delay = 1.0f);
    void ObjectFollow(engine::Transform& objectTF);

    // Stains, flies, rubbish.
    void Wipe();
    void OnKettleTriggerEnter(engine::Collider&) {}
    void OnKettlePSTriggerEnter(engine::Collider& other);
    void OnSpongeTriggerStay(engine::Collider&) {}
    void OnInsecTriggerEnter(engine::Collider& other);
    void OnMopTriggerStay(engine::Collider&) {}
    void OnShovelTriggerEnter(engine::Collider& other);
    void OnShovelTriggerExit(engine::Collider&) {}
    engine::Routine COBloodDelay(engine::Ref<engine::Transform> blood);
    engine::Routine COFlyDie(engine::Ref<engine::Transform> fly);
    void ShovelMove();

    // Level end.
    void FinishCheck();
    void GameOver(bool isGameFinish);
    engine::Routine COGameOverDelay(bool gameOver);

    // Stains, flies and pieces of rubbish cleaned in this run.
    int HazardsCleaned() const { return bloodCount + flyCount + rubbishCount; }
    // Game seconds from the run's start to its last hazard (to now while it goes on).
    float RunSeconds() const;

    // The active view's camera object name; empty without a camera.
    std::string ViewName() const;
    // The tool of a slot (null for an unknown slot or a tool that is gone).
    engine::Transform* SlotTool(ToolSlot slot) const;

  private:
    friend class Singleton<PlayerMgr>;
    PlayerMgr() = default;

    // Grows with every run, so that a routine of an earlier run does nothing in this one.
    uint64_t runId = 0;

    // The level's script, read at the run's start.
    LevelScript script;
    // The job's tool, at once or after its delay in its view.
    void StartJob(const Job& job);
    void SpawnTools();
    std::optional<SpongeLook> spongeLook;
    void ApplyToolPlacement(const Placement& placement, ToolSlot slot);
    bool IsMopOrShovel(const engine::Transform* tool) const;
    void EmptyShovel();
    void RubbishStep();
    void StainStep();
};

}  // namespace scour

#pragma once
// The gameplay controller of a level run. From the title window's OnGameStart until the level ends it
// owns the five tools, reads the pointer every frame and decides which tool acts and where; the tools'
// own behaviour is in KettleTool, SpongeTool, SprayTool, MopTool and DustpanTool, the level's script in
// LevelScriptRunner, and the run's state in RunState (read by the built-in player and the windows
// through Run()).
//
// A run: OnGameStart resets the run, reads the level's script and spawns the tools hidden; the start
// button clears isTapToStart; the HUD sends GetCanvas and calls GameStart, which hands over the first
// job's tool after its delay. Each frame OnUpdate: a press shows the chosen tool and picks one from the
// HUD or the room, the held tool follows the pointer, the sponge rubs wet stains under the pointer, a
// release puts the tool down. Contacts of the kettle's spray, the insecticide and the shovel's trigger
// soak stains, kill flies and load rubbish (RubbishKeeper brings back a piece that came to rest where the
// mop cannot reach it); each finished job starts the next, and the last one ends
// the level (2.5 s later: GameOver).
//
// Tools are told apart by their instance names ("penhu(Clone)" ...), views by the active camera's
// object name ("NormalCa", "UpCa", "LeftCa", "DownCa").
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "game/bus/Value.h"
#include "game/core/Singleton.h"
#include "game/gameplay/DustpanTool.h"
#include "game/gameplay/KettleTool.h"
#include "game/gameplay/LevelScriptRunner.h"
#include "game/gameplay/MopTool.h"
#include "game/gameplay/RubbishKeeper.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/SpongeLook.h"
#include "game/gameplay/SpongeTool.h"
#include "game/gameplay/SprayTool.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace scour {

class PlayerMgr : public Singleton<PlayerMgr>, public RunState {
  public:
    // A press that began on the HUD's pause button belongs to the button: the hand does nothing
    // until it is let go.
    static constexpr const char* PAUSE_BUTTON = "btnPause";

    // The pointer of the previous frame that counted, and the last screen ray's hit on a stain.
    engine::Vec2 lastPos{0.0f};
    engine::RaycastHit hit;

    const RunState& Run() const { return *this; }
    LevelScriptRunner& Runner() { return runner; }

    void Init() { InitMsg(); }
    void InitMsg();
    void Clear() { ClearMsg(); }
    void ClearMsg();

    // Message handlers.
    void OnGameStart(const Payload& objs);
    void GetCanvas(const Payload& objs);
    void InitTexture(const Payload& objs);
    void GetImgPos(const Payload& objs);
    // The look every sponge takes from now on, the one in the room at once; until one is given the
    // sponge keeps its template's colours.
    void SetSpongeLook(const SpongeLook& look);
    const std::optional<SpongeLook>& GetSpongeLook() const { return spongeLook; }

    void StartBattle() {}
    void GameStart();
    void OnUpdate();
    void GetOverCheck();

    // Tools in the hand.
    void ChangeTools(const std::string& name);
    void GetOverUI(engine::GameObject& canvasObject);
    // Whether the topmost UI element under the pointer is the HUD's pause button.
    bool OverPauseButton() const;
    void ShowShovel() { mopTool.BringShovel(); }
    void PutDownTool();
    void ObjectFollow(engine::Transform& objectTF);
    void ApplyToolPlacement(const Placement& placement, ToolSlot slot);

    // The tools' contacts and steps.
    void Wipe() { spongeTool.Wipe(); }
    // The sponge's foam (nullptr before a run or without its template).
    const engine::ParticleSystem* Foam() const { return spongeTool.Foam(); }
    void OnKettlePSTriggerEnter(engine::Collider& other) { kettleTool.OnSprayContact(other); }
    void OnInsecTriggerEnter(engine::Collider& other) { sprayTool.OnMistContact(other); }
    void OnShovelTriggerEnter(engine::Collider& other) { dustpanTool.OnTriggerContact(other); }
    void ShovelMove() { dustpanTool.Travel(); }

    // Level end.
    void FinishCheck() { runner.FinishCheck(); }
    void GameOver(bool isGameFinish) { runner.GameOver(isGameFinish); }

  private:
    friend class Singleton<PlayerMgr>;
    PlayerMgr() = default;

    void SpawnTools();

    bool pressOnPause = false;
    std::optional<SpongeLook> spongeLook;
    LevelScriptRunner runner{*this};
    KettleTool kettleTool{*this};
    SpongeTool spongeTool{*this};
    SprayTool sprayTool{*this};
    MopTool mopTool{*this};
    DustpanTool dustpanTool{*this};
    RubbishKeeper keeper{*this};
};

}  // namespace scour

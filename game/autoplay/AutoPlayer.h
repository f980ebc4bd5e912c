#pragma once
// The built-in player (`scour --autoplay`). It plays from the title window on with the primary pointer
// only, through the same Input calls a mouse goes through: it presses start, then each frame looks at
// the scene (the game state, the active view camera, the tool in the hand, the stains, flies and
// rubbish left, the HUD's buttons) and moves, presses and releases the pointer to do what the level
// asks next: carry the kettle's spray to each dry stain, rub each wet stain with the sponge, spray each
// fly, sweep the rubbish into the shovel, and press the result window's next button. It never calls
// into the gameplay: it wins by the game's rules or not at all.
//
// When nothing it watches changes for 60 s of game time it logs one error line saying what it was
// waiting for and ends the run with FailureCode() 4.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "game/core/GameState.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace scour {

class AutoPlayer {
  public:
    static constexpr float STALL_SECONDS = 60.0f;
    static constexpr int STALL_EXIT_CODE = 4;

    // Plays until it has pressed the next button on `levels` won levels, then ends the run.
    explicit AutoPlayer(int levels = 1) : levelsToWin(levels) {}

    // One frame's pointer events; false when the run should end (done, or stuck).
    bool Step();
    int FailureCode() const { return failure; }
    int LevelsWon() const { return levelsWon; }
    // What it is doing or waiting for, in words.
    const std::string& Doing() const { return doing; }

  private:
    enum class Gesture { Down, Move, Up, Pause };  // Pause: no gesture for a moment
    struct Event {
        Gesture gesture;
        engine::Vec2 at;
    };

    void Plan();
    // The result's show has stood still for a moment (or there is none to watch).
    static bool ResultSettled();
    void PlanBattle();
    void Click(const engine::Vec2& at);
    void ClickUi(const char* name, const char* what);
    // Holds the pointer and steers so that `effector` (a point carried by the held tool) comes to
    // `target`, moving the tool by at most `step` world units a frame.
    void Steer(const engine::Transform& tool, const engine::Vec3& effector, const engine::Vec3& target,
               float step);
    void Release();
    bool OnScreen(const engine::Vec3& world) const;
    engine::Vec2 ToScreen(const engine::Vec3& world) const;

    void SprayFlies(engine::Transform& spray);
    void SoakStains(engine::Transform& kettle);
    void RubStains();
    void SweepRubbish(engine::Transform& mop);
    void PickUpMop();

    std::string ProgressMark() const;
    bool CheckProgress();

    int levelsToWin;
    int levelsWon = 0;
    int failure = 0;
    bool finished = false;
    std::string doing = "the title window";

    std::deque<Event> queue;  // gestures still to play, one a frame
    bool held = false;
    engine::Vec2 pointer{0.0f};
    engine::Camera* camera = nullptr;  // the active view's camera this frame

    // The sponge's path over a wet stain: texture coordinates in order, and the next one.
    engine::Ref<engine::Transform> rubbing;
    std::vector<engine::Vec3> rubPath;  // world points
    size_t rubNext = 0;
    // The rubbish piece being swept, and how the sweep goes.
    engine::Ref<engine::Transform> sweeping;
    int sweepPhase = 0;
    int sweepTries = 0;           // pushes that failed in a row (each next one goes at another angle)
    engine::Vec3 pushFrom{0.0f};  // where the piece was when the push began
    float sweepFrames = 0;        // in frames of 1/60 s of game time
    // Frames spent on the current target (to try another approach when one does not work).
    float targetFrames = 0;  // in frames of 1/60 s of game time
    engine::Ref<engine::Transform> target;

    std::string lastMark;
    double lastProgressAt = 0;
    bool pressedNext = false;
    GameState lastState = GameState::None;
    double stateSince = 0;  // unscaled seconds when the state changed
    double pauseUntil = 0;  // no new gesture before this (unscaled seconds)
    // The guidance's job and the tool in the hand, and since when (unscaled seconds) they are so.
    std::pair<int, const void*> guideKey{-1, nullptr};
    double guideSince = 0;
    // For READ_SECONDS after a job's tool comes into the hand, with the finger up: no press yet (the
    // guidance's hand shows meanwhile).
    bool ReadingGuide();
    // This frame's game time in frames of 1/60 s: every per-frame step is scaled by it, so the player
    // moves the same in the window (frames of any length) as headless.
    float frameScale = 1;
};

}  // namespace scour

#pragma once
// The screen rules of scour check-level: what a player sees and touches on a 720x1280 screen. For each job
// of a level's script, in the job's view:
//  - no visible control of the HUD (a button, bar or label) overlaps the screen rectangle of a hazard the
//    job works (a stain, fly or piece of rubbish on the picture);
//  - every such hazard is reachable: some pointer position on the screen, off every control, from which
//    the tool the job uses (the kettle and then the sponge for a stain, the spray for a fly, the mop for
//    rubbish) puts its working point on the hazard;
//  - the working point of that tool lands under the finger: at most FINGER_PX from the pointer. A tool's
//    working point is its template's child "WorkPoint" (where the water, the sponge's face, the mist, the
//    mop's head or the dustpan's lip work).
// The tool follows the pointer as in play: it starts where the script hands it over, and each frame goes
// to the pointer's point at its own depth, held by the script's follow bounds.
//
// Every broken rule is one error line naming the level, the view, the object and the rule. With a report,
// each hazard's and each control's rectangle and one reaching pointer per hazard and tool are added to it
// as JSON objects (pixels, y down).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/gameplay/LevelScript.h"

namespace app {

// The screen the rules are checked on, in pixels, and how far a working point may land from the finger.
constexpr int SCREEN_W = 720, SCREEN_H = 1280;
constexpr float FINGER_PX = 48.0f;
// A control a finger must press is at least this wide and high.
constexpr float LEAST_CONTROL_PX = 88.0f;

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y down
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    nlohmann::json Json() const;
};

struct HudControl {
    std::string name;  // the path below the HUD's root ("Zuo", "Guide/Back")
    ScreenBox box;
    bool pressable = false;  // a button
};

// The HUD's controls as they show while a level's jobs are worked (the tool bar has gone by then; the
// guidance hand is no control), read from "ui/Win_BattleWindow" laid out on the 720x1280 screen. Error
// lines for a missing template and for a button smaller than LEAST_CONTROL_PX.
std::vector<HudControl> HudControls();

// Every tool template has its working point, the child "WorkPoint"; an error line for each that has not.
void CheckWorkPoints();

// The screen rules for one level's environment `env` (its path for the lines: "Prefab/Enviroment/Level_1").
// `misplaced` holds the error lines of the geometry rules: an object named in one is not checked again.
void CheckScreen(const std::string& path, const std::string& level, const scour::LevelScript& script,
                 const engine::GameObject& env, const std::vector<HudControl>& controls,
                 const std::vector<std::string>& misplaced, std::vector<nlohmann::json>* report);

}  // namespace app

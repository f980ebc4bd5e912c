#pragma once
// Where a tool in the hand goes this frame: the pointer's point in the room, held inside the bounds that
// keep each tool on the floor, against a wall or inside the reachable part of the room. The bounds are
// the level script's (assets/levels/Level_N.json, "follow"), per tool and view, written as steps:
//
//   "y = 0.5"          the point's y becomes 0.5          "x = tool.x"   it keeps the tool's own x
//   "z <= -4.884"      z at most -4.884                   "y >= 0"       y at least 0
//   "z += 0.05"        z moved by 0.05
//   {"first": [{"if": ["tool.y > 0.5"], "then": ["y = 0.831"]}, {"then": ["y = 0"]}]}
//                      the first case whose conditions all hold applies; a case may also "turn" the
//                      tool toward Euler angles (degrees)
//
// Conditions compare the point's (x, y, z) or the tool's (tool.x ...) coordinate with a number by >, >=,
// < or <=. Pure: the gameplay controller projects the pointer, moves the tool and turns it.
//
//   FollowResult r = FollowRule(script.Follow(slot, cameraName), pointerPoint, tool.Position());
//   tool.SetPosition(r.position);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace scour {

struct FollowCondition {
    int axis = 0;        // 0 x, 1 y, 2 z
    bool ofTool = false;  // the tool's coordinate, not the point's
    enum class Op { Greater, GreaterEqual, Less, LessEqual } op = Op::Greater;
    float value = 0;
    bool Holds(const engine::Vec3& point, const engine::Vec3& tool) const;
};

struct FollowAction {
    int axis = 0;
    enum class Kind { Set, SetFromTool, AtMost, AtLeast, Add } kind = Kind::Set;
    float value = 0;
    int toolAxis = 0;  // SetFromTool
    void Apply(engine::Vec3& point, const engine::Vec3& tool) const;
};

struct FollowCase {
    std::vector<FollowCondition> conditions;
    std::vector<FollowAction> actions;
    std::optional<engine::Vec3> turn;
};

// One step: the first of its cases whose conditions hold (a plain action is one case without any).
struct FollowStep {
    std::vector<FollowCase> cases;
};
using FollowSteps = std::vector<FollowStep>;

// A condition ("z > 12.683", "tool.y < 0.97") or an action ("y = 0.5", "x = tool.x", "z <= 4", "y >= 0",
// "z += 0.05") as written in a level file; nothing, with `error` saying why, when it is not one.
std::optional<FollowCondition> ParseFollowCondition(std::string_view text, std::string& error);
std::optional<FollowAction> ParseFollowAction(std::string_view text, std::string& error);

struct FollowResult {
    engine::Vec3 position{0.0f};
    // Where the tool turns toward (Euler degrees), at the rate `spongeRotateSpeed` times the frame time.
    std::optional<engine::Vec3> turnToward;
};

// `target` is the world point under the pointer at the tool's depth as seen by the active camera;
// `toolPos` is the tool's current world position. Without steps the tool goes to the target.
FollowResult FollowRule(const FollowSteps* steps, engine::Vec3 target, engine::Vec3 toolPos);

// A tool in the hand turns toward a step's turn at this rate times the frame time.
constexpr float SPONGE_TURN_RATE = 10.0f;

// Where a tool in the hand is and how it is turned (world).
struct ToolPose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One frame of a tool following the pointer (screen pixels, y up) in `camera`'s view: to the pointer's
// point at the tool's own depth, held by `steps`, turned toward a step's turn by SPONGE_TURN_RATE * dt.
// The game's hand and scour check-level move tools by it alike.
ToolPose FollowPointer(const engine::Camera& camera, const FollowSteps* steps, engine::Vec2 pointer, ToolPose pose,
                       float dt);

}  // namespace scour

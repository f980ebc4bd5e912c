#pragma once
// Where a tool in the hand goes this frame: the pointer's point in the room, held inside the bounds that
// keep each tool on the floor, against a wall or inside the reachable part of the room. The bounds are
// world coordinates fitted to the three level environments. Pure: the gameplay controller projects the
// pointer, moves the tool and turns it.
//
//   FollowResult r = FollowRule(toolName, level, cameraName, pointerPoint, tool.Position());
//   if (r.move) tool.SetPosition(r.position);
//   if (r.turnToward) tool.SetRotation(glm::slerp(tool.Rotation(), engine::EulerToQuat(*r.turnToward), t));
#include <optional>
#include <string_view>

#include "engine/math/Math.h"

namespace scour {

struct FollowResult {
    bool move = false;  // false: the tool stays where it is this frame
    engine::Vec3 position{0.0f};
    // The sponge on level 1's upper view also turns toward these Euler angles (degrees), at the rate
    // `spongeRotateSpeed` times the frame time.
    std::optional<engine::Vec3> turnToward;
};

// `target` is the world point under the pointer at the tool's depth as seen by the active camera;
// `toolPos` is the tool's current world position. Tools are told apart by their instance names (any
// name other than the mop's, shovel's, kettle's and sponge's takes the insecticide's rule), views by the
// active camera's object name.
FollowResult FollowRule(std::string_view toolInstanceName, int level, std::string_view viewCameraName,
                        engine::Vec3 target, engine::Vec3 toolPos);

}  // namespace scour

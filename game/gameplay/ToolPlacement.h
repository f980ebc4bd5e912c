#pragma once
// Where a cleaning tool goes when it is taken: the five tool slots, each tool's offset from the camera and
// default rotation, the views, and what taking a tool does to it (the level script says which, per tool
// and view). The gameplay controller applies the result to the tool.
//
//   if (auto slot = SlotFromName(buttonName))
//       ApplyPlacement(script.FromToolBar(*slot, cameraName), *slot, tool, cameraPosition);
#include <optional>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace scour {

// Named by the tool-bar buttons "Daoju_1", "Daoju_2", "Daoju_3", "Daoju_4" and "Daoju_6" (there is no
// "Daoju_5").
enum class ToolSlot { Kettle, Sponge, Insecticide, Mop, Shovel };

// The slot of a tool-bar button name; exact names only.
std::optional<ToolSlot> SlotFromName(std::string_view slotName);
// The slot of a spawned tool's instance name ("penhu(Clone)", ...); exact names only.
std::optional<ToolSlot> SlotFromInstanceName(std::string_view instanceName);
std::string_view SlotName(ToolSlot slot);
std::string_view InstanceName(ToolSlot slot);
// The tool's offset from the active camera when it is placed "at the camera".
engine::Vec3 ToolOffset(ToolSlot slot);
// The tool's default rotation, Euler degrees.
engine::Vec3 ToolDefaultRotation(ToolSlot slot);

// The views, by the object name of the active camera: "NormalCa", "UpCa", "LeftCa", "DownCa"; any other
// name is Other.
enum class ToolView { Normal, Up, Left, Down, Other };
ToolView ViewFromCameraName(std::string_view cameraName);
// The object name of a view's camera ("LeftCa"); empty for Other.
std::string_view CameraName(ToolView view);
// The view of a view-switch message's name ("Normal", "Up", "Left", "Down"), or nothing.
std::optional<ToolView> ViewFromName(std::string_view viewName);

// What taking a tool does to its rotation and position.
struct Placement {
    // Fixed: `euler` (degrees); Default: the tool's default rotation; Unchanged: left as it is.
    enum class Rot { Fixed, Default, Unchanged } rot = Rot::Unchanged;
    engine::Vec3 euler{0.0f};
    // Fixed: `value` is the world position; Cam: camera position + the tool's offset + `value`;
    // Unchanged: left where it is.
    enum class Pos { Fixed, Cam, Unchanged } pos = Pos::Unchanged;
    engine::Vec3 value{0.0f};

    bool operator==(const Placement&) const = default;
};

// Applies a placement to a tool: its rotation first, then its position. Tools have no parent, so these
// are world values.
void ApplyPlacement(const Placement& placement, ToolSlot slot, engine::Transform& tool,
                    const engine::Vec3& cameraWorldPos);

}  // namespace scour

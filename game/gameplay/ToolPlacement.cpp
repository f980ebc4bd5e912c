/*
 * Answers questions about tool slots and views from one constant table and a few name comparisons,
 * and writes a placement into a tool's transform. Lookups by name scan for an exact match, while
 * lookups by slot go through Info, which asserts the range before indexing. ApplyPlacement draws
 * on the same table for the default rotation and the camera offset. No call depends on an earlier
 * one.
 */
#include "game/gameplay/ToolPlacement.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/log/Assert.h"

using engine::Vec3;

namespace scour {
namespace {

// A row does not say which slot it belongs to; its position does, so rows and ToolSlot enumerators
// must be reordered together. The names view string literals, so the views handed out by SlotName
// and InstanceName stay valid for the whole run.
struct SlotInfo {
    std::string_view slotName;
    std::string_view instanceName;
    Vec3 offset;
    Vec3 defaultRotation;
};

// Indexed by ToolSlot.
const std::array<SlotInfo, 5> SLOTS = {{
    {"Daoju_1", "penhu(Clone)", {-0.59f, -1.21f, 2.4f}, {-120.0f, -170.0f, 70.0f}},
    {"Daoju_2", "Sponge(Clone)", {-0.264f, -1.3f, 2.05f}, {-21.0f, 0.0f, 0.0f}},
    {"Daoju_3", "Shachongji(Clone)", {0.002f, -0.828f, 1.646f}, {-44.0f, 7.0f, -10.3f}},
    {"Daoju_4", "saozhou(Clone)", {0.223f, -1.752f, 1.745f}, {-105.0f, 0.0f, 0.0f}},
    {"Daoju_6", "boji(Clone)", {0.547f, -1.122f, 2.474f}, {-90.0f, 0.0f, -32.0f}},
}};

const SlotInfo& Info(ToolSlot slot) {
    // A negative value turns into a huge size_t, so the single comparison below catches both ends
    // of the range.
    const auto i = static_cast<size_t>(slot);
    SCOUR_ASSERT(i < SLOTS.size(), "ToolSlot value out of range: a cast from an unchecked integer?");
    return SLOTS[i];
}

}  // namespace

// The row index becomes the slot, not the digit in the name: "Daoju_6" stands at index 4 and gives
// Shovel.
std::optional<ToolSlot> SlotFromName(std::string_view slotName) {
    for (size_t i = 0; i < SLOTS.size(); ++i)
        if (SLOTS[i].slotName == slotName) return static_cast<ToolSlot>(i);
    return std::nullopt;
}

std::optional<ToolSlot> SlotFromInstanceName(std::string_view instanceName) {
    for (size_t i = 0; i < SLOTS.size(); ++i)
        if (SLOTS[i].instanceName == instanceName) return static_cast<ToolSlot>(i);
    return std::nullopt;
}

std::string_view SlotName(ToolSlot slot) {
    return Info(slot).slotName;
}

std::string_view InstanceName(ToolSlot slot) {
    return Info(slot).instanceName;
}

Vec3 ToolOffset(ToolSlot slot) {
    return Info(slot).offset;
}

Vec3 ToolDefaultRotation(ToolSlot slot) {
    return Info(slot).defaultRotation;
}

ToolView ViewFromCameraName(std::string_view cameraName) {
    if (cameraName == "NormalCa") return ToolView::Normal;
    if (cameraName == "UpCa") return ToolView::Up;
    if (cameraName == "LeftCa") return ToolView::Left;
    if (cameraName == "DownCa") return ToolView::Down;
    return ToolView::Other;
}

// Undoes ViewFromCameraName for the four named views. Other has no name to give back, since many
// camera names lead to it.
std::string_view CameraName(ToolView view) {
    switch (view) {
        case ToolView::Normal:
            return "NormalCa";
        case ToolView::Up:
            return "UpCa";
        case ToolView::Left:
            return "LeftCa";
        case ToolView::Down:
            return "DownCa";
        case ToolView::Other:
            break;
    }
    return "";
}

// Takes the names without the "Ca" ending, so "UpCa" is refused here. An unknown name gives
// nothing instead of Other, which lets the caller tell it from a real view.
std::optional<ToolView> ViewFromName(std::string_view viewName) {
    if (viewName == "Normal") return ToolView::Normal;
    if (viewName == "Up") return ToolView::Up;
    if (viewName == "Left") return ToolView::Left;
    if (viewName == "Down") return ToolView::Down;
    return std::nullopt;
}

// The two switches are independent: a placement may turn the tool without moving it, and a
// default-constructed one leaves the tool untouched.
void ApplyPlacement(const Placement& placement, ToolSlot slot, engine::Transform& tool,
                    const Vec3& cameraWorldPos) {
    switch (placement.rot) {
        case Placement::Rot::Fixed:
            tool.SetEulerAngles(placement.euler);
            break;
        case Placement::Rot::Default:
            tool.SetEulerAngles(ToolDefaultRotation(slot));
            break;
        case Placement::Rot::Unchanged:
            break;
    }
    switch (placement.pos) {
        case Placement::Pos::Fixed:
            tool.SetPosition(placement.value);
            break;
        case Placement::Pos::Cam:
            // The offset is added along the world axes; the camera's rotation plays no part. The
            // Sponge, with the camera at (0, 5, 0) and a value of (0, 0, 0.1), lands at (-0.264,
            // 3.7, 2.15).
            tool.SetPosition(cameraWorldPos + ToolOffset(slot) + placement.value);
            break;
        case Placement::Pos::Unchanged:
            break;
    }
}

}  // namespace scour

#include "game/gameplay/ToolPlacement.h"

#include <array>
#include <span>

#include "engine/core/Transform.h"
#include "engine/log/Assert.h"

using engine::Vec3;

namespace scour {
namespace {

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
    const auto i = static_cast<size_t>(slot);
    SCOUR_ASSERT(i < SLOTS.size(), "ToolSlot value out of range: a cast from an unchecked integer?");
    return SLOTS[i];
}

// A row's view column, as a set of views; ANY_VIEW stands for "any" and for "other" (rows are matched in
// order, so an "other" row comes after the rows naming views of its level).
using Views = unsigned;
constexpr Views NORMAL = 1u << static_cast<int>(ToolView::Normal);
constexpr Views UP = 1u << static_cast<int>(ToolView::Up);
constexpr Views LEFT = 1u << static_cast<int>(ToolView::Left);
constexpr Views DOWN = 1u << static_cast<int>(ToolView::Down);
constexpr Views ANY_VIEW = ~0u;
constexpr int ANY_LEVEL = -1;  // "any other level": after the rows of levels 1 to 3

constexpr auto ROT = Placement::Rot::Fixed;
constexpr auto DEFAULT_RO = Placement::Rot::Default;
constexpr auto KEEP_RO = Placement::Rot::Unchanged;
constexpr auto AT = Placement::Pos::Fixed;
constexpr auto CAM = Placement::Pos::Cam;
constexpr auto KEEP_POS = Placement::Pos::Unchanged;

struct Row {
    std::optional<ToolSlot> slot;  // empty: every slot
    int level;
    Views views;
    Placement::Rot rot;
    Vec3 euler;
    Placement::Pos pos;
    Vec3 value;
};

constexpr ToolSlot KETTLE = ToolSlot::Kettle;
constexpr ToolSlot SPONGE = ToolSlot::Sponge;
constexpr ToolSlot INSEC = ToolSlot::Insecticide;
constexpr ToolSlot MOP = ToolSlot::Mop;
constexpr ToolSlot SHOVEL = ToolSlot::Shovel;
const Vec3 NONE{0.0f};

// Automatic selection.
const Row AUTO_ROWS[] = {
    {KETTLE, 3, NORMAL, ROT, {-120, -291, 70}, AT, {-15.754f, 1.33f, 12.122f}},
    {KETTLE, 3, LEFT, ROT, {-120, -294.79f, 70}, AT, {-17.899f, 0.561f, 10.356f}},
    {KETTLE, 3, UP | DOWN, ROT, {-145.5f, -267.8f, 79.5f}, AT, {-16.8f, 1.214f, 11.154f}},
    {KETTLE, 3, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {KETTLE, 2, DOWN, ROT, {-132, -82, 73}, CAM, {0, -0.5f, 0.1f}},
    {KETTLE, 2, LEFT, DEFAULT_RO, NONE, CAM, {0.4f, 3, 0.6f}},
    {KETTLE, 2, UP, ROT, {-120, -84, 70}, CAM, NONE},
    {KETTLE, 2, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {KETTLE, 1, UP, DEFAULT_RO, NONE, CAM, {0, 1, 0}},
    {KETTLE, 1, DOWN | LEFT, ROT, {-161.1f, -174.7f, 77}, KEEP_POS, NONE},
    {KETTLE, 1, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},

    {SPONGE, 3, NORMAL, ROT, {-5.5f, -163, 138}, AT, {-15.939f, 1.33f, 12.358f}},
    {SPONGE, 3, LEFT, ROT, {-119.192f, -2.314f, -138.687f}, AT, {-18, 0.56f, 10.5f}},
    {SPONGE, 3, UP, ROT, {0, -90, 0}, AT, {-16.866f, 0.95f, 11.371f}},
    {SPONGE, 3, DOWN, ROT, {0, -90, 0}, AT, {-15.685f, 0.176f, 11.247f}},
    {SPONGE, 3, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {SPONGE, 2, DOWN, ROT, {-3.5f, 73.574f, 0}, AT, {-24.5f, 0.06f, -5.45f}},
    {SPONGE, 2, LEFT, ROT, {-67.5f, 13.5f, -32}, CAM, {0.4f, 2, 1}},
    {SPONGE, 2, UP, ROT, {-75, 163.963f, -84}, CAM, NONE},
    {SPONGE, 2, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {SPONGE, 1, UP, ROT, {-0.5f, 0, 0}, AT, {-13.5f, 0.969f, 12.44f}},
    {SPONGE, 1, LEFT, ROT, {-3.575f, 0, 0}, AT, {-13.914f, 0.111f, 11.188f}},
    {SPONGE, 1, NORMAL, ROT, {3.5f, 0, 0}, AT, {-12.685f, 0.096f, 11.806f}},
    {SPONGE, 1, DOWN, ROT, {1.5f, 0, 0}, AT, {-13.15f, 0.096f, 11.9f}},
    {SPONGE, 1, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},

    {INSEC, 3, NORMAL, ROT, {-120, 69, 181}, AT, {-16.026f, 1.33f, 12.488f}},
    {INSEC, 3, LEFT, ROT, {-44, -134.9f, -10.3f}, AT, {-18, 1, 11}},
    {INSEC, 3, UP | DOWN, ROT, {-37.5f, -87.8f, 10}, AT, {-16.878f, 1.189f, 11.529f}},
    {INSEC, 3, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {INSEC, 2, DOWN, ROT, {-48, 53, 9}, CAM, {0, -0.5f, 0.1f}},
    {INSEC, 2, LEFT, ROT, {-50, 0, 0}, CAM, NONE},
    {INSEC, 2, UP, ROT, {-46, 65.5f, 14.5f}, CAM, NONE},
    {INSEC, 2, ANY_VIEW, KEEP_RO, NONE, CAM, NONE},
    {INSEC, 1, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},

    {MOP, 3, NORMAL, ROT, {-105, -135.5f, 0}, AT, {-16.681f, 0.5f, 12.518f}},
    {MOP, 3, DOWN, ROT, {-86.625f, 0, -90}, AT, {-15.552f, 1.333f, 11.733f}},
    {MOP, 3, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {MOP, 2, NORMAL, ROT, {-105, 70.5f, 0}, CAM, NONE},
    {MOP, 2, DOWN, ROT, {-105, 76.5f, 0}, CAM, NONE},
    {MOP, 2, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {MOP, 1, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},

    {MOP, ANY_LEVEL, ANY_VIEW, DEFAULT_RO, NONE, KEEP_POS, NONE},
    {std::nullopt, ANY_LEVEL, ANY_VIEW, KEEP_RO, NONE, KEEP_POS, NONE},
};

// Pick-up from the tool bar, for the sponge and the shovel (the other tools use the automatic rows).
const Row BAR_ROWS[] = {
    {SPONGE, 3, NORMAL, ROT, {-95.5f, -163, 138}, AT, {-15.939f, 1.33f, 12.358f}},
    {SPONGE, 3, LEFT, ROT, {-146.5f, -140.5f, 93}, AT, {-18, 0.56f, 10.5f}},
    {SPONGE, 3, UP, ROT, {-93, 0, 0}, AT, {-16.866f, 0.95f, 11.371f}},
    {SPONGE, 3, DOWN, ROT, {-87.9f, 0, 0}, AT, {-15.685f, 0.176f, 11.247f}},
    {SPONGE, 3, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {SPONGE, 2, DOWN, ROT, {-93.5f, 0, 0}, AT, {-24.5f, 0.06f, -5.45f}},
    {SPONGE, 2, LEFT, ROT, {-157.5f, 13.5f, -32}, CAM, {0.4f, 2, 1}},
    {SPONGE, 2, UP, ROT, {-165, 81, -84}, CAM, NONE},
    {SPONGE, 2, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},
    {SPONGE, 1, UP, DEFAULT_RO, NONE, CAM, {0, 0.7f, 0}},
    {SPONGE, 1, LEFT, ROT, {-93.575f, 0, 0}, AT, {-13.914f, 0.111f, 11.188f}},
    {SPONGE, 1, NORMAL, ROT, {-86.5f, 0, 0}, AT, {-12.685f, 0.096f, 11.806f}},
    {SPONGE, 1, DOWN, ROT, {-88.5f, 0, 0}, AT, {-13.15f, 0.096f, 11.9f}},
    {SPONGE, 1, ANY_VIEW, DEFAULT_RO, NONE, CAM, NONE},

    {SHOVEL, 3, DOWN, ROT, {-90, 0, -90}, AT, {-15.788f, 0.831f, 11.954f}},
    {SHOVEL, 3, ANY_VIEW, ROT, {-90, 0, -150}, CAM, NONE},
    {SHOVEL, 2, LEFT, ROT, {-90, 0, -5.54f}, AT, {-22.844f, 0.011f, -5.539f}},
    {SHOVEL, 2, ANY_VIEW, ROT, {-90, 0, 83.5f}, CAM, NONE},
    {SHOVEL, 1, ANY_VIEW, ROT, {-90, 0, 0}, CAM, NONE},
    {SHOVEL, ANY_LEVEL, ANY_VIEW, DEFAULT_RO, NONE, KEEP_POS, NONE},
};

// The shovel shown with the mop.
const Row SHOVEL_SHOW_ROWS[] = {
    {SHOVEL, 3, DOWN, ROT, {-90, 0, -90}, AT, {-15.788f, 0.831f, 11.954f}},
    {SHOVEL, 3, ANY_VIEW, ROT, {-90, 0, -150}, CAM, NONE},
    {SHOVEL, 2, LEFT, ROT, {-90, 0, -5.54f}, AT, {-22.844f, 0.011f, -5.539f}},
    {SHOVEL, 2, ANY_VIEW, ROT, {-90, 0, 83.5f}, AT, {-23.58f, 0, -5.57f}},
    {SHOVEL, 1, LEFT, ROT, {-90, 0, 0}, AT, {-13.56f, 0, 11.767f}},
    {SHOVEL, 1, DOWN, ROT, {-90, 0, 0}, AT, {-12.762f, 0, 12.291f}},
    {SHOVEL, 1, ANY_VIEW, ROT, {-90, 0, 0}, KEEP_POS, NONE},
    {SHOVEL, ANY_LEVEL, ANY_VIEW, DEFAULT_RO, NONE, KEEP_POS, NONE},
};

// The first row that matches; a slot and level without rows (the sponge on a level past the bar's rows)
// leaves the tool as it is.
Placement Lookup(std::span<const Row> rows, ToolSlot slot, int level, std::string_view cameraName) {
    const Views view = 1u << static_cast<int>(ViewFromCameraName(cameraName));
    for (const Row& row : rows) {
        if (row.slot && *row.slot != slot) continue;
        if (row.level != ANY_LEVEL && row.level != level) continue;
        if ((row.views & view) == 0) continue;
        return Placement{row.rot, row.euler, row.pos, row.value};
    }
    return Placement{};
}

}  // namespace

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

Placement AutoPlacement(ToolSlot slot, int level, std::string_view viewCameraName) {
    return Lookup(AUTO_ROWS, slot, level, viewCameraName);
}

Placement BarPlacement(ToolSlot slot, int level, std::string_view viewCameraName) {
    if (slot == ToolSlot::Sponge || slot == ToolSlot::Shovel)
        return Lookup(BAR_ROWS, slot, level, viewCameraName);
    return AutoPlacement(slot, level, viewCameraName);
}

Placement ShovelShowPlacement(int level, std::string_view viewCameraName) {
    return Lookup(SHOVEL_SHOW_ROWS, ToolSlot::Shovel, level, viewCameraName);
}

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
            tool.SetPosition(cameraWorldPos + ToolOffset(slot) + placement.value);
            break;
        case Placement::Pos::Unchanged:
            break;
    }
}

}  // namespace scour

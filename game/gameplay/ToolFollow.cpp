#include "game/gameplay/ToolFollow.h"

#include <algorithm>

#include "game/gameplay/ToolPlacement.h"

using engine::Vec3;

namespace scour {
namespace {

FollowResult Stay() {
    return FollowResult{};
}

FollowResult MoveTo(Vec3 p) {
    FollowResult r;
    r.move = true;
    r.position = p;
    return r;
}

// Level 1, mop and shovel (z grows toward the far wall). Past z = 12.683 the tool advances only through
// the open corridors, x > -12.932 or -14.572 < x < -14.173; elsewhere it keeps its x. The far wall stops
// z at 13.635.
constexpr float CORRIDOR_START_Z = 12.683f;
constexpr float FAR_WALL_Z = 13.635f;

void Corridor(Vec3& p, float toolX) {
    if (p.z <= CORRIDOR_START_Z) return;
    const bool open = p.x > -12.932f || (-14.572f < p.x && p.x < -14.173f);
    if (p.z >= FAR_WALL_Z) p.z = FAR_WALL_Z;
    if (!open) p.x = toolX;
}

FollowResult Mop(int level, ToolView view, Vec3 p, Vec3 toolPos) {
    switch (level) {
        case 1:
            p.y = 0.5f;
            Corridor(p, toolPos.x);
            return MoveTo(p);
        case 2:
            p.y = 0.5f;
            p.z = std::min(p.z, -4.884f);
            p.x = std::min(p.x, -21.367f);
            return MoveTo(p);
        case 3:
            if (view == ToolView::Down) {
                p.y = toolPos.y;
                return MoveTo(p);
            }
            // The floor of level 3's room around its furniture: the first matching case applies.
            p.y = 0.5f;
            if (p.x < -20.553f) {
                p.x = -20.553f;
                if (p.z <= 10.0f) p.z = 10.0f;
            } else if (p.z < 10.0f) {
                p.z = 10.0f;
            } else if (p.x > -16.377f || (-20.553f < p.x && p.x < -19.651f)) {
                // open floor
            } else if (10.865f < p.z && p.z < 11.5f) {
                p.z = 10.865f;
            } else if (11.6f < p.z && p.z < 12.214f) {
                p.z = 12.214f;
            }
            return MoveTo(p);
        default:
            return Stay();
    }
}

FollowResult Shovel(int level, ToolView view, Vec3 p, Vec3 toolPos) {
    switch (level) {
        case 1:
            p.y = 0.0f;
            Corridor(p, toolPos.x);
            break;
        case 2:
            p.y = 0.0f;
            p.x = std::min(p.x, -21.1248f);
            p.z = std::min(p.z, view == ToolView::Left ? -4.75f : -4.884f);
            break;
        case 3:
            // In the lower view the shovel sits either on the ledge (0.831) or on the floor.
            if (view == ToolView::Down)
                p.y = toolPos.y > 0.5f ? 0.831f : 0.0f;
            else
                p.y = 0.0f;
            break;
        default:
            break;
    }
    return MoveTo(p);
}

FollowResult Kettle(int level, Vec3 p) {
    switch (level) {
        case 1:
        case 2:
            p.z = std::min(p.z, 12.808f);
            return MoveTo(p);
        case 3:
            return MoveTo(p);
        default:
            return Stay();
    }
}

// Level 1's upper view: a wall at z = 13.23 meets a ledge at y = 1.764. On the ledge and on the floor the
// sponge lies flat; on the wall it stands up.
FollowResult SpongeLevel1Up(Vec3 p, Vec3 toolPos) {
    FollowResult r;
    const float ty = toolPos.y;
    if (ty > 1.763f) {
        r.turnToward = Vec3(0.0f);
        if (p.z < 13.231f) {
            p.z = 13.23f;
        } else {
            p.y = 1.764f;
            p.z = std::min(p.z, 13.6273f);
        }
    } else if (ty < 0.97f) {
        r.turnToward = Vec3(0.0f);
        if (p.z < 13.229f)
            p.y = 0.969f;
        else
            p.z = 13.23f;
    } else {
        r.turnToward = Vec3(-90.0f, 0.0f, 0.0f);
        p.z = 13.23f;
    }
    r.move = true;
    r.position = p;
    return r;
}

FollowResult Sponge(int level, ToolView view, Vec3 p, Vec3 toolPos) {
    switch (level) {
        case 1:
            if (view == ToolView::Up) return SpongeLevel1Up(p, toolPos);
            if (view == ToolView::Left) {
                p.y = 0.111f;
                p.z = std::min(p.z, 12.4f);
            } else if (view == ToolView::Normal || view == ToolView::Down) {
                p.y = 0.096f;
            }
            return MoveTo(p);
        case 2:
            if (view == ToolView::Down) {
                p.y = 0.06f;
                p.z = std::min(p.z, -4.712f);
            } else if (view == ToolView::Left) {
                p.z = p.z + 0.05f;
                p.y = std::max(p.y, 0.15f);
                p.z = std::min(p.z, -4.712f);
            }
            return MoveTo(p);
        case 3:
            if (view == ToolView::Up)
                p.y = 0.95f;
            else if (view == ToolView::Down)
                p.y = 0.176f;
            return MoveTo(p);
        default:
            return Stay();
    }
}

}  // namespace

FollowResult FollowRule(std::string_view toolInstanceName, int level, std::string_view viewCameraName,
                        Vec3 target, Vec3 toolPos) {
    const ToolView view = ViewFromCameraName(viewCameraName);
    const std::optional<ToolSlot> slot = SlotFromInstanceName(toolInstanceName);
    if (slot == ToolSlot::Mop) return Mop(level, view, target, toolPos);
    if (slot == ToolSlot::Shovel) return Shovel(level, view, target, toolPos);
    if (slot == ToolSlot::Kettle) return Kettle(level, target);
    if (slot == ToolSlot::Sponge) return Sponge(level, view, target, toolPos);
    // The insecticide, and any other tool: anywhere above the floor.
    target.y = std::max(target.y, 0.0f);
    return MoveTo(target);
}

}  // namespace scour

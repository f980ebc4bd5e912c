#pragma once
// The geometry rules of scour check-level: where the objects of a level's environment are, how big they
// are and what they stand on.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace app {

// The room's extent: every mesh under "Level_N/Room" that lies inside the world, in world axes.
std::optional<engine::Bounds> RoomBounds(const engine::GameObject& env, const std::string& level);

// One error line per object and broken rule, each starting with `path` and the object's name:
//  - every position is a finite number inside the world (WORLD_EXTENT of the origin), and every object
//    that can be seen or touched outside the room's own parts is inside the room;
//  - no scale is 0 on any axis;
//  - every mesh has area;
//  - every stain, fly and piece of rubbish rests on something of the room: its lowest point is neither
//    inside a part of the room nor over nothing (under the floor).
void CheckGeometry(const std::string& path, const std::string& level, const engine::GameObject& env);

// How far from the origin anything of a level may be, in metres: past it, float positions lose the
// millimetres the physics and the wipe need.
constexpr float WORLD_EXTENT = 1000.0f;

}  // namespace app

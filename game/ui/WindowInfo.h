#pragma once
// A window's settings, set on its template: layer, animations, positions, mask, close catcher, group.
// Nothing changes them at run time.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/ui/OpenAnimType.h"
#include "game/ui/WindowType.h"

namespace scour {

class WindowInfo : public engine::Component {
  public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;      // a full-window catcher beneath the content closes the window
    bool mask = false;              // borrow a mask from WindowMgr while open
    engine::Vec3 defaultPos{0.0f};  // where a Position animation starts (open) and ends (close)
    engine::Vec3 openPos{0.0f};     // where the open window rests
    // Opening a window of group g != 0 closes the other open windows of g; 0 is no group. The game
    // states close the groups 0 to 4 on every switch.
    int32_t group = 0;
};

}  // namespace scour

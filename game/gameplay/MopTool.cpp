/*
 * Brings the shovel out beside the mop: frozen, put where the script wants it in the current view,
 * shown, then announced with GetTool.
 */
#include "game/gameplay/MopTool.h"

#include "game/bus/Send.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void MopTool::BringShovel() {
    if (!pm.shovel) return;
    handling::Freeze(*pm.shovel);
    pm.ApplyToolPlacement(pm.script.ShovelWithMop(pm.ViewName()), ToolSlot::Shovel);
    pm.shovel->GetGameObject().SetActive(true);
    Send::SendMsg(SendType::GetTool);
}

}  // namespace scour

/*
 * Turns the shop item in use into the sponge's look. Init and the UseItemChange handler both go
 * through Wear, which reads the item's table row, converts it with LookOf and gives the result to
 * PlayerMgr.
 */
#include "game/meta/LookMgr.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "game/bus/Send.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/tables/RefLook.h"
#include "game/tables/RefShop.h"

namespace scour {

void LookMgr::Init() {
    // Only reports gaps between the two tables; start-up carries on regardless.
    for (const auto& [id, row] : *RefShop::cacheMap)
        if (!RefLook::Find(id))
            engine::Log::Error(
                fmt::format("refdata/look: no row for shop item {} (the shop shows it plain)", id));
    Send::RegisterMsg(SendType::UseItemChange, BroadcastCallBack::Of<&LookMgr::OnUseItemChange>(this));
    // No change message is needed for the item already in use, so it is put on directly.
    Wear(ShopMgr::Instance().UseItemId());
}

void LookMgr::Clear() {
    Send::UnregisterMsg(SendType::UseItemChange, BroadcastCallBack::Of<&LookMgr::OnUseItemChange>(this));
}

void LookMgr::OnUseItemChange(const Payload& objs) {
    Wear(Arg(objs, 0).AsInt());
}

SpongeLook LookMgr::LookOf(const RefLook& row) {
    SpongeLook look;
    look.soft = row.Soft;
    look.scourer = row.Scourer;
    look.pattern = row.PatternPath();
    return look;
}

bool LookMgr::Wear(int32_t itemId) {
    const RefLook* row = RefLook::GetRef(itemId);
    if (!row) return false;
    PlayerMgr::Instance().SetSpongeLook(LookOf(*row));
    return true;
}

}  // namespace scour

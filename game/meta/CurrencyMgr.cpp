/*
 * Holds the gold balance in memory, writes each assignment through to the store and then announces
 * it.
 */
#include "game/meta/CurrencyMgr.h"

#include "engine/math/Saturate.h"
#include "game/bus/Send.h"
#include "game/resources/LocalSave.h"

namespace scour {

void CurrencyMgr::Load() {
    m_gold = LocalSave::GetInt(GOLD, 0);
    loaded = true;
}

void CurrencyMgr::Init() {
    Load();
}

int32_t CurrencyMgr::Gold() {
    if (!loaded) Load();
    return m_gold;
}

void CurrencyMgr::SetGold(int32_t value) {
    // Must precede the assignment, as it may load the stored balance; going from 100 to 130 sends
    // [30, 130].
    const int32_t old = Gold();
    m_gold = value;
    LocalSave::SetInt(GOLD, value);
    Send::SendMsg(SendType::GoldChange, {engine::SubtractSaturated(value, old), m_gold});
}

}  // namespace scour

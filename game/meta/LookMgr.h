#pragma once
// The shop's item in use worn by the sponge: at start-up and whenever the item in use changes
// (UseItemChange [id]), the look table's row of that item becomes the sponge's look, in the room at
// once and on every sponge spawned later. An item without a row keeps the look the sponge had
// (the table's error line names the id).
#include <cstdint>
#include <optional>

#include "game/bus/Value.h"
#include "game/core/Singleton.h"
#include "game/gameplay/SpongeLook.h"

namespace scour {

class RefLook;

class LookMgr : public Singleton<LookMgr> {
  public:
    // Wears the item in use and listens to UseItemChange; Clear stops listening.
    void Init();
    void Clear();
    void OnUseItemChange(const Payload& objs);

    // The look of a row of the look table.
    static SpongeLook LookOf(const RefLook& row);
    // Makes the look of that item the sponge's; false (with the table's error line) without a row.
    bool Wear(int32_t itemId);

  private:
    friend class Singleton<LookMgr>;
    LookMgr() = default;
};

}  // namespace scour

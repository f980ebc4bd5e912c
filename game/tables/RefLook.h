#pragma once
// What a shop item looks like on the sponge: its name in the shop, the colour of its soft body and of
// its scouring pad, and the pattern printed on the body ("textures/Sponge/<Pattern>"; empty for none).
// Colours are written "#RRGGBB"; a colour that does not read is the bad-cell error line and white.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "game/tables/RefBase.h"

namespace scour {

class RefLook : public RefBase {
  public:
    static constexpr std::string_view className = "RefLook";

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record of that shop item; null (with an error line) when there is none.
    static const RefLook* GetRef(int32_t itemId);
    // The same without the error line, for views that show a missing look as plain.
    static const RefLook* Find(int32_t itemId);
    // "#RRGGBB" (the '#' may be left out) as an opaque colour; nothing for any other text.
    static std::optional<engine::Color> ParseColour(std::string_view text);
    // The asset path of the pattern's picture; empty for a plain body.
    std::string PatternPath() const;

    int32_t ItemId = 0;
    std::string Name;
    engine::Color Soft{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color Scourer{1.0f, 1.0f, 1.0f, 1.0f};
    std::string Pattern;

    // Every look by ItemId, filled at startup.
    static inline engine::RuntimeLocal<std::map<int32_t, RefLook>> cacheMap;  // kept with the runtime

  private:
    engine::Color GetColour(std::string_view key) const;
};

}  // namespace scour

/*
 * Reads the look of a shop item from its table row and finds it again by item id. LoadByLine fills
 * the fields through the base getters, with colours going through GetColour and ParseColour. Find
 * and GetRef return pointers into cacheMap, which stay valid while other looks are added but not
 * once their entry is erased.
 */
#include "game/tables/RefLook.h"

#include "game/tables/CellText.h"

namespace scour {

void RefLook::LoadByLine(const RowMap& _value, int32_t _line) {
    // Must come first: it sets the current row that the getters below read.
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    Name = GetString("Name");
    Soft = GetColour("Soft");
    Scourer = GetColour("Scourer");
    Pattern = std::string(CellText::Trim(GetString("Pattern")));
}

engine::Color RefLook::GetColour(std::string_view key) const {
    const std::string text = GetString(key);
    if (std::optional<engine::Color> c = ParseColour(text)) return *c;
    // An empty cell ends here too, unlike in GetInt, where it is a silent 0.
    LogBadCell(key, text);
    return engine::Color(1.0f);
}

std::optional<engine::Color> RefLook::ParseColour(std::string_view text) {
    text = CellText::Trim(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (char ch : text.substr(static_cast<size_t>(i) * 2, 2)) {
            int d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                return std::nullopt;
            // For "#FF8000" the middle pair "80" gives 8, then 8 * 16 + 0 = 128, stored as 128 /
            // 255, about 0.502.
            v = v * 16 + d;
        }
        rgb[i] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color(rgb[0], rgb[1], rgb[2], 1.0f);
}

std::string RefLook::PatternPath() const {
    return Pattern.empty() ? std::string() : "textures/Sponge/" + Pattern;
}

const RefLook* RefLook::Find(int32_t itemId) {
    auto it = cacheMap->find(itemId);
    return it == cacheMap->end() ? nullptr : &it->second;
}

const RefLook* RefLook::GetRef(int32_t itemId) {
    if (const RefLook* look = Find(itemId)) return look;
    engine::Log::Error(fmt::format("error RefLook key:{}", itemId));
    return nullptr;
}

}  // namespace scour

/*
 * Builds sprites as rectangles of a texture, and reads a sprite field from JSON by loading its
 * asset path through the store.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Assert.h"

namespace engine {

Sprite::Sprite(std::string name, Texture2D& tex)
    : Sprite(std::move(name), tex, {0, 0, tex.Width(), tex.Height()}) {}

Sprite::Sprite(std::string name, Texture2D& tex, const RectInt& r)
    : Object(std::move(name)), texture(&tex), rect(r) {
    // The edges may touch: on a texture 64 pixels wide, x 32 with width 32 passes and width 33
    // does not.
    SCOUR_ASSERT(
        !r.Empty() && r.x >= 0 && r.y >= 0 && r.x + r.width <= tex.Width() && r.y + r.height <= tex.Height(),
        "sprite rectangle outside its texture: check the atlas coordinates");
}

bool FieldCodec<Ref<Sprite>>::Read(const nlohmann::json& j, Ref<Sprite>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.error = "expected the asset path of a sprite, or null";
        return false;
    }
    const std::string path = j.get<std::string>();
    // A path refused here does not reach the store, whose Resolve would check it again and log the
    // same error twice.
    Sprite* sprite = AssetStore::IsSafePath(path) ? AssetStore::Get().LoadSprite(path) : nullptr;
    if (!sprite) {
        ctx.error = "no sprite at \"" + path + "\"";
        return false;
    }
    out = sprite;
    return true;
}

}  // namespace engine

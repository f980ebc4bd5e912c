/*
 * Keeps a picture's pixels and tracks which of them changed. Writes gather in a pending box or
 * whole flag, Apply merges that into the published region and raises the version, and
 * TakeDirtyRegion hands the region over and empties it. Changes stay unpublished until Apply runs.
 */
#include "engine/assets/Texture2D.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Assert.h"

namespace engine {

// Negative sizes count as 0 here, since a cast to size_t would ask for a huge buffer before the
// delegated constructor can check them.
Texture2D::Texture2D(std::string name, int w, int h)
    : Texture2D(std::move(name), w, h,
                std::vector<uint8_t>(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4)) {}

Texture2D::Texture2D(std::string name, int w, int h, std::vector<uint8_t> rgba)
    : Object(std::move(name)), width(w), height(h), pixels(std::move(rgba)) {
    SCOUR_ASSERT(w > 0 && h > 0, "a texture needs at least one pixel: check the size passed in");
    SCOUR_ASSERT(pixels.size() == static_cast<size_t>(w) * h * 4,
                 "pixel bytes do not match width x height x 4");
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(static_cast<size_t>(width) * height);
    const uint8_t* p = pixels.data();
    for (Color& c : out) {
        c = Color(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]));
        p += 4;
    }
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    SCOUR_ASSERT(colors.size() == static_cast<size_t>(width) * height,
                 "SetPixels needs exactly width x height colours: was the array read from another texture?");
    if (colors.size() != static_cast<size_t>(width) * height) return;
    uint8_t* p = pixels.data();
    for (const Color& c : colors) {
        // ToByte rounds, so GetPixels followed by SetPixels gives the same bytes back: 128 becomes
        // about 0.502, then 128.5, cut to 128.
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
        p += 4;
    }
    pendingWhole = true;
}

void Texture2D::MarkDirty(const RectInt& rect) {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    // These are inclusive last pixels: in an 8 x 8 texture, {-2, 3, 5, 4} gives columns 0 to 2 and
    // rows 3 to 6.
    const int x1 = std::min(rect.x + rect.width, width) - 1, y1 = std::min(rect.y + rect.height, height) - 1;
    if (x1 < x0 || y1 < y0) return;
    if (x0 == 0 && y0 == 0 && x1 == width - 1 && y1 == height - 1) {
        pendingWhole = true;
        return;
    }
    // Two opposite corners are enough, as Touch grows a bounding box.
    Touch(x0, y0);
    Touch(x1, y1);
}

void Texture2D::ClearPending() {
    pendingWhole = false;
    // Opposite extremes, so the first Touch sets all four bounds.
    pendingMinX = pendingMinY = INT_MAX;
    pendingMaxX = pendingMaxY = -1;
}

void Texture2D::Apply() {
    if (!HasPending()) return;
    // Once whole, the region stays whole until taken, however small the later writes are.
    if (pendingWhole || published.whole) {
        published.whole = true;
        published.rect = {0, 0, width, height};
    } else {
        int minX = pendingMinX, minY = pendingMinY, maxX = pendingMaxX, maxY = pendingMaxY;
        if (!published.rect.Empty()) {
            minX = std::min(minX, published.rect.x);
            minY = std::min(minY, published.rect.y);
            maxX = std::max(maxX, published.rect.x + published.rect.width - 1);
            maxY = std::max(maxY, published.rect.y + published.rect.height - 1);
        }
        // Pending columns 2 to 4 with an untaken rectangle at x 6, width 2 (last column 7) give x
        // 2, width 6; the unchanged column 5 is included.
        published.rect = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
    ClearPending();
    ++version;
}

TextureDirtyRegion Texture2D::TakeDirtyRegion() {
    TextureDirtyRegion out = published;
    published = {};
    return out;
}

bool FieldCodec<Ref<Texture2D>>::Read(const nlohmann::json& j, Ref<Texture2D>& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.error = "expected the asset path of a texture, or null";
        return false;
    }
    const std::string path = j.get<std::string>();
    // The store reports a refused path or a picture that does not decode itself, naming the file.
    Texture2D* texture = AssetStore::Get().LoadTexture(path);
    if (!texture) {
        ctx.error = "no texture at \"" + path + "\"";
        return false;
    }
    out = texture;
    return true;
}

}  // namespace engine

#pragma once
// A 2-D picture in memory: width × height pixels of RGBA, one byte per channel.
// Row 0 is the bottom row, so a texture coordinate (u, v) lands on pixel (u·W, v·H) and the bytes
// go to the graphics device as they are; pictures on disk keep their top row first (the image codec
// turns them over).
//
// Reads and writes outside the texture are clamped to the edge: the wipe brush reaches past the border.
// Writes are remembered until Apply(), which publishes what changed (a rectangle, or the whole texture
// after SetPixels) and bumps Version(); a renderer takes that with TakeDirtyRegion() and uploads only it.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

// A rectangle of pixels: x, y of its lower-left pixel, width and height.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const RectInt&) const = default;
};

// What changed between two takes: nothing, a rectangle, or the whole texture (then rect covers it all).
struct TextureDirtyRegion {
    bool whole = false;
    RectInt rect;
    bool Empty() const { return !whole && rect.Empty(); }
    bool operator==(const TextureDirtyRegion&) const = default;
};

class Texture2D : public Object {
  public:
    // All pixels (0, 0, 0, 0).
    Texture2D(std::string name, int width, int height);
    // rgba holds width × height × 4 bytes, bottom row first.
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width; }
    int Height() const { return height; }

    Color GetPixel(int x, int y) const {
        const uint8_t* p = &pixels[Offset(x, y)];
        return Color(ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), ToFloat(p[3]));
    }
    void SetPixel(int x, int y, const Color& c) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
        Touch(x, y);
    }

    // Every pixel, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    // Replaces every pixel (same order as GetPixels); the next Apply publishes the whole texture.
    void SetPixels(std::span<const Color> colors);

    // Bulk work: the raw bytes (RGBA, bottom row first, Width() × 4 bytes a row). Writes through
    // Data() are not tracked: report them with MarkDirty before Apply.
    uint8_t* Data() { return pixels.data(); }
    const uint8_t* Data() const { return pixels.data(); }
    size_t ByteSize() const { return pixels.size(); }
    void MarkDirty(const RectInt& rect);

    // Publishes the writes since the last Apply: adds them to the region a renderer has not taken yet
    // and bumps Version(). Does nothing when nothing was written.
    void Apply();
    // Bumped by every Apply that published a change. A renderer that has never uploaded the texture
    // uploads all of it; after that, a different version means TakeDirtyRegion has work.
    uint64_t Version() const { return version; }
    // The region published since the last take, then nothing.
    TextureDirtyRegion TakeDirtyRegion();

    // 0..1 to a byte, rounded to nearest; out of range and NaN are clamped (NaN gives 0).
    static uint8_t ToByte(float v) {
        const float c = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
        return static_cast<uint8_t>(c * 255.0f + 0.5f);
    }
    static float ToFloat(uint8_t b) { return static_cast<float>(b) * (1.0f / 255.0f); }

  private:
    size_t Offset(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return (static_cast<size_t>(y) * width + x) * 4;
    }
    void Touch(int x, int y) {
        pendingMinX = std::min(pendingMinX, x);
        pendingMinY = std::min(pendingMinY, y);
        pendingMaxX = std::max(pendingMaxX, x);
        pendingMaxY = std::max(pendingMaxY, y);
    }
    bool HasPending() const { return pendingWhole || pendingMaxX >= 0; }
    void ClearPending();

    int width;
    int height;
    std::vector<uint8_t> pixels;

    // Written since the last Apply: a bounding box (empty while maxX < 0) or everything.
    bool pendingWhole = false;
    int pendingMinX = INT_MAX, pendingMinY = INT_MAX, pendingMaxX = -1, pendingMaxY = -1;
    // Published by Apply, not yet taken.
    TextureDirtyRegion published;
    uint64_t version = 0;
};

// A texture field of a component (a material's main texture) is written as the picture's asset path
// ("textures/Level_1/Wall"), or null. Textures are shared assets, so clones keep the same one.
template <>
struct FieldCodec<Ref<Texture2D>> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, Ref<Texture2D>& out, FieldContext& ctx);
};

}  // namespace engine

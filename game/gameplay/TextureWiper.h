#pragma once
// The sponge's wipe brush and what a level run remembers of it. Each frame of rubbing erases a disc
// 100 pixels wide from the stain's texture under the pointer (the pixels become (0, 0, 0, 0)) and counts
// the pixels it changed on that stain; a stain is clean when its count is more than its threshold's share
// of the texture. Every texture a run wipes is saved at its first wipe, so that it can be put back.
//
//   TextureWiper wiper;
//   wiper.StartRun();                                   // puts back the last run's textures, forgets them
//   WipeResult r = wiper.Wipe(hitTransform, hitUv);     // one frame of rubbing
//   if (r.finished) { /* count the stain, hide it, next step */ }
//   wiper.RestoreAll();                                 // before the next level loads
//
// The brush is clipped to the texture: near a border only the pixels inside are read, written and counted.
// A wipe reads and writes only the pixels under the brush and publishes (Apply) only the rectangle it
// changed; the whole texture is read once, at its first wipe of the run, to save it.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Transform;
}

namespace scour {

struct WipeResult {
    bool wiped = false;    // false: the stain has no texture to wipe (its first time, an error line names it)
    int changedTotal = 0;  // pixels of the stain's texture changed on this stain in this run
    float fraction = 0;    // changedTotal / (width × height)
    bool finished = false;  // fraction > the stain's threshold
};

class TextureWiper {
  public:
    // Brush diameter in pixels.
    static constexpr int BRUSH = 100;

    // The largest share of a texture's non-transparent pixels (alpha above 0) that one press of the brush
    // changes, over brush centres every 8 pixels across the texture: 1 for a texture the brush covers
    // whole, 0 for one with no such pixel.
    static float StrokeShare(const engine::Texture2D& texture);

    // The share of its texture a stain must have changed: its Stain component's (0.7 without one).
    static float Threshold(const engine::GameObject& stain);

    // One frame of rubbing on `stain` (the hit object's transform; the main texture of its MeshRenderer's
    // material is wiped) at texture coordinate `uv` (0..1 each, (0, 0) the lower-left corner). Publishes
    // the change (Texture2D::Apply) whether or not the stain is finished.
    WipeResult Wipe(engine::Transform& stain, engine::Vec2 uv);

    // Writes back every texture wiped in this run as it was before its first wipe, and publishes it.
    // Textures that are gone are skipped. Restoring twice is harmless; nothing is forgotten here.
    void RestoreAll();
    // The start of a level run: restores the last run's textures, then forgets the counts and the saves.
    void StartRun();

    // Pixels of a texture this run wipes that something else rewrote in place without publishing them
    // (Apply): the wiper reads that rectangle again. Published changes are noticed by themselves.
    void Rewritten(const engine::Texture2D& texture, const engine::RectInt& rect);
    // Pixels changed on this stain in this run (0 for a stain not wiped).
    int ChangedCount(const engine::Transform& stain) const;
    // Every texture wiped in this run, each once, in order of first wipe.
    const std::vector<engine::Ref<engine::Texture2D>>& DirtyTextures() const { return dirtyTex; }
    // The number of textures whose pixels from before their first wipe are saved.
    size_t SavedCount() const { return dirtyDic.size(); }

  private:
    // Which pixels of a texture hold the erase colour, one bit each (row by row from the bottom), as
    // of its version after the wiper's last change: a wipe counts from the bits instead of reading
    // the pixels under the brush.
    struct Erased {
        std::vector<uint64_t> bits;
        uint32_t word = 0;
        uint64_t version = 0;
    };
    Erased& Track(const engine::Texture2D& tex, uint32_t word);
    static void Reread(Erased& e, const engine::Texture2D& tex, const engine::RectInt& rect);
    std::unordered_map<engine::ObjectHandle, Erased> erased;

    // Changed-pixel count per stain transform.
    std::unordered_map<engine::ObjectHandle, int> colorDic;
    // The texture of the last wipe.
    engine::Ref<engine::Texture2D> m_tex;
    std::vector<engine::Ref<engine::Texture2D>> dirtyTex;
    // Per texture, its bytes (RGBA, bottom row first) from before its first wipe in this run.
    std::unordered_map<engine::ObjectHandle, std::vector<uint8_t>> dirtyDic;
    // Stains found without a texture to wipe, each named once in an error line; never forgotten, so
    // a new level run of the same objects does not name them again.
    std::unordered_set<engine::ObjectHandle> unwipeable;
    // The colour erased pixels receive.
    engine::Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
    // Brush diameter of the last wipe, and the threshold of the last stain wiped.
    int size = 20;
    float percent = 0;
};

}  // namespace scour

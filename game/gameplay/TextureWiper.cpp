/*
 * Erases one brush disc of a stain's texture per call and reports how much has been erased so far.
 * Wipe saves a texture's pixels before the first write, then uses one bit per pixel to skip those
 * that already hold the erase colour, so rubbing over them adds nothing to the count. The bits
 * belong to one texture version, and Track reads all pixels again when the version differs.
 * StartRun puts the saved pixels back before it drops the tables.
 */
#include "game/gameplay/TextureWiper.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/gameplay/Stain.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace scour {
namespace {

constexpr int HALF = TextureWiper::BRUSH / 2;

// The brush disc: for each row j of the 100 × 100 square, the first and last column i with
// (i − 50)² + (j − 50)² ≤ 50², the columns staying inside 0..99. A point at exactly 50 is inside.
struct Span {
    int first;
    int last;
};
constexpr std::array<Span, TextureWiper::BRUSH> MakeDisc() {
    std::array<Span, TextureWiper::BRUSH> disc{};
    for (int j = 0; j < TextureWiper::BRUSH; ++j) {
        const int dy = j - HALF;
        // r grows to the widest half-width that fits the row. Row 20 has dy = -30, so r = 40 and
        // the columns are 10 to 90; row 0 has only column 50; row 50 would end at 100 and is cut
        // to 99.
        int r = 0;
        while ((r + 1) * (r + 1) + dy * dy <= HALF * HALF) ++r;
        disc[j] = {HALF - r, std::min(HALF + r, TextureWiper::BRUSH - 1)};
    }
    return disc;
}
constexpr std::array<Span, TextureWiper::BRUSH> DISC = MakeDisc();

// The brush square's first pixel on one axis: floor(t × extent − 50). A coordinate so far out that the
// brush misses the texture is held just outside it (nothing is touched either way); NaN misses too.
int BrushOrigin(float t, int extent) {
    // The middle of a 256-pixel axis gives 128 - 50 = 78.
    const float f = std::floor(t * static_cast<float>(extent) - static_cast<float>(HALF));
    // The bounds are tested while the value is still a float, because converting NaN or a float
    // beyond the int range to int is undefined.
    if (!(f >= -static_cast<float>(TextureWiper::BRUSH))) return -TextureWiper::BRUSH;
    if (f > static_cast<float>(extent)) return extent;
    return static_cast<int>(f);
}

uint32_t PixelWord(const engine::Color& c) {
    const uint8_t bytes[4] = {engine::Texture2D::ToByte(c.r), engine::Texture2D::ToByte(c.g),
                              engine::Texture2D::ToByte(c.b), engine::Texture2D::ToByte(c.a)};
    uint32_t word;
    // Copying the bytes keeps their order in memory, so the word compares with and writes to
    // texture data directly on any byte order.
    std::memcpy(&word, bytes, 4);
    return word;
}

// Sets bits [begin, begin + n) and returns how many of them were not set before (one pass).
int SetAndCountNew(std::vector<uint64_t>& bits, size_t begin, size_t n) {
    // n must be at least 1, since end - 1 has to lie inside the run; Wipe skips empty rows. With
    // begin 60 and n 10, the head mask covers bits 60 to 63 of word 0 and the tail mask bits 0 to
    // 5 of word 1.
    const size_t end = begin + n;
    size_t w = begin >> 6;
    const size_t last = (end - 1) >> 6;
    const uint64_t head = ~uint64_t{0} << (begin & 63);
    // A run that ends on a word boundary needs the whole last word, where the shift formula would
    // give an empty mask.
    const uint64_t tail = (end & 63) == 0 ? ~uint64_t{0} : (uint64_t{1} << (end & 63)) - 1;
    auto take = [&bits](size_t at, uint64_t mask) {
        // The new bits have to be worked out before the next line sets them.
        const uint64_t fresh = mask & ~bits[at];
        bits[at] |= mask;
        return std::popcount(fresh);
    };
    // When the run begins and ends in one word, both masks apply to it together.
    if (w == last) return take(w, head & tail);
    int count = take(w, head);
    for (++w; w < last; ++w) count += take(w, ~uint64_t{0});
    return count + take(last, tail);
}

// Gives every pixel of a run the value `word`.
void Fill(uint8_t* run, int pixels, uint32_t word) {
    if (word == 0) {
        std::memset(run, 0, static_cast<size_t>(pixels) * 4);
    } else {
        for (int k = 0; k < pixels; ++k) std::memcpy(run + static_cast<size_t>(k) * 4, &word, 4);
    }
}

}  // namespace

float TextureWiper::Threshold(const engine::GameObject& stain) {
    const auto* s = stain.GetComponent<Stain>();
    return s ? s->percent : Stain::DEFAULT_PERCENT;
}

// Finds the largest share of the non-transparent pixels that one disc covers, trying centres on an
// 8-pixel grid. A result near 1 means a single dab can take almost the whole picture; a fully
// transparent texture gives 0. A centre between grid points may cover slightly more.
float TextureWiper::StrokeShare(const engine::Texture2D& tex) {
    const int width = tex.Width(), height = tex.Height();
    const uint8_t* data = tex.Data();
    auto solid = [&](int x, int y) { return data[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0; };
    int64_t total = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) total += solid(x, y);
    if (total == 0) return 0;
    constexpr int STEP = 8;
    int64_t most = 0;
    // The loops run one step past the size and the centre is clamped, so the far edge is tried
    // too: at width 100 the last cx, 104, becomes 100.
    for (int cy = 0; cy < height + STEP; cy += STEP)
        for (int cx = 0; cx < width + STEP; cx += STEP) {
            const int x0 = std::min(cx, width) - HALF, y0 = std::min(cy, height) - HALF;
            int64_t under = 0;
            for (int j = std::max(0, -y0); j < std::min(BRUSH, height - y0); ++j)
                for (int i = std::max(DISC[j].first, -x0); i <= std::min(DISC[j].last, width - 1 - x0); ++i)
                    under += solid(x0 + i, y0 + j);
            most = std::max(most, under);
        }
    return static_cast<float>(static_cast<double>(most) / static_cast<double>(total));
}

WipeResult TextureWiper::Wipe(engine::Transform& stain, engine::Vec2 uv) {
    engine::GameObject& go = stain.GetGameObject();
    auto* renderer = go.GetComponent<engine::MeshRenderer>();
    engine::Texture2D* tex = renderer ? renderer->GetMaterial().MainTexture() : nullptr;
    if (!tex) {
        // Rubbing goes on frame after frame: the stain is named the first time only.
        if (!unwipeable.insert(stain.Handle()).second) return {};
        engine::Log::Error(fmt::format("TextureWiper.Wipe: the stain \"{}\" has no {}; it cannot be wiped",
                                       go.Name(), renderer ? "main texture" : "MeshRenderer"));
        return {};
    }
    // An existing total is kept, so it grows from frame to frame. Totals are kept per stain, saved
    // pixels and bits per texture.
    int& count = colorDic.try_emplace(stain.Handle(), 0).first->second;
    m_tex = tex;
    // The copy is made once, before any write; a later copy would store pixels that are already
    // erased.
    if (!dirtyDic.contains(tex->Handle())) {
        dirtyTex.push_back(m_tex);
        dirtyDic.emplace(tex->Handle(), std::vector<uint8_t>(tex->Data(), tex->Data() + tex->ByteSize()));
    }

    size = BRUSH;
    const int width = tex->Width(), height = tex->Height();
    const int x0 = BrushOrigin(uv.x, width), y0 = BrushOrigin(uv.y, height);
    const uint32_t word = PixelWord(m_color);
    // Has to come before the rows are written: a reread after that would take this frame's pixels
    // for old ones and count none.
    Erased& erased = Track(*tex, word);
    uint8_t* data = tex->Data();
    int changed = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    // Clips the brush to the texture: y0 = -20 starts at row 20, and y0 = 200 at height 256 stops
    // before row 56.
    const int jBegin = std::max(0, -y0), jEnd = std::min(BRUSH, height - y0);
    for (int j = jBegin; j < jEnd; ++j) {
        const int iBegin = std::max(DISC[j].first, -x0), iLast = std::min(DISC[j].last, width - 1 - x0);
        if (iLast < iBegin) continue;
        const int y = y0 + j, x = x0 + iBegin, n = iLast - iBegin + 1;
        // The pixels known to hold the erase colour already are neither counted nor written.
        const size_t first = static_cast<size_t>(y) * width + x;
        const int rowChanged = SetAndCountNew(erased.bits, first, static_cast<size_t>(n));
        if (rowChanged == 0) continue;
        Fill(data + first * 4, n, word);
        changed += rowChanged;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x0 + iLast);
        minY = std::min(minY, y);
        maxY = y;
    }
    count += changed;
    // maxX is still -1 if no row changed, and then nothing is marked. The bounds are inclusive,
    // hence the + 1.
    if (maxX >= 0) tex->MarkDirty({minX, minY, maxX - minX + 1, maxY - minY + 1});

    percent = Threshold(go);
    WipeResult result;
    result.wiped = true;
    result.changedTotal = count;
    // The area is multiplied in 64 bits, so a large texture cannot overflow int.
    result.fraction = static_cast<float>(count) / static_cast<float>(static_cast<int64_t>(width) * height);
    // At 256 × 256 pixels and a share of 0.24, the limit is 15728.64, so the stain finishes at
    // 15729 changed pixels.
    result.finished = result.fraction > percent;
    tex->Apply();
    // Read after Apply, so that the wiper's own publishing is not taken for someone else's at the
    // next wipe.
    erased.version = tex->Version();
    return result;
}

TextureWiper::Erased& TextureWiper::Track(const engine::Texture2D& tex, uint32_t word) {
    Erased& e = erased[tex.Handle()];
    // First sight of the texture in this run, another erase colour, or pixels published by someone
    // else since the last wipe: read which pixels hold the colour.
    if (e.bits.empty() || e.word != word || e.version != tex.Version()) {
        e.word = word;
        // Rounds up to whole words: 10000 pixels need 157.
        e.bits.assign((static_cast<size_t>(tex.Width()) * tex.Height() + 63) / 64, 0);
        Reread(e, tex, {0, 0, tex.Width(), tex.Height()});
    }
    return e;
}

void TextureWiper::Reread(Erased& e, const engine::Texture2D& tex, const engine::RectInt& rect) {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, tex.Width()),
              y1 = std::min(rect.y + rect.height, tex.Height());
    const uint8_t* data = tex.Data();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t p = static_cast<size_t>(y) * tex.Width() + x;
            uint32_t v;
            std::memcpy(&v, data + p * 4, 4);
            const uint64_t bit = uint64_t{1} << (p & 63);
            // Bits are cleared as well as set, so a pixel that was painted over can be wiped and
            // counted again.
            if (v == e.word)
                e.bits[p >> 6] |= bit;
            else
                e.bits[p >> 6] &= ~bit;
        }
}

void TextureWiper::Rewritten(const engine::Texture2D& tex, const engine::RectInt& rect) {
    auto it = erased.find(tex.Handle());
    // A texture without bits needs no update, since Track reads it in full at its first wipe.
    if (it == erased.end() || it->second.bits.empty()) return;
    Reread(it->second, tex, rect);
}

void TextureWiper::RestoreAll() {
    for (const engine::Ref<engine::Texture2D>& ref : dirtyTex) {
        engine::Texture2D* tex = ref.Get();
        if (!tex) continue;
        auto saved = dirtyDic.find(tex->Handle());
        // A copy of another size no longer fits the texture, and copying it could run past the
        // buffer.
        if (saved == dirtyDic.end() || saved->second.size() != tex->ByteSize()) continue;
        std::memcpy(tex->Data(), saved->second.data(), saved->second.size());
        tex->MarkDirty({0, 0, tex->Width(), tex->Height()});
        tex->Apply();
    }
}

void TextureWiper::StartRun() {
    // Comes first because it reads dirtyTex and dirtyDic, which are emptied below.
    RestoreAll();
    colorDic.clear();
    dirtyTex.clear();
    dirtyDic.clear();
    // After the restore, the bits no longer match the pixels.
    erased.clear();
    m_tex = nullptr;
}

int TextureWiper::ChangedCount(const engine::Transform& stain) const {
    auto it = colorDic.find(stain.Handle());
    // A stain not wiped in this run counts as 0, so a caller can compare totals from the first
    // wipe on.
    return it == colorDic.end() ? 0 : it->second;
}

}  // namespace scour

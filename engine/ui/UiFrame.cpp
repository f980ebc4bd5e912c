#include "engine/ui/UiFrame.h"

#include <stb_easy_font.h>

#include <algorithm>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

namespace {

constexpr int FIRST_CHAR = Font::FIRST_CHAR, CHAR_COUNT = Font::CHAR_COUNT;
constexpr float BAKE_PIXELS = Font::BAKE_PIXELS;
constexpr float ATLAS = static_cast<float>(Font::ATLAS_SIZE);

// The pressed look of the held button: what lies under it is drawn scaled about its centre.
struct PressLook {
    bool on = false;
    Vec2 centre{0.0f};
    float scale = 1.0f;
    float tint = 1.0f;

    Vec2 At(Vec2 p) const { return on ? centre + (p - centre) * scale : p; }
    UiRect At(const UiRect& r) const { return {At(r.min), At(r.max)}; }
    Color Tinted(Color c) const {
        if (on) c = Color(c.r * tint, c.g * tint, c.b * tint, c.a);
        return c;
    }
};

class Layout {
  public:
    Layout(const Font& font, UiFrame& frame) : font(font), frame(frame) {}

    void Image(const engine::Image& img, const RectTransform& rt);
    void Text(const engine::Text& text, const RectTransform& rt);
    PressLook press;

  private:
    const Font& font;
    UiFrame& frame;

    void Use(Texture2D* texture, bool mipmaps = false) {
        if (frame.batches.empty() || frame.batches.back().texture != texture)
            frame.batches.push_back(UiBatch{texture, mipmaps, {}});
    }
    // A rectangle in pixels (min, max) with texture coordinates (u0, v0) at min and (u1, v1) at max;
    // `shape` the part every corner shares (UiShape and its numbers), bottom and top colours.
    void Quad(Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& bottom, const Color& top,
              const UiVertex& shape = {}) {
        auto corner = [&](float x, float y, float u, float v, const Color& c) {
            UiVertex out = shape;
            out.x = x;
            out.y = y;
            out.u = u;
            out.v = v;
            out.r = c.r;
            out.g = c.g;
            out.b = c.b;
            out.a = c.a;
            return out;
        };
        const UiVertex v00 = corner(a.x, a.y, uvA.x, uvA.y, bottom);
        const UiVertex v10 = corner(b.x, a.y, uvB.x, uvA.y, bottom);
        const UiVertex v11 = corner(b.x, b.y, uvB.x, uvB.y, top);
        const UiVertex v01 = corner(a.x, b.y, uvA.x, uvB.y, top);
        std::vector<UiVertex>& v = frame.batches.back().vertices;
        v.insert(v.end(), {v00, v10, v11, v00, v11, v01});
    }
    // The rounded rectangle `r`'s quad over `part` (in pixels; with a shadow, larger than `r`). One quad
    // for all of it: a software renderer pays for each triangle about what it pays for a few hundred
    // pixels' distances.
    void RoundedPart(const UiRect& r, const UiRect& part, Vec2 uvA, Vec2 uvB, const Color& bottom, const Color& top,
                     UiVertex shape) {
        const Vec2 half = r.Size() * 0.5f, centre = r.Center();
        shape.hx = half.x;
        shape.hy = half.y;
        shape.shape = static_cast<float>(UiShape::Rounded);
        // The texture coordinates go on at the same rate past the rectangle.
        const Vec2 uvPerPixel = (uvB - uvA) / glm::max(r.Size(), Vec2(1e-3f));
        const Vec2 uva = uvA + uvPerPixel * (part.min - r.min), uvb = uvB + uvPerPixel * (part.max - r.max);
        // The shade goes on from the rectangle's bottom to its top, whatever part this is (and on at the
        // same rate past it, where only the shadow shows).
        auto shadeAt = [&](float y) {
            const float t = (y - r.min.y) / std::max(r.Height(), 1e-3f);
            return Color(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                         bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t);
        };
        std::vector<UiVertex>& v = frame.batches.back().vertices;
        const size_t first = v.size();
        Quad(part.min, part.max, uva, uvb, shadeAt(part.min.y), shadeAt(part.max.y), shape);
        for (size_t i = first; i < v.size(); ++i) {
            v[i].sx = v[i].x - centre.x;
            v[i].sy = v[i].y - centre.y;
        }
    }
};

void Layout::Image(const engine::Image& img, const RectTransform& rt) {
    const Color c = press.Tinted(img.EffectiveColor());
    if (c.a <= 0.0f) return;
    const ImageStyle& st = img.Style();
    const float group = img.GroupAlpha();
    const float unit = rt.PixelScale().y * (press.on ? press.scale : 1.0f);  // pixels per canvas unit
    UiRect r = press.At(rt.ScreenRect());
    const Sprite* sp = img.GetSprite();
    Texture2D* tex = sp ? sp->Texture() : nullptr;
    if (tex && img.PreserveAspect() && sp->Width() > 0 && sp->Height() > 0 && r.Width() > 0 && r.Height() > 0) {
        const float aspect = static_cast<float>(sp->Width()) / sp->Height();
        Vec2 size = r.Size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const Vec2 center = r.Center();
        r = UiRect{center - size * 0.5f, center + size * 0.5f};
    }
    frame.placed.push_back(UiPlaced{false, r, c.a, 0.0f, {}, {}});
    UiVertex shape;
    shape.radius = st.cornerRadius * unit;
    shape.border = st.borderWidth * unit;
    const bool shadowed = st.shadowColor.a > 0.0f;
    if (shadowed) {
        shape.soft = std::max(st.shadowBlur * unit, 0.5f);
        shape.shr = st.shadowColor.r;
        shape.shg = st.shadowColor.g;
        shape.shb = st.shadowColor.b;
        shape.sha = st.shadowColor.a * group;
        const Vec2 off = st.shadowOffset * unit;
        shape.shx = off.x;
        shape.shy = off.y;
    }
    Color top = c, bottom = c;
    if (st.shade > 0.0f) {
        const float k = st.shade;
        // The middle keeps the colour itself.
        top = Color(std::min(1.0f, c.r * (1.0f + k)), std::min(1.0f, c.g * (1.0f + k)), std::min(1.0f, c.b * (1.0f + k)),
                    c.a);
        bottom = Color(c.r * (1.0f - k), c.g * (1.0f - k), c.b * (1.0f - k), c.a);
    }
    const Color edge = press.Tinted(st.borderColor);
    shape.er = edge.r;
    shape.eg = edge.g;
    shape.eb = edge.b;
    shape.ea = edge.a * group;
    Vec2 uvA(0.5f), uvB(0.5f);
    if (tex) {
        const RectInt& rc = sp->Rect();
        const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        uvA = Vec2(rc.x / tw, rc.y / th);
        uvB = Vec2((rc.x + rc.width) / tw, (rc.y + rc.height) / th);
    }
    Use(tex);
    if (shadowed) {
        // One quad over the image and its shadow (moved, grown by the blur).
        const Vec2 off(shape.shx, shape.shy);
        const UiRect all{glm::min(r.min, r.min + off - Vec2(shape.soft)), glm::max(r.max, r.max + off + Vec2(shape.soft))};
        RoundedPart(r, all, uvA, uvB, bottom, top, shape);
    } else if (st.Shaped())
        RoundedPart(r, r, uvA, uvB, bottom, top, shape);
    else
        Quad(r.min, r.max, uvA, uvB, bottom, top);
}

void Layout::Text(const engine::Text& text, const RectTransform& rt) {
    const Color c = text.EffectiveColor();
    if (c.a <= 0.0f || text.GetText().empty()) return;
    const UiRect r = press.At(rt.ScreenRect());
    const float unit = rt.PixelScale().y * (press.on ? press.scale : 1.0f);  // pixels per canvas unit
    const float pixels = static_cast<float>(text.FontSize()) * unit;
    if (pixels <= 0.5f) return;
    const float scale = pixels / BAKE_PIXELS;
    const bool trueType = font.TrueType();
    // Characters as the atlas knows them, each in its colour; widths in pixels at this size.
    struct Glyph {
        int index;
        Color color;
    };
    auto glyphOf = [](uint32_t cp) -> int {
        if (cp < static_cast<uint32_t>(FIRST_CHAR) || cp >= static_cast<uint32_t>(FIRST_CHAR + CHAR_COUNT))
            return '?' - FIRST_CHAR;
        return static_cast<int>(cp) - FIRST_CHAR;
    };
    // The bitmap font knows ASCII only.
    auto asciiOf = [](int g) { return static_cast<char>(g + FIRST_CHAR < 127 ? g + FIRST_CHAR : '?'); };
    std::vector<std::vector<Glyph>> lines(1);
    auto advance = [&](int g) {
        if (trueType) return font.GlyphAt(g).xadvance * scale;
        char one[2] = {asciiOf(g), 0};
        return static_cast<float>(stb_easy_font_width(one)) * pixels / 12.0f;
    };
    auto widthOf = [&](const std::vector<Glyph>& line) {
        float w = 0;
        for (const Glyph& g : line) w += advance(g.index);
        return w;
    };
    // Split into lines at '\n', then wrap words that would pass the rectangle's right edge. The markup's
    // tags are gone by now: they take no room.
    std::vector<Glyph> word;
    auto placeWord = [&] {
        if (word.empty()) return;
        std::vector<Glyph>& line = lines.back();
        if (!line.empty() && widthOf(line) + widthOf(word) > r.Width() + 0.5f) {
            while (!line.empty() && line.back().index == ' ' - FIRST_CHAR) line.pop_back();
            lines.emplace_back();
        }
        lines.back().insert(lines.back().end(), word.begin(), word.end());
        word.clear();
    };
    for (const MarkupChar& mc : ParseMarkup(text.GetText(), c)) {
        if (mc.code == '\n') {
            placeWord();
            lines.emplace_back();
        } else if (mc.code == '\r') {
            continue;
        } else {
            word.push_back({glyphOf(mc.code), mc.color});
            if (mc.code == ' ') placeWord();
        }
    }
    placeWord();
    const float lineH = (trueType ? font.LineHeight() : 12.0f) * scale;
    const Vec2 align = engine::Text::AlignmentPoint(text.Alignment());
    const float blockH = lineH * static_cast<float>(lines.size());
    // Top of the block: the alignment's point of the block sits at the same point of the rectangle.
    const float top = r.min.y + align.y * r.Height() + (1.0f - align.y) * blockH;
    if (trueType)
        Use(font.Atlas(), true);
    else
        Use(nullptr);
    // The outline in atlas pixels (at most the room round each glyph, a tenth of the font size), and
    // how far the quads grow for it.
    const TextStyle& style = text.Style();
    const float group = text.GroupAlpha();
    const float outline = trueType ? std::min({style.outlineWidth * unit / scale, static_cast<float>(Font::PAD) - 1.0f,
                                               BAKE_PIXELS * 0.1f})
                                   : 0.0f;
    const float grow = outline > 0.0f ? outline + 1.0f : 0.0f;
    UiPlaced placed{true, UiRect{Vec2(1e9f), Vec2(-1e9f)}, c.a, pixels, text.GetText(), {}};
    // One pass over the glyphs: moved by `offset`, in `only` (the shadow) or each in its own colour.
    auto emit = [&](Vec2 offset, const Color* only) {
        UiVertex shape;
        if (trueType) {
            shape.shape = static_cast<float>(UiShape::Glyph);
            shape.radius = outline;
            shape.border = 1.0f / scale;
            const Color oc = only ? *only : style.outlineColor;
            shape.er = oc.r;
            shape.eg = oc.g;
            shape.eb = oc.b;
            shape.ea = only ? oc.a : oc.a * group;
        }
        for (size_t li = 0; li < lines.size(); ++li) {
            const std::vector<Glyph>& line = lines[li];
            float x = r.min.x + align.x * (r.Width() - widthOf(line)) + offset.x;
            const float lineTop = top - lineH * static_cast<float>(li) + offset.y;
            const float baseline = lineTop - font.Ascent() * scale;
            for (const Glyph& g : line) {
                if (g.color.a <= 0.0f) {
                    x += advance(g.index);
                    continue;
                }
                const Color gc = only ? *only : g.color;
                if (trueType) {
                    const Font::Glyph& b = font.GlyphAt(g.index);
                    const float x0 = x + b.xoff * scale, yTop = baseline - b.yoff * scale;
                    const float x1 = x0 + (b.x1 - b.x0) * scale, yBottom = yTop - (b.y1 - b.y0) * scale;
                    if (b.x1 > b.x0) {
                        const float e = grow * scale, t = grow / ATLAS;
                        Quad(Vec2(x0 - e, yBottom - e), Vec2(x1 + e, yTop + e),
                             Vec2(b.x0 / ATLAS - t, b.y1 / ATLAS + t), Vec2(b.x1 / ATLAS + t, b.y0 / ATLAS - t), gc,
                             gc, shape);
                        if (!only) {
                            placed.rect.min = glm::min(placed.rect.min, Vec2(x0, yBottom));
                            placed.rect.max = glm::max(placed.rect.max, Vec2(x1, yTop));
                        }
                    }
                } else {
                    // stb_easy_font: quads in units of about 12 to a line, y down from the given point;
                    // one character at a time, so that each gets its own colour.
                    char one[2] = {asciiOf(g.index), 0};
                    static std::vector<char> buffer(64 * 64);
                    const int quads =
                        stb_easy_font_print(0, 0, one, nullptr, buffer.data(), static_cast<int>(buffer.size()));
                    const float u = pixels / 12.0f;
                    for (int q = 0; q < quads; ++q) {
                        const float* v0 = reinterpret_cast<const float*>(&buffer[q * 64]);
                        const float* v2 = reinterpret_cast<const float*>(&buffer[q * 64 + 32]);
                        const Vec2 a(x + v0[0] * u, lineTop - v2[1] * u), b(x + v2[0] * u, lineTop - v0[1] * u);
                        Quad(a, b, Vec2(0.5f), Vec2(0.5f), gc, gc);
                        if (!only) {
                            placed.rect.min = glm::min(placed.rect.min, a);
                            placed.rect.max = glm::max(placed.rect.max, b);
                        }
                    }
                }
                if (!only && std::find(placed.colors.begin(), placed.colors.end(), g.color) == placed.colors.end())
                    placed.colors.push_back(g.color);
                x += advance(g.index);
            }
        }
    };
    if (style.shadowColor.a > 0.0f) {
        const Color sc(style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, style.shadowColor.a * group);
        emit(style.shadowOffset * unit, &sc);
    }
    emit(Vec2(0.0f), nullptr);
    if (placed.rect.min.x <= placed.rect.max.x) frame.placed.push_back(std::move(placed));
}

}  // namespace

void UiFrame::Build(const Font& font) {
    batches.clear();
    const EventSystem* events = EventSystem::Current();
    if (!events) return;
    placed.clear();
    Layout layout(font, *this);
    const Button* held = events->HeldButton();
    for (Canvas* canvas : events->CanvasesInDrawOrder()) {
        // Depth first, children after their parent; a nested canvas draws its own part in its turn.
        // Each entry says whether it lies under the held button.
        std::vector<std::pair<Transform*, bool>> stack{{&canvas->GetTransform(), false}};
        while (!stack.empty()) {
            auto [t, underHeld] = stack.back();
            stack.pop_back();
            GameObject& go = t->GetGameObject();
            if (!go.ActiveInHierarchy()) continue;
            auto* rt = dynamic_cast<RectTransform*>(t);
            if (held && !underHeld && &held->GetGameObject() == &go && rt) {
                underHeld = true;
                layout.press = PressLook{true, rt->ScreenRect().Center(), held->PressedScale(), held->PressedTint()};
            }
            if (!underHeld) layout.press = PressLook{};
            if (rt) {
                if (auto* img = go.GetComponent<engine::Image>(); img && img->Enabled() && img->GetCanvas() == canvas)
                    layout.Image(*img, *rt);
                if (auto* txt = go.GetComponent<engine::Text>(); txt && txt->Enabled() && txt->GetCanvas() == canvas)
                    layout.Text(*txt, *rt);
            }
            const auto& kids = t->Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, underHeld});
        }
    }
}

bool UiFrame::CoveredLater(size_t index) const {
    if (index >= placed.size()) return false;
    const UiRect& a = placed[index].rect;
    for (size_t i = index + 1; i < placed.size(); ++i) {
        const UiPlaced& p = placed[i];
        if (p.text || p.alpha < 0.3f) continue;
        const UiRect& b = p.rect;
        if (a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y) return true;
    }
    return false;
}

}  // namespace engine

#include "engine/ui/UiFrame.h"

#include <stb_easy_font.h>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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

class Layout {
  public:
    Layout(const Font& font, UiFrame& frame) : font(font), frame(frame) {}

    void Image(const engine::Image& img, const RectTransform& rt);
    void Text(const engine::Text& text, const RectTransform& rt);

  private:
    const Font& font;
    UiFrame& frame;

    void Use(Texture2D* texture, bool mipmaps = false) {
        if (frame.batches.empty() || frame.batches.back().texture != texture)
            frame.batches.push_back(UiBatch{texture, mipmaps, {}});
    }
    // A rectangle in pixels (min, max) with texture coordinates (u0, v0) at min and (u1, v1) at max.
    void Quad(Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& c) {
        const UiVertex v00{a.x, a.y, uvA.x, uvA.y, c.r, c.g, c.b, c.a};
        const UiVertex v10{b.x, a.y, uvB.x, uvA.y, c.r, c.g, c.b, c.a};
        const UiVertex v11{b.x, b.y, uvB.x, uvB.y, c.r, c.g, c.b, c.a};
        const UiVertex v01{a.x, b.y, uvA.x, uvB.y, c.r, c.g, c.b, c.a};
        std::vector<UiVertex>& v = frame.batches.back().vertices;
        v.insert(v.end(), {v00, v10, v11, v00, v11, v01});
    }
};

void Layout::Image(const engine::Image& img, const RectTransform& rt) {
    const Color c = img.EffectiveColor();
    if (c.a <= 0.0f) return;
    UiRect r = rt.ScreenRect();
    const Sprite* sp = img.GetSprite();
    Texture2D* tex = sp ? sp->Texture() : nullptr;
    if (!tex) {
        Use(nullptr);
        Quad(r.min, r.max, Vec2(0.5f), Vec2(0.5f), c);
        return;
    }
    if (img.PreserveAspect() && sp->Width() > 0 && sp->Height() > 0 && r.Width() > 0 && r.Height() > 0) {
        const float aspect = static_cast<float>(sp->Width()) / sp->Height();
        Vec2 size = r.Size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const Vec2 center = r.Center();
        r = UiRect{center - size * 0.5f, center + size * 0.5f};
    }
    const RectInt& rc = sp->Rect();
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    Use(tex);
    Quad(r.min, r.max, Vec2(rc.x / tw, rc.y / th), Vec2((rc.x + rc.width) / tw, (rc.y + rc.height) / th), c);
}

void Layout::Text(const engine::Text& text, const RectTransform& rt) {
    const Color c = text.EffectiveColor();
    if (c.a <= 0.0f || text.GetText().empty()) return;
    const UiRect r = rt.ScreenRect();
    const float pixels = static_cast<float>(text.FontSize()) * rt.PixelScale().y;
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
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::vector<Glyph>& line = lines[li];
        float x = r.min.x + align.x * (r.Width() - widthOf(line));
        const float lineTop = top - lineH * static_cast<float>(li);
        const float baseline = lineTop - font.Ascent() * scale;
        for (const Glyph& g : line) {
            if (g.color.a <= 0.0f) {
                x += advance(g.index);
                continue;
            }
            if (trueType) {
                const Font::Glyph& b = font.GlyphAt(g.index);
                const float x0 = x + b.xoff * scale, yTop = baseline - b.yoff * scale;
                const float x1 = x0 + (b.x1 - b.x0) * scale, yBottom = yTop - (b.y1 - b.y0) * scale;
                if (b.x1 > b.x0)
                    Quad(Vec2(x0, yBottom), Vec2(x1, yTop), Vec2(b.x0 / ATLAS, b.y1 / ATLAS),
                         Vec2(b.x1 / ATLAS, b.y0 / ATLAS), g.color);
            } else {
                // stb_easy_font: quads in units of about 12 to a line, y down from the given point; one
                // character at a time, so that each gets its own colour.
                char one[2] = {asciiOf(g.index), 0};
                static std::vector<char> buffer(64 * 64);
                const int quads =
                    stb_easy_font_print(0, 0, one, nullptr, buffer.data(), static_cast<int>(buffer.size()));
                const float u = pixels / 12.0f;
                for (int q = 0; q < quads; ++q) {
                    const float* v0 = reinterpret_cast<const float*>(&buffer[q * 64]);
                    const float* v2 = reinterpret_cast<const float*>(&buffer[q * 64 + 32]);
                    Quad(Vec2(x + v0[0] * u, lineTop - v2[1] * u), Vec2(x + v2[0] * u, lineTop - v0[1] * u),
                         Vec2(0.5f), Vec2(0.5f), g.color);
                }
            }
            x += advance(g.index);
        }
    }
}

}  // namespace

void UiFrame::Build(const Font& font) {
    batches.clear();
    const EventSystem* events = EventSystem::Current();
    if (!events) return;
    Layout layout(font, *this);
    for (Canvas* canvas : events->CanvasesInDrawOrder()) {
        // Depth first, children after their parent; a nested canvas draws its own part in its turn.
        std::vector<Transform*> stack{&canvas->GetTransform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject& go = t->GetGameObject();
            if (!go.ActiveInHierarchy()) continue;
            if (auto* rt = dynamic_cast<RectTransform*>(t)) {
                if (auto* img = go.GetComponent<engine::Image>(); img && img->Enabled() && img->GetCanvas() == canvas)
                    layout.Image(*img, *rt);
                if (auto* txt = go.GetComponent<engine::Text>(); txt && txt->Enabled() && txt->GetCanvas() == canvas)
                    layout.Text(*txt, *rt);
            }
            const auto& kids = t->Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
}

}  // namespace engine

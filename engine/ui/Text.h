#pragma once
// A line or block of text of the UI, drawn inside its rectangle in its colour at a font size, placed
// by its alignment. An outline round each letter and a drop shadow behind it keep it readable on any
// picture (lengths in the canvas's units; the outline is at most a tenth of the font size).
#include <array>
#include <string>
#include <utility>

#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float outlineWidth = 0.0f;  // 0: no outline
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no shadow
    Vec2 shadowOffset{2.0f, -3.0f};             // y up
};

class Text : public Graphic {
  public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { fontSize = value < 1 ? 1 : value; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    const TextStyle& Style() const { return style; }
    TextStyle& Style() { return style; }
    // Mends an outline a file set out of range; empty when sound.
    std::string Repair();

    // Where the alignment puts the text in its rectangle, as fractions (0,0 lower-left, 1,1 upper-right).
    static Vec2 AlignmentPoint(TextAnchor a);

  private:
    friend void RegisterEngineComponents();
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextStyle style;
};

template <>
struct FieldCodec<TextAnchor> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, TextAnchor& out, FieldContext& ctx) {
        using A = TextAnchor;
        static constexpr std::array<std::pair<const char*, A>, 9> NAMES{{{"UpperLeft", A::UpperLeft},
                                                                         {"UpperCenter", A::UpperCenter},
                                                                         {"UpperRight", A::UpperRight},
                                                                         {"MiddleLeft", A::MiddleLeft},
                                                                         {"MiddleCenter", A::MiddleCenter},
                                                                         {"MiddleRight", A::MiddleRight},
                                                                         {"LowerLeft", A::LowerLeft},
                                                                         {"LowerCenter", A::LowerCenter},
                                                                         {"LowerRight", A::LowerRight}}};
        return detail::ReadEnumName<A>(j, out, ctx, NAMES);
    }
};

}  // namespace engine

/*
 * Maps text alignments to rectangle fractions and mends the outline width.
 */
#include "engine/ui/Text.h"

namespace engine {

Vec2 Text::AlignmentPoint(TextAnchor a) {
    const int i = static_cast<int>(a);
    // MiddleRight is 5: column 2, row 1, so 1, 0.5.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

std::string Text::Repair() {
    if (style.outlineWidth >= 0.0f) return {};
    style.outlineWidth = 0.0f;
    return "outlineWidth must not be negative";
}

}  // namespace engine

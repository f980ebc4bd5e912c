/*
 * Replaces out-of-range style numbers with fallbacks and returns the complaints joined by "; ".
 */
#include "engine/ui/Image.h"

namespace engine {

std::string Image::Repair() {
    std::string why;
    // Tests for what passes, so a NaN is mended too, as is a length above 1e6.
    auto mend = [&why](float& value, float lo, float hi, float fallback, const char* what) {
        if (value >= lo && value <= hi) return;
        value = fallback;
        why += std::string(why.empty() ? "" : "; ") + what;
    };
    mend(style.cornerRadius, 0.0f, 1e6f, 0.0f, "cornerRadius must not be negative");
    mend(style.borderWidth, 0.0f, 1e6f, 0.0f, "borderWidth must not be negative");
    mend(style.shadowBlur, 0.0f, 1e6f, 8.0f, "shadowBlur must not be negative");
    mend(style.shade, 0.0f, 1.0f, 0.0f, "shade must be 0..1");
    return why;
}

}  // namespace engine

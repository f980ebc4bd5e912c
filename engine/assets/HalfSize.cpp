#include "engine/assets/HalfSize.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void HalfSize(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    const int w = width, h = height;
    const int sw = std::max(1, w / 2), sh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(sw) * sh * 4);
    // Whole 2x2 squares: every row pair and column pair inside the picture, a plain loop over bytes
    // the compiler turns into vector code.
    const int fullX = std::min(sw, w / 2);
    for (int y = 0; y < sh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* r0 = rgba + static_cast<size_t>(y0) * w * 4;
        const uint8_t* r1 = rgba + static_cast<size_t>(y1) * w * 4;
        uint8_t* o = out.data() + static_cast<size_t>(y) * sw * 4;
        for (int x = 0; x < fullX; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t a = static_cast<size_t>(8 * x + c), b = a + 4;
                o[4 * x + c] = static_cast<uint8_t>((r0[a] + r0[b] + r1[a] + r1[b] + 2) / 4);
            }
        // A picture one pixel wide: its single column taken twice.
        for (int x = fullX; x < sw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const size_t a = static_cast<size_t>(4 * x0 + c), b = static_cast<size_t>(4 * x1 + c);
                o[4 * x + c] = static_cast<uint8_t>((r0[a] + r0[b] + r1[a] + r1[b] + 2) / 4);
            }
        }
    }
}

}  // namespace engine

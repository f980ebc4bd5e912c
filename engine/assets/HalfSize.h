#pragma once
// The next smaller level of an RGBA picture, as a texture's smaller levels are made: half the width
// and half the height (at least 1 each), each pixel the rounded mean of the 2x2 pixels above it
// ((a + b + c + d + 2) / 4 per channel); an odd last row or column is taken twice.
#include <cstdint>
#include <vector>

namespace engine {

// `out` is resized to the smaller level; `rgba` holds width x height pixels, 4 bytes each.
void HalfSize(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);

}  // namespace engine

#pragma once
// A PNG read back for checks on what was drawn: width, height and RGBA bytes, top row first.
#include <stb_image.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Red, green and blue of the pixel at (x, y), y down from the top row.
    std::array<int, 3> At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// An empty picture (0 x 0) when the file is missing or not a PNG.
inline Picture LoadPng(const std::filesystem::path& file) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        p.rgba.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

}  // namespace testing_support

#pragma once
// PNG and JPG pictures to and from RGBA bytes. Decoding goes through libpng and libjpeg-turbo (stb_image
// in the browser build, where those are not built); encoding
// PNG through stb_image_write (main thread only: it sets stb's global flip flag for its call).
// Pixels here are in texture order, bottom row first; files keep the top row first.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, bottom row first
};

class ImageCodec {
  public:
    // Pictures larger than this are refused before any pixel memory is taken: a file of a few bytes
    // can claim 65535 × 65535 pixels (16 GB). Far above any texture the game draws.
    static constexpr int MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 26;  // 256 MB of RGBA
    // Progressive JPEG scans decoded at most: each pass over a picture costs its whole decode time.
    static constexpr int MAX_JPEG_SCANS = 256;

    // A PNG or JPG file's bytes, decoded to 4 channels. Nothing on failure; error (if given) says why.
    static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // A PNG file of the pixels (width × height × 4 bytes, bottom row first). Empty on failure.
    static std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
};

}  // namespace engine

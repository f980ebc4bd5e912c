#pragma once
// PNG and JPG pictures to and from RGBA bytes (stb_image / stb_image_write; main thread only:
// coding sets stb's global flip flags for its call and leaves them off).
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
    // A PNG or JPG file's bytes, decoded to 4 channels. Nothing on failure; error (if given) says why.
    static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // A PNG file of the pixels (width × height × 4 bytes, bottom row first). Empty on failure.
    static std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height);
};

}  // namespace engine

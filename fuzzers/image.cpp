// Fuzz target: a picture file's bytes through the decoder that textures, sprites and LocalAssetMgr's
// LoadPng use (PNG through libpng, JPG through libjpeg-turbo). Whatever the bytes: no crash, no read or
// write out of bounds, and either a picture of the promised size or a reason.
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "fuzzers/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ImageCodec;
    std::string why;
    const auto image = ImageCodec::Decode(std::span(data, size), &why);
    if (!image) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(image->width > 0 && image->height > 0);
    FUZZ_CHECK(image->width <= ImageCodec::MAX_SIDE && image->height <= ImageCodec::MAX_SIDE);
    FUZZ_CHECK(image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4);
    return 0;
}

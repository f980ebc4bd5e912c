#include "engine/assets/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>

namespace engine {
namespace {

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool IsJpg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

}  // namespace

std::optional<DecodedImage> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<DecodedImage> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!IsPng(bytes) && !IsJpg(bytes)) return fail("not a PNG or JPG picture");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("file too large to decode");
    int w = 0, h = 0, channels = 0;
    // stb turns the rows over for us; its flag is global, so set it for this call and reset it.
    stbi_set_flip_vertically_on_load(1);
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4),
        stbi_image_free);
    stbi_set_flip_vertically_on_load(0);
    if (!data) {
        const char* reason = stbi_failure_reason();
        return fail(reason ? reason : "cannot be decoded");
    }
    if (w <= 0 || h <= 0) return fail("picture has no pixels");
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data.get(), data.get() + static_cast<size_t>(w) * h * 4);
    return image;
}

std::vector<uint8_t> ImageCodec::EncodePng(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0 || static_cast<long long>(width) * 4 > INT_MAX) return out;
    // stb writes the top row first when told to flip; the flag is stb's global, so set it for this call
    // and leave it at stb's default (off) afterwards.
    struct Sink {
        std::vector<uint8_t> bytes;
        bool failed = false;
    } sink;
    auto append = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        try {  // no exception may cross stb's C frames
            s->bytes.insert(s->bytes.end(), p, p + size);
        } catch (...) {
            s->failed = true;
        }
    };
    stbi_flip_vertically_on_write(1);
    const bool ok = stbi_write_png_to_func(append, &sink, width, height, 4, rgba, width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    if (ok && !sink.failed) out = std::move(sink.bytes);
    return out;
}

}  // namespace engine

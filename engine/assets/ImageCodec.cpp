#include "engine/assets/ImageCodec.h"

#ifdef __EMSCRIPTEN__
#include <stb_image.h>
#else
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#endif
#include <stb_image_write.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {
namespace {

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool IsJpg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Makes room for the pixels of a w × h picture; empty when done, otherwise why not.
std::string MakeRoom(DecodedImage& out, uint64_t w, uint64_t h) {
    if (w == 0 || h == 0) return "picture has no pixels";
    if (w > static_cast<uint64_t>(ImageCodec::MAX_SIDE) || h > static_cast<uint64_t>(ImageCodec::MAX_SIDE) ||
        w * h > static_cast<uint64_t>(ImageCodec::MAX_PIXELS))
        return "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
               std::to_string(ImageCodec::MAX_SIDE) + " on a side or " + std::to_string(ImageCodec::MAX_PIXELS) +
               " pixels";
    try {
        out.rgba.resize(static_cast<size_t>(w * h * 4));
    } catch (const std::bad_alloc&) {
        return "no memory for the picture's pixels";
    }
    return {};
}

#ifdef __EMSCRIPTEN__
// The browser build decodes through stb_image (libpng and libjpeg-turbo are not built for it), with
// the same size limits taken before any pixel memory.
bool DecodeStb(std::span<const uint8_t> bytes, DecodedImage& out, std::string& why) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        why = "picture file too large";
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded";
        return false;
    }
    why = MakeRoom(out, static_cast<uint64_t>(w), static_cast<uint64_t>(h));
    if (!why.empty()) return false;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!pixels) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded";
        return false;
    }
    // The bottom row first, as textures keep them.
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(h - 1 - y) * stride], pixels + static_cast<size_t>(y) * stride,
                    stride);
    stbi_image_free(pixels);
    out.width = w;
    out.height = h;
    return true;
}
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& why) {
    return DecodeStb(bytes, out, why);
}
bool DecodeJpg(std::span<const uint8_t> bytes, DecodedImage& out, std::string& why) {
    return DecodeStb(bytes, out, why);
}
#else
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng frees the image's own memory when a call fails, and at the end of png_image_finish_read.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = std::string("PNG: ") + image.message;
        return false;
    }
    why = MakeRoom(out, image.width, image.height);
    if (!why.empty()) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // A negative stride: the bottom row first, as textures keep them.
    const auto stride = static_cast<png_int_32>(image.width * 4);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), -stride, nullptr)) {
        why = std::string("PNG: ") + image.message;
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return true;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to DecodeJpg.
// No object with a destructor lives in the frames it jumps over or in DecodeJpg itself.
struct JpegErrors {
    jpeg_error_mgr mgr;  // first: libjpeg hands callbacks a pointer to it
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX + 64];
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->back, 1);
}

// Warnings are about damaged data that libjpeg decodes past; a file that ends early is refused (its
// missing rows would be grey), the others are kept quiet (libjpeg would print them).
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    ++cinfo->err->num_warnings;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) JpegFail(cinfo);
}

// Called between the scans of a progressive file: a crafted file of thousands of tiny scans would each
// make another pass over the whole picture.
void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > ImageCodec::MAX_JPEG_SCANS) {
        auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", ImageCodec::MAX_JPEG_SCANS);
        std::longjmp(e->back, 1);
    }
}

// The memory libjpeg may take for itself (a progressive picture keeps all its coefficients).
constexpr long JPEG_MEMORY = 1L << 30;

bool DecodeJpg(std::span<const uint8_t> bytes, DecodedImage& out, std::string& why) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = JpegProgress;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    errors.mgr.emit_message = JpegMessage;
    errors.message[0] = 0;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&cinfo);
        why = std::string("JPG: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = JPEG_MEMORY;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    why = MakeRoom(out, cinfo.image_width, cinfo.image_height);
    if (!why.empty()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;  // grey and colour pictures alike, alpha 255
    jpeg_start_decompress(&cinfo);
    const JDIMENSION w = cinfo.output_width, h = cinfo.output_height;
    if (w != cinfo.image_width || h != cinfo.image_height || cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        why = "JPG: unexpected output size";
        return false;
    }
    while (cinfo.output_scanline < h) {
        // File rows come top first; textures keep the bottom row first.
        JSAMPROW row = out.rgba.data() + static_cast<size_t>(h - 1 - cinfo.output_scanline) * w * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

#endif

}  // namespace

std::optional<DecodedImage> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
    DecodedImage image;
    std::string why;
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, image, why);
    else if (IsJpg(bytes))
        ok = bytes.size() <= ULONG_MAX && DecodeJpg(bytes, image, why);
    else
        why = "not a PNG or JPG picture";
    if (ok) return image;
    if (error) *error = why.empty() ? "cannot be decoded" : why;
    return std::nullopt;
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

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// More chunks than any real WAV has: a file of thousands of empty chunks is not a sound.
constexpr int MAX_CHUNKS = 1024;

}  // namespace

std::optional<float> AudioClip::ReadLength(const std::filesystem::path& file, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<float> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::error_code ec;
    const uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    const bool wavName = file.extension() == ".wav";
    unsigned char head[12];
    const bool riff = in.read(reinterpret_cast<char*>(head), 12) && !std::memcmp(head, "RIFF", 4) &&
                      !std::memcmp(head + 8, "WAVE", 4);
    if (!riff) {
        if (wavName) return fail("not a WAV file (no RIFF/WAVE header)");
        return 0.0f;  // another format: the device decodes it
    }
    const uint64_t riffEnd = uint64_t{U32(head + 4)} + 8;
    if (riffEnd > fileSize)
        return fail("its RIFF header claims " + std::to_string(riffEnd) + " bytes, the file holds " +
                    std::to_string(fileSize));
    // Walk the chunks to the RIFF's end (to the file's end when the RIFF size is 0, as writers that
    // stream leave it): each must lie inside the file. "fmt " gives the byte rate, "data" the size.
    const uint64_t end = U32(head + 4) == 0 ? fileSize : riffEnd;
    uint32_t byteRate = 0;
    std::optional<uint32_t> dataSize;
    uint64_t at = 12;
    for (int chunks = 0; at + 8 <= end; ++chunks) {
        if (chunks == MAX_CHUNKS) return fail("more than " + std::to_string(MAX_CHUNKS) + " chunks");
        unsigned char ch[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return fail("cannot be read");
        const uint32_t size = U32(ch + 4);
        const std::string tag(reinterpret_cast<const char*>(ch), 4);
        if (at + 8 + size > fileSize)
            return fail("its \"" + tag + "\" chunk claims " + std::to_string(size) + " bytes, the file holds " +
                        std::to_string(fileSize - at - 8) + " after its header");
        if (tag == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return fail("its \"fmt \" chunk is short");
            byteRate = U32(fmt + 8);
        } else if (tag == "data" && !dataSize) {
            dataSize = size;
        }
        at += 8 + uint64_t{size} + (size & 1);  // chunks are padded to an even size
    }
    if (!dataSize) return fail("no \"data\" chunk");
    if (byteRate == 0) return fail("no \"fmt \" chunk with a byte rate");
    return static_cast<float>(*dataSize) / static_cast<float>(byteRate);
}

}  // namespace engine

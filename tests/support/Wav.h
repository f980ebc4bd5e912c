#pragma once
// WAV files for the sound tests: a 16-bit PCM file of given samples, and the offsets of its header's
// size fields, for tests that make a header lie.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Offsets of the little-endian sizes in the file Wav16 writes.
constexpr size_t WAV_RIFF_SIZE_AT = 4, WAV_FMT_SIZE_AT = 16, WAV_DATA_SIZE_AT = 40;

inline void PutU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit PCM WAV: "RIFF", "fmt " and "data" chunks.
inline std::string Wav16(const std::vector<int16_t>& samples, uint32_t rate) {
    std::string w;
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&w](uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    w += "RIFF";
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return w;
}

}  // namespace testing_support
